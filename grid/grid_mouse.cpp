// Mouse handling and the multi-row pick list.

#include <algorithm>

#include "grid/grid_ctrl.h"
#include "grid/title_tip.h"
#include "platform/wnd/core/client_dc.h"

// Returns the point relative to the cell's top-left corner, or (0, 0) when GetCellOrigin fails.
// For example, a point at (150, 40) in a cell whose origin is (100, 20) gives (50, 20).
CPoint CGridCtrl::GetPointClicked(int nRow, int nCol, const CPoint& point)
{
    CPoint origin;
    if (!GetCellOrigin(nRow, nCol, &origin))
        return CPoint(0, 0);
    return CPoint(point.x - origin.x, point.y - origin.y);
}

void CGridCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    // A hold from before this press (a refusal whose box has closed) ends
    // here and the press goes on; a hold the press brings about itself (the
    // edit it ends is refused) swallows it, so the refused cell keeps focus.
    m_bKeepFocus = 0;
    SetFocus();
    // The hold was cleared just before SetFocus, so a set flag here can only have been raised
    // during SetFocus. The press then leaves no capture, mouse mode or pressed cell behind.
    if (m_bKeepFocus) {
        m_bKeepFocus = 0;
        return;
    }
    // The pressed point and cell are kept for OnMouseMove, OnLButtonUp and the resize code. A
    // press outside every cell returns below with the button still marked down but with no capture
    // taken.
    m_bLMouseButtonDown = TRUE;
    m_LeftClickDownPoint = point;
    m_LeftClickDownCell = GetCellFromPt(point);
    if (!IsValid(m_LeftClickDownCell))
        return;

    // Shift keeps the existing anchor, or makes the current cell the anchor if there is none. A
    // plain press makes the pressed cell the new anchor. DropDeselectedRows later uses this anchor
    // to bound its rows.
    if (nFlags & MK_SHIFT) {
        if (!IsValid(m_SelectionStartCell))
            m_SelectionStartCell = m_idCurrentCell;
    } else {
        m_SelectionStartCell = m_LeftClickDownCell;
    }

    // Any open edit is ended before the press is handed to the cell.
    EndEditing();

    // A second press on the text of the already current, editable cell without Ctrl only arms
    // editing. OnLButtonUp opens the editor, unless a move first turns the press into a drag.
    const BOOL inTextArea = PressCell(point);
    if (m_LeftClickDownCell == m_idCurrentCell && !(nFlags & MK_CONTROL) && inTextArea
        && IsCellEditable(m_LeftClickDownCell)) {
        m_MouseMode = GRIDMOUSE_PREPARE_EDIT;
        return;
    }
    // A Ctrl press on a selected cell is finished there, with no capture, timer or selection
    // start.
    if (FocusPressedCell(nFlags))
        return;

    // Capture lets moves and the button-up reach the grid even outside its window. OnLButtonUp
    // releases it.
    SetCapture();

    // The mode is still GRIDMOUSE_NOTHING when no hover has marked a divider. With FALSE,
    // TrackDivider can only set a divider mode, never clear one.
    if (m_MouseMode == GRIDMOUSE_NOTHING)
        TrackDivider(point, FALSE);

    // GRIDMOUSE_PREPARE_DRAG, set for a selected cell when drag and drop is allowed, starts no new
    // selection, so a drag carries the existing one.
    if (m_MouseMode == GRIDMOUSE_OVER_COL_DIVIDE)
        StartResize(point, TRUE);
    else if (m_MouseMode == GRIDMOUSE_OVER_ROW_DIVIDE)
        StartResize(point, FALSE);
    else if (m_MouseMode != GRIDMOUSE_PREPARE_DRAG)
        StartPressSelection(nFlags);
    // m_nDownRow and m_nClickRow both take the pressed row. OnLButtonUp sets m_nUpRow to the
    // current row at release.
    m_LastMousePoint = point;
    m_nDownRow = m_LeftClickDownCell.row;
    m_nClickRow = m_LeftClickDownCell.row;
}

// Hands the press to the cell in cell-relative coordinates, then reports whether it fell inside
// the cell's text area. Returns FALSE when there is no cell or either rectangle cannot be had.
BOOL CGridCtrl::PressCell(CPoint point)
{
    CGridCellBase* cell = GetCell(m_LeftClickDownCell.row, m_LeftClickDownCell.col);
    if (!cell)
        return FALSE;
    cell->OnClickDown(GetPointClicked(m_LeftClickDownCell.row, m_LeftClickDownCell.col, point));
    CRect rect;
    // rect starts as the cell rectangle and is passed to GetTextRect before the hit test.
    return GetCellRect(m_LeftClickDownCell, rect) && cell->GetTextRect(rect) && rect.PtInRect(point);
}

