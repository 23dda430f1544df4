// The owner-drawn menu: item records, the images shared by command and the
// shared settings (loading: drawn_menu_load.cpp; the looks: drawn_menu_draw.cpp).

#include "controls/drawn_menu.h"
#include "controls/drawn_menu_internal.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/base/version.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/system_colors.h"
#include "platform/wnd/core/system_params.h"

namespace drawn_menu_internal {

Shared& TheShared()
{
    // The Shared record is created on first use and never deleted, so menus destroyed while static
    // objects are torn down at exit can still reach it.
    static Shared* shared = new Shared;
    return *shared;
}

void Remember(HMENU menu)
{
    // A handle is added only once, so the list holds no duplicates and IsMenu stays a plain
    // membership test.
    if (menu && !CDrawnMenu::IsMenu(menu))
        TheShared().handles.push_back(menu);
}

CFont& MenuFont()
{
    // The font is built once from the system's menu font settings; later changes to those settings
    // are not picked up.
    static CFont* font = [] {
        auto* f = new CFont;
        NONCLIENTMETRICS metrics;
        SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
        f->CreateFontIndirect(&metrics.lfMenuFont);
        return f;
    }();
    return *font;
}

} // namespace drawn_menu_internal

using drawn_menu_internal::Remember;
using drawn_menu_internal::Shared;
using drawn_menu_internal::TheShared;

