// The owner-drawn menu's two looks: measuring an item and drawing it classic
// or flat (an image column, a framed selection, raised images).

#include <algorithm>
#include <optional>

#include "controls/drawn_menu.h"
#include "controls/drawn_menu_internal.h"
#include "controls/offscreen_dc.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/system_colors.h"

using drawn_menu_internal::MenuFont;
using drawn_menu_internal::TheShared;

namespace {

// Side in pixels of the square that a check or radio mark is centred in when a flat item has no
// image.
constexpr int kCheckSize = 16;

// The state an item is drawn in; a disabled item shows as selected only when
// the look selects disabled items.
struct ItemState {
    BOOL disabled;
    BOOL selected;
    bool checked;
};

// A grayed item and a disabled item both count as disabled. For example, a grayed, highlighted
// item with selectDisabled FALSE comes out disabled but not selected, so it gets no selection
// fill.
ItemState StateOf(const DRAWITEMSTRUCT& drawItem, BOOL selectDisabled)
{
    ItemState state {};
    state.disabled = (drawItem.itemState & (ODS_GRAYED | ODS_DISABLED)) != 0;
    state.selected = (drawItem.itemState & ODS_SELECTED) != 0 && (!state.disabled || selectDisabled);
    state.checked = (drawItem.itemState & ODS_CHECKED) != 0;
    return state;
}

// Decides whether an item gets an image box or a bare check mark. An own list with a negative
// offset still counts when the command has a shared offset.
bool HasImage(const CDrawnMenuItemInfo& info)
{
    return (info.m_ownImages && info.m_ownOffset >= 0) || info.m_sharedOffset >= 0;
}

// The item's own image, else its command's shared one, at at (embossed when
// disabled); FALSE when it has neither.
BOOL DrawItemImage(CDC* dc, const CDrawnMenuItemInfo& info, CPoint at, BOOL disabled)
{
    CImageList* list = nullptr;
    int index = -1;
    // An item's own image list wins over the shared one, even when both exist.
    if (info.m_ownImages && info.m_ownOffset >= 0) {
        list = info.m_ownImages.get();
        index = info.m_ownOffset;
    } else if (info.m_sharedOffset >= 0 && TheShared().images.GetSafeHandle()) {
        list = &TheShared().images;
        index = info.m_sharedOffset;
    }
    if (!list || index < 0)
        return FALSE;
    if (disabled) {
        // An image list cannot draw embossed, so the image is pulled out as an icon for
        // DrawState's DSS_DISABLED. The extracted icon is then destroyed.
        HICON icon = list->ExtractIcon(index);
        // A zero size makes DrawState use the icon's own size.
        dc->DrawState(at, CSize(0, 0), icon, DST_ICON | DSS_DISABLED, static_cast<CBrush*>(nullptr));
        DestroyIcon(icon);
    } else {
        list->Draw(dc, index, at, ILD_TRANSPARENT);
    }
    return TRUE;
}

// Both callers pass radio as whether the item has MF_USECHECKBITMAPS. A radio item gets a filled
// 6-by-6 disc, anything else a tick.
void DrawCheckMark(CDC* dc, const CRect& box, COLORREF color, bool radio)
{
    CPen pen(PS_SOLID, 1, color);
    CBrush brush(color);
    CPen* oldPen = dc->SelectObject(&pen);
    if (radio) {
        // The brush is selected only for the disc; the tick needs just the pen.
        CBrush* oldBrush = dc->SelectObject(&brush);
        const CPoint c = box.CenterPoint();
        dc->Ellipse(c.x - 3, c.y - 3, c.x + 3, c.y + 3);
        dc->SelectObject(oldBrush);
    } else {
        const CPoint c = box.CenterPoint();
        // The tick is stroked twice, one pixel lower the second time, to make it two pixels thick.
        // With centre (8,8) it runs (4,7) to (7,10) to (13,4), then (4,8) to (7,11) to (13,5).
        for (int d = 0; d < 2; ++d) {
            dc->MoveTo(c.x - 4, c.y - 1 + d);
            dc->LineTo(c.x - 1, c.y + 2 + d);
            dc->LineTo(c.x + 5, c.y - 4 + d);
        }
    }
    dc->SelectObject(oldPen);
}

// The item's text in the menu font, its accelerator (after a tab) flush right.
void DrawItemText(CDC* dc, const CDrawnMenuItemInfo& info, CRect rect)
{
    // Both parts use the same rectangle, so "Open\tCtrl+O" puts "Open" at the left edge and
    // "Ctrl+O" at the right. The caller sets the text colour; the font and background mode are
    // restored here.
    CFont* oldFont = dc->SelectObject(&MenuFont());
    // Transparent mode lets the fills already painted under the item show through the text.
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const CString text = info.GetString();
    const int tab = text.Find('\t');
    dc->DrawText(tab < 0 ? text : text.Left(tab), &rect, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    if (tab >= 0)
        dc->DrawText(text.Mid(tab + 1), &rect, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    dc->SetBkMode(oldMode);
    dc->SelectObject(oldFont);
}

// The flat look's colours: the item's background, its image column, the selection's fill.
struct FlatColours {
    COLORREF background;
    COLORREF column;
    COLORREF selection;
};

// In the XP shell the column is the plain button face and the selection is the highlight lightened
// by 0.7. Elsewhere the column is the face lightened by 0.25 and the selection the highlight
// lightened by 0.85.
FlatColours FlatColoursOf(BOOL xp)
{
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    return { GetSysColor(COLOR_WINDOW), xp ? face : CDrawnMenu::LightenColor(face, 0.25),
        CDrawnMenu::LightenColor(GetSysColor(COLOR_HIGHLIGHT), xp ? 0.7 : 0.85) };
}

// A flat item's face: the selection filled and framed, else the background
// beside the image column.
void FillFlatItem(
    CDC* dc, const CRect& item, const CRect& columnRect, const FlatColours& colours, BOOL selected)
{
    // A selected item's fill covers the image column too, so the column only shows on unselected
    // items.
    if (selected) {
        dc->FillSolidRect(&item, colours.selection);
        CBrush frame(GetSysColor(COLOR_HIGHLIGHT));
        dc->FrameRect(&item, &frame);
    } else {
        dc->FillSolidRect(&item, colours.background);
        dc->FillSolidRect(&columnRect, colours.column);
    }
}

// A flat item's image at at (icon its size): on a framed pale square when
// checked; raised over its shadow copy when selected and enabled, in the 3D
// mode, when it has the copies.
void DrawFlatImage(CDC* dc, const CDrawnMenuItemInfo& info, CPoint at, CSize icon, COLORREF selection,
    const ItemState& state)
{
    if (state.checked) {
        // The square reaches two pixels past the icon on each side. A 16-by-16 icon at (10,5) gets
        // the square (8,3)-(28,23).
        CRect square(at.x - 2, at.y - 2, at.x + icon.cx + 2, at.y + icon.cy + 2);
        dc->FillSolidRect(&square, CDrawnMenu::LightenColor(selection, 0.5));
        CBrush frame(GetSysColor(COLOR_HIGHLIGHT));
        dc->FrameRect(&square, &frame);
    }
    // Raising needs at least three images in the item's own list. Image 2 goes one pixel
    // down-right as the shadow and image 0 one pixel up-left, two pixels apart. Shared images are
    // never raised.
    if (state.selected && !state.disabled && TheShared().xp3D && info.m_ownImages
        && info.m_ownImages->GetImageCount() > 2) {
        info.m_ownImages->Draw(dc, 2, CPoint(at.x + 1, at.y + 1), ILD_TRANSPARENT);
        info.m_ownImages->Draw(dc, 0, CPoint(at.x - 1, at.y - 1), ILD_TRANSPARENT);
    } else {
        // Every other case draws the plain image, embossed when disabled.
        DrawItemImage(dc, info, at, state.disabled);
    }
}

// A flat item's text colour: grayed when disabled, paler still when not
// selected outside the XP shell.
COLORREF FlatTextColour(const ItemState& state, BOOL xp)
{
    if (!state.disabled)
        return GetSysColor(COLOR_MENUTEXT);
    const COLORREF gray = GetSysColor(COLOR_GRAYTEXT);
    // Outside the XP shell, a disabled item that is not highlighted gets gray lightened by 0.4.
    return !state.selected && !xp ? CDrawnMenu::LightenColor(gray, 0.4) : gray;
}

// A classic item's image box: pale when checked and not selected, raised
// when selected and enabled, else sunken when checked.
void DrawClassicBox(CDC* dc, const CRect& box, COLORREF background, const ItemState& state)
{
    // The pale fill comes from the background lightened by 0.6. A selected item gets no pale fill,
    // since its box sits on the background left beside the highlight.
    if (state.checked && !state.selected)
        dc->FillSolidRect(&box, CDrawnMenu::LightenColor(background, 0.6));
    // A raised border (light top-left, shadow bottom-right) marks a selected enabled item, and a
    // sunken border marks a checked one. A selected disabled unchecked item gets no border.
    if (state.selected && !state.disabled)
        dc->Draw3dRect(&box, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
    else if (state.checked)
        dc->Draw3dRect(&box, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
}

// A classic item's text: embossed when disabled and not selected, in the
// background's colour (hidden) when disabled and selected.
void DrawClassicText(
    CDC* dc, const CDrawnMenuItemInfo& info, const CRect& rect, COLORREF background, const ItemState& state)
{
    if (state.disabled && !state.selected) {
        // The highlight-coloured copy sits one pixel down-right, and the gray text drawn last
        // lands over it.
        CRect embossed(rect);
        embossed.OffsetRect(1, 1);
        dc->SetTextColor(GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawItemText(dc, info, embossed);
        dc->SetTextColor(GetSysColor(COLOR_GRAYTEXT));
    } else if (state.disabled) {
        // A disabled item shown selected is drawn in the background colour, over the highlight
        // fill laid by DrawClassic.
        dc->SetTextColor(background);
    } else {
        dc->SetTextColor(GetSysColor(state.selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    }
    DrawItemText(dc, info, rect);
}

} // namespace

int CDrawnMenu::ItemPad() const
{
    // The pad widens the image column and adds to the item height. With 16-pixel icons, the 3D
    // flat look gets a 23-pixel column and the other cases get 20.
    const bool flat = IsXpShell() && DrawModeInForce() == kFlatLook;
    return flat && TheShared().xp3D ? 7 : 4;
}

void CDrawnMenu::MeasureItem(LPMEASUREITEMSTRUCT measureItem)
{
    // itemData carries the item's record pointer. With no record the measure struct is left
    // untouched.
    const auto* info = reinterpret_cast<const CDrawnMenuItemInfo*>(measureItem->itemData);
    if (!info)
        return;
    const int pad = ItemPad();
    if (info->m_flags & MF_SEPARATOR) {
        measureItem->itemWidth = 0;
        // A separator is half as tall as a normal item. With SM_CYMENU 20, a 16-pixel icon and pad
        // 4, that is max(10, 10) = 10.
        measureItem->itemHeight
            = static_cast<UINT>(std::max(GetSystemMetrics(SM_CYMENU) / 2, (m_iconHeight + pad) / 2));
        return;
    }
    CDC dc;
    dc.Attach(GdiCreateScreenDC());
    CFont* old = dc.SelectObject(&MenuFont());
    CString text = info->GetString();
    // Four spaces stand in for the tab, so the gap before the accelerator is counted in the width.
    text.Replace("\t", "    ");
    int textWidth;
    // When GetVersionCode() returns 0, the width is the DT_CALCRECT width plus 3 pixels plus three
    // average character widths. For example, 100 pixels over 20 characters gives 100 + 3 + 15 =
    // 118.
    if (GetVersionCode() == 0) {
        CRect box(0, 0, 0, 0);
        dc.DrawText(text, &box, DT_SINGLELINE | DT_VCENTER | DT_CALCRECT);
        // Clamping the count to 1 keeps empty text from dividing by zero.
        const int characters = std::max(1, text.GetLength());
        textWidth = box.Width() + 3 + 3 * (box.Width() / characters);
    } else {
        textWidth = dc.GetTextExtent(text).cx;
    }
    dc.SelectObject(old);
    const bool flat = IsXpShell() && DrawModeInForce() == kFlatLook;
    // Flat width is icon + pad + 8 + text, and the 8 matches the gap DrawFlat leaves before the
    // text. Classic width leaves an icon's width to spare. A 16-pixel icon, pad 7 and 118 pixels
    // of text give 149 flat and 151 classic.
    measureItem->itemWidth
        = static_cast<UINT>(flat ? m_iconWidth + pad + 8 + textWidth : 2 * m_iconWidth + textWidth + 1);
    measureItem->itemHeight = static_cast<UINT>(std::max(GetSystemMetrics(SM_CYMENU), m_iconHeight + pad));
}

void CDrawnMenu::DrawItem(LPDRAWITEMSTRUCT drawItem)
{
    CDC* dc = CDC::FromHandle(drawItem->hDC);
    if (!dc)
        return;
    // A palette-based display always gets the classic look, whatever mode is set.
    if ((dc->GetDeviceCaps(RASTERCAPS) & RC_PALETTE) || DrawModeInForce() == kClassicLook)
        DrawClassic(drawItem);
    else
        DrawFlat(drawItem);
}

void CDrawnMenu::DrawFlat(LPDRAWITEMSTRUCT drawItem)
{
    CDC* target = CDC::FromHandle(drawItem->hDC);
    const auto* info = reinterpret_cast<const CDrawnMenuItemInfo*>(drawItem->itemData);
    if (!info)
        return;
    const BOOL xp = IsXpShell();
    const int column = m_iconWidth + ItemPad();
    const CRect item(drawItem->rcItem);
    const FlatColours colours = FlatColoursOf(xp);
    // The flat look uses its own select-disabled setting, FALSE by default, so disabled items
    // normally show no selection there.
    const ItemState state = StateOf(*drawItem, TheShared().xpSelectDisabled);
    // A disabled item is drawn off screen and copied in one step.
    std::optional<COffscreenDC> offscreen;
    CDC* dc = target;
    if (state.disabled) {
        // offscreen lives until the function returns, including the separator's early return, and
        // dc now points at it for all drawing below.
        offscreen.emplace(target, item, OffscreenFill::None);
        dc = &*offscreen;
    }
    const CRect columnRect(item.left, item.top, item.left + column, item.bottom);
    if (info->m_flags & MF_SEPARATOR) {
        dc->FillSolidRect(&item, colours.background);
        dc->FillSolidRect(&columnRect, colours.column);
        // The etched line starts right of the column, at the item's vertical middle, so the column
        // runs unbroken past separators.
        CRect line(item.left + column, item.top + item.Height() / 2, item.right, item.bottom);
        dc->DrawEdge(&line, EDGE_ETCHED, BF_TOP);
        return;
    }
    FillFlatItem(dc, item, columnRect, colours, state.selected);
    if (HasImage(*info)) {
        // The image is centred in the column and the item height, clamped at zero offsets. A
        // 23-pixel column and 23-pixel item with a 16-pixel icon give offsets of 3 and 3.
        const CPoint at(item.left + std::max(0, (column - m_iconWidth) / 2),
            item.top + std::max(0, (item.Height() - m_iconHeight) / 2));
        DrawFlatImage(dc, *info, at, GetIconSize(), colours.selection, state);
    } else if (state.checked) {
        // The check square is centred the same way without clamping. A 23-pixel column gives (23 -
        // 16) / 2 = 3.
        const CPoint corner(
            item.left + (column - kCheckSize) / 2, item.top + (item.Height() - kCheckSize) / 2);
        const CRect box(corner.x, corner.y, corner.x + kCheckSize, corner.y + kCheckSize);
        DrawCheckMark(dc, box, GetSysColor(COLOR_MENUTEXT), (info->m_flags & MF_USECHECKBITMAPS) != 0);
    }
    const COLORREF oldText = dc->SetTextColor(FlatTextColour(state, xp));
    // The text starts 8 pixels past the column, as MeasureItem assumed, and stops an icon's width
    // short of the right edge.
    DrawItemText(dc, *info, CRect(item.left + column + 8, item.top, item.right - m_iconWidth, item.bottom));
    dc->SetTextColor(oldText);
}

void CDrawnMenu::DrawClassic(LPDRAWITEMSTRUCT drawItem)
{
    CDC* dc = CDC::FromHandle(drawItem->hDC);
    const auto* info = reinterpret_cast<const CDrawnMenuItemInfo*>(drawItem->itemData);
    if (!info)
        return;
    const CRect item(drawItem->rcItem);
    // On the XP shell classic items use the button face, elsewhere the menu colour. Separators and
    // unselected space use the same colour.
    const COLORREF background = GetSysColor(IsXpShell() ? COLOR_BTNFACE : COLOR_MENU);
    const ItemState state = StateOf(*drawItem, TheShared().classicSelectDisabled);
    if (info->m_flags & MF_SEPARATOR) {
        dc->FillSolidRect(&item, background);
        CRect line(item.left, item.top + item.Height() / 2, item.right, item.bottom);
        dc->DrawEdge(&line, EDGE_ETCHED, BF_TOP);
        return;
    }
    const bool hasImage = HasImage(*info);
    dc->FillSolidRect(&item, background);
    // When there is an image box, the highlight starts icon + 5 pixels in, so the box's border
    // stays on the background. A 16-pixel icon starts the fill at 21, one pixel past the 20-pixel
    // box.
    if (state.selected) {
        CRect fill(item);
        if (hasImage || state.checked)
            fill.left = item.left + m_iconWidth + 5;
        dc->FillSolidRect(&fill, GetSysColor(COLOR_HIGHLIGHT));
    }
    // The box is the icon plus a 2-pixel border on each side, centred vertically. A 22-pixel item
    // with a 16-pixel icon gives (22 - 4 - 16) / 2 = 1.
    const int offset = std::max(0, (item.Height() - 4 - m_iconHeight) / 2);
    const CRect box(
        item.left, item.top + offset, item.left + m_iconWidth + 4, item.top + offset + m_iconHeight + 4);
    if (hasImage || state.checked)
        DrawClassicBox(dc, box, background, state);
    // The image sits inside the 2-pixel border.
    if (hasImage)
        DrawItemImage(dc, *info, CPoint(box.left + 2, box.top + 2), state.disabled);
    else if (state.checked)
        DrawCheckMark(dc, box, GetSysColor(COLOR_MENUTEXT), (info->m_flags & MF_USECHECKBITMAPS) != 0);
    // The text starts 9 pixels past the icon width, 5 beyond the box, and keeps 4 pixels from the
    // right edge.
    DrawClassicText(dc, *info, CRect(item.left + m_iconWidth + 9, item.top, item.right - 4, item.bottom),
        background, state);
}