// Returns TRUE only when a Ctrl press on a selected cell has been fully handled and OnLButtonDown
// should stop.
BOOL CGridCtrl::FocusPressedCell(UINT nFlags)
{
    if (IsCellSelected(m_LeftClickDownCell)) {
        if (nFlags & MK_CONTROL) {
            SetFocusCell(m_LeftClickDownCell);
            if (GetListMode())
                SelectRows(m_LeftClickDownCell, TRUE, FALSE);
            else
                SelectCells(m_LeftClickDownCell, TRUE, FALSE);
            // Rows between the anchor and the pressed row that have no selected cell left are
            // taken out of the pick list.
            DropDeselectedRows(std::min(m_SelectionStartCell.row, m_LeftClickDownCell.row),
                std::max(m_SelectionStartCell.row, m_LeftClickDownCell.row));
            return TRUE;
        }
        if (m_bAllowDragAndDrop)
            m_MouseMode = GRIDMOUSE_PREPARE_DRAG;
    } else if (m_MouseMode != GRIDMOUSE_OVER_COL_DIVIDE && m_MouseMode != GRIDMOUSE_OVER_ROW_DIVIDE) {
        // A press on a fixed row or column clears the focus instead of moving it there.
        if (m_LeftClickDownCell.row >= GetFixedRowCount() && m_LeftClickDownCell.col >= GetFixedColumnCount())
            SetFocusCell(m_LeftClickDownCell);
        else
            SetFocusCell(-1, -1);
    }
    return FALSE;
}

// Fixed rows are tested first, so a corner cell that is in both a fixed row and a fixed column
// counts as a fixed-row click.
void CGridCtrl::StartPressSelection(UINT nFlags)
{
    SendNotify(m_LeftClickDownCell.row, m_LeftClickDownCell.col, GRIDNOTIFY_SELCHANGING);
    NotePressInPicks(nFlags);
    if (m_LeftClickDownCell.row < GetFixedRowCount()) {
        OnFixedRowClick(m_LeftClickDownCell);
    } else if (m_LeftClickDownCell.col < GetFixedColumnCount()) {
        OnFixedColumnClick(m_LeftClickDownCell);
    } else {
        m_MouseMode = m_bListMode ? GRIDMOUSE_SELECT_ROW : GRIDMOUSE_SELECT_CELLS;
        OnSelecting(m_LeftClickDownCell);
        // The timer runs only for presses in body cells. Both OnLButtonUp paths call
        // StopAutoScroll.
        m_nTimerID = SetTimer(kAutoScrollTimerId, static_cast<UINT>(m_nTimerInterval));
    }
}

void CGridCtrl::NotePressInPicks(UINT nFlags)
{
    // The snapshot of the earlier selection is cleared on every press but only refilled for a Ctrl
    // press, before the press changes the selection.
    m_PrevSelectedCellMap.RemoveAll();
    m_bCtrlPick = 0;
    if (nFlags & MK_CONTROL) {
        m_bCtrlPick = 1;
        for (const auto& [key, selected] : m_SelectedCellMap)
            m_PrevSelectedCellMap.Add(selected.row, selected.col);
        // The count returned by CollectPickedRows bounds the sort and the reorder that follow.
        const int count = CollectPickedRows(m_SelectedCellMap, m_LeftClickDownCell.row, m_PickList);
        SortPickedRows(count);
        ReorderPickedRows(count);
    }
    m_bShiftPick = (nFlags & MK_SHIFT) ? 1 : 0;
    // The two anchors alternate, so they hold the last two pressed rows. Presses on rows 3, 7 and
    // 5 set A=3, then B=7, then A=5.
    if (m_bAnchorToggle == 0) {
        m_nAnchorRowA = m_LeftClickDownCell.row;
        m_bAnchorToggle = 1;
    } else {
        m_nAnchorRowB = m_LeftClickDownCell.row;
        m_bAnchorToggle = 0;
    }
}

