// Geometry and painting.

#include <algorithm>

#include "grid/grid_ctrl.h"

// One axis of the grid: the sizes (row heights or column widths), how many
// lead as headings, and the first scrolled index after them.
struct GridAxis {
    // Held by reference, so an axis reads the control's size array as it stands at each call and
    // must not outlive the control that owns it.
    const std::vector<UINT>& sizes;
    int fixedCount;
    // Index of the first scrolled entry; entries from fixedCount up to first are scrolled off and
    // have no position on screen.
    int first;

    int Count() const { return static_cast<int>(sizes.size()); }
    int Size(int i) const { return static_cast<int>(sizes[static_cast<size_t>(i)]); }
    int FixedSize() const
    {
        int total = 0;
        for (int i = 0; i < fixedCount; ++i)
            total += Size(i);
        return total;
    }
    // Index under pos; -1 before the start, in the headings when they are not
    // allowed, or past the end.
    int IndexAt(int pos, BOOL allowFixed) const
    {
        const int fixedSize = FixedSize();
        if (pos < 0 || (!allowFixed && pos < fixedSize))
            return -1;
        // Each index covers [edge, edge + size): with sizes {20, 25, 30, 40}, fixedCount 1 and
        // first 2, pos 10 gives 0, pos 20 starts the scrolled part and gives 2, pos 60 gives 3 and
        // pos 100 runs past the end.
        const BOOL inFixed = pos < fixedSize;
        int edge = inFixed ? 0 : fixedSize;
        int i = inFixed ? 0 : first;
        const int end = inFixed ? fixedCount : Count();
        while (i < end) {
            edge += Size(i);
            if (edge > pos)
                break;
            ++i;
        }
        // In the headings the loop breaks before fixedCount, since their sizes add up past pos;
        // only the scrolled walk can run off the end.
        return inFixed ? i : (i >= Count() ? -1 : i);
    }
    // Leading edge of index; FALSE for a scrolled index before first.
    BOOL OffsetOf(int index, int* offset) const
    {
        if (index >= fixedCount && index < first)
            return FALSE;
        *offset = 0;
        // Headings come first, then the scrolled entries from first: with sizes {20, 25, 30, 40},
        // fixedCount 1 and first 2, index 3 gets 20 + 30 = 50.
        for (int i = 0; i < std::min(index, fixedCount); ++i)
            *offset += Size(i);
        for (int i = first; i < index; ++i)
            *offset += Size(i);
        return TRUE;
    }
    // TRUE when no edge up to index's leading edge reaches limit.
    BOOL Visible(int index, int limit) const
    {
        if (index >= fixedCount && index < first)
            return FALSE;
        // A partly shown index still counts: with sizes {20, 25, 30, 40}, fixedCount 1, first 2
        // and limit 45, index 2 starts at 20 and is visible, while index 3 starts at 50 and is
        // not.
        int pos = index < fixedCount ? 0 : FixedSize();
        for (int i = index < fixedCount ? 0 : first; i <= index; ++i) {
            if (pos >= limit)
                return FALSE;
            pos += Size(i);
        }
        return TRUE;
    }
    // The last index that reaches into [0, limit) and the edge where the
    // painted cells end (at most limit); *partial tells whether that index
    // reaches past limit.
    int LastVisible(int limit, int* edge, BOOL* partial = nullptr) const
    {
        // With sizes {20, 25, 30, 40}, fixedCount 1, first 2 and limit 60 the walk stops at index
        // 3 with pos 90, so *partial is TRUE and *edge is 60; limit 200 runs off the end with pos
        // 110, giving index 3, *partial FALSE and *edge 110.
        int pos = FixedSize();
        int i = first;
        for (; i < Count(); ++i) {
            pos += Size(i);
            if (pos >= limit)
                break;
        }
        if (partial)
            *partial = i < Count() && pos > limit;
        *edge = std::min(pos, limit);
        // Clamped to the last index when the walk runs off the end; an empty axis gives -1.
        return std::min(i, Count() - 1);
    }
};

GridAxis CGridCtrl::RowAxis()
{
    return { m_arRowHeights, m_nFixedRows, GetTopleftNonFixedCell().row };
}

GridAxis CGridCtrl::ColumnAxis()
{
    return { m_arColWidths, m_nFixedCols, GetTopleftNonFixedCell().col };
}

