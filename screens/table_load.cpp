/*
 * Routes the item worker's streamed database replies to this screen's readers and ends each load.
 * A row message hands the row to the reader chosen by the request name the worker returns: a
 * table-bridge reader or a scale-register reader. An empty message may show a not-found box, and a
 * done message closes the database, clears the update lock and runs the steps for its request
 * kind. Each handler takes the reply name from the worker and keeps it in m_request, which EndRead
 * reads afterwards. Release acknowledges the worker. RebuildGrid and the field-text methods shape
 * the grid and keep the fields of a row that an insert read back.
 */
#include "screens/table_load.h"

#include <algorithm>
#include <typeinfo>

#include "db/db_messages.h"
#include "db/item_db_worker.h"
#include "db/mailbox_dlg.h"
#include "grid/grid_ctrl.h"
#include "platform/base/exception.h"
#include "platform/wnd/core/msgbox.h"
#include "screens/grid_cells.h"
#include "screens/grid_rows.h"
#include "screens/reply_row.h"
#include "screens/scale_screens.h"
#include "screens/table_bridge.h"
#include "screens/users_screen.h"
#include "screens/work_screen_context.h"

// m_fieldTexts starts with kRowFieldCount empty strings, so GetFieldTexts returns that many
// entries before any row is split.
CTableLoad::CTableLoad(CWorkScreenState& screen, CWorkScreenGrid& grid, CWorkScreenDatabase& data,
    CScaleScreens& scales, CGridRows& rows, CUsersScreen& users, std::function<void()> resultsLoaded)
    : m_screen(screen)
    , m_grid(grid)
    , m_data(data)
    , m_scales(scales)
    , m_rows(rows)
    , m_users(users)
    , m_resultsLoaded(std::move(resultsLoaded))
    , m_fieldTexts(kRowFieldCount)
{ }

const MessageMap* CTableLoad::GetMessageMap() const
{
    // The map chains to CCmdTarget's map and is built once as a function-local static; the three
    // worker messages are the only entries this class adds.
    static const MessageMap kMap(CCmdTarget::GetMessageMap(),
        {
            OnMessage<&CTableLoad::OnDbQueryRow>(WM_DBQUERY_ROW),
            OnMessage<&CTableLoad::OnDbQueryEmpty>(WM_DBQUERY_EMPTY),
            OnMessage<&CTableLoad::OnDbQueryDone>(WM_DBQUERY_DONE),
        });
    return &kMap;
}

void CTableLoad::Release()
{
    m_data.ItemWorker().Acknowledge();
}

LRESULT CTableLoad::OnDbQueryRow(WPARAM, LPARAM)
{
    CItemDbWorker& worker = m_data.ItemWorker();
    // The name and the row are both taken out of the worker on every row message; only the name's
    // request, if there is one, decides where the row goes.
    m_request = worker.TakeReplyName().request;
    const CString row = worker.TakeReplyRow();
    if (!m_request) {
        // No reader: the row is dropped, but the worker still waits for its answer.
        Release();
        return 1;
    }
    CTableBridge& bridge = m_data.TableBridge();
    // All four result-read kinds share one reader, and the four scale reads go to the scale
    // register instead of the table bridge.
    switch (*m_request) {
    case DbRequest::ItemRead:
        bridge.OnItemRow(row);
        break;
    case DbRequest::AddRead:
        bridge.OnAddRow(row);
        break;
    case DbRequest::AdvRead:
        bridge.OnAdvRow(row);
        break;
    case DbRequest::PresetRead:
        bridge.OnPresetRow(row);
        break;
    case DbRequest::ManagersRead:
        bridge.OnPlainRow(row);
        break;
    case DbRequest::LandAddRead:
        bridge.OnLandAddRow(row);
        break;
    case DbRequest::UserLabelRead:
        bridge.OnUserLabelRow(row);
        break;
    case DbRequest::ResultAllRead:
    case DbRequest::ResultItemAllRead:
    case DbRequest::ResultItemDayRead:
    case DbRequest::ResultDayRead:
        bridge.OnResultRow(row);
        break;
    case DbRequest::ScaleRegRead:
        m_scales.Register().SplitRows(row);
        break;
    case DbRequest::ScaleInfoRead:
        m_scales.Register().FillScaleInfoGrid(row);
        break;
    case DbRequest::ScaleRootInfoRead:
        m_scales.Register().FillScaleRootInfoGrid(row);
        break;
    case DbRequest::CommModeRead:
        m_scales.Register().FillScaleList(row);
        break;
    // Any other request has no row reader here, so its row is dropped and only the worker is
    // answered.
    default:
        Release();
        break;
    }
    return 1;
}