// A point over both kinds of divider counts as a column divider. The cursor is loaded only when
// the mode changes. Only bLeaveDivider TRUE drops back to GRIDMOUSE_NOTHING off a divider.
void CGridCtrl::TrackDivider(CPoint point, BOOL bLeaveDivider)
{
    if (m_bAllowColumnResize && MouseOverColumnResizeArea(point)) {
        if (m_MouseMode != GRIDMOUSE_OVER_COL_DIVIDE) {
            SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
            m_MouseMode = GRIDMOUSE_OVER_COL_DIVIDE;
        }
    } else if (m_bAllowRowResize && MouseOverRowResizeArea(point)) {
        if (m_MouseMode != GRIDMOUSE_OVER_ROW_DIVIDE) {
            SetCursor(::LoadCursor(nullptr, IDC_SIZENS));
            m_MouseMode = GRIDMOUSE_OVER_ROW_DIVIDE;
        }
    } else if (bLeaveDivider && m_MouseMode != GRIDMOUSE_NOTHING) {
        SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        m_MouseMode = GRIDMOUSE_NOTHING;
    }
}

void CGridCtrl::DropDeselectedRows(int firstRow, int lastRow)
{
    // Rows are clamped to the grid, so firstRow -1 and lastRow 2 check rows 0 to 2. The inner scan
    // stops at the first selected cell in the row.
    for (int row = std::max(firstRow, 0); row <= lastRow && row < GetRowCount(); ++row) {
        BOOL anySelected = FALSE;
        for (int col = 0; col < GetColumnCount() && !anySelected; ++col)
            anySelected = IsCellSelected(row, col);
        if (!anySelected)
            RemovePickedRow(m_PickList, row);
    }
}

// Inverts a 2-pixel line across the client area at pos; a second call at the
// same place erases it.
void CGridCtrl::InvertResizeLine(int pos, BOOL bColumn)
{
    CRect rect;
    GetClientRect(rect);
    const CRect line
        = bColumn ? CRect(pos, rect.top, pos + 2, rect.bottom) : CRect(rect.left, pos, rect.right, pos + 2);
    CClientDC dc(this);
    dc.InvertRect(line);
}

void CGridCtrl::StartResize(CPoint point, BOOL bColumn)
{
    m_MouseMode = bColumn ? GRIDMOUSE_SIZING_COL : GRIDMOUSE_SIZING_ROW;
    const auto size = [&](int i) { return bColumn ? GetColumnWidth(i) : GetRowHeight(i); };
    const auto along = [&](const POINT& p) { return bColumn ? p.x : p.y; };
    const int last = (bColumn ? GetColumnCount() : GetRowCount()) - 1;
    int start = bColumn ? m_LeftClickDownCell.col : m_LeftClickDownCell.row;

    CRect visRect;
    GetVisibleNonFixedCellRange(visRect);
    // A last column or row thinner than the capture range is hard to grab at its own edge. A press
    // within that range of the visible area's far edge picks it instead.
    const BOOL lastNarrow = size(last) < m_nResizeCaptureRange;
    if (lastNarrow
        && std::abs(along(point) - (bColumn ? visRect.right : visRect.bottom)) < m_nResizeCaptureRange)
        start = last;

    CPoint startOrigin;
    const BOOL haveOrigin = bColumn ? GetCellOrigin(m_LeftClickDownCell.row, start, &startOrigin)
                                    : GetCellOrigin(start, m_LeftClickDownCell.col, &startOrigin);
    // near means the press lies within the capture range of the start cell's leading edge.
    const BOOL near = haveOrigin && std::abs(along(point) - along(startOrigin)) < m_nResizeCaptureRange;
    // Near the leading edge the divider is that of the previous column or row;
    // a narrow last one is sized itself.
    int index = near && !(start == last && lastNarrow) ? start - 1 : start;
    const BOOL unhide = bColumn ? m_bHiddenColUnhide : m_bHiddenRowUnhide;
    // When hidden columns or rows may not be unhidden, the index is replaced by what NextVisible
    // returns. This is skipped for a press beyond the last one's leading edge.
    if (!unhide && !(!near && start == last))
        index = NextVisible(!bColumn, index, -1, 0, index);
    // The leading edge of column or row 0 gives index -1, and nothing is resized.
    if (index < 0)
        return;
    (bColumn ? m_LeftClickDownCell.col : m_LeftClickDownCell.row) = index;

    CPoint origin;
    if (!(bColumn ? GetCellOrigin(0, index, &origin) : GetCellOrigin(index, 0, &origin)))
        return;
    // This first line is moved by OnMouseMove and erased by FinishResize at m_LastMousePoint.
    InvertResizeLine(along(point), bColumn);

    CRect rect;
    GetClientRect(rect);
    CRect clip = rect;
    // The cursor is kept right of or below the sized cell's origin by one pixel, within a span of
    // the client size less the fixed area. ClipCursor needs screen coordinates.
    if (bColumn) {
        clip.left = origin.x + 1;
        clip.right = clip.left + rect.Width() - GetFixedColumnWidth();
    } else {
        clip.top = origin.y + 1;
        clip.bottom = clip.top + rect.Height() - GetFixedRowHeight();
    }
    ClientToScreen(clip);
    ClipCursor(clip);
}