int CGridCtrl::GetRowHeight(int nRow) const
{
    // Returns -1 out of range, so loops such as those in EnsureVisible, which test for a size
    // above zero, pass over such indexes without scrolling.
    if (nRow < 0 || nRow >= m_nRows)
        return -1;
    return static_cast<int>(m_arRowHeights[static_cast<size_t>(nRow)]);
}

int CGridCtrl::GetColumnWidth(int nCol) const
{
    if (nCol < 0 || nCol >= m_nCols)
        return -1;
    return static_cast<int>(m_arColWidths[static_cast<size_t>(nCol)]);
}

int CGridCtrl::GetFixedRowHeight() const
{
    int height = 0;
    for (int row = 0; row < m_nFixedRows; ++row)
        height += GetRowHeight(row);
    return height;
}

int CGridCtrl::GetFixedColumnWidth() const
{
    int width = 0;
    for (int col = 0; col < m_nFixedCols; ++col)
        width += GetColumnWidth(col);
    return width;
}

long CGridCtrl::GetVirtualWidth() const
{
    long width = 0;
    for (UINT w : m_arColWidths)
        width += static_cast<long>(w);
    return width;
}

long CGridCtrl::GetVirtualHeight() const
{
    // A negative m_nRowHeightSum marks the total as stale; it is summed once and then returned as
    // stored until it is set negative again, so a changed row height shows here only after that.
    if (m_nRowHeightSum < 0) {
        long height = 0;
        for (UINT h : m_arRowHeights)
            height += static_cast<long>(h);
        m_nRowHeightSum = height;
    }
    return m_nRowHeightSum;
}

CGridCellCoord CGridCtrl::GetTopleftNonFixedCell(BOOL bForceRecalculation)
{
    // The cached cell is reused while it is valid; SetScrollPos32 and ResetScrollBars mark it
    // stale by setting its row to -1.
    if (m_idTopLeftCell.IsValid() && !bForceRecalculation)
        return m_idTopLeftCell;
    const int vertPos = GetScrollPos32(SB_VERT);
    const int horzPos = GetScrollPos32(SB_HORZ);

    m_idTopLeftCell.col = m_nFixedCols;
    int right = 0;
    // Adds scrolled column widths while their total is below the scroll position, so the walk ends
    // on the first column whose leading edge is at or past it: with one heading, widths 30 and 40
    // for columns 1 and 2 and position 35, it ends at column 3.
    while (right < horzPos && m_idTopLeftCell.col < GetColumnCount() - 1)
        right += GetColumnWidth(m_idTopLeftCell.col++);

    m_idTopLeftCell.row = m_nFixedRows;
    int top = 0;
    // Rows follow the same walk against the vertical position, and neither walk passes the last
    // index.
    while (top < vertPos && m_idTopLeftCell.row < GetRowCount() - 1)
        top += GetRowHeight(m_idTopLeftCell.row++);
    return m_idTopLeftCell;
}

CGridCellRange CGridCtrl::GetVisibleNonFixedCellRange(LPRECT pRect, BOOL bForceRecalculation)
{
    CRect rect;
    GetClientRect(rect);
    const CGridCellCoord topLeft = GetTopleftNonFixedCell(bForceRecalculation);
    int bottom = 0;
    int right = 0;
    // Both edges are capped at the client size, so pRect covers only the painted part of the grid,
    // headings included.
    const int maxRow = RowAxis().LastVisible(rect.bottom, &bottom);
    const int maxCol = ColumnAxis().LastVisible(rect.right, &right);
    if (pRect) {
        pRect->left = pRect->top = 0;
        pRect->right = right;
        pRect->bottom = bottom;
    }
    return CGridCellRange(topLeft.row, topLeft.col, maxRow, maxCol);
}

CGridCellRange CGridCtrl::GetUnobstructedNonFixedCellRange(BOOL bForceRecalculation)
{
    CRect rect;
    GetClientRect(rect);
    const CGridCellCoord topLeft = GetTopleftNonFixedCell(bForceRecalculation);
    int edge = 0;
    BOOL partial = FALSE;
    int maxRow = RowAxis().LastVisible(rect.bottom, &edge, &partial);
    // A cut last row is dropped, but never below the top-left row, so the range keeps at least one
    // row; edge is not used.
    if (partial)
        maxRow = std::max(maxRow - 1, topLeft.row);
    int maxCol = ColumnAxis().LastVisible(rect.right, &edge, &partial);
    if (partial)
        maxCol = std::max(maxCol - 1, topLeft.col);
    return CGridCellRange(topLeft.row, topLeft.col, maxRow, maxCol);
}