namespace {

void Forget(HMENU menu)
{
    auto& handles = TheShared().handles;
    // The erase-remove pass drops every copy of the handle; a handle not in the list leaves it
    // unchanged.
    handles.erase(std::remove(handles.begin(), handles.end(), menu), handles.end());
}

// An icon whose opaque pixels are changed by fn (the mask is kept).
template <class Fn> HICON DeriveIcon(HICON source, Fn fn)
{
    // GetIconInfo hands back copies of the icon's colour and mask bitmaps, which this function
    // must delete on every path after it succeeds.
    ICONINFO info;
    if (!GetIconInfo(source, &info))
        return nullptr;
    HICON result = nullptr;
    BITMAP bm;
    CDC colorDC;
    CDC maskDC;
    if (GetObject(info.hbmColor, sizeof(bm), &bm) && colorDC.CreateCompatibleDC(nullptr)
        && maskDC.CreateCompatibleDC(nullptr)) {
        HGDIOBJ oldColor = colorDC.SelectObject(info.hbmColor);
        HGDIOBJ oldMask = maskDC.SelectObject(info.hbmMask);
        // A black pixel in the AND mask marks an opaque pixel, so only those pixels go through fn
        // and the transparent ones keep their colour.
        for (int y = 0; y < bm.bmHeight; ++y)
            for (int x = 0; x < bm.bmWidth; ++x)
                if (maskDC.GetPixel(x, y) == RGB(0, 0, 0))
                    colorDC.SetPixel(x, y, fn(colorDC.GetPixel(x, y)));
        colorDC.SelectObject(oldColor);
        maskDC.SelectObject(oldMask);
        // CreateIconIndirect copies the edited bitmaps, so deleting them below leaves the new icon
        // intact.
        result = CreateIconIndirect(&info);
    }
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    return result;
}

// A one-image list (plus the faded and shadow copies when asked) of image
// offset of list.
std::unique_ptr<CImageList> OwnList(CImageList* list, int offset, int width, int height, BOOL withCopies)
{
    // A missing list or an image that cannot be extracted gives null, and callers then treat the
    // item as having no own image.
    HICON icon = list ? list->ExtractIcon(offset) : nullptr;
    if (!icon)
        return nullptr;
    auto own = std::make_unique<CImageList>();
    own->Create(width, height, ILC_COLOR32 | ILC_MASK, 3, 1);
    // The original image is index 0; the faded and shadow copies, when made, take the next indices
    // in the order they are added.
    own->Add(icon);
    if (withCopies) {
        const BOOL xpShell = CDrawnMenu::IsXpShell();
        // LightenColor with 0.3 moves each channel 30% of the way to white, e.g. 100 becomes 100 +
        // 155 * 0.3 = 146.5, truncated to 146.
        HICON faded = DeriveIcon(icon, [](COLORREF c) { return CDrawnMenu::LightenColor(c, 0.3); });
        // Outside the flat shell the shadow is lightened by 0.49, e.g. a channel of 128 becomes
        // 128 + 127 * 0.49 = 190.
        const COLORREF shadow = xpShell ? GetSysColor(COLOR_BTNSHADOW)
                                        : CDrawnMenu::LightenColor(GetSysColor(COLOR_BTNSHADOW), 0.49);
        HICON shade = DeriveIcon(icon, [shadow](COLORREF) { return shadow; });
        if (faded)
            own->Add(faded);
        if (shade)
            own->Add(shade);
        DestroyIcon(faded);
        DestroyIcon(shade);
    }
    DestroyIcon(icon);
    return own;
}

// UTF-8 of wide text (UTF-32 code points); empty for null.
CString NarrowText(const wchar_t* text)
{
    std::string out;
    for (; text && *text; ++text) {
        auto c = static_cast<std::uint32_t>(*text);
        // Values above the Unicode range and lone surrogate values become U+FFFD before encoding.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = 0xFFFD;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // Two bytes for U+0080 to U+07FF, e.g. U+00E9: 0xC0 | (0xE9 >> 6) = 0xC3, then 0x80 |
            // 0x29 = 0xA9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // Three bytes for U+0800 to U+FFFF, e.g. U+20AC gives 0xE2, 0x82, 0xAC.
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return CString(out.c_str());
}

} // namespace

// ---- Shared settings ------------------------------------------------------------------

CDrawnMenu::CDrawnMenu() = default;

CDrawnMenu::~CDrawnMenu()
{
    // Runs the class's own DestroyMenu, so the handle leaves the shared list before the platform
    // menu goes away.
    DestroyMenu();
}

void CDrawnMenu::SetMenuDrawMode(UINT mode)
{
    // Both shell settings get the same value; DrawModeInForce later picks the one for the shell in
    // use.
    TheShared().classicDrawMode = mode;
    TheShared().xpDrawMode = mode;
}

void CDrawnMenu::SetSelectDisableMode(BOOL selectDisabled)
{
    TheShared().classicSelectDisabled = selectDisabled;
    TheShared().xpSelectDisabled = selectDisabled;
}

void CDrawnMenu::SetXPBitmap3D(BOOL on)
{
    TheShared().xp3D = on;
}

int CDrawnMenu::GetVersionCode()
{
    static const int code = [] {
        const DWORD version = GetVersion();
        // A clear high bit in GetVersion marks the NT family.
        const bool nt = (version & 0x80000000u) == 0;
        OSVERSIONINFO info;
        GetVersionEx(&info);
        const DWORD major = info.dwMajorVersion;
        const DWORD minor = info.dwMinorVersion;
        if (!nt) {
            if (major != 4)
                return 0;
            // Non-NT major version 4 maps minor 10 to 3, minor 90 to 4 and any other minor to 2;
            // other non-NT majors give 0.
            return minor == 10 ? 3 : minor == 90 ? 4 : 2;
        }
        if (major == 4)
            return 5;
        if (major == 5 && minor == 0)
            return 6;
        if (major == 5 && minor == 1)
            return 7;
        // Any NT version not matched above, newer ones included, gives 1.
        return 1;
    }();
    return code;
}

BOOL CDrawnMenu::IsClassicTheme()
{
    // The theme key "Software\Microsoft\Plus!\Themes\Current" does not exist
    // on this platform: a missing key means not classic.
    return FALSE;
}

BOOL CDrawnMenu::IsXpShell()
{
    // Only code 7 can qualify, and IsClassicTheme always answers FALSE here, so the result follows
    // the version code alone.
    return GetVersionCode() == 7 && !IsClassicTheme();
}

UINT CDrawnMenu::DrawModeInForce()
{
    return IsXpShell() ? TheShared().xpDrawMode : TheShared().classicDrawMode;
}

COLORREF CDrawnMenu::LightenColor(COLORREF color, double factor)
{
    // A factor of 0, a negative one or one above 1 returns the colour unchanged.
    if (factor <= 0.0 || factor > 1.0)
        return color;
    // Each channel is truncated after moving the factor's share toward 255, e.g. channel 0 with
    // factor 0.5 gives 127.
    const auto lighten = [factor](int c) { return static_cast<int>(c + (255 - c) * factor); };
    return RGB(lighten(GetRValue(color)), lighten(GetGValue(color)), lighten(GetBValue(color)));
}

COLORREF CDrawnMenu::DarkenColor(COLORREF color, double factor)
{
    if (factor <= 0.0 || factor > 1.0)
        return color;
    // Each channel loses the factor's share of itself, e.g. 200 with factor 0.3 gives 140.
    const auto darken = [factor](int c) { return static_cast<int>(c - c * factor); };
    return RGB(darken(GetRValue(color)), darken(GetGValue(color)), darken(GetBValue(color)));
}

void CDrawnMenu::SetIconSize(int width, int height)
{
    m_iconWidth = width;
    m_iconHeight = height;
    // Reaches only the submenus this object owns through AppendPopup; image lists built earlier
    // keep the size they were created with.
    for (auto& sub : m_subMenus)
        sub->SetIconSize(width, height);
}

void CDrawnMenu::SetBitmapBackground(COLORREF color)
{
    m_bitmapBackground = color;
    m_useBitmapBackground = TRUE;
    for (auto& sub : m_subMenus)
        sub->SetBitmapBackground(color);
}

void CDrawnMenu::UnSetBitmapBackground()
{
    // The stored colour is kept, so a later SetBitmapBackground call is needed to use a background
    // again.
    m_useBitmapBackground = FALSE;
    for (auto& sub : m_subMenus)
        sub->UnSetBitmapBackground();
}

CImageList* CDrawnMenu::SharedImages()
{
    // Image i of this list belongs to SharedCommands()[i]; AddSharedImage and ForgetSharedImage
    // keep the two in step.
    return &TheShared().images;
}

const std::vector<UINT>& CDrawnMenu::SharedCommands()
{
    return TheShared().commands;
}

BOOL CDrawnMenu::IsMenu(HMENU menu)
{
    const auto& handles = TheShared().handles;
    // A null handle is never a menu of this class; otherwise it is a linear search of the
    // registered handles.
    return menu && std::find(handles.begin(), handles.end(), menu) != handles.end();
}

// ---- Destruction ----------------------------------------------------------------------

BOOL CDrawnMenu::DestroyMenu()
{
    // The handles are dropped from the shared list while m_hMenu still exists, because the submenu
    // walk needs the live menu; only direct submenus are visited here.
    if (m_hMenu) {
        Forget(m_hMenu);
        const int count = GetMenuItemCount();
        for (int i = 0; i < count; ++i)
            if (HMENU sub = ::GetSubMenu(m_hMenu, i))
                Forget(sub);
    }
    // Clearing m_subMenus runs each owned submenu's destructor, which destroys and unregisters
    // that submenu in turn.
    m_subMenus.clear();
    m_items.clear();
    // Check images borrowed from a parent menu (m_checkImagesShared) belong to that parent and are
    // not deleted here.
    if (m_checkImages && !m_checkImagesShared)
        delete m_checkImages;
    m_checkImages = nullptr;
    m_loadedFromTemplate = FALSE;
    // Without a handle the call reports FALSE, though the records and submenus are cleared anyway.
    return m_hMenu ? CMenu::DestroyMenu() : FALSE;
}

// ---- Items ----------------------------------------------------------------------------

int CDrawnMenu::SharedOffsetOf(UINT_PTR id) const
{
    const auto& commands = TheShared().commands;
    auto it = std::find(commands.begin(), commands.end(), static_cast<UINT>(id));
    // The position in the command list is also the image's index in the shared image list.
    return it == commands.end() ? -1 : static_cast<int>(it - commands.begin());
}

BOOL CDrawnMenu::AddSharedImage(UINT_PTR id, CImageList* list, int offset, int* sharedOffset)
{
    Shared& shared = TheShared();
    HICON icon = list ? list->ExtractIcon(offset) : nullptr;
    if (!icon)
        return FALSE;
    // The shared list is created on first use at the size of the menu that adds first, growing by
    // 8 images at a time.
    if (!shared.images.GetSafeHandle())
        shared.images.Create(m_iconWidth, m_iconHeight, ILC_COLOR32 | ILC_MASK, 8, 8);
    int index = SharedOffsetOf(id);
    if (index >= 0) {
        // An existing command keeps its index when its image is replaced, so the offsets stored in
        // other items stay valid.
        shared.images.Replace(index, icon);
    } else {
        index = shared.images.Add(icon);
        // The command is recorded only when the image was added, keeping commands and images at
        // the same indices.
        if (index >= 0)
            shared.commands.push_back(static_cast<UINT>(id));
    }
    DestroyIcon(icon);
    if (sharedOffset)
        *sharedOffset = index;
    return index >= 0;
}

void CDrawnMenu::ForgetSharedImage(UINT_PTR id)
{
    Shared& shared = TheShared();
    auto it = std::find(shared.commands.begin(), shared.commands.end(), static_cast<UINT>(id));
    if (it == shared.commands.end())
        return;
    const int index = static_cast<int>(it - shared.commands.begin());
    std::vector<CDrawnMenuItemInfo*> records;
    // Records are gathered from every registered menu of this class that has a permanent object,
    // across all menus and not only this one.
    for (HMENU handle : shared.handles)
        if (auto* menu = dynamic_cast<CDrawnMenu*>(CMenu::FromHandlePermanent(handle)))
            for (auto& info : menu->m_items)
                if (info)
                    records.push_back(info.get());
    // RemoveAt erases the removed item's record before calling here, so only other items showing
    // the command can keep the image.
    for (const CDrawnMenuItemInfo* info : records)
        if (info->m_id == id && !(info->m_flags & (MF_POPUP | MF_SEPARATOR)))
            return; // still shown by another item
    shared.images.Remove(index);
    shared.commands.erase(it);
    // The images after it move up by one.
    for (CDrawnMenuItemInfo* info : records)
        if (info->m_sharedOffset > index)
            --info->m_sharedOffset;
}

void CDrawnMenu::TakeImage(UINT_PTR id, int imageIndex, CDrawnMenuItemInfo* info)
{
    CImageList& strip = TheShared().toolbarStrip;
    // An index of -1, a missing strip or an index past its end, e.g. 10 on a strip of 10 images,
    // falls back to the image already shared under id, or -1.
    if (imageIndex < 0 || !strip.GetSafeHandle() || imageIndex >= strip.GetImageCount()) {
        info->m_sharedOffset = SharedOffsetOf(id);
        return;
    }
    // The strip's image in a list of this menu's image size.
    HICON icon = strip.ExtractIcon(imageIndex);
    CImageList one;
    // The strip image is copied into a one-image list at this menu's size, so AddSharedImage can
    // read it at offset 0.
    if (icon && one.Create(m_iconWidth, m_iconHeight, ILC_COLOR32 | ILC_MASK, 1, 1) && one.Add(icon) >= 0) {
        info->m_normalIndex = imageIndex;
        AddSharedImage(id, &one, 0, &info->m_sharedOffset);
    } else {
        info->m_sharedOffset = SharedOffsetOf(id);
    }
    if (icon)
        DestroyIcon(icon);
}

COLORREF CDrawnMenu::MaskColor() const
{
    return m_useBitmapBackground ? m_bitmapBackground : GetSysColor(COLOR_BTNFACE);
}

CDrawnMenuItemInfo* CDrawnMenu::NewItemInfo(LPCTSTR text, UINT flags, UINT_PTR id, int imageIndex)
{
    // The record sits in a unique_ptr, so its address, which the item's data holds, survives later
    // growth of m_items.
    auto info = std::make_unique<CDrawnMenuItemInfo>();
    info->SetString(text);
    info->m_flags = flags;
    info->m_id = id;
    TakeImage(id, imageIndex, info.get());
    m_items.push_back(std::move(info));
    return m_items.back().get();
}

void CDrawnMenu::GiveOwnImage(CDrawnMenuItemInfo* info, CImageList* list, int offset)
{
    // Faded and shadow copies are made only when the 3D setting is on and the flat shell applies;
    // the image is also shared under the item's command.
    info->m_ownImages = OwnList(list, offset, m_iconWidth, m_iconHeight, TheShared().xp3D && IsXpShell());
    info->m_ownOffset = info->m_ownImages ? 0 : -1;
    AddSharedImage(info->m_id, list, offset, &info->m_sharedOffset);
}

BOOL CDrawnMenu::AppendItem(LPCTSTR text, UINT flags, UINT_PTR id, int imageIndex)
{
    // The platform menu is created and registered on the first append, so a new object can be
    // filled without a separate create call.
    if (!m_hMenu) {
        if (!CreatePopupMenu())
            return FALSE;
        Remember(m_hMenu);
    }
    // Id 0 without MF_POPUP makes a separator and drops every flag but MF_BYPOSITION; every other
    // item is made owner-drawn.
    if (id == 0 && !(flags & MF_POPUP))
        flags = MF_SEPARATOR | MF_OWNERDRAW | (flags & MF_BYPOSITION);
    else
        flags |= MF_OWNERDRAW;
    // For a popup item the id is the submenu's handle, which is registered so IsMenu and
    // ForgetSharedImage reach it.
    if (flags & MF_POPUP)
        Remember(reinterpret_cast<HMENU>(id));
    CDrawnMenuItemInfo* info = NewItemInfo(text, flags, id, imageIndex);
    // With MF_OWNERDRAW the platform stores the third argument as item data instead of text, so
    // the item carries its record pointer.
    const BOOL appended = CMenu::AppendMenu(flags, id, reinterpret_cast<LPCTSTR>(info));
    // A menu built from a template keeps its top-level popup items as plain strings, so they are
    // restored after each append.
    if (m_loadedFromTemplate)
        RestoreTopLevelStrings(FALSE);
    return appended;
}

BOOL CDrawnMenu::AppendItem(const wchar_t* text, UINT flags, UINT_PTR id, int imageIndex)
{
    return AppendItem(NarrowText(text), flags, id, imageIndex);
}

BOOL CDrawnMenu::AppendItem(LPCTSTR text, UINT flags, UINT_PTR id, CImageList* list, int offset)
{
    // The item is added with index -1 first, so it only looks up any shared image; GiveOwnImage
    // then sets the image from list.
    if (!AppendItem(text, flags, id, -1))
        return FALSE;
    GiveOwnImage(m_items.back().get(), list, offset);
    return TRUE;
}

BOOL CDrawnMenu::AppendItem(const wchar_t* text, UINT flags, UINT_PTR id, CImageList* list, int offset)
{
    return AppendItem(NarrowText(text), flags, id, list, offset);
}

int CDrawnMenu::PositionOfCommand(UINT_PTR id) const
{
    const int count = GetMenuItemCount();
    for (int i = 0; i < count; ++i)
        if (!::GetSubMenu(m_hMenu, i) && GetMenuItemID(i) == id)
            return i;
    return -1;
}

BOOL CDrawnMenu::InsertItem(UINT position, LPCTSTR text, UINT flags, UINT_PTR id, int imageIndex)
{
    if (!m_hMenu)
        return FALSE;
    int at = static_cast<int>(position);
    if (!(flags & MF_BYPOSITION)) {
        at = PositionOfCommand(position);
        if (at < 0)
            return FALSE;
    }
    // The item is inserted by index from here on, so MF_BYPOSITION is always set, separators
    // included.
    if (id == 0 && !(flags & MF_POPUP))
        flags = MF_SEPARATOR | MF_OWNERDRAW | MF_BYPOSITION;
    else
        flags |= MF_OWNERDRAW | MF_BYPOSITION;
    CDrawnMenuItemInfo* info = NewItemInfo(text, flags, id, imageIndex);
    // Keep the records in menu order.
    auto record = std::move(m_items.back());
    m_items.pop_back();
    // The record is moved from the end to the item's index, clamped to the record count, e.g.
    // position 5 with 3 other records goes to index 3; GetItemInfo's fallback relies on this
    // order.
    const size_t index = std::min<size_t>(static_cast<size_t>(at), m_items.size());
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(index), std::move(record));
    return CMenu::InsertMenu(static_cast<UINT>(at), flags, id, reinterpret_cast<LPCTSTR>(info));
}

