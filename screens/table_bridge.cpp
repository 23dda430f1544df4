/*
 * Sends the table screens' SELECTs through the item database worker, fills the grid from the reply
 * rows and writes grid edits back as UPDATE, DELETE or INSERT statements. A load's first reply row
 * is the header: it sizes the grid and records the column layout, splitting packed sale columns
 * over several cells and skipping the user labels' mg_id. Later rows become "List n" grid rows
 * shown through ShownValue, and every reader acknowledges the worker after each row. m_loaded
 * keeps the path and file identity of the last load. A write on that path is refused if another
 * file now sits there; the user is then told and WM_STORE_REPLACED is posted so the screen
 * reloads. Edited cells are shown as stored, read back, or dropped with their rows when the key no
 * longer finds a row.
 */
#include "screens/table_bridge.h"

#include <algorithm>
#include <cstdlib>

#include "db/db_messages.h"
#include "db/item_columns.h"
#include "db/item_db_worker.h"
#include "db/item_schema.h"
#include "db/kind_table.h"
#include "db/mailbox_dlg.h"
#include "db/sql_text.h"
#include "db/store_paths.h"
#include "grid/grid_ctrl.h"
#include "platform/base/exception.h"
#include "platform/wnd/core/msgbox.h"
#include "screens/grid_cells.h"
#include "screens/reply_row.h"
#include "screens/sale_fields.h"
#include "screens/work_screen_context.h"
#include "shell/calvorn_view.h"

namespace {

// A kind's default column list: its value columns and the key, the Item
// list with the sale columns before [additem] in language 3; empty for the
// kinds without a table.
CString DefaultColumns(DataKind kind, bool withSale)
{
    // The sale columns are placed between the value columns before kItemValuesBeforeSale and those
    // from it on.
    if (kind == DataKind::Item && withSale)
        return ItemValueList(0, kItemValuesBeforeSale) + ", [sale_start], [sale_price], [sale_day], "
            + ItemValueList(kItemValuesBeforeSale) + ", [ID]";
    if (const std::span<const char* const> columns = ValueColumnsOf(kind); !columns.empty())
        return ColumnList(columns) + ", [ID]";
    if (kind == DataKind::Preset)
        return ColumnList(kPresetKeyColumns) + ", [ID]";
    // User labels select every column. Other kinds get "", which Request treats as having no table
    // and sends nothing.
    return kind == DataKind::UserLabel ? CString("*") : CString();
}

// The title of an item grid column in language 1: its value column's Korean
// title, else the read's header name (the key's "ID").
CString KoreanTitleOf(const ItemGridColumn& column, const CString& header)
{
    // A column with no value entry keeps the header, e.g. the key's "ID".
    return column.value ? CString(column.value->koreanTitle) : header;
}

// The Item column a grid column writes in language 1, by what the load named
// it: a value column's name, a sale part's title; "" for another.
CString KoreanItemColumnName(const ItemGridColumn& column)
{
    // The value's position in kItemColumns picks the name at the same position in
    // kItemValueColumns, so the two tables run in parallel and value must point into kItemColumns.
    if (column.value)
        return kItemValueColumns[static_cast<std::size_t>(column.value - kItemColumns.data())];
    return column.sale ? CString(column.sale->title) : CString();
}

long Atol(const CString& text)
{
    // Base 10, reading leading digits only: "12a" gives 12, and text with no digits gives 0.
    return std::strtol(text.GetString(), nullptr, 10);
}

// The table column at a grid column (1 the key) for the language-1 edits of
// the short tables: a value column, then "ID"; nullptr beyond them.
const char* ShortTableColumn(DataKind kind, int column)
{
    const std::span<const char* const> columns = ValueColumnsOf(kind);
    if (columns.empty() || column < 1)
        return nullptr;
    const auto n = static_cast<std::size_t>(column - 1);
    // E.g. with three value columns: column 1 is the first value column, column 4 is "ID" and
    // column 5 is nullptr.
    return n < columns.size() ? columns[n] : n == columns.size() ? "ID" : nullptr;
}

void WriteSalePrice(CGridCtrl& grid, int row, int first, const CString& stored)
{
    // One packed stored value is unpacked into two cells, the kind and the price, from column
    // first on.
    const SalePrice sale = UnpackSalePrice(stored.View());
    grid.SetItemText(row, first, CString::Formatted("%ld", static_cast<long>(sale.kind)));
    grid.SetItemText(row, first + 1, CString::Formatted("%ld", static_cast<long>(sale.price)));
}

void WriteSaleDay(CGridCtrl& grid, int row, int first, const CString& stored)
{
    const SaleDay day = UnpackSaleDay(stored.View());
    // Three cells: period kind, option and period value.
    grid.SetItemText(row, first, CString::Formatted("%ld", static_cast<long>(day.periodKind)));
    grid.SetItemText(row, first + 1, CString::Formatted("%d", day.option1));
    grid.SetItemText(row, first + 2, CString::Formatted("%ld", static_cast<long>(day.periodValue)));
}

} // namespace