CGridCellRange CGridCtrl::GetCellRange() const
{
    return CGridCellRange(0, 0, GetRowCount() - 1, GetColumnCount() - 1);
}

CGridCellCoord CGridCtrl::GetCellFromPt(CPoint point, BOOL bAllowFixedCellCheck)
{
    const CGridCellCoord topLeft = GetTopleftNonFixedCell();
    // When headings are excluded, a missing top-left cell yields the default coordinate; otherwise
    // each axis is resolved on its own, and a point in a heading strip gets -1 on that axis.
    if (!bAllowFixedCellCheck && !topLeft.IsValid())
        return CGridCellCoord();
    return CGridCellCoord(RowAxis().IndexAt(point.y, bAllowFixedCellCheck),
        ColumnAxis().IndexAt(point.x, bAllowFixedCellCheck));
}

BOOL CGridCtrl::GetCellOrigin(int nRow, int nCol, LPPOINT p)
{
    if (!IsValid(nRow, nCol))
        return FALSE;
    int x = 0;
    int y = 0;
    // Fails for a cell scrolled off before the top-left one; cells past the visible area still get
    // origins beyond the client edge.
    if (!RowAxis().OffsetOf(nRow, &y) || !ColumnAxis().OffsetOf(nCol, &x))
        return FALSE;
    p->x = x;
    p->y = y;
    return TRUE;
}

BOOL CGridCtrl::GetCellRect(int nRow, int nCol, LPRECT pRect)
{
    CPoint origin;
    if (!GetCellOrigin(nRow, nCol, &origin))
        return FALSE;
    pRect->left = origin.x;
    pRect->top = origin.y;
    // Right and bottom are inclusive: a 30-wide column at x 20 spans 20 to 49, which is why
    // invalidation adds one back.
    pRect->right = origin.x + GetColumnWidth(nCol) - 1;
    pRect->bottom = origin.y + GetRowHeight(nRow) - 1;
    return TRUE;
}

BOOL CGridCtrl::GetTextRect(int nRow, int nCol, LPRECT pRect)
{
    CGridCellBase* cell = GetCell(nRow, nCol);
    if (!cell || !GetCellRect(nRow, nCol, pRect))
        return FALSE;
    return cell->GetTextRect(pRect);
}

BOOL CGridCtrl::GetCellRangeRect(const CGridCellRange& cellRange, LPRECT lpRect)
{
    CPoint minOrigin, maxOrigin;
    // Fails when either corner is scrolled off before the top-left cell; the result runs from the
    // top-left corner's origin to the inclusive far edges of the bottom-right cell.
    if (!GetCellOrigin(cellRange.GetMinRow(), cellRange.GetMinCol(), &minOrigin))
        return FALSE;
    if (!GetCellOrigin(cellRange.GetMaxRow(), cellRange.GetMaxCol(), &maxOrigin))
        return FALSE;
    lpRect->left = minOrigin.x;
    lpRect->top = minOrigin.y;
    lpRect->right = maxOrigin.x + GetColumnWidth(cellRange.GetMaxCol()) - 1;
    lpRect->bottom = maxOrigin.y + GetRowHeight(cellRange.GetMaxRow()) - 1;
    return TRUE;
}

BOOL CGridCtrl::MouseOverRowResizeArea(CPoint& point)
{
    // Row resizing is only offered inside the heading columns.
    if (point.x >= GetFixedColumnWidth())
        return FALSE;
    const CGridCellCoord cell = GetCellFromPt(point);
    CPoint start;
    if (!GetCellOrigin(cell, &start))
        return FALSE;
    const int endy = start.y + GetRowHeight(cell.row);
    // Hits within m_nResizeCaptureRange of the row's top edge, except on row 0, or of its bottom
    // edge: with range 3 and a 20-high row starting at y 40, y 41 and y 58 count, y 50 does not.
    return (point.y - start.y < m_nResizeCaptureRange && cell.row != 0)
        || endy - point.y < m_nResizeCaptureRange;
}