BOOL CDrawnMenu::InsertItem(UINT position, const wchar_t* text, UINT flags, UINT_PTR id, int imageIndex)
{
    return InsertItem(position, NarrowText(text), flags, id, imageIndex);
}

BOOL CDrawnMenu::InsertItem(
    UINT position, LPCTSTR text, UINT flags, UINT_PTR id, CImageList* list, int offset)
{
    // The position is resolved here, so GetItemInfo(at) below finds the item just inserted.
    const int at = (flags & MF_BYPOSITION) ? static_cast<int>(position) : PositionOfCommand(position);
    if (at < 0 || !InsertItem(static_cast<UINT>(at), text, flags | MF_BYPOSITION, id, -1))
        return FALSE;
    if (CDrawnMenuItemInfo* info = GetItemInfo(static_cast<UINT>(at)))
        GiveOwnImage(info, list, offset);
    return TRUE;
}

BOOL CDrawnMenu::InsertItem(
    UINT position, const wchar_t* text, UINT flags, UINT_PTR id, CImageList* list, int offset)
{
    return InsertItem(position, NarrowText(text), flags, id, list, offset);
}

CDrawnMenuItemInfo* CDrawnMenu::FindInfo(UINT_PTR id, CDrawnMenu** owner)
{
    for (auto& info : m_items) {
        // The menu's own command items are searched first; popup and separator records never
        // match.
        if (info->m_id == id && !(info->m_flags & (MF_POPUP | MF_SEPARATOR))) {
            *owner = this;
            return info.get();
        }
    }
    const int count = GetMenuItemCount();
    for (int i = 0; i < count; ++i) {
        // Submenus are searched depth-first through the platform handles; only those with a
        // permanent object of this class are entered.
        auto* sub = dynamic_cast<CDrawnMenu*>(CMenu::FromHandlePermanent(::GetSubMenu(m_hMenu, i)));
        if (sub) {
            if (CDrawnMenuItemInfo* found = sub->FindInfo(id, owner))
                return found;
        }
    }
    return nullptr;
}