CString ShownValue(DataKind kind, bool firstField, const CString& stored)
{
    switch (kind) {
    case DataKind::Item:
        // For items, the first field shows "0" for "-1" or "NULL". Later fields show empty for
        // "NULL" or "0", so a stored "0" reads "0" only in the first column.
        if (firstField)
            return stored == "-1" || stored == "NULL" ? CString("0") : stored;
        return stored == "NULL" || stored == "0" ? CString() : stored;
    case DataKind::UserLabel:
        // For user labels, "NULL" anywhere shows "0", and "-1" shows "0" only in the first field.
        return stored == "NULL" || (firstField && stored == "-1") ? CString("0") : stored;
    default:
        // Every other kind shows "-1", "0" and "NULL" as empty in any field.
        return stored == "-1" || stored == "0" || stored == "NULL" ? CString() : stored;
    }
}

BOOL IsIntegerKey(const CString& key)
{
    const std::string_view text = key.View();
    // One optional sign, then 1 to 18 digits only. 18 digits always fit a 64-bit signed value. ""
    // and "+" give FALSE, and "-123" gives TRUE.
    std::size_t i = text.size() > 0 && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (i >= text.size() || text.size() - i > 18)
        return FALSE;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return FALSE;
    }
    return TRUE;
}

CTableBridge::CTableBridge(CWorkScreenState& screen, CWorkScreenGrid& grid, CWorkScreenDatabase& data,
    CPresetKeyPage& presetKeys, CManagerList& managers)
    : m_screen(screen)
    , m_grid(grid)
    , m_data(data)
    , m_presetKeys(presetKeys)
    , m_managers(managers)
    , m_rowBuffer(kRowFieldCount)
{ }

void CTableBridge::ClearRowBuffer()
{
    // Empties every slot, so that fixed titles shorter than the reply leave no reply header names
    // behind them.
    std::fill(m_rowBuffer.begin(), m_rowBuffer.end(), CString());
}

// ---- Senders ---------------------------------------------------------------------

CString CTableBridge::UserWhere(const DbQuery& query, const char* prefix)
{
    // The administrator's queries have no user filter. Any other user sees only rows whose mg_id
    // matches.
    if (query.user == kAdministratorId)
        return "";
    return CString(prefix) + "[mg_id] = " + SqlLiteral(query.user);
}

void CTableBridge::SendSelect(const CString& databasePath, const CString& sql, const QueryName& name)
{
    CItemDbWorker* worker = &m_data.ItemWorker();
    GiveOlderStoreOwnSalt(databasePath);
    worker->OpenDatabase(databasePath);
    // Records the loaded path and the identity of the opened file, not yet replaced. OpenForWrite
    // and IsReplaced compare later writes against this.
    m_loaded = { databasePath, worker->OpenedFile(), false };
    worker->Send(name, sql);
}

