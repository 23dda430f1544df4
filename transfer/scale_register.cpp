/*
 * Builds register and settings queries, hands them to the host's item database worker, and turns
 * each returned row into entries of the register list, the registered-scale list or the settings
 * grid. Every read begins with BeginRows, so the first row a handler sees is the header row and
 * later rows are data; each handler ends by acknowledging the row to the worker. Writes go to the
 * register's database only.
 */
#include "transfer/scale_register.h"

#include <vector>

#include "db/db_messages.h"
#include "db/item_db_worker.h"
#include "db/reply_row.h"
#include "db/sql_text.h"
#include "db/store_paths.h"
#include "grid/grid_ctrl.h"
#include "platform/wnd/controls/listctrl.h"
#include "transfer/comm_settings.h"

namespace {

constexpr const char* kRegisterColumns = "[scale_name], [ip], [com_port], [mg_id], [ID]";
constexpr const char* kAddressColumns = "[scale_num], [scale_name], [ip]";
constexpr const char* kScaleIdColumns = "[scale_num], [scale_name], [com_port]";
constexpr const char* kRootInfoColumns
    = "[Ethernet_Init], [Ethernet_Stat], [MyID], [IP], [MASK], [Destination_IP], [Destination_Port]";
constexpr const char* kInfoColumns
    = "[WeightNum], [PriceNum], [WeightUnit], [PresetPageSelect], [LimitTime], [LabelInfo], [ULabelInfo], "
      "[pos_flag], [BarCodePrintFormat], [BarCodePriceSelect], [ItemNameSorting], [ItemLandSorting], "
      "[CodeLand], [PrintAdvNum], [wLimtTotalInfo], [wLimitPntType]";

} // namespace

// Only the register's reads take the manager filter; the administrator's id drops the WHERE clause
// and reads every manager's scales.
CString ScaleRegisterSql(const CString& columns, const CString& managerId)
{
    const CString sql = "SELECT " + columns + " FROM [ScaleMG]";
    return managerId == kAdministratorId ? sql : sql + " WHERE [mg_id] = " + SqlLiteral(managerId);
}

// Keys are pasted into SQL unquoted, so only 1 to 10 ASCII digits pass: "42" passes, while "",
// "4a" and "-1" do not.
BOOL CScaleRegister::IsRecordKey(const CString& key)
{
    if (key.IsEmpty() || key.GetLength() > 10)
        return FALSE;
    for (int i = 0; i < key.GetLength(); ++i) {
        if (key[i] < '0' || key[i] > '9')
            return FALSE;
    }
    return TRUE;
}

// The database is opened before the query is sent, so the rows come from the database named here.
void CScaleRegister::StartRead(const char* database, const QueryName& name, const CString& sql)
{
    CItemDbWorker* worker = m_pOwner->GetItemWorker();
    worker->OpenDatabase(database);
    worker->Send(name, sql);
}

void CScaleRegister::SelectScales(const DbQuery& query, const CString& columns)
{
    BeginRows();
    const CString list = columns.IsEmpty() ? CString(kRegisterColumns) : columns;
    StartRead(kManagerDatabase, query.name, ScaleRegisterSql(list, query.user));
}

// The third column is [ip] for Ethernet and [com_port] for serial; FillScaleList reads that header
// to pick its wording.
void CScaleRegister::SelectScaleAddress(
    const DbQuery& query, const CString&, const CString& columns, Transport mode)
{
    BeginRows();
    const CString list = !columns.IsEmpty()
        ? columns
        : CString(mode == Transport::Ethernet ? kAddressColumns : kScaleIdColumns);
    StartRead(kManagerDatabase, query.name, ScaleRegisterSql(list, query.user));
}

void CScaleRegister::SelectScaleRootInfo(const DbQuery& query, const CString& columns)
{
    BeginRows();
    // [ID] is always appended, even after caller-given columns, so the grid's last column holds
    // the row's key.
    const CString list = (columns.IsEmpty() ? CString(kRootInfoColumns) : columns) + ", [ID]";
    StartRead(kScaleSettingsDatabase, query.name, "SELECT " + list + " FROM [Scale_Root_Info]");
}

void CScaleRegister::SelectScaleInfo(const DbQuery& query, const CString& columns)
{
    BeginRows();
    const CString list
        = (columns.IsEmpty() ? CString(kInfoColumns) : columns) + ", [PriceUnit], [PassWord], [VAT], [ID]";
    StartRead(kScaleSettingsDatabase, query.name, "SELECT " + list + " FROM [Scale_Info]");
}

// Unfilled entries come back empty, so no value from an earlier row stays in m_fields; the count
// is clamped to the 50 slots.
int CScaleRegister::SplitFields(const CString& row)
{
    std::vector<CString> fields(m_fields.size());
    const int count = SplitReplyRow(row, fields);
    std::copy(fields.begin(), fields.end(), m_fields.begin());
    return std::min(count, static_cast<int>(m_fields.size()));
}

void CScaleRegister::Acknowledge()
{
    m_pOwner->GetItemWorker()->Acknowledge();
}