BOOL CDrawnMenu::ModifyItem(LPCTSTR text, UINT_PTR id, int imageIndex)
{
    CDrawnMenu* owner = nullptr;
    CDrawnMenuItemInfo* info = FindInfo(id, &owner);
    if (!info)
        return FALSE;
    if (text)
        info->SetString(text);
    // The own images are dropped, so the item then shows the shared or toolbar image chosen by
    // TakeImage.
    info->m_ownImages.reset();
    info->m_ownOffset = -1;
    TakeImage(id, imageIndex, info);
    return TRUE;
}

BOOL CDrawnMenu::ModifyItem(const wchar_t* text, UINT_PTR id, int imageIndex)
{
    return text ? ModifyItem(NarrowText(text), id, imageIndex)
                : ModifyItem(static_cast<LPCTSTR>(nullptr), id, imageIndex);
}

BOOL CDrawnMenu::ModifyItem(LPCTSTR text, UINT_PTR id, CImageList* list, int offset)
{
    CDrawnMenu* owner = nullptr;
    CDrawnMenuItemInfo* info = FindInfo(id, &owner);
    if (!info || !list)
        return FALSE;
    if (text)
        info->SetString(text);
    GiveOwnImage(info, list, offset);
    // The result is TRUE only when an own image list was built from list.
    return info->m_ownImages != nullptr;
}