namespace {

// The box of a streamed read that found no row; nullptr for none.
const char* NoRowText(std::optional<DbRequest> request)
{
    if (!request)
        return nullptr;
    // Result kinds are tested before the switch so that every result-read variant gets the same
    // text.
    if (IsResultsRequest(*request))
        return "Not exist a Result Data";
    switch (*request) {
    case DbRequest::ManagersRead:
        return "Not Found User info.";
    case DbRequest::UserLabelRead:
        return "Not Found User-label info.";
    case DbRequest::ScaleInfoRead:
        return "Not Found  Scale info.";
    case DbRequest::ScaleRootInfoRead:
        return "Not Found  Scale info2.";
    default:
        return nullptr;
    }
}

} // namespace

LRESULT CTableLoad::OnDbQueryEmpty(WPARAM, LPARAM)
{
    // For example, a ManagersRead that found nothing shows "Not Found User info." and then answers
    // the worker; a request without a text only answers it.
    m_request = m_data.ItemWorker().TakeReplyName().request;
    if (const char* message = NoRowText(m_request))
        AfxMessageBox(message, MB_OK);
    // Every streamed reply waits for its answer, whatever its name.
    Release();
    return 1;
}

void CTableLoad::LockAllCells()
{
    const CGridCtrl& grid = m_grid.Grid();
    // Both loops start at 1, which skips the fixed header row and column; every other cell,
    // including the trailing row, becomes read-only.
    for (int r = 1; r < grid.GetRowCount(); ++r) {
        for (int c = 1; c < grid.GetColumnCount(); ++c)
            SetCellReadOnly(m_grid.Grid(), r, c);
    }
}

LRESULT CTableLoad::OnDbQueryDone(WPARAM outcome, LPARAM)
{
    // EndLoad's own steps always run first, so the update lock is already 0 when the managers read
    // or the results hook starts.
    switch (EndLoad(outcome)) {
    case LoadEnd::ManagersChanged:
        // The manager list is read afresh.
        m_users.RequestManagers({ DbRequest::ManagersRead, m_screen.UserId() });
        break;
    case LoadEnd::ResultsLoaded:
        m_resultsLoaded();
        break;
    case LoadEnd::None:
        break;
    }
    return 1;
}

CTableLoad::LoadEnd CTableLoad::EndLoad(WPARAM outcome)
{
    // The database is closed and the update lock cleared for every done message, whatever its
    // request, before the name is taken.
    m_data.ItemWorker().CloseDatabase();
    m_screen.SetUpdateLock(0);
    m_request = m_data.ItemWorker().TakeReplyName().request;
    // Statements run by ExecuteRequest end here without an answer; every
    // streamed request gets one.
    if (!m_request)
        return EndRead();
    switch (*m_request) {
    case DbRequest::ManagerRegister:
    case DbRequest::ManagerRemove:
        return LoadEnd::ManagersChanged;
    case DbRequest::ScaleUpdate:
    case DbRequest::ScaleDelete:
        return LoadEnd::None;
    case DbRequest::ScaleInsert:
        // A new scale's insert reloads the scale register so that the new row appears.
        m_scales.ReloadScaleRegister();
        return LoadEnd::None;
    case DbRequest::ItemUpdate:
    case DbRequest::AddUpdate:
    case DbRequest::UserLabelUpdate:
    case DbRequest::AdvUpdate:
    case DbRequest::LandAddUpdate:
    case DbRequest::ScaleInformationUpdate:
        // An edit's end belongs to its writer (CTableBridge::EndEdit).
        return LoadEnd::None;
    case DbRequest::ItemDelete:
    case DbRequest::AddDelete:
    case DbRequest::AdvDelete:
    case DbRequest::LandAddDelete:
        EndDelete(outcome);
        return LoadEnd::None;
    case DbRequest::PresetRead:
    case DbRequest::ScaleRegRead:
    case DbRequest::CommModeRead:
    case DbRequest::ItemReceived:
    case DbRequest::ManagersRead:
        // These reads end with the acknowledgement only: the grid is not locked, resized or
        // redrawn.
        Release();
        return LoadEnd::None;
    default:
        return EndRead();
    }
}

