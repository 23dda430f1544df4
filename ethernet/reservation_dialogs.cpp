/*
 * Three dialogs for reservations. The setup dialog builds a reservation row from its edits and
 * checks it. It then inserts one row per chosen scale and, for item reservations, the item copies
 * shown in its grid. The scale list dialog lets the user pick scales from the manager database and
 * hands back their addresses, one per CRLF line, which the setup dialog splits again. The list
 * dialog shows a manager's reservations and deletes one by number, along with its threads. Each
 * dialog opens a database through its own helper for one step only and closes it again.
 */
#include "ethernet/reservation_dialogs.h"

#include <chrono>

#include "db/store_paths.h"
#include "ethernet/reservation_host.h"
#include "platform/base/datetime.h"
#include "platform/wnd/controls/button.h"
#include "protocol/data_kinds.h"
#include "protocol/record_values.h"
#include "transfer/scale_register.h"
#include "transfer/transfer_order.h"

namespace {

// Icon resource ids for DressIconButton.
constexpr int kOkIcon = 163;
constexpr int kCancelIcon = 162;
constexpr int kSelectIcon = 170;
constexpr int kRemoveIcon = 171;

// Headings of grid columns 1 to 16; column 0 is the fixed row-label column, which makes
// kItemGridColumns 17.
constexpr const char* kItemHeadings[]
    = { "ITEM_NUM", "ITEM_NAME", "ITEM_NAME2", "UNITPRICE", "FIX_PRICE", "LAND", "POS_FLG", "POS_CODE",
          "PIECE", "WEIGHT", "FMARK", "POS_KIND", "DATEPRINT", "LIMIT_DAY", "INGREDIENT", "ID" };
constexpr int kItemGridColumns = 17;
// OnOK copies grid columns 1 to 15 only, so the 16th, ID, is never written into an item copy.
constexpr std::size_t kItemCopyColumns = 15;

bool Checked(const CWnd& dialog, int id)
{
    return dialog.SendDlgItemMessage(id, BM_GETCHECK) == BST_CHECKED;
}

// The current local clock time, handed to CheckReservationInput.
ReservationClockTime Now()
{
    return LocalClockTime(std::chrono::system_clock::to_time_t(AfxNow()));
}

// Lines of the scales edit: CR dropped, LF ends a line; a last line without
// LF does not count.
std::vector<CString> ScaleLines(const CString& text)
{
    std::vector<CString> lines;
    CString line;
    // At most kReservationScaleLimit lines are kept. Example: a CR LF b CR LF c gives a and b,
    // since c has no LF; CScaleListDlg ends every line with CR LF.
    for (int i = 0; i < text.GetLength() && lines.size() < kReservationScaleLimit; ++i) {
        const char ch = text[i];
        if (ch == '\r')
            continue;
        if (ch == '\n') {
            lines.push_back(line);
            line.Empty();
        } else {
            line += ch;
        }
    }
    return lines;
}

} // namespace

// ---- CReservationSetupDlg

CReservationSetupDlg::CReservationSetupDlg(CReservationHost& host, CWnd* parent)
    : CDialog(IDD_RESERVATION_SETUP, parent)
    , m_host(host)
{
    // Zero-filled to the limit; FillItemGrid stops at the first zero, so SetInput's numbers decide
    // how many items show.
    m_input.itemNumbers.assign(kReservationItemLimit, 0);
}

void CReservationSetupDlg::SetInput(ReservationSetupInput input)
{
    m_input = std::move(input);
}

const MessageMap* CReservationSetupDlg::GetMessageMap() const
{
    // Handlers for picking scales and for the two period choices; the week radio has none, so
    // picking it leaves the date edits as they were.
    static const MessageMap kMap(CDialog::GetMessageMap(),
        {
            OnCommandMsg<&CReservationSetupDlg::OnScales>(IDC_RESV_SCALES_BUTTON),
            OnCommandMsg<&CReservationSetupDlg::OnOnce>(IDC_RESV_ONCE),
            OnCommandMsg<&CReservationSetupDlg::OnEveryDay>(IDC_RESV_EVERY_DAY),
        });
    return &kMap;
}

void CReservationSetupDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDOK, m_okButton);
    DDX_Control(dx, IDCANCEL, m_cancelButton);
    DDX_Control(dx, IDC_RESV_ITEM_GRID, m_grid);
}