BOOL CDrawnMenu::ModifyItem(LPCTSTR text, UINT_PTR id, CBitmap* bitmap)
{
    if (!bitmap)
        return FALSE;
    CImageList list;
    // The bitmap is split at this menu's image size, with MaskColor marking its transparent
    // pixels.
    list.Create(m_iconWidth, m_iconHeight, ILC_COLOR32 | ILC_MASK, 1, 1);
    if (list.Add(bitmap, MaskColor()) < 0)
        return FALSE;
    // The local list may go away afterwards, because OwnList and AddSharedImage copy the image out
    // as icons.
    return ModifyItem(text, id, &list, 0);
}

BOOL CDrawnMenu::ModifyItem(LPCTSTR text, UINT_PTR id, COLORREF fill, COLORREF border, int width, int height)
{
    CDC dc;
    CBitmap swatch;
    if (!dc.CreateCompatibleDC(nullptr) || !swatch.CreateBitmap(m_iconWidth, m_iconHeight, 1, 32, nullptr))
        return FALSE;
    CBitmap* old = dc.SelectObject(&swatch);
    // The background is MaskColor, so it turns transparent when the bitmap form of ModifyItem adds
    // the swatch.
    dc.FillSolidRect(0, 0, m_iconWidth, m_iconHeight, MaskColor());
    const int w = std::min(width, m_iconWidth);
    const int h = std::min(height, m_iconHeight);
    // The box is clamped to the image and centred, e.g. a 16 x 15 image with a 10 x 20 request
    // gives the box (3, 0) to (13, 15).
    const CRect box(
        (m_iconWidth - w) / 2, (m_iconHeight - h) / 2, (m_iconWidth - w) / 2 + w, (m_iconHeight - h) / 2 + h);
    dc.FillSolidRect(&box, fill);
    CBrush frame(border);
    dc.FrameRect(&box, &frame);
    dc.SelectObject(old);
    return ModifyItem(text, id, &swatch);
}

