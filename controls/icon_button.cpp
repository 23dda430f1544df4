// The icon push button: its look's settings, hover tracking, tooltip,
// transparent face and click actions (images: icon_button_images.cpp; the
// owner drawing: icon_button_draw.cpp).

#include "controls/icon_button.h"

#include <algorithm>
#include <cstring>

#include "platform/base/resource_script.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/system_colors.h"
#include "platform/wnd/core/client_dc.h"
#include "platform/wnd/core/cursor.h"
#include "platform/wnd/core/mouse_track.h"
#include "platform/wnd/core/system_params.h"
#include "platform/wnd/desktop/shell_services.h"
#include "platform/wnd/dialogs/dialog_nav.h"

namespace {

// The low five style bits hold a button's type.
constexpr DWORD kTypeBits = 0x1F;
// Types with this bit set, such as BS_CHECKBOX (2) or BS_AUTOCHECKBOX (3), put the button in
// check-box mode.
constexpr DWORD kCheckBoxBit = 0x2;

// Copies at most kMaxTextLength bytes of text (never splitting a UTF-8
// sequence) and a terminating zero into a fixed record.
template <size_t N> void CopyBounded(char (&target)[N], LPCTSTR text)
{
    // A null text yields an empty string.
    size_t length = text ? std::strlen(text) : 0;
    if (length > N - 1) {
        length = N - 1;
        // When the cut lands inside a UTF-8 sequence, the whole partial sequence is dropped. With
        // N = 5 and "ab€" (a b E2 82 AC), length goes 4, then 3, then 2, and only "ab" is copied.
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
            --length;
    }
    if (length > 0)
        std::memcpy(target, text, length);
    target[length] = '\0';
}

} // namespace

CIconButton::CIconButton()
{
    // The six colours start from the system button face and text.
    SetDefaultColors(FALSE);
}

CIconButton::~CIconButton()
{
    // The background bitmap is deselected and released before the icons, cursor and menu.
    DropBackground();
    FreeResources();
    if (m_cursor)
        DestroyCursor(m_cursor);
    m_cursor = nullptr;
    m_menu.DestroyMenu();
}

const MessageMap* CIconButton::GetMessageMap() const
{
    // The table is built once, on first call, and chains to the button's own map.
    static const MessageMap kMap(CButton::GetMessageMap(),
        {
            OnWm<WM_MOUSEMOVE, &CIconButton::OnMouseMove>(),
            OnMessage<&CIconButton::OnMouseLeaveMessage>(WM_MOUSELEAVE),
            OnWm<WM_KILLFOCUS, &CIconButton::OnKillFocus>(),
            OnMessage<&CIconButton::OnCancelModeMessage>(WM_CANCELMODE),
            OnMessage<&CIconButton::OnActivateMessage>(WM_ACTIVATE),
            OnWm<WM_ENABLE, &CIconButton::OnEnable>(),
            OnWm<WM_SETCURSOR, &CIconButton::OnSetCursor>(),
            OnWm<WM_GETDLGCODE, &CIconButton::OnGetDlgCode>(),
            OnMessage<&CIconButton::OnSysColorChangeMessage>(WM_SYSCOLORCHANGE),
            OnCtlColorReflect<&CIconButton::CtlColor>(),
            OnMessage<&CIconButton::OnSetStyle>(BM_SETSTYLE),
            OnMessage<&CIconButton::OnSetCheckMessage>(BM_SETCHECK),
            OnMessage<&CIconButton::OnGetCheckMessage>(BM_GETCHECK),
            OnMessage<&CIconButton::OnMeasureItemMessage>(WM_MEASUREITEM),
            OnMessage<&CIconButton::OnMenuCharMessage>(WM_MENUCHAR),
            OnControlReflectEx<&CIconButton::OnClicked>(BN_CLICKED),
        });
    return &kMap;
}

// ---- Attachment -----------------------------------------------------------------------

void CIconButton::PreSubclassWindow()
{
    // The type is read before BS_OWNERDRAW replaces the type bits, since the original type is gone
    // afterwards.
    const DWORD style = GetStyle();
    if (style & kCheckBoxBit)
        m_checkBoxMode = TRUE;
    if ((style & kTypeBits) == BS_DEFPUSHBUTTON)
        m_isDefault = TRUE;
    ModifyStyle(kTypeBits, BS_OWNERDRAW, SWP_FRAMECHANGED);
    CButton::PreSubclassWindow();
}