BOOL CGridCtrl::MouseOverColumnResizeArea(CPoint& point)
{
    if (point.y >= GetFixedRowHeight())
        return FALSE;
    const CGridCellCoord cell = GetCellFromPt(point);
    CPoint start;
    if (!GetCellOrigin(cell, &start))
        return FALSE;
    const int endx = start.x + GetColumnWidth(cell.col);
    return (point.x - start.x < m_nResizeCaptureRange && cell.col != 0)
        || endx - point.x < m_nResizeCaptureRange;
}

BOOL CGridCtrl::IsCellVisible(int nRow, int nCol)
{
    if (!GetSafeHwnd() || !IsValid(nRow, nCol))
        return FALSE;
    CRect rect;
    GetClientRect(rect);
    // Each axis tests the cell's leading edge against the client size, so a partly shown cell
    // counts as visible.
    return ColumnAxis().Visible(nCol, rect.right) && RowAxis().Visible(nRow, rect.bottom);
}

void CGridCtrl::EnsureVisible(int nRow, int nCol)
{
    if (!m_bAllowDraw || !GetSafeHwnd())
        return;
    CWnd* focusWnd = GetFocus();
    const HWND focusHwnd = focusWnd ? focusWnd->GetSafeHwnd() : nullptr;
    const CGridCellRange visible = GetVisibleNonFixedCellRange();

    // How many indexes lie outside the visible range on each side: with columns 3 to 6 visible and
    // nCol 9, right is 3 and left is negative.
    int right = nCol - visible.GetMaxCol();
    int left = visible.GetMinCol() - nCol;
    int down = nRow - visible.GetMaxRow();
    int up = visible.GetMinRow() - nRow;

    int col = visible.GetMaxCol() + 1;
    while (right > 0) {
        // One line scroll per index with a nonzero size; OnScroll itself steps over zero-size
        // entries, so scrolling for a hidden column would move one line too far.
        if (GetColumnWidth(col) > 0)
            SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
        --right;
        ++col;
    }
    col = visible.GetMinCol() - 1;
    while (left > 0) {
        if (GetColumnWidth(col) > 0)
            SendMessage(WM_HSCROLL, SB_LINELEFT, 0);
        --left;
        --col;
    }
    int row = visible.GetMaxRow() + 1;
    while (down > 0) {
        if (GetRowHeight(row) > 0)
            SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
        --down;
        ++row;
    }
    row = visible.GetMinRow() - 1;
    while (up > 0) {
        if (GetRowHeight(row) > 0)
            SendMessage(WM_VSCROLL, SB_LINEUP, 0);
        --up;
        --row;
    }

    CRect rectCell;
    if (!GetCellRect(nRow, nCol, rectCell))
        return;
    CRect rectWindow;
    GetClientRect(rectWindow);
    // Bounded: each step scrolls one column or row, or the position stops moving.
    for (int guard = m_nCols;
         rectCell.right > rectWindow.right && rectCell.left > GetFixedColumnWidth() && guard > 0; --guard) {
        // Steps stop once the cell is the first scrolled column, since its left edge then equals
        // the heading width and another step would scroll it out on the left.
        const int before = GetScrollPos32(SB_HORZ);
        SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
        if (!GetCellRect(nRow, nCol, rectCell) || GetScrollPos32(SB_HORZ) == before)
            break;
    }
    for (int guard = m_nRows;
         rectCell.bottom > rectWindow.bottom && rectCell.top > GetFixedRowHeight() && guard > 0; --guard) {
        const int before = GetScrollPos32(SB_VERT);
        SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
        if (!GetCellRect(nRow, nCol, rectCell) || GetScrollPos32(SB_VERT) == before)
            break;
    }
    if (focusHwnd && ::IsWindow(focusHwnd))
        CWnd::FromHandle(focusHwnd)->SetFocus();
}

BOOL CGridCtrl::InvalidateCellRect(int row, int col)
{
    if (!GetSafeHwnd() || !m_bAllowDraw || !IsValid(row, col) || !IsCellVisible(row, col))
        return FALSE;
    CRect rect;
    if (!GetCellRect(row, col, rect))
        return FALSE;
    // InvalidateRect excludes the right and bottom edges, while GetCellRect's are inclusive.
    rect.right++;
    rect.bottom++;
    InvalidateRect(rect, TRUE);
    return TRUE;
}

