// Scrolling: the scroll bars kept to the grid's size, the scroll messages
// and the timer that scrolls while a selection is dragged past the edge.

#include <algorithm>

#include "grid/drop_target.h"
#include "grid/grid_ctrl.h"
#include "grid/title_tip.h"

void CGridCtrl::OnSize(UINT nType, int cx, int cy)
{
    // m_bInSize stops re-entry: showing or hiding scroll bars in ResetScrollBars resizes the
    // client area, which can send WM_SIZE again.
    if (m_bInSize || !GetSafeHwnd())
        return;
    m_bInSize = TRUE;
    if (m_DropTarget)
        m_DropTarget->Register(this);
    EndEditing();
    CWnd::OnSize(nType, cx, cy);
    ResetScrollBars();
    m_bInSize = FALSE;
}

void CGridCtrl::EnableScrollBars(int nBar, BOOL bEnable)
{
    if (bEnable) {
        // m_nBarState records which bars are shown, so ShowScrollBar runs only for a bar whose
        // state changes; SB_BOTH matches either test.
        if (!(m_nBarState & GVL_HORZ) && (nBar == SB_HORZ || nBar == SB_BOTH)) {
            m_nBarState |= GVL_HORZ;
            ShowScrollBar(GetSafeHwnd(), SB_HORZ, bEnable);
        }
        if (!(m_nBarState & GVL_VERT) && (nBar == SB_VERT || nBar == SB_BOTH)) {
            m_nBarState |= GVL_VERT;
            ShowScrollBar(GetSafeHwnd(), SB_VERT, bEnable);
        }
    } else {
        if ((m_nBarState & GVL_HORZ) && (nBar == SB_HORZ || nBar == SB_BOTH)) {
            m_nBarState &= ~GVL_HORZ;
            ShowScrollBar(GetSafeHwnd(), SB_HORZ, bEnable);
        }
        if ((m_nBarState & GVL_VERT) && (nBar == SB_VERT || nBar == SB_BOTH)) {
            m_nBarState &= ~GVL_VERT;
            ShowScrollBar(GetSafeHwnd(), SB_VERT, bEnable);
        }
    }
}

int CGridCtrl::GetScrollPos32(int nBar, BOOL bGetTrackPos)
{
    SCROLLINFO si {};
    si.cbSize = sizeof(si);
    // Positions are read through SCROLLINFO rather than the 16-bit position in scroll messages;
    // the track position is the thumb while it is dragged. Without a window or on failure the
    // result is 0.
    si.fMask = bGetTrackPos ? SIF_TRACKPOS : SIF_POS;
    if (!GetSafeHwnd() || !::GetScrollInfo(GetSafeHwnd(), nBar, &si))
        return 0;
    return bGetTrackPos ? si.nTrackPos : si.nPos;
}