BOOL CIconButton::PreTranslateMessage(MSG* msg)
{
    // The tooltip is created on first use, once the window exists, and every message is relayed so
    // it can track hovering.
    InitToolTip();
    m_toolTip.RelayEvent(msg);
    // A double click becomes a plain press, so two quick clicks register as two presses.
    if (msg->message == WM_LBUTTONDBLCLK)
        msg->message = WM_LBUTTONDOWN;
    return CButton::PreTranslateMessage(msg);
}

// ---- Look -----------------------------------------------------------------------------

void CIconButton::Repaint(BOOL repaint)
{
    if (repaint)
        Invalidate();
}

DWORD CIconButton::SetFlat(BOOL flat, BOOL repaint)
{
    m_flat = flat;
    Repaint(repaint);
    return kIconButtonOk;
}

DWORD CIconButton::SetImageAlign(BYTE align, BOOL repaint)
{
    if (align > kAlignOverlap)
        return kIconButtonInvalidAlign;
    m_align = align;
    Repaint(repaint);
    return kIconButtonOk;
}

DWORD CIconButton::SetPressedStyle(BYTE style, BOOL repaint)
{
    // Any other style leaves the offset unchanged and reports an error.
    if (style == kPressedRightBottom)
        m_pressedOffset = CPoint(1, 1);
    else if (style == kPressedDown)
        m_pressedOffset = CPoint(0, 2);
    else
        return kIconButtonInvalidPressedStyle;
    Repaint(repaint);
    return kIconButtonOk;
}

DWORD CIconButton::SetDrawBorder(BOOL draw, BOOL repaint)
{
    m_drawBorder = draw;
    Repaint(repaint);
    return kIconButtonOk;
}

DWORD CIconButton::SetFocusInFlat(BOOL draw, BOOL repaint)
{
    m_drawFlatFocus = draw;
    Repaint(repaint);
    return kIconButtonOk;
}

DWORD CIconButton::SetDefaultColors(BOOL repaint)
{
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF text = GetSysColor(COLOR_BTNTEXT);
    // All three states get the same pair, replacing any custom colours.
    m_colors[kColorBkIn] = face;
    m_colors[kColorFgIn] = text;
    m_colors[kColorBkOut] = face;
    m_colors[kColorFgOut] = text;
    m_colors[kColorBkFocus] = face;
    m_colors[kColorFgFocus] = text;
    Repaint(repaint);
    return kIconButtonOk;
}

DWORD CIconButton::SetColor(BYTE index, COLORREF color, BOOL repaint)
{
    if (index >= kMaxColors)
        return kIconButtonInvalidIndex;
    m_colors[index] = color;
    Repaint(repaint);
    return kIconButtonOk;
}

DWORD CIconButton::GetColor(BYTE index, COLORREF* color) const
{
    if (index >= kMaxColors)
        return kIconButtonInvalidIndex;
    if (color)
        *color = m_colors[index];
    return kIconButtonOk;
}

DWORD CIconButton::ShiftColor(BYTE index, short offset, BOOL repaint)
{
    if (offset < -255 || offset > 255)
        return kIconButtonBadParam;
    if (index >= kMaxColors)
        return kIconButtonInvalidIndex;
    // One clamped amount is added to all three channels, so none leaves 0-255 and their
    // differences stay equal. (250,100,50) shifted by +20 moves 5 to (255,105,55); (10,200,200)
    // shifted by -30 moves -10 to (0,190,190).
    const int r = GetRValue(m_colors[index]);
    const int g = GetGValue(m_colors[index]);
    const int b = GetBValue(m_colors[index]);
    int amount;
    if (offset > 0)
        amount = std::min({ std::min<int>(offset, 255 - r), std::min<int>(offset, 255 - g),
            std::min<int>(offset, 255 - b) });
    else
        amount
            = std::max({ std::max<int>(offset, -r), std::max<int>(offset, -g), std::max<int>(offset, -b) });
    m_colors[index] = RGB(r + amount, g + amount, b + amount);
    Repaint(repaint);
    return kIconButtonOk;
}