void CGridCtrl::FinishResize(CPoint point, BOOL bColumn)
{
    // Inverting at the last drawn position erases the line. A release where the press was, or at
    // (0, 0), leaves the size unchanged.
    InvertResizeLine(bColumn ? m_LastMousePoint.x : m_LastMousePoint.y, bColumn);
    if (m_LeftClickDownPoint == point || (point.x == 0 && point.y == 0))
        return;
    CPoint start;
    if (!GetCellOrigin(m_LeftClickDownCell, &start))
        return;
    // The new size is the distance from the cell's origin to the release point. With origin x 100,
    // a release at 160 gives width 60. A release at 90 gives 0 if hiding is allowed, otherwise 1.
    if (bColumn)
        SetColumnWidth(
            m_LeftClickDownCell.col, std::max(static_cast<int>(point.x - start.x), m_bAllowColHide ? 0 : 1));
    else
        SetRowHeight(
            m_LeftClickDownCell.row, std::max(static_cast<int>(point.y - start.y), m_bAllowRowHide ? 0 : 1));
    ResetScrollBars();
    Invalidate();
}

void CGridCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    CRect rect;
    GetClientRect(rect);
    // Moves outside the client area are ignored except while dragging.
    if (m_MouseMode != GRIDMOUSE_DRAGGING && !rect.PtInRect(point))
        return;

    // Hovering, with no button held or no mouse mode, only tracks dividers and title tips.
    if (!m_bLMouseButtonDown || m_MouseMode == GRIDMOUSE_NOTHING) {
        TrackDivider(point, TRUE);

        if (m_MouseMode == GRIDMOUSE_NOTHING && (!m_bVirtualMode || m_bTitleTips)) {
            const CGridCellCoord idCell = GetCellFromPt(point);
            CGridCellBase* cell = IsValid(idCell) ? GetCell(idCell.row, idCell.col) : nullptr;
            if (cell) {
                cell->OnMouseOver();
                // A tip shows only over a non-empty tip text, with the right button up and the
                // cell not editing. The tip window is made on first need and kept.
                if (m_bTitleTips && !m_bRMouseButtonDown && cell->GetTipText() && *cell->GetTipText()
                    && !cell->IsEditing()) {
                    CRect textRect, cellRect;
                    if (GetCellRect(idCell, textRect) && cell->GetTipTextRect(textRect)
                        && GetCellRect(idCell, cellRect)) {
                        if (!m_TitleTip)
                            m_TitleTip = std::make_unique<CGridTitleTip>();
                        m_TitleTip->Create(this);
                        m_TitleTip->Show(textRect, cell->GetTipText(), 0, cellRect, cell->GetFont(),
                            GetTitleTipTextClr(), GetTitleTipBackClr());
                    }
                }
            }
        }
        m_LastMousePoint = point;
        return;
    }

    // With the button held after a press outside every cell, only the position is tracked.
    if (!IsValid(m_LeftClickDownCell)) {
        m_LastMousePoint = point;
        return;
    }

    switch (m_MouseMode) {
    case GRIDMOUSE_SELECT_COL:
    case GRIDMOUSE_SELECT_ROW:
    case GRIDMOUSE_SELECT_CELLS: {
        const CGridCellCoord idCurrent = GetCellFromPt(point);
        if (!IsValid(idCurrent))
            return;
        if (!(idCurrent == GetFocusCell())) {
            OnSelecting(idCurrent);
            // Over body cells the focus follows the pointer. Over fixed cells it follows only in
            // row or column selection.
            if ((idCurrent.row >= GetFixedRowCount() && idCurrent.col >= GetFixedColumnCount())
                || m_MouseMode == GRIDMOUSE_SELECT_COL || m_MouseMode == GRIDMOUSE_SELECT_ROW)
                SetFocusCell(idCurrent);
        }
        break;
    }
    case GRIDMOUSE_SIZING_COL:
        // The old line is erased and a new one drawn, so exactly one shows.
        InvertResizeLine(m_LastMousePoint.x, TRUE);
        InvertResizeLine(point.x, TRUE);
        break;
    case GRIDMOUSE_SIZING_ROW:
        InvertResizeLine(m_LastMousePoint.y, FALSE);
        InvertResizeLine(point.y, FALSE);
        break;
    case GRIDMOUSE_PREPARE_EDIT:
    case GRIDMOUSE_PREPARE_DRAG:
        // Any move after arming an edit turns the press into a drag, so no editor opens on
        // release.
        m_MouseMode = GRIDMOUSE_PREPARE_DRAG;
        OnBeginDrag();
        break;
    default:
        break;
    }
    // A select-mode move off every cell returns before this line, leaving the last point where it
    // was.
    m_LastMousePoint = point;
}