BOOL CReservationSetupDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    DressIconButton(m_okButton, kOkIcon, "Ok");
    DressIconButton(m_cancelButton, kCancelIcon, "Cancel");
    // The dialog fills manager and scales itself, and the scales only through OnScales.
    GetDlgItem(IDC_RESV_MANAGER)->EnableWindow(FALSE);
    GetDlgItem(IDC_RESV_SCALES)->EnableWindow(FALSE);
    SetDlgItemText(IDC_RESV_MANAGER, m_input.managerId);
    // The first free reservation number, or 0 when the database does not open.
    m_lNumber = IsNumberFree();
    SetDlgItemText(IDC_RESV_NUMBER, CString::Formatted("%ld", m_lNumber));
    GetDlgItem(IDC_RESV_NUMBER)->EnableWindow(FALSE);
    // One time is the default period, which matches the enabled date edits.
    for (int id : { IDC_RESV_ONCE, IDC_RESV_EVERY_DAY, IDC_RESV_WEEK })
        SendDlgItemMessage(id, BM_SETCHECK, id == IDC_RESV_ONCE ? BST_CHECKED : BST_UNCHECKED);
    SetupItemGrid();
    FillItemGrid();
    m_nPeriod = 0;
    return TRUE;
}

// Probes numbers 1, 2, 3 and on until ReservationNumberSql finds no row. Example: with 1, 2 and 4
// taken, 3 is returned.
long CReservationSetupDlg::IsNumberFree()
{
    if (!m_dao.OpenDatabase(kReservationDatabase))
        return 0;
    long number = 1;
    while (m_dao.GetValues(ReservationNumberSql(number)) != kDbNoRows)
        ++number;
    m_dao.CloseDatabase();
    return number;
}

void CReservationSetupDlg::SetDateEdits(BOOL enable, const char* text)
{
    for (int id : { IDC_RESV_YEAR, IDC_RESV_MONTH, IDC_RESV_DAY }) {
        GetDlgItem(id)->EnableWindow(enable);
        SetDlgItemText(id, text);
    }
}

void CReservationSetupDlg::OnOnce()
{
    SetDateEdits(TRUE, "");
}

// A daily reservation has no date: the edits are disabled and set to 0.
void CReservationSetupDlg::OnEveryDay()
{
    SetDateEdits(FALSE, "0");
}

// With no radio checked, one time is assumed.
int CReservationSetupDlg::GetPeriod() const
{
    if (Checked(*this, IDC_RESV_ONCE))
        return kPeriodOnce;
    if (Checked(*this, IDC_RESV_EVERY_DAY))
        return kPeriodEveryDay;
    if (Checked(*this, IDC_RESV_WEEK))
        return kPeriodWeek;
    return kPeriodOnce;
}

void CReservationSetupDlg::OnScales()
{
    // Stays kDbNoRows when the manager database does not open, and that is then reported as no
    // scales.
    CString rows = kDbNoRows;
    if (m_dao.OpenDatabase(kManagerDatabase)) {
        rows = m_dao.GetRows(ScaleRegisterSql("[scale_name], [ip]", m_input.managerId));
        m_dao.CloseDatabase();
    }
    if (rows == kDbNoRows) {
        m_host.JobMessageBox("Not Found Scale.", MB_OK);
        return;
    }
    CScaleListDlg dialog(this);
    dialog.SetRows(rows);
    if (dialog.DoModal() != IDOK)
        return;
    // The count and the CRLF-ended address lines replace any earlier choice.
    m_nScaleCount = dialog.GetCount();
    SetDlgItemText(IDC_RESV_SCALES, dialog.GetResult());
}

CString CReservationSetupDlg::ItemText(int id) const
{
    CString text;
    GetDlgItemText(id, text);
    return text;
}

// Shows the check's message, then focuses the edit it names; ReservationField::None leaves the
// focus where it is.
void CReservationSetupDlg::Refuse(const ReservationCheck& check)
{
    m_host.JobMessageBox(check.message, MB_OK);
    int id = 0;
    switch (check.field) {
    case ReservationField::Year:
        id = IDC_RESV_YEAR;
        break;
    case ReservationField::Month:
        id = IDC_RESV_MONTH;
        break;
    case ReservationField::Day:
        id = IDC_RESV_DAY;
        break;
    case ReservationField::Hour:
        id = IDC_RESV_HOUR;
        break;
    case ReservationField::Minute:
        id = IDC_RESV_MINUTE;
        break;
    case ReservationField::Scales:
        id = IDC_RESV_SCALES;
        break;
    case ReservationField::None:
        break;
    }
    if (CWnd* control = id ? GetDlgItem(id) : nullptr)
        control->SetFocus();
}