void CTableBridge::Request(DataKind kind, CString databasePath, const DbQuery& query, CString columnList)
{
    if (IsResultRead(kind)) {
        RequestResults(kind, databasePath, query, columnList);
        return;
    }
    const CString defaultColumns = DefaultColumns(kind, m_screen.Language() == 3);
    // A kind with no table sends nothing and leaves the counters of the last load as they were.
    if (defaultColumns.IsEmpty())
        return;
    m_itemColumns.clear();
    m_nRowsReceived = 0;
    // A preset load keeps the grid's column count and next row, because its rows go to the key
    // page and insert no grid rows.
    if (kind != DataKind::Preset)
        m_nColumnCount = m_nNextRow = 0;
    if (kind == DataKind::Item)
        m_nHasSalePrice = m_nHasSaleDay = m_nSalePriceIndex = m_nSaleDayIndex = 0;
    if (kind == DataKind::UserLabel)
        m_nSkippedIndex = 0;
    CString where = UserWhere(query, " WHERE ");
    // The page condition joins any user filter: for the administrator the clause is just " WHERE "
    // plus the page test.
    if (kind == DataKind::Preset) {
        const CString page = CString::Formatted("[%s] = '%d'", kPresetPage, m_presetKeys.GetPage());
        where = where.IsEmpty() ? " WHERE " + page : where + " AND " + page;
    }
    CString columns = columnList;
    // The caller's column list wins; an empty one falls back to the kind's default.
    if (columns.IsEmpty())
        columns = defaultColumns;
    SendSelect(databasePath, "SELECT " + columns + " FROM [" + ItemTableOf(kind) + "]" + where, query.name);
}

// ---- Readers ---------------------------------------------------------------------

void CTableBridge::Acknowledge()
{
    m_data.ItemWorker().Acknowledge();
}

int CTableBridge::TakeReplyRow(const CString& rowText)
{
    m_nColumnCount = SplitReplyRow(rowText, m_rowBuffer);
    ++m_nRowsReceived;
    // The count is capped at the buffer's size, so callers never index past m_rowBuffer.
    return std::min<int>(m_nColumnCount, static_cast<int>(m_rowBuffer.size()));
}

int CTableBridge::InsertListRow()
{
    // The header row also advances m_nNextRow, so the first data row is inserted at position 1
    // with heading "List 1".
    return m_grid.Grid().InsertRow(CString::Formatted("List %ld", static_cast<long>(m_nNextRow)), m_nNextRow);
}

void CTableBridge::OnItemRow(CString rowText)
{
    m_nColumnCount = SplitReplyRow(rowText, m_rowBuffer);
    ++m_nRowsReceived;
    // A load's first reply row is the column header; every later row is data.
    if (m_nRowsReceived == 1)
        WriteItemHeader();
    else
        WriteItemData();
    ++m_nNextRow;
    Acknowledge();
}

void CTableBridge::WriteItemHeader()
{
    const int values = std::min<int>(m_nColumnCount, static_cast<int>(m_rowBuffer.size()));
    int columns = values;
    for (int i = 0; i < values; ++i) {
        const std::span<const SaleColumn> parts = SalePartsOfHeader(m_rowBuffer[i].View());
        if (parts.empty())
            continue;
        // The first part's stored name tells a sale price header from a sale day header.
        if (std::string_view(parts.front().stored) == std::string_view(kSalePriceColumn)) {
            m_nHasSalePrice = 1;
            m_nSalePriceIndex = i;
        } else {
            m_nHasSaleDay = 1;
            m_nSaleDayIndex = i;
        }
        // Each packed header adds its extra cells. E.g. 10 fields with one 2-part price and one
        // 3-part day give 10 + 1 + 2 = 13 columns.
        columns += static_cast<int>(parts.size()) - 1;
    }
    // The +1 is grid column 0, which holds the row headings.
    SetGridColumnCount(m_grid.Grid(), columns + 1);
    CGridCtrl& grid = m_grid.Grid();
    int column = 1;
    for (int i = 0; i < values; ++i) {
        const CString& header = m_rowBuffer[i];
        if (const std::span<const SaleColumn> parts = SalePartsOfHeader(header.View()); !parts.empty()) {
            for (const SaleColumn& part : parts) {
                grid.SetItemText(0, column++, part.title);
                m_itemColumns.push_back({ .sale = &part });
            }
            continue;
        }
        // What the column is, by the read's header: language 1 shows its
        // Korean title in its place.
        const ItemGridColumn& named = m_itemColumns.emplace_back(ItemGridColumnTitled(header.View()));
        if (m_screen.Language() == 1)
            grid.SetItemText(0, column++, KoreanTitleOf(named, header));
        else
            grid.SetItemText(0, column++, header == "ADDITEM" ? CString("INGREDIENT") : header);
    }
}