void CTableLoad::EndDelete(WPARAM outcome)
{
    CGridCtrl& grid = m_grid.Grid();
    LockKeyColumnAndTrailingRow(grid);
    // A row the DELETE no longer found is gone all the same.
    const int deleted = m_rows.GetDeleteRow();
    // A row is removed only when the DELETE did not fail and the row lies between the header and
    // the trailing "-->" row; with 5 rows, only rows 1 to 3 qualify.
    if (outcome != kDbDoneFailed && deleted >= 1 && deleted < grid.GetRowCount() - 1)
        grid.DeleteRow(deleted);
    m_screen.Form().Invalidate();
}

CTableLoad::LoadEnd CTableLoad::EndRead()
{
    LockKeyColumnAndTrailingRow(m_grid.Grid());
    const bool results = m_request && IsResultsRequest(*m_request);
    // Result and scale-info reads only display their data, so every cell is locked.
    const bool viewOnly
        = results || m_request == DbRequest::ScaleInfoRead || m_request == DbRequest::ScaleRootInfoRead;
    if (viewOnly)
        LockAllCells();
    Release();
    const bool table = m_request == DbRequest::ItemRead || m_request == DbRequest::AddRead
        || m_request == DbRequest::AdvRead || m_request == DbRequest::LandAddRead
        || m_request == DbRequest::UserLabelRead;
    // Only view-only and table reads resize column 0 and redraw; any other request that reaches
    // here, including one with no name, is just locked and released.
    if (viewOnly || table) {
        m_grid.Grid().AutoSize(0);
        m_screen.Form().Invalidate();
    }
    return results ? LoadEnd::ResultsLoaded : LoadEnd::None;
}

void CTableLoad::SplitItemRowText(const CString& row)
{
    CGridCtrl& grid = m_grid.Grid();
    SplitReplyRow(row, m_fieldTexts);
    int keyColumn = -1;
    // The key column is the first column headed "ID", searching every column except the last,
    // which is the fallback; with 4 columns, columns 0 to 2 are searched and column 3 is used if
    // none matches.
    for (int c = 0; c <= grid.GetColumnCount() - 2; ++c) {
        if (grid.GetItemText(0, c) == "ID") {
            keyColumn = c;
            break;
        }
    }
    if (keyColumn < 0)
        keyColumn = grid.GetColumnCount() - 1;
    SetCellReadOnly(m_grid.Grid(), m_rows.GetInsertRow(), keyColumn);
    // The key cell of the insertion row is locked and then given the first field of the row that
    // was read back.
    grid.SetItemText(m_rows.GetInsertRow(), keyColumn, m_fieldTexts[0]);
}

void CTableLoad::SplitUserLabelRowText(const CString& row)
{
    SplitReplyRow(row, m_fieldTexts);
}

void CTableLoad::ClearFieldTexts()
{
    // Every entry is reset to empty and the vector keeps its length.
    std::fill(m_fieldTexts.begin(), m_fieldTexts.end(), CString());
}

void CTableLoad::RebuildGrid()
{
    CGridCtrl& grid = m_grid.Grid();
    // The rows are filled cell by cell, which a virtual grid refuses: every
    // rebuild leaves the grid in normal mode, however often it runs.
    grid.SetVirtualMode(FALSE);
    // A CException from reshaping is reported and freed through ExceptionPtr, and the fill below
    // still runs on whatever shape the grid then has.
    try {
        grid.SetAutoSizeStyle(3);
        grid.SetRowCount(2);
        grid.SetColumnCount(2);
        grid.SetFixedRowCount(1);
        grid.SetFixedColumnCount(1);
    } catch (CException* e) {
        ExceptionPtr hold(e);
        e->ReportError();
    }
    // The row count is read back instead of assuming 2, so a failed reshape still fills the rows
    // that really exist.
    const int rows = grid.GetRowCount();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < grid.GetColumnCount(); ++c)
            grid.SetItemText(r, c, r == rows - 1 && c == 0 ? "-->" : "");
    }
    // The rows > 0 test keeps rows - 1 from becoming -1 on a grid with no rows.
    for (int c = 0; rows > 0 && c < grid.GetColumnCount(); ++c)
        SetCellReadOnly(m_grid.Grid(), rows - 1, c);
    grid.AutoSize(0);
}