DWORD CIconButton::SetTrackAlways(BOOL always)
{
    m_trackAlways = always;
    return kIconButtonOk;
}

DWORD CIconButton::SetButtonCursor(int cursorId, BOOL repaint)
{
    // The old cursor is destroyed first, and id 0 just clears it. The repaint happens before the
    // load result is checked.
    if (m_cursor)
        DestroyCursor(m_cursor);
    m_cursor = nullptr;
    if (cursorId != 0) {
        m_cursor = static_cast<HCURSOR>(
            LoadImage(AfxGetResourceHandle(), static_cast<UINT>(cursorId), IMAGE_CURSOR, 0, 0, 0));
        Repaint(repaint);
        if (!m_cursor)
            return kIconButtonInvalidResource;
    }
    return kIconButtonOk;
}

DWORD CIconButton::SetCheck(int checked, BOOL repaint)
{
    // Outside check-box mode the call is ignored but still reports success.
    if (m_checkBoxMode) {
        m_checked = checked != 0 ? TRUE : FALSE;
        Repaint(repaint);
    }
    return kIconButtonOk;
}

// ---- Tooltip --------------------------------------------------------------------------

void CIconButton::InitToolTip()
{
    if (m_toolTip.GetSafeHwnd() || !GetSafeHwnd())
        return;
    // The style is read only here, so UseBalloonTip only affects a tooltip not yet created. The
    // tooltip starts inactive, and the 400-pixel maximum width lets long tips wrap.
    m_toolTip.Create(this, m_toolTipStyle);
    m_toolTip.Activate(FALSE);
    m_toolTip.SendMessage(TTM_SETMAXTIPWIDTH, 0, 400);
}

void CIconButton::SetTipText(LPCTSTR text, BOOL activate)
{
    if (!text)
        return;
    InitToolTip();
    // A single tool, id 1, covers the client area as it was on the first call; later calls only
    // change its text.
    if (m_toolTip.GetToolCount() == 0) {
        CRect client;
        GetClientRect(&client);
        m_toolTip.AddTool(this, text, &client, 1);
    }
    m_toolTip.UpdateTipText(text, this, 1);
    m_toolTip.Activate(activate);
}

void CIconButton::SetTipText(UINT stringId, BOOL activate)
{
    CString text;
    // A failed load or an empty string leaves the tip as it was.
    if (!AfxLoadString(stringId, text) || text.IsEmpty())
        return;
    SetTipText(text.GetString(), activate);
}

void CIconButton::ActivateTip(BOOL activate)
{
    // Without a tool added by SetTipText there is nothing to switch.
    if (m_toolTip.GetToolCount() == 0)
        return;
    m_toolTip.Activate(activate);
}

void CIconButton::UseBalloonTip()
{
    m_toolTipStyle |= TTS_BALLOON;
}

// ---- Transparent mode ---------------------------------------------------------------

void CIconButton::DropBackground()
{
    if (m_backgroundDC.GetSafeHdc()) {
        // The original bitmap goes back into the DC before deletion, so the captured bitmap is no
        // longer selected when it is deleted.
        if (m_oldBackground)
            m_backgroundDC.SelectObject(m_oldBackground);
        m_backgroundDC.DeleteDC();
    }
    m_oldBackground = nullptr;
    m_background.DeleteObject();
}

DWORD CIconButton::SetTransparentMode(BOOL repaint)
{
    m_transparent = TRUE;
    // Dropping the cached background makes the next paint capture it again.
    DropBackground();
    Repaint(repaint);
    return kIconButtonOk;
}

DWORD CIconButton::CaptureBackground(CDC* dc)
{
    if (!m_transparent || !dc)
        return kIconButtonBadParam;
    DropBackground();
    // The pixels under the button: its rectangle in the parent's client
    // coordinates, which the given DC is taken to draw in.
    CRect client;
    GetClientRect(&client);
    CRect window;
    GetWindowRect(&window);
    if (CWnd* parent = GetParent())
        parent->ScreenToClient(&window);
    m_backgroundDC.CreateCompatibleDC(dc);
    m_background.CreateCompatibleBitmap(dc, client.Width(), client.Height());
    m_oldBackground = m_backgroundDC.SelectObject(&m_background);
    // The button's rectangle in parent coordinates is the source, copied at client size.
    m_backgroundDC.BitBlt(0, 0, client.Width(), client.Height(), dc, window.left, window.top, SRCCOPY);
    return kIconButtonOk;
}