ItemGridColumn CTableBridge::ItemColumnAt(int column) const
{
    // Column 0, or one past the load's columns, gives an empty column with neither value nor sale.
    return column >= 1 && column <= static_cast<int>(m_itemColumns.size())
        ? m_itemColumns[static_cast<std::size_t>(column - 1)]
        : ItemGridColumn {};
}

int CTableBridge::ItemGridColumnOf(PluField field) const
{
    for (std::size_t i = 0; i < m_itemColumns.size(); ++i) {
        if (m_itemColumns[i].value && m_itemColumns[i].value->field == field)
            return static_cast<int>(i) + 1;
    }
    // Returns -1 when the field is not among the loaded value columns.
    return -1;
}

void CTableBridge::WriteItemData()
{
    CGridCtrl& grid = m_grid.Grid();
    const int row = InsertListRow();
    if (row < 0)
        return;
    const int values = std::min<int>(m_nColumnCount, static_cast<int>(m_rowBuffer.size()));
    int column = 1;
    for (int i = 0; i < values; ++i) {
        // The text passes through ShownValue first, so sale cells are unpacked from the mapped
        // text.
        const CString value = ShownValue(DataKind::Item, i == 0, m_rowBuffer[i]);
        // The flags are needed because both indexes default to 0; without them the first field
        // would be unpacked as a sale value.
        if (i == m_nSalePriceIndex && m_nHasSalePrice) {
            WriteSalePrice(grid, row, column, value);
            column += 2;
        } else if (i == m_nSaleDayIndex && m_nHasSaleDay) {
            WriteSaleDay(grid, row, column, value);
            column += 3;
        } else {
            grid.SetItemText(row, column++, value);
        }
    }
}

void CTableBridge::ShortTableRow(const CString& rowText, std::initializer_list<const char*> koreanTitles)
{
    const int values = TakeReplyRow(rowText);
    CGridCtrl& grid = m_grid.Grid();
    if (m_nRowsReceived == 1) {
        // Only the reply's field count is written, so fixed titles beyond it are never shown.
        SetGridColumnCount(m_grid.Grid(), values + 1);
        if (m_screen.Language() == 1) {
            ClearRowBuffer();
            std::size_t i = 0;
            for (const char* title : koreanTitles)
                m_rowBuffer[i++] = title;
        }
        for (int i = 0; i < values; ++i)
            grid.SetItemText(0, i + 1, m_rowBuffer[i]);
    } else {
        const int row = InsertListRow();
        for (int i = 0; row >= 0 && i < values; ++i) {
            // Every short table uses ShownValue's default rule: "-1", "0" and "NULL" show empty.
            grid.SetItemText(row, i + 1, ShownValue(DataKind::Add, i == 0, m_rowBuffer[i]));
        }
    }
    ++m_nNextRow;
    Acknowledge();
}

void CTableBridge::OnAddRow(CString rowText)
{
    ShortTableRow(rowText,
        { "첨가물 번호", "문자열1", "문자열2", "문자열3", "문자열4", "문자열5", "문자열6", "문자열7",
            "문자열8", "문자열9", "문자열10", "ID" });
}