BOOL CDrawnMenu::ModifyItem(LPCTSTR text, LPCTSTR currentText, int imageIndex)
{
    const int position = GetMenuPosition(currentText);
    if (position < 0)
        return FALSE;
    CDrawnMenuItemInfo* info = GetItemInfo(static_cast<UINT>(position));
    if (!info)
        return FALSE;
    // Popup and separator items have no command image, so only their text changes.
    if (info->m_flags & (MF_POPUP | MF_SEPARATOR)) {
        info->SetString(text);
        return TRUE;
    }
    return ModifyItem(text, info->m_id, imageIndex);
}

BOOL CDrawnMenu::ModifyItem(const wchar_t* text, const wchar_t* currentText, int imageIndex)
{
    // A null wide text becomes an empty string here, so the item's text is set to empty rather
    // than kept.
    return ModifyItem(NarrowText(text), NarrowText(currentText), imageIndex);
}

CDrawnMenu* CDrawnMenu::AppendPopup(LPCTSTR text)
{
    auto sub = std::make_unique<CDrawnMenu>();
    if (!sub->CreatePopupMenu())
        return nullptr;
    // The submenu takes over this menu's image size, background and check images; the check images
    // stay owned by this menu.
    sub->m_iconWidth = m_iconWidth;
    sub->m_iconHeight = m_iconHeight;
    sub->m_bitmapBackground = m_bitmapBackground;
    sub->m_useBitmapBackground = m_useBitmapBackground;
    sub->m_checkImages = m_checkImages;
    sub->m_checkImagesShared = TRUE;
    sub->m_checkedIndex = m_checkedIndex;
    sub->m_radioIndex = m_radioIndex;
    CDrawnMenu* raw = sub.get();
    // The submenu is owned before it is appended; on failure popping it runs its destructor, which
    // destroys and unregisters its handle.
    m_subMenus.push_back(std::move(sub));
    Remember(raw->m_hMenu);
    if (!AppendItem(text, MF_POPUP | MF_OWNERDRAW, reinterpret_cast<UINT_PTR>(raw->m_hMenu), -1)) {
        m_subMenus.pop_back();
        return nullptr;
    }
    return raw;
}