BOOL CGridCtrl::InvalidateCellRect(const CGridCellRange& cellRange)
{
    if (!GetSafeHwnd() || !m_bAllowDraw)
        return FALSE;
    // Only the part of the range within the visible non-fixed cells is repainted; heading cells in
    // the range are not.
    const CGridCellRange visible = GetVisibleNonFixedCellRange().Intersect(cellRange);
    CRect rect;
    if (!GetCellRangeRect(visible, rect))
        return FALSE;
    rect.right++;
    rect.bottom++;
    InvalidateRect(rect, TRUE);
    return TRUE;
}

void CGridCtrl::Refresh()
{
    if (GetSafeHwnd() && m_bAllowDraw)
        Invalidate(TRUE);
}

void CGridCtrl::SetGridLines(int nWhichLines)
{
    // OnDraw and RedrawCell read this: 1 draws the line under each row, 2 the line right of each
    // column, 3 both, and any other value none.
    m_nGridLines = nWhichLines;
    Refresh();
}

// ---- Painting ----

void CGridCtrl::OnPaint()
{
    CPaintDC dc(this);
    if (!dc.GetSafeHdc())
        return;
    if (!m_bDoubleBuffer) {
        OnDraw(&dc);
        return;
    }
    // One copy to the screen: draw the clip box off screen first, in a bitmap
    // that shares the window's coordinates.
    CRect clip;
    if (dc.GetClipBox(clip) == ERROR || clip.IsRectEmpty())
        return;
    CDC memDC;
    CBitmap bitmap;
    // The bitmap reaches from the origin to the clip box's far corner so OnDraw can use window
    // coordinates unchanged; if either object cannot be made, drawing goes straight to the screen.
    if (!memDC.CreateCompatibleDC(&dc) || !bitmap.CreateCompatibleBitmap(&dc, clip.right, clip.bottom)) {
        OnDraw(&dc);
        return;
    }
    CBitmap* oldBitmap = memDC.SelectObject(&bitmap);
    memDC.IntersectClipRect(clip);
    // Filled first so pixels OnDraw leaves alone are copied as the background colour rather than
    // whatever the new bitmap holds.
    memDC.FillSolidRect(clip, dc.GetBkColor());
    OnDraw(&memDC);
    dc.BitBlt(clip.left, clip.top, clip.Width(), clip.Height(), &memDC, clip.left, clip.top, SRCCOPY);
    // The old bitmap goes back before the locals are destroyed, since bitmap is destroyed before
    // memDC and must not still be selected into it.
    memDC.SelectObject(oldBitmap);
}

LRESULT CGridCtrl::OnEraseBkgndMsg(WPARAM, LPARAM)
{
    // Reports the background as erased so the window is not cleared before painting; OnDraw fills
    // it through EraseBkgnd instead, in the off-screen bitmap when double buffering.
    return TRUE;
}

void CGridCtrl::EraseBkgnd(CDC* pDC)
{
    CRect visRect, clipRect, rect;
    CBrush fixedRowColBack(GetDefaultCell(TRUE, TRUE)->GetBackClr());
    CBrush fixedRowBack(GetDefaultCell(TRUE, FALSE)->GetBackClr());
    CBrush fixedColBack(GetDefaultCell(FALSE, TRUE)->GetBackClr());
    CBrush textBack(GetDefaultCell(FALSE, FALSE)->GetBackClr());
    CBrush back(GetGridBkColor());

    if (pDC->GetClipBox(clipRect) == ERROR)
        return;
    GetVisibleNonFixedCellRange(visRect);
    const int fixedColWidth = GetFixedColumnWidth();
    const int fixedRowHeight = GetFixedRowHeight();

    if (clipRect.left < fixedColWidth && clipRect.top < fixedRowHeight)
        pDC->FillRect(CRect(clipRect.left, clipRect.top, fixedColWidth, fixedRowHeight), &fixedRowColBack);
    if (clipRect.left < fixedColWidth && clipRect.top < visRect.bottom)
        pDC->FillRect(CRect(clipRect.left, clipRect.top, fixedColWidth, visRect.bottom), &fixedColBack);
    if (clipRect.top < fixedRowHeight && clipRect.right > fixedColWidth && clipRect.left < visRect.right)
        pDC->FillRect(CRect(fixedColWidth - 1, clipRect.top, visRect.right, fixedRowHeight), &fixedRowBack);
    if (rect.IntersectRect(visRect, clipRect)) {
        CRect cellRect(std::max(fixedColWidth, static_cast<int>(rect.left)),
            std::max(fixedRowHeight, static_cast<int>(rect.top)), rect.right, rect.bottom);
        pDC->FillRect(cellRect, &textBack);
    }
    if (visRect.right < clipRect.right)
        pDC->FillRect(CRect(visRect.right, clipRect.top, clipRect.right, clipRect.bottom), &back);
    if (visRect.bottom < clipRect.bottom && clipRect.left < visRect.right)
        pDC->FillRect(CRect(clipRect.left, visRect.bottom, visRect.right, clipRect.bottom), &back);
}