void CTableBridge::OnAdvRow(CString rowText)
{
    ShortTableRow(rowText, { "광고문 번호", "문자열1", "문자열2", "ID" });
}

void CTableBridge::OnLandAddRow(CString rowText)
{
    ShortTableRow(rowText, { "원산지 번호", "원산지 명", "ID" });
}

void CTableBridge::OnPresetRow(CString rowText)
{
    SplitReplyRow(rowText, m_rowBuffer);
    ++m_nRowsReceived;
    if (m_nRowsReceived > 1) {
        // The header row is skipped. Keys outside 1-60, including text that Atol reads as 0, are
        // dropped. Fields 1 and 2 give the key's other two values.
        const long key = Atol(m_rowBuffer[0]);
        if (key >= 1 && key <= 60)
            m_presetKeys.SetKey(static_cast<int>(key), m_rowBuffer[1], m_rowBuffer[2]);
    }
    Acknowledge();
}

void CTableBridge::OnUserLabelRow(CString rowText)
{
    const int values = TakeReplyRow(rowText);
    CGridCtrl& grid = m_grid.Grid();
    if (m_nRowsReceived == 1) {
        // Stays -1 when there is no mg_id field; the grid then gets one extra column for the
        // headings, otherwise the skipped field's slot serves.
        m_nSkippedIndex = -1;
        for (int i = 0; i < values; ++i) {
            if (m_rowBuffer[i] == "mg_id") {
                m_nSkippedIndex = i;
                break;
            }
        }
        SetGridColumnCount(m_grid.Grid(), values + (m_nSkippedIndex >= 0 ? 0 : 1));
        int column = 1;
        for (int i = 0; i < values; ++i) {
            if (i != m_nSkippedIndex)
                grid.SetItemText(0, column++, m_rowBuffer[i]);
        }
    } else {
        const int row = InsertListRow();
        int column = 1;
        for (int i = 0; row >= 0 && i < values; ++i) {
            // Skipping the same index as the header keeps each value under its own title.
            if (i == m_nSkippedIndex)
                continue;
            grid.SetItemText(row, column++, ShownValue(DataKind::UserLabel, i == 0, m_rowBuffer[i]));
        }
    }
    ++m_nNextRow;
    Acknowledge();
}

// ---- Writers ---------------------------------------------------------------------

CString CTableBridge::ColumnNameFor(int column, DataKind kind)
{
    const CString title = m_grid.Grid().GetItemText(0, column);
    if (kind == DataKind::Item) {
        if (m_screen.Language() != 1)
            return title == "INGREDIENT" ? CString("ADDITEM") : title;
        // Language 1 headers are titles, not names, so the column the load recorded decides the
        // name.
        return KoreanItemColumnName(ItemColumnAt(column));
    }
    if (m_screen.Language() != 1) {
        CString name = title;
        return name.MakeLower();
    }
    // Language 1 short tables are named by position; past the key, the header text is lowercased.
    if (const char* name = ShortTableColumn(kind, column))
        return CString(name).MakeLower();
    return title.IsEmpty() ? CString() : CString(title).MakeLower();
}