// Row 1 is the header and is skipped: row n is inserted at list index n-2, with fields 0 to 4 in
// columns 0 to 4.
void CScaleRegister::SplitRows(const CString& row)
{
    SplitFields(row);
    ++m_nRowCount;
    CListCtrl* list = m_pOwner->GetScaleList();
    if (m_nRowCount > 1 && list) {
        const int item = list->InsertItem(m_nRowCount - 2, m_fields[0]);
        for (int c = 1; c <= 4 && item >= 0; ++c)
            list->SetItemText(item, c, m_fields[static_cast<std::size_t>(c)]);
    }
    Acknowledge();
}

void CScaleRegister::FillScaleList(const CString& row)
{
    SplitFields(row);
    // The header's third column name, in any case, decides whether data rows show an IP or a scale
    // ID.
    if (m_nRowCount == 0) {
        ++m_nRowCount;
        CString third = m_fields[2];
        third.MakeUpper();
        m_nAddressKind = third == "IP" ? 1 : 0;
        Acknowledge();
        return;
    }
    // A scale without an address (or scale ID) cannot be reached that way.
    const CString& address = m_fields[2];
    if (address != "NULL" && !address.IsEmpty()) {
        // The counter grows only for listed scales, so skipped rows leave no gaps: the first
        // listed scale goes to index 0.
        ++m_nRowCount;
        const char* format = nullptr;
        if (m_nLanguage == 1)
            format = m_nAddressKind ? "저울명 = %s, IP=%s" : "저울명 = %s, 저울 ID=%s";
        else
            format = m_nAddressKind ? "Scale name = %s, IP=%s" : "Scale name = %s, Scale ID=%s";
        const CString line = CString::Formatted(format, m_fields[1].GetString(), address.GetString());
        CCommSettings& settings = m_pOwner->GetCommSettings();
        settings.InsertRegistered(m_nRowCount - 2, line);
        // While the flag is set, front() is the line just inserted at index 0; clearing the flag
        // chooses only one scale.
        if (m_pOwner->GetPickFirstScale()) {
            settings.AddChosen(settings.GetRegistered().front());
            m_pOwner->SetPickFirstScale(0);
        }
    }
    Acknowledge();
}

void CScaleRegister::FillSettingsGrid(const CString& row)
{
    const int count = SplitFields(row);
    ++m_nRowCount;
    CGridCtrl* grid = m_pOwner->GetGrid();
    // Column 0 holds the row heading, so 3 header values give 4 columns, with value c-1 shown in
    // column c.
    if (m_nRowCount == 1) {
        m_nColumnCount = count + 1;
        m_nGridRow = 0;
        m_pOwner->SetGridColumnCount(m_nColumnCount);
        for (int c = 1; c < m_nColumnCount && grid; ++c)
            grid->SetItemText(0, c, m_fields[static_cast<std::size_t>(c - 1)]);
    } else if (grid) {
        ++m_nGridRow;
        const int r = m_pOwner->InsertGridRow(
            CString::Formatted("List %ld", static_cast<long>(m_nGridRow)), m_nGridRow);
        for (int c = 1; c < m_nColumnCount && r >= 0; ++c) {
            const CString& value = m_fields[static_cast<std::size_t>(c - 1)];
            // "-1" and "NULL" are shown as "0".
            grid->SetItemText(r, c, value == "-1" || value == "NULL" ? CString("0") : value);
        }
    }
    Acknowledge();
}

void CScaleRegister::FillScaleRootInfoGrid(const CString& row)
{
    FillSettingsGrid(row);
}

void CScaleRegister::FillScaleInfoGrid(const CString& row)
{
    FillSettingsGrid(row);
}

// Writes always target the register's database, whatever the last read opened.
void CScaleRegister::RunWrite(DbRequest request, const CString& sql)
{
    CItemDbWorker* worker = m_pOwner->GetItemWorker();
    worker->OpenDatabase(kManagerDatabase);
    worker->Run(request, sql);
}

void CScaleRegister::UpdateScale(const CString& number, const CString& name, const CString& ip,
    const CString& scaleId, const CString& managerId, const CString& key)
{
    // A key that fails IsRecordKey returns without running anything and without any message.
    if (!IsRecordKey(key))
        return;
    RunWrite(DbRequest::ScaleUpdate,
        CString::Formatted("UPDATE [ScaleMG] SET [scale_num] = '%s', [scale_name] = '%s', [ip] = '%s', "
                           "[com_port] = '%s', [mg_id] = '%s' WHERE [ID] = %s",
            SqlEscape(number).GetString(), SqlEscape(name).GetString(), SqlEscape(ip).GetString(),
            SqlEscape(scaleId).GetString(), SqlEscape(managerId).GetString(), key.GetString()));
}

void CScaleRegister::InsertScale(const CString& number, const CString& name, const CString& ip,
    const CString& scaleId, const CString& managerId)
{
    RunWrite(DbRequest::ScaleInsert,
        CString::Formatted("INSERT INTO [ScaleMG]([scale_num], [scale_name], [ip], [com_port],[mg_id]) "
                           "VALUES('%s', '%s', '%s', '%s', '%s')",
            SqlEscape(number).GetString(), SqlEscape(name).GetString(), SqlEscape(ip).GetString(),
            SqlEscape(scaleId).GetString(), SqlEscape(managerId).GetString()));
}

void CScaleRegister::DeleteScale(const CString& key)
{
    if (!IsRecordKey(key))
        return;
    RunWrite(DbRequest::ScaleDelete, "DELETE FROM [ScaleMG] WHERE [ID] = " + key);
}