BOOL CGridCtrl::SetScrollPos32(int nBar, int nPos, BOOL bRedraw)
{
    // The cached top-left cell is marked stale before anything else, even without a window, so the
    // next lookup recomputes it from the new position.
    m_idTopLeftCell.row = -1;
    if (!GetSafeHwnd())
        return FALSE;
    SCROLLINFO si {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_POS;
    // Windows clamps the position into the range set by ResetScrollBars, which OnScroll relies on
    // when it reads the position back.
    si.nPos = nPos;
    ::SetScrollInfo(GetSafeHwnd(), nBar, &si, bRedraw);
    return TRUE;
}

void CGridCtrl::ResetScrollBars()
{
    m_idTopLeftCell.row = -1;
    if (!m_bAllowDraw || !GetSafeHwnd())
        return;
    CRect rect;
    GetClientRect(rect);
    if (rect.left == rect.right || rect.top == rect.bottom)
        return;
    // The client rect shrinks while a bar is shown, so the bar's size is added back to judge the
    // grid against the full area.
    if (m_nBarState & GVL_VERT)
        rect.right += GetSystemMetrics(SM_CXVSCROLL) + GetSystemMetrics(SM_CXBORDER);
    if (m_nBarState & GVL_HORZ)
        rect.bottom += GetSystemMetrics(SM_CYHSCROLL) + GetSystemMetrics(SM_CYBORDER);

    rect.left += GetFixedColumnWidth();
    rect.top += GetFixedRowHeight();
    // When the headings alone fill the window there is nothing to scroll, so both bars are hidden.
    if (rect.left >= rect.right || rect.top >= rect.bottom) {
        ShowScrollBar(GetSafeHwnd(), SB_BOTH, FALSE);
        m_nBarState = 0;
        return;
    }

    CRect visibleRect(rect.left, rect.top, rect.right, rect.bottom);
    const CRect virtualRect(
        rect.left, rect.top, rect.left + GetVirtualWidth(), rect.top + GetVirtualHeight());
    // Room taken by a vertical bar is removed before the horizontal need is judged.
    if (visibleRect.Height() < virtualRect.Height())
        visibleRect.right -= GetSystemMetrics(SM_CXVSCROLL);
    if (visibleRect.Width() < virtualRect.Width())
        visibleRect.bottom -= GetSystemMetrics(SM_CYHSCROLL);

    if (visibleRect.Height() >= virtualRect.Height()) {
        EnableScrollBars(SB_VERT, FALSE);
        m_nVScrollMax = 0;
    } else {
        EnableScrollBars(SB_VERT, TRUE);
        // The range runs from 0 to the virtual size less one, with the visible size as page: a
        // virtual height of 1000 and 400 visible pixels leave positions 0 to 600.
        m_nVScrollMax = virtualRect.Height() - 1;
    }
    if (visibleRect.Width() >= virtualRect.Width()) {
        EnableScrollBars(SB_HORZ, FALSE);
        m_nHScrollMax = 0;
    } else {
        EnableScrollBars(SB_HORZ, TRUE);
        m_nHScrollMax = virtualRect.Width() - 1;
    }

    SCROLLINFO si {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_PAGE | SIF_RANGE;
    si.nPage = m_nHScrollMax > 0 ? static_cast<UINT>(visibleRect.Width()) : 0;
    si.nMin = 0;
    si.nMax = m_nHScrollMax;
    ::SetScrollInfo(GetSafeHwnd(), SB_HORZ, &si, TRUE);
    si.fMask |= SIF_DISABLENOSCROLL;
    si.nPage = m_nVScrollMax > 0 ? static_cast<UINT>(visibleRect.Height()) : 0;
    si.nMax = m_nVScrollMax;
    ::SetScrollInfo(GetSafeHwnd(), SB_VERT, &si, TRUE);
}

void CGridCtrl::OnVScroll(UINT nSBCode, UINT, CScrollBar*)
{
    OnScroll(SB_VERT, nSBCode);
}

void CGridCtrl::OnHScroll(UINT nSBCode, UINT, CScrollBar*)
{
    OnScroll(SB_HORZ, nSBCode);
}

void CGridCtrl::OnScroll(int nBar, UINT nSBCode)
{
    EndEditing();
    if (m_TitleTip)
        m_TitleTip->Hide();
    const BOOL vertical = nBar == SB_VERT;
    // size and the other locals let one body serve both axes: rows for the vertical bar, columns
    // for the horizontal one.
    const auto size = [&](int i) { return vertical ? GetRowHeight(i) : GetColumnWidth(i); };
    const int count = vertical ? GetRowCount() : GetColumnCount();
    const int fixedCount = vertical ? GetFixedRowCount() : GetFixedColumnCount();
    const int scrollMax = vertical ? m_nVScrollMax : m_nHScrollMax;
    const int scrollPos = GetScrollPos32(nBar);
    const CGridCellCoord oldTopLeft = GetTopleftNonFixedCell();
    const int first = vertical ? oldTopLeft.row : oldTopLeft.col;
    CRect rect;
    GetClientRect(rect);
    // The scrolling part: below the fixed rows, or right of the fixed columns.
    CRect area = rect;
    if (vertical)
        area.top = GetFixedRowHeight();
    else
        area.left = GetFixedColumnWidth();
    const int page = vertical ? area.Height() : area.Width();

    switch (nSBCode) {
    case SB_LINEDOWN:
        if (scrollPos < scrollMax) {
            // A line is the first entry from the top-left one with a nonzero size, so one step
            // scrolls exactly one shown row or column; repainting is skipped when the clamped
            // position did not move.
            int i = first;
            while (i < count - 1 && size(i) == 0)
                ++i;
            SetScrollPos32(nBar, scrollPos + size(i));
            if (GetScrollPos32(nBar) != scrollPos)
                InvalidateRect(area, TRUE);
        }
        break;
    case SB_LINEUP:
        // Nothing precedes the first scrolled entry; otherwise the step back skips zero-size
        // entries but stops at fixedCount.
        if (scrollPos > 0 && first > fixedCount) {
            int i = first - 1;
            while (i > fixedCount && size(i) == 0)
                --i;
            SetScrollPos32(nBar, std::max(0, scrollPos - size(i)));
            InvalidateRect(area, TRUE);
        }
        break;
    case SB_PAGEDOWN:
        if (scrollPos < scrollMax) {
            // A page is the scrolling area's size in pixels, with headings excluded.
            SetScrollPos32(nBar, std::min(scrollMax, scrollPos + page));
            InvalidateRect(area, TRUE);
        }
        break;
    case SB_PAGEUP:
        if (scrollPos > 0) {
            SetScrollPos32(nBar, std::max(0, scrollPos - page));
            InvalidateRect(area, TRUE);
        }
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        // SetScrollPos32 cleared the cache, so the comparison recomputes the top-left cell and
        // repaints only when the drag crossed a cell boundary.
        SetScrollPos32(nBar, GetScrollPos32(nBar, TRUE));
        if (!(GetTopleftNonFixedCell() == oldTopLeft))
            InvalidateRect(area, TRUE);
        break;
    case SB_TOP:
        if (scrollPos > 0) {
            SetScrollPos32(nBar, 0);
            Invalidate(TRUE);
        }
        break;
    case SB_BOTTOM:
        if (scrollPos < scrollMax) {
            SetScrollPos32(nBar, scrollMax);
            Invalidate(TRUE);
        }
        break;
    default:
        break;
    }
}

void CGridCtrl::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kAutoScrollTimerId)
        return;
    CPoint origPt;
    if (!GetCursorPos(&origPt))
        return;
    // The pointer is read now rather than from a mouse message, so scrolling continues while the
    // mouse is held still.
    ScreenToClient(&origPt);
    CRect rect;
    GetClientRect(rect);
    const int fixedRowHeight = GetFixedRowHeight();
    const int fixedColWidth = GetFixedColumnWidth();

    // Past an edge: one step toward it, then the selection stretched to the
    // cell just inside that edge under the pointer.
    const auto stepToward = [this](UINT key, CPoint inside) {
        SendMessage(WM_KEYDOWN, key, 0);
        OnSelecting(GetCellFromPt(inside));
    };
    // The inside point is clamped so the cell lookup stays within the client area along the other
    // axis; a pointer past a corner steps on both axes in one tick.
    const int x = std::clamp(origPt.x, rect.left, rect.right);
    const int y = std::clamp(origPt.y, rect.top, rect.bottom);
    // Above is measured against the heading height, so a pointer over the heading rows also steps
    // up.
    if (origPt.y > rect.bottom)
        stepToward(VK_DOWN, CPoint(x, rect.bottom));
    else if (origPt.y < fixedRowHeight)
        stepToward(VK_UP, CPoint(x, fixedRowHeight + 1));
    if (origPt.x > rect.right)
        stepToward(VK_RIGHT, CPoint(rect.right, y));
    else if (origPt.x < fixedColWidth)
        stepToward(VK_LEFT, CPoint(fixedColWidth + 1, y));
}