void CReservationSetupDlg::OnOK()
{
    // Direction is always 0 from this dialog.
    m_nPeriod = GetPeriod();
    m_nDirection = 0;
    ReservationRow row;
    row.managerId = ItemText(IDC_RESV_MANAGER);
    row.year = ItemText(IDC_RESV_YEAR);
    row.month = ItemText(IDC_RESV_MONTH);
    row.day = ItemText(IDC_RESV_DAY);
    row.hour = ItemText(IDC_RESV_HOUR);
    row.minute = ItemText(IDC_RESV_MINUTE);
    m_scaleLines = ScaleLines(ItemText(IDC_RESV_SCALES));
    // Only the first scale line is checked; when no scale is chosen, an empty string is passed.
    const ReservationCheck check
        = CheckReservationInput(m_nPeriod, row, m_scaleLines.empty() ? CString() : m_scaleLines[0], Now());
    if (check.message) {
        Refuse(check);
        return;
    }
    // With no free number or no database, the dialog stays open and nothing is saved.
    if (m_lNumber <= 0 || !m_dao.OpenDatabase(kReservationDatabase))
        return;
    row.number = CString::Formatted("%ld", m_lNumber);
    row.period = CString::Formatted("%d", m_nPeriod);
    row.kind = CString::Formatted("%d", m_input.kind);
    row.direction = CString::Formatted("%d", m_nDirection);
    row.status = kStatusWait;
    // One reservation row per scale address, all sharing the number, period and status
    // kStatusWait.
    for (const CString& address : m_scaleLines) {
        row.address = address;
        m_dao.Execute(InsertReservationSql(row));
    }
    if (ReservationKindOfCode(m_input.kind) == DataKind::Item) {
        // Rows 1 to count minus 2 hold the items: row 0 is the heading row and the last row is the
        // --> marker. Example: two items make four rows, and rows 1 and 2 are saved.
        for (int r = 1; r <= m_grid.GetRowCount() - 2; ++r) {
            std::vector<CString> item;
            for (int c = 1; c <= static_cast<int>(kItemCopyColumns); ++c) {
                const CString cell = m_grid.GetItemText(r, c);
                // An empty cell is saved as 0.
                item.push_back(cell.IsEmpty() ? CString("0") : cell);
            }
            m_dao.Execute(InsertReservationItemSql(item, row.managerId, m_lNumber, m_nPeriod, m_nDirection));
        }
    }
    m_dao.CloseDatabase();
    EndDialog(IDOK);
}

void CReservationSetupDlg::SetupItemGrid()
{
    // Starts as one heading row and one marker row of two columns; item reservations widen it to
    // kItemGridColumns with the item headings.
    m_grid.SetEditable(TRUE);
    m_grid.SetRowCount(2);
    m_grid.SetColumnCount(2);
    m_grid.SetFixedRowCount(1);
    m_grid.SetFixedColumnCount(1);
    m_grid.SetAutoSizeStyle(3);
    m_grid.SetItemText(0, 0, "*");
    m_grid.SetItemText(0, 1, "*");
    m_grid.SetItemText(1, 0, "-->");
    if (ReservationKindOfCode(m_input.kind) == DataKind::Item) {
        m_grid.SetColumnCount(kItemGridColumns);
        for (int c = 1; c < kItemGridColumns; ++c)
            m_grid.SetItemText(0, c, kItemHeadings[c - 1]);
    }
    // The marker row cannot be edited; FillItemGrid inserts the items above it.
    for (int c = 0; c < m_grid.GetColumnCount(); ++c)
        m_grid.SetItemState(1, c, m_grid.GetItemState(1, c) | GRIDSTATE_READONLY);
}

