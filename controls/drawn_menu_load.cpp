// The owner-drawn menu built from menu templates and toolbar images, its
// records kept in step with the platform's items, and its keyboard shortcuts.

#include <algorithm>

#include "controls/drawn_menu.h"
#include "controls/drawn_menu_internal.h"
#include "platform/base/resource_script.h"
#include "platform/gdi/dc.h"

using drawn_menu_internal::MenuFont;
using drawn_menu_internal::Remember;
using drawn_menu_internal::TheShared;

namespace {

// Returns a lowered copy so shortcut keys match regardless of case.
CString LowerText(const CString& text)
{
    CString lower = text;
    lower.MakeLower();
    return lower;
}

} // namespace

// First finds the widest label before the tab, plus one space. Items without a tab count toward
// that width but are left unchanged.
void CDrawnMenu::AlignAccelerators()
{
    CDC dc;
    dc.Attach(GdiCreateScreenDC());
    CFont* old = dc.SelectObject(&MenuFont());
    int widest = 0;
    for (const auto& info : m_items) {
        const CString text = info->GetString();
        const int tab = text.Find('\t');
        widest = std::max<int>(widest, dc.GetTextExtent((tab < 0 ? text : text.Left(tab)) + " ").cx);
    }
    // Each tabbed label is padded with spaces until it is at least the widest. Labels of 40 and 60
    // pixels with a 4-pixel space give 64, and the 40-pixel label grows to at least 64. Because
    // MeasureItem measures the padded text, tabbed items in a level come out about equally wide.
    for (auto& info : m_items) {
        const CString text = info->GetString();
        const int tab = text.Find('\t');
        if (tab < 0)
            continue;
        CString head = text.Left(tab);
        while (dc.GetTextExtent(head).cx < widest)
            head += ' ';
        info->SetString(head + text.Mid(tab));
    }
    dc.SelectObject(old);
}

// Rewrites each position as a plain string item with its record's text, which drops owner drawing.
// A popup keeps its submenu. Command items are rewritten only when commandsToo is set. A position
// with no record gets empty text.
void CDrawnMenu::RestoreTopLevelStrings(BOOL commandsToo)
{
    const int count = GetMenuItemCount();
    for (int i = 0; i < count; ++i) {
        const CDrawnMenuItemInfo* info = GetItemInfo(static_cast<UINT>(i));
        const CString text = info ? info->GetString() : CString();
        if (HMENU sub = ::GetSubMenu(m_hMenu, i))
            ::ModifyMenu(m_hMenu, static_cast<UINT>(i), MF_BYPOSITION | MF_POPUP,
                reinterpret_cast<UINT_PTR>(sub), text);
        else if (commandsToo)
            ::ModifyMenu(m_hMenu, static_cast<UINT>(i), MF_BYPOSITION | MF_STRING, GetMenuItemID(i), text);
    }
}

namespace {

void BuildLevel(CDrawnMenu& menu, const std::vector<MenuItemTemplate>& items)
{
    for (const MenuItemTemplate& item : items) {
        // Only the grayed, disabled and checked bits pass from the template to the item.
        const UINT state = item.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
        if (item.IsPopup()) {
            // When AppendPopup returns null, that popup's children are skipped.
            if (CDrawnMenu* sub = menu.AppendPopup(item.text))
                BuildLevel(*sub, item.children);
        } else if (item.IsSeparator()) {
            menu.AppendItem("", MF_OWNERDRAW | MF_SEPARATOR, 0);
        } else {
            menu.AppendItem(item.text, MF_OWNERDRAW | state, item.id);
        }
    }
}

} // namespace

BOOL CDrawnMenu::LoadMenu(UINT resourceId)
{
    const MenuTemplate* tmpl = AfxFindMenuTemplate(resourceId);
    // The old menu is destroyed first, so a missing template leaves the object with no menu.
    DestroyMenu();
    if (!tmpl || !CreatePopupMenu())
        return FALSE;
    Remember(m_hMenu);
    BuildLevel(*this, tmpl->items);
    // Accelerator texts line up within each level once it is complete.
    std::vector<CDrawnMenu*> levels { this };
    // Collects every level breadth-first. The reverse walk then aligns each submenu before the
    // level that holds it.
    for (size_t i = 0; i < levels.size(); ++i)
        for (auto& sub : levels[i]->m_subMenus)
            levels.push_back(sub.get());
    for (auto it = levels.rbegin(); it != levels.rend(); ++it)
        (*it)->AlignAccelerators();
    // Only the dropped-down items stay owner-drawn.
    RestoreTopLevelStrings(TRUE);
    m_loadedFromTemplate = TRUE;
    return TRUE;
}