CDrawnMenu* CDrawnMenu::AppendPopup(const wchar_t* text)
{
    return AppendPopup(NarrowText(text));
}

CDrawnMenu* CDrawnMenu::GetSubDrawnMenu(int position) const
{
    // Null when the position holds no submenu or the submenu has no permanent object of this
    // class.
    return dynamic_cast<CDrawnMenu*>(CMenu::FromHandlePermanent(::GetSubMenu(m_hMenu, position)));
}

CDrawnMenu* CDrawnMenu::GetSubDrawnMenu(LPCTSTR text) const
{
    const int position = GetMenuPosition(text);
    return position < 0 ? nullptr : GetSubDrawnMenu(position);
}

CDrawnMenu* CDrawnMenu::GetSubDrawnMenu(const wchar_t* text) const
{
    return GetSubDrawnMenu(NarrowText(text));
}

CDrawnMenuItemInfo* CDrawnMenu::GetItemInfo(UINT position) const
{
    // The item's data is matched against this menu's record addresses to find its record.
    const UINT_PTR data = GetMenuItemData(m_hMenu, position, MF_BYPOSITION);
    for (const auto& info : m_items)
        if (reinterpret_cast<UINT_PTR>(info.get()) == data)
            return info.get();
    // Top-level items turned back into strings keep their records by position.
    return position < m_items.size() ? m_items[position].get() : nullptr;
}