void CReservationSetupDlg::FillItemGrid()
{
    // Only item reservations that have an item database path get rows.
    if (ReservationKindOfCode(m_input.kind) != DataKind::Item || m_input.itemDbPath.IsEmpty())
        return;
    if (m_dao.OpenDatabase(m_input.itemDbPath)) {
        for (std::size_t place = 0; place < m_input.itemNumbers.size() && place < kReservationItemLimit;
             ++place) {
            const int number = m_input.itemNumbers[place];
            // A zero number ends the list; a number with no record is skipped but keeps its place,
            // so the List labels can have gaps.
            if (number == 0)
                break;
            const CString text = m_dao.GetRecordAt(PickedItemSql(m_input.managerId, number), 0);
            if (text == kDbNoRows || text.IsEmpty())
                continue;
            // Each record splits into the 16 fields shown in columns 1 to 16; NULL fields show
            // empty.
            const std::vector<CString> fields = SplitReplyRow(text, kItemGridColumns - 1);
            // Inserted before the last row, so the marker row stays at the bottom.
            const int row = m_grid.InsertRow(
                CString::Formatted("List %ld", static_cast<long>(place + 1)), m_grid.GetRowCount() - 1);
            for (std::size_t c = 0; c < fields.size(); ++c)
                m_grid.SetItemText(row, static_cast<int>(c) + 1, fields[c] == "NULL" ? CString() : fields[c]);
        }
        m_dao.CloseDatabase();
    }
    // The whole grid is then locked, whether or not the database opened: picked items are shown,
    // not edited.
    for (int r = 0; r < m_grid.GetRowCount(); ++r)
        for (int c = 0; c < m_grid.GetColumnCount(); ++c)
            m_grid.SetItemState(r, c, m_grid.GetItemState(r, c) | GRIDSTATE_READONLY);
    m_grid.SetEditable(FALSE);
    m_grid.AutoSize();
}

// ---- CScaleListDlg

CScaleListDlg::CScaleListDlg(CWnd* parent)
    : CDialog(IDD_SCALE_LIST, parent)
{ }

const MessageMap* CScaleListDlg::GetMessageMap() const
{
    static const MessageMap kMap(CDialog::GetMessageMap(),
        {
            OnCommandMsg<&CScaleListDlg::OnSelect>(IDC_SCALE_LIST_SELECT),
            OnCommandMsg<&CScaleListDlg::OnRemove>(IDC_SCALE_LIST_REMOVE),
            OnCommandMsg<&CScaleListDlg::OnAllSelect>(IDC_SCALE_LIST_ALL_SELECT),
        });
    return &kMap;
}

void CScaleListDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDOK, m_okButton);
    DDX_Control(dx, IDCANCEL, m_cancelButton);
    DDX_Control(dx, IDC_SCALE_LIST_SELECT, m_selectButton);
    DDX_Control(dx, IDC_SCALE_LIST_REMOVE, m_removeButton);
    DDX_Control(dx, IDC_SCALE_LIST_ALL, m_listAll);
    DDX_Control(dx, IDC_SCALE_LIST_CHOSEN, m_listChosen);
}

BOOL CScaleListDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    DressIconButton(m_okButton, kOkIcon, "Ok");
    DressIconButton(m_cancelButton, kCancelIcon, "Cancel");
    DressIconButton(m_selectButton, kSelectIcon, "Select");
    DressIconButton(m_removeButton, kRemoveIcon, "Remove");
    SetDlgItemText(IDC_SCALE_LIST_ALL_SELECT, "All Select");
    // With no rows the list stays empty.
    if (m_strRows != kDbNoRows)
        FillScaleList();
    return TRUE;
}

void CScaleListDlg::FillScaleList()
{
    // The reply is read as name and IP pairs; a scale whose IP is NULL is left out, and an odd
    // last field is ignored.
    const std::vector<CString> fields = SplitReplyRow(m_strRows);
    for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
        if (fields[i + 1] == "NULL")
            continue;
        m_listAll.AddString(CString::Formatted("Scale name = %s, IP=%s", fields[i], fields[i + 1]));
    }
}

void CScaleListDlg::OnSelect()
{
    m_picker.Select(CTwoListPicker::Place::End);
}

void CScaleListDlg::OnRemove()
{
    m_picker.Remove();
}

void CScaleListDlg::OnAllSelect()
{
    // Passes the All Select check box's state to the picker.
    m_picker.SelectAll(Checked(*this, IDC_SCALE_LIST_ALL_SELECT));
}