void CGridCtrl::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_bKeepFocus) {
        // The swallowed click still ends any mouse operation it started.
        m_bKeepFocus = 0;
        m_bLMouseButtonDown = FALSE;
        ClipCursor(nullptr);
        if (GetCapture() == this)
            ReleaseCapture();
        StopAutoScroll();
        m_MouseMode = GRIDMOUSE_NOTHING;
        return;
    }
    Default();
    m_bLMouseButtonDown = FALSE;
    ClipCursor(nullptr);
    // Auto-scroll is stopped only when the grid still held the capture.
    if (GetCapture() == this) {
        ReleaseCapture();
        StopAutoScroll();
    }

    // The relative point is taken against the current cell, not the pressed one.
    const CPoint pointClickedRel = GetPointClicked(m_idCurrentCell.row, m_idCurrentCell.col, point);
    switch (m_MouseMode) {
    case GRIDMOUSE_PREPARE_EDIT:
        OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, pointClickedRel, VK_LBUTTON);
        break;
    // A click on an already selected cell that never moved resets the selected range between the
    // click and selection notifications.
    case GRIDMOUSE_PREPARE_DRAG: {
        if (CGridCellBase* cell = GetCell(m_idCurrentCell.row, m_idCurrentCell.col))
            cell->OnClick(pointClickedRel);
        SendNotify(m_LeftClickDownCell.row, m_LeftClickDownCell.col, GRIDNOTIFY_CLICK);
        SendNotify(m_LeftClickDownCell.row, m_LeftClickDownCell.col, GRIDNOTIFY_SELCHANGING);
        ResetSelectedRange();
        SendNotify(m_idCurrentCell.row, m_idCurrentCell.col, GRIDNOTIFY_SELCHANGED);
        break;
    }
    case GRIDMOUSE_SIZING_COL:
    case GRIDMOUSE_SIZING_ROW:
        FinishResize(point, m_MouseMode == GRIDMOUSE_SIZING_COL);
        break;
    // The selection was made during the press and moves, so SELCHANGED is sent before the cell's
    // click and CLICK.
    default: {
        SendNotify(m_idCurrentCell.row, m_idCurrentCell.col, GRIDNOTIFY_SELCHANGED);
        if (CGridCellBase* cell = GetCell(m_idCurrentCell.row, m_idCurrentCell.col))
            cell->OnClick(pointClickedRel);
        SendNotify(m_LeftClickDownCell.row, m_LeftClickDownCell.col, GRIDNOTIFY_CLICK);
        break;
    }
    }

    m_MouseMode = GRIDMOUSE_NOTHING;
    SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    if (!IsValid(m_LeftClickDownCell))
        return;
    // A release after a press on a cell also posts a button-style BN_CLICKED command to the owner,
    // carrying the control ID and window handle.
    if (CWnd* owner = GetOwnerWindow())
        owner->PostMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), BN_CLICKED),
            reinterpret_cast<LPARAM>(GetSafeHwnd()));
    m_nUpRow = m_idCurrentCell.row;
}