void CIconButton::PaintBackground(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    // With no cached background, the pixels under the button are captured once from the parent's
    // client area. Later paints reuse the cache until it is dropped.
    if (!m_backgroundDC.GetSafeHdc()) {
        CWnd* parent = GetParent();
        if (!parent)
            return;
        CRect window;
        GetWindowRect(&window);
        parent->ScreenToClient(&window);
        CClientDC parentDC(parent);
        m_backgroundDC.CreateCompatibleDC(&parentDC);
        m_background.CreateCompatibleBitmap(&parentDC, client.Width(), client.Height());
        m_oldBackground = m_backgroundDC.SelectObject(&m_background);
        m_backgroundDC.BitBlt(
            0, 0, client.Width(), client.Height(), &parentDC, window.left, window.top, SRCCOPY);
    }
    dc->BitBlt(0, 0, client.Width(), client.Height(), &m_backgroundDC, 0, 0, SRCCOPY);
}

// ---- Click actions --------------------------------------------------------------------

DWORD CIconButton::SetURL(LPCTSTR url)
{
    // A null url clears it, so clicks no longer open anything.
    CopyBounded(m_url, url);
    return kIconButtonOk;
}

DWORD CIconButton::SetSound(LPCTSTR name, HINSTANCE module, BOOL onClick, BOOL async)
{
    // Slot 1 plays on click and slot 0 when the pointer starts hovering; a null name just empties
    // the slot.
    SoundRecord& sound = m_sounds[onClick ? 1 : 0];
    sound = SoundRecord();
    if (!name)
        return kIconButtonOk;
    sound.module = module;
    // With a module, name is kept as a resource pointer rather than copied. Without one, it is
    // copied as a file name.
    if (module) {
        sound.resource = name;
        sound.flags = SND_NODEFAULT | SND_NOWAIT | SND_RESOURCE;
    } else {
        CopyBounded(sound.name, name);
        sound.flags = SND_NODEFAULT | SND_NOWAIT | SND_FILENAME;
    }
    if (async)
        sound.flags |= SND_ASYNC;
    return kIconButtonOk;
}

void CIconButton::PlaySoundRecord(const SoundRecord& sound)
{
    // A slot holding neither a module nor a name plays nothing.
    if (sound.module)
        PlaySound(sound.resource, sound.module, sound.flags);
    else if (sound.name[0])
        PlaySound(sound.name, nullptr, sound.flags);
}

DWORD CIconButton::SetPopupMenu(int menuId, HWND owner, BOOL xpLook, int toolbarId, int iconWidth,
    int iconHeight, COLORREF toolbarBackground, BOOL repaint)
{
    // Any earlier menu is dropped first, so a menuId of 0 removes the button's menu.
    m_menu.DestroyMenu();
    m_menuOwner = nullptr;
    m_menuShowing = FALSE;
    if (menuId == 0) {
        Repaint(repaint);
        return kIconButtonOk;
    }
    // The draw mode is set through the class, not through this one menu.
    CDrawnMenu::SetMenuDrawMode(xpLook ? CDrawnMenu::kFlatLook : CDrawnMenu::kClassicLook);
    if (!m_menu.LoadMenu(static_cast<UINT>(menuId)))
        return kIconButtonInvalidResource;
    if (toolbarId != 0) {
        m_menu.SetBitmapBackground(toolbarBackground);
        m_menu.SetIconSize(iconWidth, iconHeight);
        // A toolbar that fails to load takes the menu down with it.
        if (!m_menu.LoadToolbar(static_cast<UINT>(toolbarId))) {
            m_menu.DestroyMenu();
            return kIconButtonInvalidResource;
        }
    }
    // The owner is recorded only once the menu and toolbar have loaded.
    m_menuOwner = owner;
    Repaint(repaint);
    return kIconButtonOk;
}

