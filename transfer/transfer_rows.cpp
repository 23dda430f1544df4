/*
 * Reads a transfer's rows from the work screen into a shared TransferRows. TakeTransferRows picks
 * the grid rows from the command, the kind's row rule and the scope, and ReadRows then copies
 * their cells and the screen's preset, manager, item database and default-value settings.
 * ReadTransferRows reads rows the caller names.
 */
#include "transfer/transfer_rows.h"

#include <algorithm>

#include "transfer/transfer_screen_host.h"

namespace {

// Rows 1 to the last data row.
std::vector<int> AllDataRows(int rowCount)
{
    std::vector<int> rows;
    // Skips row 0 and the grid's last row: a count of 5 gives rows 1 to 3, and a count of 2 or
    // less gives none.
    for (int r = 1; r <= rowCount - 2; ++r)
        rows.push_back(r);
    return rows;
}

} // namespace

namespace {

std::shared_ptr<TransferRows> ReadRows(
    CTransferScreenHost& host, std::vector<int> gridRows, int columns, BOOL itemRows)
{
    auto taken = std::make_shared<TransferRows>();
    taken->rows.reserve(gridRows.size());
    for (int row : gridRows) {
        // With columns zero or negative, each row is taken with no cells.
        RecordRow cells(static_cast<std::size_t>(std::max(columns, 0)));
        for (int c = 0; c < columns; ++c)
            cells[static_cast<std::size_t>(c)] = host.GetGridItemText(row, c).Str();
        taken->rows.push_back(std::move(cells));
    }
    taken->gridRows = std::move(gridRows);
    taken->presetPage = host.GetPresetPage();
    for (const CString& key : host.GetPresetKeyTexts())
        taken->presetKeys.push_back(key.Str());
    taken->presetReadPage = host.GetPresetReadPage();
    taken->userId = host.GetUserId().Str();
    taken->itemDbPath = host.GetItemDbPath();
    // LoadDefaultValues is asked only for item sends.
    taken->defaultValues = itemRows && host.LoadDefaultValues();
    return taken;
}

} // namespace

TransferRowsPtr ReadTransferRows(
    CTransferScreenHost& host, std::vector<int> gridRows, int columns, BOOL itemRows)
{
    return ReadRows(host, std::move(gridRows), columns, itemRows);
}

TransferRowsPtr TakeTransferRows(
    CTransferScreenHost& host, TransferCommand command, DataKind kind, TransferScope scope, int columns)
{
    const DataKindInfo& k = KindInfo(kind);
    const bool send = command != TransferCommand::Recv;
    std::vector<int> gridRows;
    std::size_t offered = 0;
    if (send && k.rows == KindRows::Clicked) {
        gridRows = { host.GetCurrentGridRow() };
    } else if (send && k.rows == KindRows::Table) {
        gridRows = scope == TransferScope::All
            ? AllDataRows(host.GetGridRowCount())
            : PickedRows(host.GetTransferSelection(), host.GetGridRowCount(), PickRule::Transfer);
        // offered counts the rows before the cap: 120 picked with a cap of 100 keeps the first
        // 100, and offered is 120.
        offered = gridRows.size();
        if (k.cap > 0 && gridRows.size() > static_cast<std::size_t>(k.cap))
            gridRows.resize(static_cast<std::size_t>(k.cap));
    }
    // Reads, and kinds that send no grid row, take no rows but still take the preset and manager
    // fields.
    auto taken = ReadRows(host, std::move(gridRows), columns, send && kind == DataKind::Item);
    taken->offered = offered;
    return taken;
}