void CGridCtrl::OnDraw(CDC* pDC)
{
    if (!m_bAllowDraw)
        return;
    CRect clipRect;
    if (pDC->GetClipBox(clipRect) == ERROR)
        return;

    EraseBkgnd(pDC);

    const int fixedRowHeight = GetFixedRowHeight();
    const int fixedColWidth = GetFixedColumnWidth();
    const CGridCellCoord topLeft = GetTopleftNonFixedCell();
    const int minVisibleRow = topLeft.row;
    const int minVisibleCol = topLeft.col;
    CRect visRect;
    const CGridCellRange visCells = GetVisibleNonFixedCellRange(visRect);
    const int maxVisibleRow = visCells.GetMaxRow();
    const int maxVisibleCol = visCells.GetMaxCol();
    // In virtual mode the visible range is announced before the cells are fetched, and cleared
    // with an all -1 range after drawing.
    if (m_bVirtualMode)
        SendCacheHint(visCells);

    // Corner cells, fixed columns of the visible rows, fixed rows over the
    // visible columns, then the visible non-fixed cells.
    DrawCells(pDC, 0, m_nFixedRows - 1, -1, 0, m_nFixedCols - 1, -1, nullptr);
    // top and left name the pixel just before the first cell, as DrawCells starts each cell one
    // past it; the corner pass above has no clip, so all its cells are drawn.
    DrawCells(pDC, minVisibleRow, maxVisibleRow, fixedRowHeight - 1, 0, m_nFixedCols - 1, -1, &clipRect);
    DrawCells(pDC, 0, m_nFixedRows - 1, -1, minVisibleCol, maxVisibleCol, fixedColWidth - 1, &clipRect);
    DrawCells(pDC, minVisibleRow, maxVisibleRow, fixedRowHeight - 1, minVisibleCol, maxVisibleCol,
        fixedColWidth - 1, &clipRect);

    CPen pen(PS_SOLID, 0, m_crGridLineColour);
    // The previous pen is not kept; NULL_PEN is selected at the end so the local pen is not left
    // selected when it is destroyed.
    pDC->SelectObject(&pen);
    if (m_nGridLines == 2 || m_nGridLines == 3) {
        // Lines sit on each cell's last pixel column, x - 1, and start below the headings; with
        // headings 50 wide and a 30-wide first column the first line is at x 79.
        int x = fixedColWidth;
        for (int col = minVisibleCol; col <= maxVisibleCol; ++col) {
            if (GetColumnWidth(col) <= 0)
                continue;
            x += GetColumnWidth(col);
            pDC->MoveTo(x - 1, fixedRowHeight);
            pDC->LineTo(x - 1, visRect.bottom);
        }
    }
    if (m_nGridLines == 1 || m_nGridLines == 3) {
        int y = fixedRowHeight;
        for (int row = minVisibleRow; row <= maxVisibleRow; ++row) {
            if (GetRowHeight(row) <= 0)
                continue;
            y += GetRowHeight(row);
            pDC->MoveTo(fixedColWidth, y - 1);
            pDC->LineTo(visRect.right, y - 1);
        }
    }
    pDC->SelectStockObject(NULL_PEN);
    if (m_bVirtualMode)
        SendCacheHint(CGridCellRange(-1, -1, -1, -1));
}