DWORD CIconButton::SetMenuCallback(HWND window, UINT message, LPARAM lParam)
{
    m_menuCallback.window = window;
    m_menuCallback.message = message;
    m_menuCallback.lParam = lParam;
    return kIconButtonOk;
}

BOOL CIconButton::OnClicked()
{
    // The click sound plays before any action. Each branch returns FALSE so the parent still
    // receives BN_CLICKED.
    SetFocus();
    PlaySoundRecord(m_sounds[1]);
    if (m_checkBoxMode) {
        m_checked = !m_checked;
        Invalidate();
        return FALSE;
    }
    if (m_menu.GetSafeHmenu()) {
        CRect window;
        GetWindowRect(&window);
        // Only the template's first popup is shown, with its top-left corner at the button's
        // bottom-left.
        CMenu* popup = m_menu.GetSubMenu(0);
        if (popup) {
            // m_menuShowing is TRUE for as long as the menu is tracked, with a repaint on each
            // side.
            m_menuShowing = TRUE;
            Invalidate();
            // The callback gets the popup's handle before it opens.
            if (m_menuCallback.window)
                ::SendMessage(m_menuCallback.window, m_menuCallback.message,
                    reinterpret_cast<WPARAM>(popup->GetSafeHmenu()), m_menuCallback.lParam);
            // TPM_RETURNCMD hands back the chosen command instead of sending it; 0 means the menu
            // was dismissed.
            const UINT command = static_cast<UINT>(
                popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_NONOTIFY | TPM_RETURNCMD,
                    window.left, window.bottom, this));
            m_menuShowing = FALSE;
            Invalidate();
            if (command != 0)
                ::PostMessage(m_menuOwner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(command), 0), 0);
        }
    } else if (m_url[0] != '\0') {
        SHELLEXECUTEINFO info;
        // The address is opened with the shell's "open" verb, maximized, with error dialogs
        // suppressed.
        info.fMask = SEE_MASK_FLAG_NO_UI;
        info.hwnd = GetSafeHwnd();
        info.lpVerb = "open";
        info.lpFile = m_url;
        info.nShow = SW_SHOWMAXIMIZED;
        ShellExecuteEx(&info);
    }
    return FALSE;
}

// ---- Messages -----------------------------------------------------------------------

void CIconButton::CancelHover()
{
    // Only a flat button tracks hovering, so other buttons never repaint here.
    if (m_flat && m_mouseOver) {
        m_mouseOver = FALSE;
        Invalidate();
    }
}

void CIconButton::OnMouseMove(UINT flags, CPoint point)
{
    Default();
    CPoint screen = point;
    ClientToScreen(&screen);
    const HWND under = WindowFromPoint(screen);
    // Dragging into the button with the left button down does not start a hover.
    if ((flags & MK_LBUTTON) && !m_mouseOver)
        return;
    if (!m_flat)
        return;
    // Hovering starts only when this window is directly under the pointer, and only while the
    // application has an active window unless tracking is forced.
    if (under == GetSafeHwnd() && (m_trackAlways || GetActiveWindow() != nullptr)) {
        // m_mouseOver keeps the repaint, sound and leave request to once per entry.
        if (!m_mouseOver) {
            m_mouseOver = TRUE;
            Invalidate();
            PlaySoundRecord(m_sounds[0]);
            TRACKMOUSEEVENT request;
            request.dwFlags = TME_LEAVE;
            request.hwndTrack = GetSafeHwnd();
            // The requested WM_MOUSELEAVE ends the hover when the pointer leaves.
            _TrackMouseEvent(&request);
        }
    } else {
        CancelHover();
    }
}

LRESULT CIconButton::OnMouseLeaveMessage(WPARAM, LPARAM)
{
    CancelHover();
    return 0;
}

void CIconButton::OnKillFocus(CWnd*)
{
    // Losing focus, cancelled modes and deactivation all end any hover state.
    Default();
    CancelHover();
}

LRESULT CIconButton::OnCancelModeMessage(WPARAM, LPARAM)
{
    Default();
    CancelHover();
    return 0;
}

