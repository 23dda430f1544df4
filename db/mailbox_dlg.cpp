/*
 * A hidden modeless dialog whose three edit controls serve as a text store shared between threads.
 * Edit maps a control id to its edit. Text, TakeText and SetText read, empty or replace that
 * edit's window text, and they do nothing or give an empty string for any other id.
 * RunOnWindowThread hands a task to the dialog's thread by sending kRunTaskMessage, which
 * WindowProc runs; Create must have made the window first.
 */
#include "db/mailbox_dlg.h"

#include "platform/wnd/core/app.h"

namespace {

// Carries RunOnWindowThread's task (lParam) to the dialog's thread.
constexpr UINT kRunTaskMessage = WM_APP + IDD_MAILBOX;

} // namespace

CMailboxDlg::CMailboxDlg(CWnd* parent)
    : CDialog(IDD_MAILBOX, parent)
{ }

CMailboxDlg::~CMailboxDlg()
{
    m_editMarker.DestroyWindow();
    m_editName.DestroyWindow();
    m_editText.DestroyWindow();
    DestroyWindow();
}

BOOL CMailboxDlg::Create(CWnd* parent)
{
    // Without a parent argument, it falls back to m_pParentWnd.
    return CDialog::Create(IDD_MAILBOX, parent ? parent : m_pParentWnd);
}

void CMailboxDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_MAILBOX_MARKER, m_editMarker);
    DDX_Control(dx, IDC_MAILBOX_NAME, m_editName);
    DDX_Control(dx, IDC_MAILBOX_TEXT, m_editText);
}

CEdit* CMailboxDlg::Edit(int id)
{
    // Reuses the const lookup so the id table lives in one place.
    return const_cast<CEdit*>(static_cast<const CMailboxDlg*>(this)->Edit(id));
}

const CEdit* CMailboxDlg::Edit(int id) const
{
    switch (id) {
    case IDC_MAILBOX_MARKER:
        return &m_editMarker;
    case IDC_MAILBOX_NAME:
        return &m_editName;
    case IDC_MAILBOX_TEXT:
        return &m_editText;
    default:
        return nullptr;
    }
}

CString CMailboxDlg::Text(int id) const
{
    CString text;
    if (const CEdit* edit = Edit(id))
        edit->GetWindowText(text);
    return text;
}

CString CMailboxDlg::TakeText(int id)
{
    const CEdit* edit = Edit(id);
    // The edit's text is exchanged for an empty one through its window handle; an unknown id gives
    // an empty string.
    return edit ? ExchangeWindowText(edit->GetSafeHwnd(), "") : CString();
}

void CMailboxDlg::SetText(int id, const CString& text)
{
    if (CEdit* edit = Edit(id))
        edit->SetWindowText(text);
}

void CMailboxDlg::PutQuery(std::optional<DbRequest> request, const CString& user)
{
    if (request)
        SetText(IDC_MAILBOX_NAME, RequestName(*request));
    SetText(IDC_MAILBOX_TEXT, user);
}

DbQuery CMailboxDlg::TakeQuery()
{
    DbQuery query;
    query.name = QueryName(TakeText(IDC_MAILBOX_NAME));
    query.user = TakeText(IDC_MAILBOX_TEXT);
    return query;
}

CString CMailboxDlg::TakeQueryUser()
{
    return TakeText(IDC_MAILBOX_TEXT);
}

BOOL CMailboxDlg::IsFree() const
{
    return Text(IDC_MAILBOX_TEXT).IsEmpty() ? TRUE : FALSE;
}

BOOL CMailboxDlg::RunOnWindowThread(const std::function<void()>& task)
{
    const HWND hwnd = GetSafeHwnd();
    if (!::IsWindow(hwnd))
        return FALSE;
    if (AfxIsUiThread()) {
        task();
        return TRUE;
    }
    // SendMessage waits until the dialog's thread has handled the message, so the pointer to the
    // caller's task stays valid while it runs; a zero result gives FALSE.
    return ::SendMessage(hwnd, kRunTaskMessage, 0, reinterpret_cast<LPARAM>(&task)) != 0 ? TRUE : FALSE;
}

LRESULT CMailboxDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A null lParam falls through to the dialog's default handling; returning 1 is what
    // RunOnWindowThread reads as the task having run.
    if (message == kRunTaskMessage && lParam) {
        (*reinterpret_cast<const std::function<void()>*>(lParam))();
        return 1;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