BOOL CDrawnMenu::LoadToolbar(UINT resourceId)
{
    const ToolbarTemplate* toolbar = AfxFindToolbarTemplate(resourceId);
    if (!toolbar)
        return FALSE;
    // The icon size only grows to fit the buttons, never shrinks.
    SetIconSize(std::max(m_iconWidth, toolbar->buttonWidth), std::max(m_iconHeight, toolbar->buttonHeight));
    CImageList& strip = TheShared().toolbarStrip;
    // The single shared strip is replaced, so each load discards the previous toolbar's images.
    strip.DeleteImageList();
    if (!strip.Create(toolbar->bitmapId, toolbar->buttonWidth, 1, MaskColor()))
        return FALSE;
    int image = 0;
    for (UINT command : toolbar->items) {
        // Zero entries (separators) take no image.
        if (command == 0)
            continue;
        CDrawnMenu* owner = nullptr;
        if (FindInfo(command, &owner))
            ModifyItem(static_cast<LPCTSTR>(nullptr), command, &strip, image);
        // The index advances even for commands not in the menu, so each image stays matched to its
        // button.
        ++image;
    }
    return TRUE;
}

BOOL CDrawnMenu::LoadToolbars(const UINT* resourceIds, int count)
{
    BOOL all = TRUE;
    for (int i = 0; i < count && resourceIds; ++i)
        all = LoadToolbar(resourceIds[i]) && all;
    return all;
}

// Rebuilds the records in the platform's item order. Popups are keyed by submenu handle, commands
// by id, and separators take the next free separator record. Records left unmatched are discarded
// when m_items is replaced.
void CDrawnMenu::SynchronizeMenu()
{
    std::vector<std::unique_ptr<CDrawnMenuItemInfo>> ordered;
    const int count = GetMenuItemCount();
    for (int i = 0; i < count; ++i) {
        const UINT state = GetMenuState(static_cast<UINT>(i), MF_BYPOSITION);
        HMENU sub = ::GetSubMenu(m_hMenu, i);
        const UINT id = GetMenuItemID(i);
        const UINT_PTR key = sub ? reinterpret_cast<UINT_PTR>(sub) : id;
        const bool separator = !sub && (state & MF_SEPARATOR);
        auto match = std::find_if(m_items.begin(), m_items.end(), [&](const auto& info) {
            if (!info)
                return false;
            if (separator)
                return (info->m_flags & MF_SEPARATOR) != 0;
            return info->m_id == key && !(info->m_flags & MF_SEPARATOR);
        });
        std::unique_ptr<CDrawnMenuItemInfo> info;
        if (match != m_items.end()) {
            info = std::move(*match);
            m_items.erase(match);
        } else {
            info = std::make_unique<CDrawnMenuItemInfo>();
            info->m_id = key;
            // A new record takes the shared image for its key.
            info->m_sharedOffset = SharedOffsetOf(key);
        }
        UINT flags = (sub ? MF_POPUP : 0) | (separator ? MF_SEPARATOR : 0)
            | (state & (MF_GRAYED | MF_DISABLED | MF_CHECKED)) | MF_BYPOSITION | MF_OWNERDRAW;
        // Text is read only from items not yet owner-drawn. Owner-drawn items already hold their
        // record pointer instead of text.
        if (!(state & MF_OWNERDRAW)) {
            CString text;
            GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
            info->SetString(text);
        }
        info->m_flags = flags;
        ::ModifyMenu(m_hMenu, static_cast<UINT>(i), flags, key, reinterpret_cast<LPCTSTR>(info.get()));
        ordered.push_back(std::move(info));
    }
    m_items = std::move(ordered);
}

LRESULT CDrawnMenu::FindKeyboardShortcut(UINT ch, UINT flags, CMenu* menu)
{
    auto* drawn = dynamic_cast<CDrawnMenu*>(menu);
    if (!(flags & MF_POPUP) || !drawn)
        return 0;
    // The key is the ampersand and the typed character, lowered. For example, 'S' becomes "&s" and
    // matches "&Save".
    CString key("&");
    key += static_cast<char>(ch);
    key.MakeLower();
    // A count mismatch means items were added or removed outside the records, so they are
    // resynchronized first.
    if (drawn->GetMenuItemCount() != static_cast<int>(drawn->m_items.size()))
        drawn->SynchronizeMenu();
    const int count = drawn->GetMenuItemCount();
    for (int i = 0; i < count; ++i) {
        const CDrawnMenuItemInfo* info = drawn->GetItemInfo(static_cast<UINT>(i));
        if (info && LowerText(info->GetString()).Find(key) >= 0)
            return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(i), static_cast<WORD>(MNC_EXECUTE)));
    }
    return 0;
}