LRESULT CIconButton::OnActivateMessage(WPARAM wParam, LPARAM)
{
    Default();
    if (LOWORD(wParam) == WA_INACTIVE)
        CancelHover();
    return 0;
}

void CIconButton::OnEnable(BOOL enable)
{
    Default();
    // Focus moves off a control being disabled: to the next tab item, or to the parent when there
    // is none besides this button.
    if (!enable) {
        if (CWnd* parent = GetParent()) {
            // The focus goes on to the next tab item, or to the parent.
            const HWND next = GetNextDlgTabItem(parent->GetSafeHwnd(), GetSafeHwnd(), FALSE);
            CWnd* target = next && next != GetSafeHwnd() ? CWnd::FromHandle(next) : nullptr;
            (target ? target : parent)->SetFocus();
        }
        CancelHover();
    }
}

BOOL CIconButton::OnSetCursor(CWnd*, UINT, UINT)
{
    if (m_cursor) {
        ::SetCursor(m_cursor);
        return TRUE;
    }
    // Without a custom cursor, the default handling picks one.
    return static_cast<BOOL>(Default());
}

UINT CIconButton::OnGetDlgCode()
{
    UINT code = static_cast<UINT>(Default());
    // Reporting default or non-default lets the dialog manager treat the owner-drawn button as a
    // push button.
    code |= m_isDefault ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON;
    return code;
}

LRESULT CIconButton::OnSysColorChangeMessage(WPARAM, LPARAM)
{
    Default();
    DropBackground();
    // The custom colours are reset and the background is captured again, so SetColor changes are
    // lost on a system colour change.
    SetDefaultColors(FALSE);
    Invalidate();
    return 0;
}

HBRUSH CIconButton::CtlColor(CDC*, UINT)
{
    // The null brush leaves the area under the button unpainted when the reflected message is
    // handled.
    return GetStockObject(NULL_BRUSH);
}

LRESULT CIconButton::OnSetStyle(WPARAM wParam, LPARAM lParam)
{
    const DWORD type = static_cast<DWORD>(wParam) & kTypeBits;
    if (type == BS_DEFPUSHBUTTON)
        m_isDefault = TRUE;
    else if (type == BS_PUSHBUTTON)
        m_isDefault = FALSE;
    // The dialog manager switches default buttons with BM_SETSTYLE. The type is recorded, and the
    // style stays owner-drawn.
    return DefWindowProc(BM_SETSTYLE, (wParam & ~static_cast<WPARAM>(kTypeBits)) | BS_OWNERDRAW, lParam);
}

LRESULT CIconButton::OnSetCheckMessage(WPARAM wParam, LPARAM)
{
    if (m_checkBoxMode) {
        // An indeterminate state counts as checked.
        m_checked = (wParam == BST_CHECKED || wParam == BST_INDETERMINATE) ? TRUE : FALSE;
        Invalidate();
    }
    return 0;
}

LRESULT CIconButton::OnGetCheckMessage(WPARAM, LPARAM)
{
    return m_checked;
}

LRESULT CIconButton::OnMeasureItemMessage(WPARAM, LPARAM lParam)
{
    auto* measure = reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam);
    if (measure && measure->CtlType == ODT_MENU && m_menu.GetSafeHmenu()) {
        // Popups are tracked with this button as owner, so their item measuring arrives here.
        m_menu.MeasureItem(measure);
        return TRUE;
    }
    return Default();
}

LRESULT CIconButton::OnMenuCharMessage(WPARAM wParam, LPARAM lParam)
{
    CMenu* menu = CMenu::FromHandle(reinterpret_cast<HMENU>(lParam));
    // Menu keys for drawn menus are matched against the records, since owner-drawn items have no
    // text of their own.
    if (menu && CDrawnMenu::IsMenu(menu))
        return CDrawnMenu::FindKeyboardShortcut(LOWORD(wParam), HIWORD(wParam), menu);
    return Default();
}

void DressIconButton(CIconButton& button, int icon, const char* tip)
{
    // The icons load, the tip is set, and transparent mode is switched on without a repaint.
    button.LoadIcons(icon, CIconButton::kAutoDarker);
    button.SetTipText(tip);
    button.SetTransparentMode(FALSE);
}
