#pragma once
// What every CDrawnMenu shares: the images by command, the handles of the
// menus built by the class, the two looks' settings, and the menu font. UI
// thread only; for the class's own files.

#include <vector>

#include "controls/drawn_menu.h"
#include "platform/gdi/font.h"

namespace drawn_menu_internal {

struct Shared {
    CImageList images;
    std::vector<UINT> commands;
    std::vector<HMENU> handles;
    UINT classicDrawMode = CDrawnMenu::kClassicLook;
    UINT xpDrawMode = CDrawnMenu::kFlatLook;
    BOOL classicSelectDisabled = TRUE;
    BOOL xpSelectDisabled = FALSE;
    BOOL xp3D = TRUE;
    // The image strip of the toolbar loaded last.
    CImageList toolbarStrip;
};

Shared& TheShared();
// Notes menu as built by the class (once).
void Remember(HMENU menu);
// The system's menu font.
CFont& MenuFont();

} // namespace drawn_menu_internal