int CDrawnMenu::GetMenuPosition(LPCTSTR text) const
{
    // A null text never matches; otherwise the first item whose record text equals text wins.
    if (!text)
        return -1;
    const int count = GetMenuItemCount();
    for (int i = 0; i < count; ++i) {
        const CDrawnMenuItemInfo* info = GetItemInfo(static_cast<UINT>(i));
        if (info && info->GetString() == text)
            return i;
    }
    return -1;
}

int CDrawnMenu::GetMenuPosition(const wchar_t* text) const
{
    return text ? GetMenuPosition(NarrowText(text)) : -1;
}

BOOL CDrawnMenu::RemoveAt(int index, BOOL destroySubmenu)
{
    if (index < 0 || index >= GetMenuItemCount())
        return FALSE;
    // The submenu and record are read before removal, because after it the same position holds the
    // next item.
    HMENU sub = ::GetSubMenu(m_hMenu, index);
    CDrawnMenuItemInfo* info = GetItemInfo(static_cast<UINT>(index));
    if (!CMenu::RemoveMenu(static_cast<UINT>(index), MF_BYPOSITION))
        return FALSE;
    UINT_PTR command = 0;
    if (info) {
        // A popup's submenu handle leaves the shared list even when the submenu itself is not
        // destroyed.
        if (info->m_flags & MF_POPUP)
            Forget(reinterpret_cast<HMENU>(info->m_id));
        else if (!(info->m_flags & MF_SEPARATOR))
            command = info->m_id;
        m_items.erase(std::remove_if(m_items.begin(), m_items.end(),
                          [info](const auto& item) { return item.get() == info; }),
            m_items.end());
    }
    // The shared image is checked only after the record is gone, so this item no longer counts as
    // showing the command.
    if (command)
        ForgetSharedImage(command);
    if (sub && destroySubmenu) {
        auto it = std::find_if(
            m_subMenus.begin(), m_subMenus.end(), [sub](const auto& menu) { return menu->m_hMenu == sub; });
        // A submenu owned by this object is destroyed through its destructor; any other submenu is
        // destroyed on the platform directly.
        if (it != m_subMenus.end())
            m_subMenus.erase(it);
        else
            ::DestroyMenu(sub);
    }
    return TRUE;
}

BOOL CDrawnMenu::RemoveItem(UINT position, UINT flags)
{
    // An unknown command id gives position -1, which RemoveAt rejects with FALSE.
    return RemoveAt(
        (flags & MF_BYPOSITION) ? static_cast<int>(position) : PositionOfCommand(position), FALSE);
}

BOOL CDrawnMenu::RemoveItem(LPCTSTR text)
{
    return RemoveAt(GetMenuPosition(text), FALSE);
}

BOOL CDrawnMenu::RemoveItem(const wchar_t* text)
{
    // The wide overload of GetMenuPosition narrows the text first and gives -1 for null.
    return RemoveAt(GetMenuPosition(text), FALSE);
}

BOOL CDrawnMenu::DeleteItem(UINT position, UINT flags)
{
    // Same lookup as RemoveItem, but a submenu at that position is destroyed as well.
    return RemoveAt((flags & MF_BYPOSITION) ? static_cast<int>(position) : PositionOfCommand(position), TRUE);
}

BOOL CDrawnMenu::DeleteItem(LPCTSTR text)
{
    return RemoveAt(GetMenuPosition(text), TRUE);
}

BOOL CDrawnMenu::DeleteItem(const wchar_t* text)
{
    return RemoveAt(GetMenuPosition(text), TRUE);
}