void CGridCtrl::DrawCells(
    CDC* pDC, int firstRow, int lastRow, int top, int firstCol, int lastCol, int left, const CRect* clip)
{
    CRect rect;
    // Edges are inclusive and each cell starts one past the previous one: with top -1 and heights
    // 20 and 25, rows span 0 to 19 and 20 to 44.
    rect.bottom = top;
    for (int row = firstRow; row <= lastRow; ++row) {
        if (GetRowHeight(row) <= 0)
            continue;
        rect.top = rect.bottom + 1;
        rect.bottom = rect.top + GetRowHeight(row) - 1;
        // Rows only grow downward, so once one starts below the clip box no later row can reach
        // it; rows ending above it are skipped.
        if (clip && rect.top > clip->bottom)
            break;
        if (clip && rect.bottom < clip->top)
            continue;
        rect.right = left;
        for (int col = firstCol; col <= lastCol; ++col) {
            if (GetColumnWidth(col) <= 0)
                continue;
            rect.left = rect.right + 1;
            rect.right = rect.left + GetColumnWidth(col) - 1;
            if (clip && rect.left > clip->right)
                break;
            if (clip && rect.right < clip->left)
                continue;
            if (CGridCellBase* cell = GetCell(row, col)) {
                cell->SetCoords(row, col);
                cell->Draw(pDC, row, col, rect, FALSE);
            }
        }
    }
}

BOOL CGridCtrl::RedrawCell(int nRow, int nCol, CDC* pDC)
{
    if (!m_bAllowDraw || !IsCellVisible(nRow, nCol))
        return FALSE;
    CRect rect;
    if (!GetCellRect(nRow, nCol, rect))
        return FALSE;
    if (!pDC) {
        // Drawing reaches the screen through the next paint.
        rect.right++;
        rect.bottom++;
        InvalidateRect(rect, TRUE);
        return TRUE;
    }
    BOOL result = TRUE;
    CGridCellBase* cell = GetCell(nRow, nCol);
    // Heading cells draw alone and fail without a cell object; other cells report TRUE even
    // without one, and their bottom and right grid lines are redrawn to match OnDraw, with +1
    // because LineTo stops short of its end point.
    if (nRow < m_nFixedRows || nCol < m_nFixedCols) {
        result = cell ? cell->Draw(pDC, nRow, nCol, rect, TRUE) : FALSE;
    } else {
        if (cell)
            result = cell->Draw(pDC, nRow, nCol, rect, TRUE);
        CPen pen(PS_SOLID, 0, m_crGridLineColour);
        CPen* oldPen = pDC->SelectObject(&pen);
        if (m_nGridLines == 1 || m_nGridLines == 3) {
            pDC->MoveTo(rect.left, rect.bottom);
            pDC->LineTo(rect.right + 1, rect.bottom);
        }
        if (m_nGridLines == 2 || m_nGridLines == 3) {
            pDC->MoveTo(rect.right, rect.top);
            pDC->LineTo(rect.right, rect.bottom + 1);
        }
        pDC->SelectObject(oldPen);
    }
    return result;
}

BOOL CGridCtrl::RedrawRow(int row)
{
    if (!m_bAllowDraw)
        return FALSE;
    // Only invalidates, through RedrawCell without a device context, skipping hidden cells; TRUE
    // whatever those calls return.
    for (int col = 0; col < GetColumnCount(); ++col)
        RedrawCell(row, col);
    return TRUE;
}

BOOL CGridCtrl::RedrawColumn(int col)
{
    if (!m_bAllowDraw)
        return FALSE;
    for (int row = 0; row < GetRowCount(); ++row)
        RedrawCell(row, col);
    return TRUE;
}

CDC* CGridCtrl::GetGridDC()
{
    // The caller owns the returned object and releases it with ReleaseGridDC; nullptr when no
    // device context could be made.
    HDC screen = GdiCreateScreenDC();
    if (!screen)
        return nullptr;
    auto* dc = new CDC;
    dc->Attach(screen);
    return dc;
}

void CGridCtrl::ReleaseGridDC(CDC* pDC)
{
    delete pDC;
}

void CGridCtrl::SetRedraw(BOOL bAllowDraw, BOOL bResetScrollBars)
{
    // The flag is set before Refresh because Refresh does nothing while drawing is off; turning
    // drawing off only clears the flag.
    if (bAllowDraw && !m_bAllowDraw) {
        m_bAllowDraw = TRUE;
        Refresh();
    }
    m_bAllowDraw = bAllowDraw;
    if (bResetScrollBars)
        ResetScrollBars();
}
