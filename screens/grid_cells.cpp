/*
 * Cell helpers for a CGridCtrl. Headings are searched in row 0. Locking a cell first makes it a
 * plain, editable CGridCell and then sets the read-only state. LockKeyColumnAndTrailingRow and
 * SetGridColumnCount apply that lock to the "ID" column and the last row.
 */
#include "screens/grid_cells.h"

#include <typeinfo>

#include "grid/grid_ctrl.h"
#include "platform/base/exception.h"

namespace {

// A plain text cell, editable.
void SetCellPlain(CGridCtrl& grid, int row, int column)
{
    const CGridCellBase* cell = grid.GetCell(row, column);
    if (!cell)
        return;
    // Any other cell type is replaced with CGridCell, and the read-only bit is cleared, so the
    // cell is editable until SetCellReadOnly sets the bit again.
    if (typeid(*cell) != typeid(CGridCell))
        grid.SetCellType(row, column, GridCellClassOf<CGridCell>());
    grid.SetItemState(row, column, grid.GetItemState(row, column) & ~GRIDSTATE_READONLY);
}

} // namespace

int FindColumn(const CGridCtrl& grid, const char* title, int start)
{
    for (int c = start; c < grid.GetColumnCount(); ++c) {
        if (grid.GetItemText(0, c) == title)
            return c;
    }
    return -1;
}

void SetCellReadOnly(CGridCtrl& grid, int row, int column)
{
    SetCellPlain(grid, row, column);
    grid.SetItemState(row, column, grid.GetItemState(row, column) | GRIDSTATE_READONLY);
}

void LockKeyColumnAndTrailingRow(CGridCtrl& grid)
{
    const int keyColumn = FindColumn(grid, "ID");
    const int rows = grid.GetRowCount();
    for (int r = 0; keyColumn >= 0 && r < rows; ++r)
        SetCellReadOnly(grid, r, keyColumn);
    // Column 0 of the trailing row is left as it is, and a grid with no rows has nothing locked.
    for (int c = 1; rows > 0 && c < grid.GetColumnCount(); ++c)
        SetCellReadOnly(grid, rows - 1, c);
}

void SetGridColumnCount(CGridCtrl& grid, int count)
{
    const int old = grid.GetColumnCount();
    try {
        grid.SetColumnCount(count);
    } catch (CException* e) {
        // ExceptionPtr takes ownership of the caught exception, and the function returns before
        // any headings or locks are set.
        ExceptionPtr hold(e);
        e->ReportError();
        return;
    }
    for (int c = old; c < count; ++c)
        grid.SetItemText(0, c, "");
    // New cells of the trailing row stay locked like the others.
    const int last = grid.GetRowCount() - 1;
    // The condition last > 0 keeps row 0, the heading row, from being locked when it is the only
    // row.
    for (int c = old; last > 0 && c < count; ++c)
        SetCellReadOnly(grid, last, c);
}
