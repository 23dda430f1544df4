// The table bridge's sales-total screens: the four SELECTs, their reply rows
// and the move of the shown totals into the result summary database.

#include <cstdlib>

#include "db/totals_move.h"
#include "grid/grid_ctrl.h"
#include "platform/wnd/core/msgbox.h"
#include "screens/grid_cells.h"
#include "screens/reply_row.h"
#include "screens/result_kinds.h"
#include "screens/table_bridge.h"
#include "screens/work_screen_context.h"

void CTableBridge::RequestResults(
    DataKind read, const CString& databasePath, const DbQuery& query, const CString& columnList)
{
    // Resetting the counters makes the first reply row count as the header row in OnResultRow.
    m_nColumnCount = m_nNextRow = m_nRowsReceived = 0;
    ClearRowBuffer();
    const ResultKind* kind = FindResultKind(read);
    const CString where = UserWhere(query, " WHERE ");
    const CString columns = columnList.IsEmpty() ? ResultColumnList(*kind) : columnList;
    // The rows' titles.
    m_resultRead = read;
    // For the administrator UserWhere adds no condition, so every manager's totals are read.
    SendSelect(databasePath, "SELECT " + columns + " FROM [" + kind->table + "]" + where, query.name);
}

void CTableBridge::OnResultRow(CString rowText)
{
    const int values = TakeReplyRow(rowText);
    CGridCtrl& grid = m_grid.Grid();
    // TakeReplyRow counts rows, so count 1 is the header. Grid column 0 holds the "List n" label,
    // so a header of 5 values gives 6 columns.
    if (m_nRowsReceived == 1) {
        SetGridColumnCount(m_grid.Grid(), values + 1);
        if (const ResultKind* kind = FindResultKind(m_resultRead)) {
            int column = 1;
            // Titles stop at whichever ends first, the kind's column list or the reply's values.
            for (auto name = kind->columns.begin(); name != kind->columns.end() && column <= values; ++name)
                grid.SetItemText(0, column++, ResultColumnTitle(*name, m_screen.Language()));
        }
    } else {
        const int row = InsertListRow();
        for (int i = 0; row >= 0 && i < values; ++i)
            grid.SetItemText(row, i + 1, m_rowBuffer[i]);
    }
    // Both the header and the data rows advance the next row, and Acknowledge lets the worker send
    // the next reply row.
    ++m_nNextRow;
    Acknowledge();
}

BOOL CTableBridge::ImportScaleResults(
    CString sourcePath, CString summaryPath, std::optional<DataKind> read, CString userId)
{
    const ResultKind* kind = FindResultKind(read);
    if (!kind) {
        m_screen.SetUpdateLock(0);
        return FALSE;
    }
    TotalsMove move;
    move.sourcePath = sourcePath;
    move.targetPath = summaryPath;
    move.table = kind->table;
    // ID is left out because the summary gives the rows new keys.
    for (const char* column : kind->columns) {
        if (CString(column) != "ID")
            move.columns.emplace_back(column);
    }
    move.userId = userId;
    // The loaded file's identity is known only for the screen's own path; MoveTotals reports a
    // replaced file through it.
    if (sourcePath == m_loaded.path)
        move.sourceFile = m_loaded.identity;
    const CGridCtrl& grid = m_grid.Grid();
    const int columns = static_cast<int>(kind->columns.size());
    // Rows 1 to count-2 skip header row 0 and the trailing row: a 5-row grid gives rows 1 to 3.
    for (int r = 1; r <= grid.GetRowCount() - 2; ++r) {
        // The key is read from the cell of the kind's last listed column.
        const CString key = grid.GetItemText(r, columns);
        // Only a row with a whole-number key can be found in the file.
        if (IsIntegerKey(key))
            move.keys.push_back(std::strtoll(key.GetString(), nullptr, 10));
    }
    const TotalsMoveOutcome outcome = MoveTotals(move);
    // The lock is cleared on every path after the move, before any message box.
    m_screen.SetUpdateLock(0);
    if (outcome.replaced) {
        TellReplaced();
        return FALSE;
    }
    if (!outcome.error.IsEmpty()) {
        AfxMessageBox(outcome.error + "\n\nNo totals were moved: they stay in the open item database.",
            MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    // With 2 gone and 8 moved the message reads "2 of the 10".
    if (outcome.gone > 0)
        AfxMessageBox(CString::Formatted(kTotalsGoneText, outcome.gone, outcome.gone + outcome.moved),
            MB_OK | MB_ICONEXCLAMATION);
    return TRUE;
}