void CGridCtrl::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (m_bKeepFocus) {
        m_bKeepFocus = 0;
        return;
    }
    const CGridCellCoord cell = GetCellFromPt(point);
    if (!IsValid(cell))
        return;
    // The button-up of the first click ended every mouse mode: find the
    // divider under the pointer again.
    if (m_MouseMode == GRIDMOUSE_NOTHING)
        TrackDivider(point, FALSE);

    // A double-click on a divider auto-sizes instead of editing.
    if (m_MouseMode == GRIDMOUSE_OVER_COL_DIVIDE || m_MouseMode == GRIDMOUSE_OVER_ROW_DIVIDE) {
        AutoSizeAtDivider(point, cell, m_MouseMode == GRIDMOUSE_OVER_COL_DIVIDE);
    } else if (m_MouseMode == GRIDMOUSE_NOTHING) {
        const CPoint pointClickedRel = GetPointClicked(cell.row, cell.col, point);
        CGridCellBase* gridCell = GetCell(cell.row, cell.col);
        BOOL inTextArea = FALSE;
        if (gridCell) {
            CRect rect;
            if (GetCellRect(cell, rect) && gridCell->GetTextRect(rect))
                inTextArea = rect.PtInRect(point);
        }
        // Editing opens only for body cells hit in their text area, and only when the press landed
        // on a cell or the grid is in list mode.
        if (cell.row >= m_nFixedRows && cell.col >= m_nFixedCols && inTextArea
            && (IsValid(m_LeftClickDownCell) || m_bListMode))
            OnEditCell(cell.row, cell.col, pointClickedRel, VK_LBUTTON);
        if (CGridCellBase* after = GetCell(cell.row, cell.col))
            after->OnDblClick(pointClickedRel);
        SendNotify(cell.row, cell.col, GRIDNOTIFY_DBLCLK);
    }
    // Default is reached on every path with a valid cell, but not after the early returns.
    Default();
}

void CGridCtrl::AutoSizeAtDivider(CPoint point, const CGridCellCoord& cell, BOOL bColumn)
{
    CPoint start;
    if (!(bColumn ? GetCellOrigin(0, cell.col, &start) : GetCellOrigin(cell.row, 0, &start)))
        return;
    int index = bColumn ? cell.col : cell.row;
    // A point within the capture range of the cell's leading edge means the divider before it.
    // With range 3, origin x 100 and point 102, the previous column is sized.
    if ((bColumn ? point.x - start.x : point.y - start.y) < m_nResizeCaptureRange)
        --index;
    index = NextVisible(!bColumn, index, -1, 0, index);
    // A negative index, from the first one's leading edge, sizes nothing.
    if (index < 0)
        return;
    if (bColumn)
        AutoSizeColumn(index, GetAutoSizeStyle(), TRUE);
    else
        AutoSizeRow(index, TRUE);
    Invalidate();
}

void CGridCtrl::OnRButtonUp(UINT nFlags, CPoint point)
{
    Default();
    // Clearing this lets OnMouseMove show title tips again.
    m_bRMouseButtonDown = FALSE;
    const CGridCellCoord cell = GetCellFromPt(point);
    EndEditing();
    if (!IsValid(cell)) {
        SendNotify(-1, -1, GRIDNOTIFY_RCLICK);
        return;
    }
    SetFocusCell(-1, -1);
    // Clearing the focus first makes the new focus a fresh set. The coordinates are clamped into
    // the body: with one fixed row, a click on row 0, column 4 focuses (1, 4).
    SetFocusCell(std::max(cell.row, m_nFixedRows), std::max(cell.col, m_nFixedCols));
    if (CGridCellBase* gridCell = GetCell(cell.row, cell.col))
        gridCell->OnRClick(GetPointClicked(cell.row, cell.col, point));
    SendNotify(cell.row, cell.col, GRIDNOTIFY_RCLICK);
}

BOOL CGridCtrl::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    if (m_nRowsPerWheelNotch == -1) {
        // A value of -1 scrolls a page per notch. The integer division drops partial notches, so a
        // zDelta of 60 scrolls nothing.
        int pages = zDelta / WHEEL_DELTA;
        for (; pages > 0; --pages)
            PostMessage(WM_VSCROLL, SB_PAGEUP, 0);
        for (; pages < 0; ++pages)
            PostMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    } else {
        // Multiplying before dividing keeps fractions of a notch: 3 rows per notch with zDelta 60
        // gives 1 line, and zDelta -240 gives 6 lines down. The scroll messages are posted, so
        // scrolling happens after this returns.
        int rows = m_nRowsPerWheelNotch * zDelta / WHEEL_DELTA;
        for (; rows > 0; --rows)
            PostMessage(WM_VSCROLL, SB_LINEUP, 0);
        for (; rows < 0; ++rows)
            PostMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    }
    return static_cast<BOOL>(Default());
}