void CScaleListDlg::OnOK()
{
    m_strResult.Empty();
    const std::vector<CString> chosen = m_picker.GetChosen();
    // Each chosen line becomes its address plus CRLF, the form ScaleLines splits.
    for (const CString& line : chosen)
        m_strResult += AddressOfScaleLine(line) + "\r\n";
    m_nCount = static_cast<int>(chosen.size());
    EndDialog(IDOK);
}

// ---- CReservationListDlg

CReservationListDlg::CReservationListDlg(CReservationHost& host, CWnd* parent)
    : CDialog(IDD_RESERVATION_LIST, parent)
    , m_host(host)
{ }

const MessageMap* CReservationListDlg::GetMessageMap() const
{
    static const MessageMap kMap(CDialog::GetMessageMap(),
        {
            OnCommandMsg<&CReservationListDlg::OnDelete>(IDC_RESV_LIST_DELETE),
            OnNotifyMsg<&CReservationListDlg::OnItemClick>(NM_CLICK, IDC_RESV_LIST),
        });
    return &kMap;
}

void CReservationListDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_RESV_LIST, m_list);
}

BOOL CReservationListDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_RESV_LIST_HINT, "ENG삭제시 R_num과 동일한 정보는 모두 삭제됩니다.");
    return TRUE;
}

// OK and Cancel only hide the dialog, so it keeps its list and can be shown again.
void CReservationListDlg::OnOK()
{
    ShowWindow(SW_HIDE);
}

void CReservationListDlg::OnCancel()
{
    ShowWindow(SW_HIDE);
}

void CReservationListDlg::LoadReservations()
{
    // Adds column 0 on every call; Reload removes the old one first.
    m_list.InsertColumn(0, "Reservation Information", LVCFMT_LEFT, 1000);
    m_nClickedItem = -1;
    if (!m_dao.OpenDatabase(kReservationDatabase))
        return;
    const CString sql = ReservationListSql(m_strManagerId);
    // Reads the rows one by one until kDbNoRows or an empty text.
    for (int index = 0;; ++index) {
        const CString text = m_dao.GetRecordAt(sql, index);
        if (text == kDbNoRows || text.IsEmpty())
            break;
        m_list.InsertItem(m_list.GetItemCount(), ReservationListLine(SplitReservationRow(text)));
    }
    m_dao.CloseDatabase();
}

void CReservationListDlg::Reload(const CString& managerId)
{
    m_list.DeleteAllItems();
    m_list.DeleteColumn(0);
    m_strManagerId = managerId;
    LoadReservations();
}

void CReservationListDlg::OnItemClick(NMHDR* header, LRESULT* result)
{
    // Remembers the clicked row for OnDelete; a click off any row gives -1 in the list view's
    // notification.
    m_nClickedItem = reinterpret_cast<NMITEMACTIVATE*>(header)->iItem;
    *result = 0;
}

void CReservationListDlg::OnDelete()
{
    const CString line = m_list.GetItemText(m_nClickedItem, 0);
    // An empty text is taken as no selection; the dialog is shown again without being activated.
    if (line.IsEmpty()) {
        m_host.JobMessageBox("Select Line.", MB_OK);
        ShowWindow(SW_SHOWNA);
        return;
    }
    // Nothing changes unless the user answers Yes.
    if (m_host.JobQuestion("ENG해당 예약 정보를 삭제하시겠습니까", "Question", MB_YESNO | MB_ICONQUESTION)
        != IDYES)
        return;
    const ReservationListKey key = ParseReservationListLine(line);
    const long number = ScaleAtol(key.number.GetString());
    // The reservation's threads are cancelled before its rows are deleted.
    m_host.CancelReservationThreads(number);
    if (m_dao.OpenDatabase(kReservationDatabase)) {
        m_dao.Execute(DeleteReservationSql(number));
        // Item copies are deleted only for an item reservation.
        if (ReservationKindOfListText(key.kind) == DataKind::Item)
            m_dao.Execute(DeleteReservationItemsSql(number));
        m_dao.CloseDatabase();
    }
    // Every line with the same number goes, one per scale; walking backwards keeps the remaining
    // indices valid.
    for (int i = m_list.GetItemCount() - 1; i >= 0; --i)
        if (ParseReservationListLine(m_list.GetItemText(i, 0)).number == key.number)
            m_list.DeleteItem(i);
    // The old index no longer names a row.
    m_nClickedItem = -1;
}