BOOL CTableBridge::OpenForWrite(const CString& databasePath)
{
    const bool loaded = databasePath == m_loaded.path;
    // Once the file is known to be replaced, writes on that path are refused without opening it.
    if (loaded && m_loaded.replaced)
        return FALSE;
    CItemDbWorker& worker = m_data.ItemWorker();
    try {
        worker.OpenDatabase(databasePath);
    } catch (CException* e) {
        // ExceptionPtr takes e, so the exception is released when the function returns.
        ExceptionPtr hold(e);
        AfxMessageBox(e->GetErrorText(), MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    // A path other than the loaded one opens unchecked. The loaded path must still hold the same
    // file.
    if (!loaded || worker.OpenedFile() == m_loaded.identity)
        return TRUE;
    worker.CloseDatabase();
    TellReplaced();
    return FALSE;
}

void CTableBridge::TellReplaced()
{
    // The flag makes later writes and reads on this path refuse at once, so the user is told only
    // once.
    m_loaded.replaced = true;
    AfxMessageBox(kStoreReplacedText, MB_OK | MB_ICONSTOP);
    // Loaded again once the command that wrote has ended.
    m_screen.Form().PostMessage(WM_STORE_REPLACED);
}

bool CTableBridge::IsReplaced(const CString& databasePath)
{
    if (databasePath != m_loaded.path)
        return false;
    if (m_loaded.replaced)
        return true;
    CItemDbWorker& worker = m_data.ItemWorker();
    try {
        worker.OpenDatabase(databasePath);
    } catch (CException* e) {
        // A failed open counts as not replaced.
        e->Delete(); // the read after it fails as quietly
        return false;
    }
    const bool same = worker.OpenedFile() == m_loaded.identity;
    // The file is opened only to compare identities and is closed again at once.
    worker.CloseDatabase();
    if (!same)
        TellReplaced();
    return !same;
}

WPARAM CTableBridge::RunRequest(const CString& databasePath, DbRequest request, const CString& sql)
{
    // A refused open reports kDbDoneFailed; otherwise the worker's outcome is returned.
    if (!OpenForWrite(databasePath))
        return kDbDoneFailed;
    return m_data.ItemWorker().Run(request, sql);
}

CTableBridge::CellField CTableBridge::FieldOf(int column, DataKind kind)
{
    CellField field { ColumnNameFor(column, kind), column, 1 };
    if (kind != DataKind::Item)
        return field;
    // A part of a packed sale column: the column's cells, from its first.
    if (const SaleColumn* sale = ItemGridColumnTitled(field.name.View()).sale; sale && sale->parts > 1) {
        // E.g. part 2 of a 3-part day at grid column 9 gives first 7, so cells 7-9 are packed
        // under the stored column's name.
        field.first = column - sale->part;
        field.name = sale->stored;
        field.cells = sale->parts;
    }
    return field;
}

CString CTableBridge::RowKey(int row) const
{
    // With no "ID" header the key is empty, which IsIntegerKey rejects.
    const int keyColumn = FindColumn(m_grid.Grid(), "ID");
    return keyColumn >= 0 ? m_grid.Grid().GetItemText(row, keyColumn) : CString();
}

void CTableBridge::UpdateCell(DbRequest request, CString databasePath, int row, int column, DataKind kind)
{
    CGridCtrl& grid = m_grid.Grid();
    // Preset keys are written by SavePresets.
    const char* table = kind == DataKind::Preset ? nullptr : ItemTableOf(kind);
    // The key column is never written, and preset keys return here.
    if (grid.GetItemText(0, column) == "ID" || !table)
        return;
    const CellField field = FieldOf(column, kind);
    const CString value = CellValue(row, column, field);
    const CString key = RowKey(row);
    // Nothing is sent for an empty name or a bad key; only the bad key is reported to the user.
    if (field.name.IsEmpty() || !IsIntegerKey(key)) {
        if (!IsIntegerKey(key))
            AfxMessageBox(kNoKeyText, MB_OK);
        return;
    }
    // The key is inserted as it stands, since it holds digits and a sign only; the name and value
    // go through SqlName and SqlLiteral.
    const CString sql = CString::Formatted(
        "UPDATE [%s] SET %s = %s WHERE [ID] = %s", table, SqlName(field.name), SqlLiteral(value), key);
    const WPARAM outcome = RunRequest(databasePath, request, sql);
    // A refused write rereads the cell, no matching row marks it gone, and any other outcome
    // counts as stored.
    const CellEnd end = outcome == kDbDoneFailed ? CellEnd::Refused
        : outcome == kDbDoneNoRow                ? CellEnd::Gone
                                                 : CellEnd::Stored;
    EndEdit(databasePath, kind, field, { { row, column, end, value } });
}

void CTableBridge::EndEdit(
    const CString& databasePath, DataKind kind, const CellField& field, const std::vector<WrittenCell>& cells)
{
    CGridCtrl& grid = m_grid.Grid();
    // Gone rows are collected first and deleted after every cell has been redrawn.
    std::vector<int> gone;
    for (const WrittenCell& cell : cells) {
        if (cell.end == CellEnd::Gone)
            gone.push_back(cell.row);
        else if (cell.end == CellEnd::Refused)
            ShowStoredCell(databasePath, cell.row, cell.column, kind);
        else // shown as a load shows it ("NULL" for an emptied text shows empty)
            ShowValue(cell.row, cell.column, kind, field, cell.value);
    }
    // Highest first, so that the rows still to come keep their places.
    std::sort(gone.begin(), gone.end());
    for (auto it = gone.rbegin(); it != gone.rend(); ++it)
        grid.DeleteRow(*it);
    if (!gone.empty()) {
        AfxMessageBox(kRowGoneText, MB_OK | MB_ICONSTOP);
        m_screen.Form().Invalidate();
    }
    LockKeyColumnAndTrailingRow(grid);
}

CString CTableBridge::CellValue(int row, int column, const CellField& field) const
{
    const CGridCtrl& grid = m_grid.Grid();
    const auto text = [&](int offset) { return grid.GetItemText(row, field.first + offset); };
    // Two- or three-cell fields are repacked from the cells starting at field.first; any other
    // field takes the edited cell's own text.
    return field.cells == 2 ? CString(PackSalePrice(text(0).View(), text(1).View()))
        : field.cells == 3  ? CString(PackSaleDay(text(0).View(), text(1).View(), text(2).View()))
                            : grid.GetItemText(row, column);
}

BOOL CTableBridge::UpdateColumn(CString databasePath, const std::vector<int>& rows, int column, DataKind kind,
    const std::function<void(std::size_t stored)>& step)
{
    const char* table = kind == DataKind::Preset ? nullptr : ItemTableOf(kind);
    const CellField field = FieldOf(column, kind);
    // Same rules as UpdateCell, checked once for the whole column.
    if (!table || field.name.IsEmpty() || m_grid.Grid().GetItemText(0, column) == "ID")
        return FALSE;
    std::vector<CString> statements;
    std::vector<int> written;
    std::vector<CString> values;
    bool keyless = false;
    for (const int row : rows) {
        const CString key = RowKey(row);
        if (!IsIntegerKey(key)) {
            // Keyless rows are skipped and reported once, after the write.
            keyless = true;
            continue;
        }
        values.push_back(CellValue(row, column, field));
        statements.push_back(CString::Formatted("UPDATE [%s] SET %s = %s WHERE [ID] = %s", table,
            SqlName(field.name), SqlLiteral(values.back()), key));
        written.push_back(row);
    }
    // The statements are built before the open check, and a refused open writes none of them.
    if (!OpenForWrite(databasePath))
        return FALSE;
    CItemDbWorker& worker = m_data.ItemWorker();
    std::vector<long> changed;
    CString error;
    const BOOL stored = worker.ExecuteAll(statements, changed, error, step);
    // changed is read by position against written below.
    worker.CloseDatabase();
    if (!stored) {
        // On failure no cell is redrawn, and kNothingFilledText is added to the worker's error.
        AfxMessageBox(error + kNothingFilledText, MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    if (keyless)
        AfxMessageBox(kNoKeyText, MB_OK);
    std::vector<WrittenCell> cells;
    for (std::size_t i = 0; i < written.size(); ++i)
        cells.push_back({ written[i], column, changed[i] == 0 ? CellEnd::Gone : CellEnd::Stored, values[i] });
    EndEdit(databasePath, kind, field, cells);
    return TRUE;
}

void CTableBridge::ShowStoredCell(CString databasePath, int row, int column, DataKind kind)
{
    CGridCtrl& grid = m_grid.Grid();
    const char* table = kind == DataKind::Preset ? nullptr : ItemTableOf(kind);
    const CellField field = FieldOf(column, kind);
    const CString key = RowKey(row);
    std::optional<CString> stored;
    // A file put in the screen's file's place holds other rows under these keys.
    if (table && !field.name.IsEmpty() && IsIntegerKey(key) && !IsReplaced(databasePath))
        stored = m_data.ItemWorker().ReadValueQuietly(databasePath,
            CString::Formatted("SELECT %s FROM [%s] WHERE [ID] = %s", SqlName(field.name), table, key));
    if (stored)
        ShowValue(row, column, kind, field, *stored);
    else
        grid.RestoreReplacedText(row, column);
    grid.RedrawCell(row, column);
}

void CTableBridge::ShowValue(
    int row, int column, DataKind kind, const CellField& field, const CString& stored)
{
    CGridCtrl& grid = m_grid.Grid();
    // The cell in grid column 1 is treated as the first field.
    if (field.cells == 2)
        WriteSalePrice(grid, row, field.first, stored);
    else if (field.cells == 3)
        WriteSaleDay(grid, row, field.first, stored);
    else
        grid.SetItemText(row, column, ShownValue(kind, column == 1, stored));
}

void CTableBridge::DeleteRows(DbRequest request, CString databasePath, int row, DataKind kind)
{
    // User labels are deleted on their own screen, preset keys not at all.
    const char* table = kind == DataKind::UserLabel || kind == DataKind::Preset ? nullptr : ItemTableOf(kind);
    const CString key = RowKey(row);
    if (!table)
        return;
    if (!IsIntegerKey(key)) {
        AfxMessageBox(kNoKeyText, MB_OK);
        return;
    }
    const CString sql = CString::Formatted("DELETE FROM [%s] WHERE [ID] = %s", table, key);
    // The grid row is not removed here; the user is only told that no row had the key.
    if (RunRequest(databasePath, request, sql) == kDbDoneNoRow)
        AfxMessageBox(kRowGoneText, MB_OK | MB_ICONSTOP);
}

bool CTableBridge::SavePresets(DbRequest request, CString databasePath, int keyNumber, CString text)
{
    // Key numbers outside 1-60 are ignored and reported as done.
    if (keyNumber < 1 || keyNumber > 60)
        return true;
    const CString id = m_presetKeys.GetKeyId(keyNumber);
    CString sql;
    // An empty id means the key has no row yet. It is inserted with the page, key, text and
    // current user, under PresetUpdateInsert.
    if (id.IsEmpty()) {
        sql = CString::Formatted("INSERT INTO [Preset](%s, [mg_id]) VALUES('%d', '%d', %s, %s)",
            ColumnList(kPresetColumns), m_presetKeys.GetPage(), keyNumber, SqlLiteral(text),
            SqlLiteral(m_screen.UserId()));
        request = DbRequest::PresetUpdateInsert;
    } else if (IsIntegerKey(id)) {
        sql = CString::Formatted("UPDATE [Preset] SET [%s] = '%d', [%s] = '%d', [%s] = %s WHERE [ID] = %s",
            kPresetPage, m_presetKeys.GetPage(), kPresetKey, keyNumber, kPresetText, SqlLiteral(text), id);
    } else {
        AfxMessageBox(kNoKeyText, MB_OK);
        return true;
    }
    // The note is made before the open check, so a write that is then refused is still noted.
    m_data.ItemWorker().Note(request, sql);
    if (!OpenForWrite(databasePath))
        return true;
    CItemDbWorker& worker = m_data.ItemWorker();
    std::vector<long> changed;
    CString error;
    const BOOL stored = worker.ExecuteAll({ sql }, changed, error);
    worker.CloseDatabase();
    if (!stored) {
        AfxMessageBox(error, MB_OK | MB_ICONSTOP);
        // false only when the statement itself fails; every other outcome returns true.
        return false;
    }
    if (changed.front() == 0) // the key's row, removed by another program
        AfxMessageBox(kRowGoneText, MB_OK | MB_ICONSTOP);
    return true;
}
