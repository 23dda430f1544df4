/*
 * Runs an owner window's database requests on a worker thread and exchanges them through the edits
 * of the mailbox dialog. The owner writes a name and SQL, then wakes the thread through the
 * counting semaphore. The thread takes the request on the mailbox's thread. HandleRequest then
 * runs a statement, serves an insert-read, or streams a SELECT row by row with SendMessage,
 * waiting for the owner's "Report" after each reply. m_nPendingWakes and m_bServing let the owner
 * see a request in flight, and m_stop with a final release ends the thread, which the destructor
 * then waits for.
 */
#include "db/db_request_worker.h"

#include "db/db_messages.h"
#include "db/mailbox_dlg.h"
#include "platform/base/exception.h"
#include "platform/wnd/core/app.h"
#include "platform/wnd/core/msgbox.h"
#include "platform/wnd/core/thread.h"
#include "platform/wnd/core/wnd.h"

namespace {

// Slice of a pumping wait while the destructor waits for the thread on the UI thread.
constexpr DWORD kStopPumpSliceMs = 1000;

// True only when name maps to a request and that request is request; a name RequestOfName does not
// know compares unequal, since an empty optional never equals a value.
bool Names(const CString& name, DbRequest request)
{
    return RequestOfName(name.View()) == request;
}

} // namespace

CDbRequestWorker::CDbRequestWorker(const WorkerProtocol& protocol)
    : m_protocol(protocol)
{
    // Created suspended so m_bAutoDelete is cleared before the thread runs, keeping the CWinThread
    // alive for the destructor's wait and delete; if creation fails, m_pThread stays null and the
    // destructor returns early.
    m_pThread = AfxBeginThread(WorkerThreadProc, this, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    if (m_pThread) {
        m_pThread->m_bAutoDelete = FALSE;
        m_pThread->ResumeThread();
    }
}

CDbRequestWorker::~CDbRequestWorker()
{
    // The flag is set before the release, so a thread idle at the top of its loop or inside Wait
    // sees m_stop as soon as it acquires and leaves.
    m_stop.store(true);
    m_wake.release();
    if (!m_pThread)
        return;
    const HANDLE thread = m_pThread->m_hThread;
    auto ended = [thread] { return WaitForSingleObject(thread, 0) == WAIT_OBJECT_0; };
    if (AfxIsUiThread()) {
        // The thread may be inside a SendMessage to this thread: keep serving it.
        while (!AfxPumpUntil(ended, kStopPumpSliceMs)) { }
    } else {
        WaitForSingleObject(thread, INFINITE);
    }
    delete m_pThread;
}

void CDbRequestWorker::SetOwner(CWnd* owner, CMailboxDlg* mailbox)
{
    m_pOwner.store(owner);
    m_pMailbox.store(mailbox);
}

// Example: "Item_Insert_Read" gives "Item"; a name without an underscore is returned whole.
CString CDbRequestWorker::TableWord(const CString& requestName)
{
    const int underscore = requestName.Find('_');
    return underscore < 0 ? requestName : requestName.Left(underscore);
}

UINT CDbRequestWorker::WorkerThreadProc(void* param)
{
    auto* worker = static_cast<CDbRequestWorker*>(param);
    // Each pass consumes one wake-up. m_bServing is set before the pending count drops, so
    // IsRequestInFlight, which reads the count first, never sees both cleared while a request is
    // being taken.
    for (;;) {
        worker->m_wake.acquire();
        if (worker->m_stop.load())
            break;
        worker->m_bServing.store(true);
        worker->m_nPendingWakes.fetch_sub(1);
        try {
            // TakeRequest is FALSE for a stray wake-up, and then nothing is served. HandleRequest
            // is TRUE only when the wait after a streamed SELECT's done message took the owner's
            // next request, so chained requests are served without a new wake-up.
            BOOL pending = worker->TakeRequest();
            while (pending && !worker->m_stop.load())
                pending = worker->HandleRequest();
        } catch (CException* e) {
            e->Delete();
        } catch (...) { }
        worker->m_bServing.store(false);
        if (worker->m_stop.load())
            break;
    }
    return 0;
}

BOOL CDbRequestWorker::TakeRequest()
{
    CMailboxDlg* mailbox = m_pMailbox.load();
    BOOL taken = FALSE;
    if (mailbox)
        mailbox->RunOnWindowThread([&] { taken = TakeRequestFrom(*mailbox); });
    return taken;
}

BOOL CDbRequestWorker::TakeRequestFrom(CMailboxDlg& mailbox)
{
    // No name, an acknowledgement that no reply waits for, or the note of a
    // received record (written without a wake-up, possibly over an answer the
    // worker has not read yet): not a request.
    const CString name = mailbox.Text(IDC_MAILBOX_NAME);
    if (name.IsEmpty() || name == kMailboxReport || Names(name, DbRequest::ItemReceived)
        || Names(name, DbRequest::UserLabelInsert))
        return FALSE;
    // Taking empties each edit, so the same request cannot be taken twice; the marker edit is
    // untouched when the protocol does not read it.
    m_strRequestName = mailbox.TakeText(IDC_MAILBOX_NAME);
    m_strRequestSql = mailbox.TakeText(IDC_MAILBOX_TEXT);
    m_strMarker = m_protocol.readsMarker ? mailbox.TakeText(IDC_MAILBOX_MARKER) : CString();
    m_nReportFlag.store(0);
    return TRUE;
}

BOOL CDbRequestWorker::HandleRequest()
{
    // With a tableWord set, only names starting with it are served: for a tableWord "Item",
    // TableWord("Scale_Info_Read") is "Scale", so that request is refused.
    if (m_protocol.tableWord && TableWord(m_strRequestName) != m_protocol.tableWord) {
        AfxMessageBox("Right db read ok", MB_OK);
        // The owner still learns that the request is over (it closes its database).
        // Nothing was streamed, so no "Report" is awaited: the owner answers only
        // the requests it knows, and a wait here would swallow its next request.
        Reply(m_protocol.doneMessage, nullptr);
        return FALSE;
    }
    // A marked request is read back and parsed, not streamed: no reply is awaited and no chained
    // request can follow.
    if (m_protocol.readsMarker && !m_strMarker.IsEmpty()) {
        ServeInsertRead();
        return FALSE;
    }
    // Only the first character decides: SQL starting with an upper-case 'S' is streamed; anything
    // else, empty SQL included, runs as a statement, closes the database and sends one done
    // message.
    if (!m_strRequestSql.IsEmpty() && m_strRequestSql.GetAt(0) == 'S')
        return StreamSelect(m_strRequestSql);
    const WPARAM outcome = RunStatement(m_strRequestSql);
    CloseDatabase();
    Reply(m_protocol.doneMessage, nullptr, outcome);
    return FALSE;
}

// insertedId is zeroed first so a failure leaves it 0; kDbDoneOk needs both a changed row and a
// positive id.
WPARAM CDbRequestWorker::RunInsert(const CString& sql, long long& insertedId)
{
    CString error;
    long changed = 0;
    insertedId = 0;
    if (!ExecuteLocked(sql, FALSE, error, &changed, &insertedId)) {
        ReportDaoError(error);
        return kDbDoneFailed;
    }
    return changed > 0 && insertedId > 0 ? kDbDoneOk : kDbDoneNoRow;
}

// Example: an UPDATE matching no row succeeds with changed 0 and gives kDbDoneNoRow.
WPARAM CDbRequestWorker::RunStatement(const CString& sql)
{
    CString error;
    long changed = 0;
    if (!ExecuteLocked(sql, FALSE, error, &changed)) {
        ReportDaoError(error);
        return kDbDoneFailed;
    }
    return changed > 0 ? kDbDoneOk : kDbDoneNoRow;
}

// True only when the protocol asks for it and the current name is a table insert-read, ending that
// stream after one row.
BOOL CDbRequestWorker::StopsAfterFirstRow() const
{
    const std::optional<DbRequest> request = RequestOfName(m_strRequestName.View());
    return m_protocol.stopsAfterInsertRow && request && IsTableInsertRead(*request);
}

CString CDbRequestWorker::HeaderRow(const QueryResult& result) const
{
    // Only these two requests keep the database's field names; for the others a copy is
    // upper-cased, leaving result untouched.
    const bool keepCase = Names(m_strRequestName, DbRequest::UserLabelRead)
        || Names(m_strRequestName, DbRequest::ScaleInfoRead);
    std::vector<CString> names = result.fieldNames;
    if (!keepCase) {
        for (CString& name : names)
            name.MakeUpper();
    }
    return JoinRow(names, TRUE);
}

BOOL CDbRequestWorker::StreamSelect(const CString& sql)
{
    // The whole result is read under the helper lock; the rows are sent after it.
    const QueryResult result = Query(sql);
    // A failed query still ends with a done message carrying kDbDoneFailed. A failed Reply or wait
    // returns FALSE at once, with no done message.
    if (!result.ok) {
        ReportDaoError(result.error);
    } else {
        if (m_protocol.sendsHeader) {
            const CString header = HeaderRow(result);
            if (!Reply(m_protocol.rowMessage, &header) || !WaitForReport())
                return FALSE;
        }
        // An empty result sends one emptyMessage instead of rows. Each message waits for its
        // Report before the next, so the owner handles one row at a time.
        if (result.rows.empty()) {
            if (!Reply(m_protocol.emptyMessage, nullptr) || !WaitForReport())
                return FALSE;
        } else {
            for (const auto& values : result.rows) {
                const CString row = JoinRow(values, TRUE);
                if (!Reply(m_protocol.rowMessage, &row) || !WaitForReport())
                    return FALSE;
                if (StopsAfterFirstRow())
                    break;
            }
        }
    }
    // Feeds HandleRequest: TRUE only when WaitForDoneReport took a next request.
    return Reply(m_protocol.doneMessage, nullptr, result.ok ? kDbDoneOk : kDbDoneFailed)
        && WaitForDoneReport();
}

BOOL CDbRequestWorker::Reply(UINT message, const CString* text, WPARAM outcome)
{
    CMailboxDlg* mailbox = m_pMailbox.load();
    CWnd* owner = m_pOwner.load();
    // Nothing is written or sent when stopping or when the owner's window is gone; FALSE tells the
    // caller not to wait for an answer that cannot come.
    if (m_stop.load() || !mailbox || !owner || !IsWindow(owner->GetSafeHwnd()))
        return FALSE;
    // The request name is echoed so the owner knows which request the reply belongs to.
    mailbox->SetText(IDC_MAILBOX_NAME, m_strRequestName);
    if (text)
        mailbox->SetText(IDC_MAILBOX_TEXT, *text);
    ::SendMessage(owner->GetSafeHwnd(), message, outcome, 0);
    return TRUE;
}

BOOL CDbRequestWorker::WaitForReport()
{
    // Cleared first so GetReportFlag reads 1 only after this wait saw "Report".
    m_nReportFlag.store(0);
    for (;;) {
        Wait();
        CMailboxDlg* mailbox = m_pMailbox.load();
        if (m_stop.load() || !mailbox)
            return FALSE;
        // Any other word is consumed and ignored; the edit is emptied either way.
        // The answer is one edit's text, taken in one step of the thread-safe
        // store: read here, without a trip to the owner's thread.
        const CString word = mailbox->TakeText(IDC_MAILBOX_NAME);
        // The text edit is read without being emptied, so m_strRequestSql holds whatever the owner
        // left with its answer.
        m_strRequestSql = mailbox->Text(IDC_MAILBOX_TEXT);
        if (word == kMailboxReport) {
            m_nReportFlag.store(1);
            return TRUE;
        }
    }
}

BOOL CDbRequestWorker::WaitForDoneReport()
{
    // The owner may answer the done message and write its next request at
    // once, or write the next request without answering. "Report" ends the
    // wait (and is emptied); a request name ends it too and the request is
    // taken, to be served next, instead of being consumed and lost.
    m_nReportFlag.store(0);
    enum class Found { Nothing, Report, Request };
    for (;;) {
        Wait();
        CMailboxDlg* mailbox = m_pMailbox.load();
        if (m_stop.load() || !mailbox)
            return FALSE;
        Found found = Found::Nothing;
        // The check for "Report" and the take of a request happen together on the window thread,
        // so the owner cannot write in between; a FALSE result ends the wait.
        const BOOL read = mailbox->RunOnWindowThread([&] {
            if (mailbox->Text(IDC_MAILBOX_NAME) == kMailboxReport) {
                mailbox->SetText(IDC_MAILBOX_NAME, "");
                m_strRequestSql = mailbox->Text(IDC_MAILBOX_TEXT);
                found = Found::Report;
            } else if (TakeRequestFrom(*mailbox)) {
                found = Found::Request;
            }
        });
        if (!read)
            return FALSE;
        // "Report" ends the request with FALSE, stopping HandleRequest's loop. A taken request
        // returns TRUE and is served next. Finding nothing, as on a stray wake, waits again.
        if (found == Found::Report) {
            m_nReportFlag.store(1);
            return FALSE;
        }
        if (found == Found::Request)
            return TRUE;
    }
}

// Runs on the calling thread, not the worker: both edits are emptied and the database is closed
// before the name is written back. The owner's done handler therefore finds the name with an empty
// text edit; the outcome is returned even without an owner.
WPARAM CDbRequestWorker::ExecuteRequest()
{
    CMailboxDlg* mailbox = m_pMailbox.load();
    if (!mailbox)
        return kDbDoneFailed;
    const CString name = mailbox->TakeText(IDC_MAILBOX_NAME);
    const CString sql = mailbox->TakeText(IDC_MAILBOX_TEXT);
    const WPARAM outcome = RunStatement(sql);
    CloseDatabase();
    mailbox->SetText(IDC_MAILBOX_NAME, name);
    if (CWnd* owner = m_pOwner.load())
        ::SendMessage(owner->GetSafeHwnd(), m_protocol.doneMessage, outcome, 0);
    return outcome;
}

void CDbRequestWorker::WriteRequest(const QueryName& name, const CString& sql)
{
    if (CMailboxDlg* mailbox = m_pMailbox.load()) {
        mailbox->SetText(IDC_MAILBOX_NAME, name.Text());
        mailbox->SetText(IDC_MAILBOX_TEXT, sql);
    }
}

// Writing before waking means the wake-up always finds the whole request.
void CDbRequestWorker::Send(const QueryName& name, const CString& sql)
{
    WriteRequest(name, sql);
    SetEvent();
}

WPARAM CDbRequestWorker::Run(const QueryName& name, const CString& sql)
{
    WriteRequest(name, sql);
    return ExecuteRequest();
}

// The wake is counted even with no mailbox set; WaitForReport takes and empties the word.
void CDbRequestWorker::Acknowledge()
{
    if (CMailboxDlg* mailbox = m_pMailbox.load())
        mailbox->SetText(IDC_MAILBOX_NAME, kMailboxReport);
    SetEvent();
}

CDbRequestWorker::ReplyName CDbRequestWorker::TakeReplyName()
{
    CMailboxDlg* mailbox = m_pMailbox.load();
    ReplyName reply;
    if (mailbox)
        reply.text = mailbox->TakeText(IDC_MAILBOX_NAME);
    // An empty or unknown name leaves request empty while text keeps the name as written.
    reply.request = RequestOfName(reply.text.View());
    return reply;
}

CString CDbRequestWorker::TakeReplyRow()
{
    CMailboxDlg* mailbox = m_pMailbox.load();
    return mailbox ? mailbox->TakeText(IDC_MAILBOX_TEXT) : CString();
}

void CDbRequestWorker::ClearRequestName()
{
    if (CMailboxDlg* mailbox = m_pMailbox.load())
        mailbox->SetText(IDC_MAILBOX_NAME, "");
}

void CDbRequestWorker::ClearRequest()
{
    if (CMailboxDlg* mailbox = m_pMailbox.load()) {
        mailbox->SetText(IDC_MAILBOX_NAME, "");
        mailbox->SetText(IDC_MAILBOX_TEXT, "");
    }
}

void CDbRequestWorker::Note(std::optional<DbRequest> request, const CString& text)
{
    CMailboxDlg* mailbox = m_pMailbox.load();
    if (!mailbox)
        return;
    // Without a request the name edit keeps its contents; the text is always replaced.
    if (request)
        mailbox->SetText(IDC_MAILBOX_NAME, RequestName(*request));
    mailbox->SetText(IDC_MAILBOX_TEXT, text);
}

// Runs on the calling thread; with no row nothing reaches a parser, and of several rows only the
// first is used.
void CDbRequestWorker::InsertRead(const CString& requestName, const CString& sql)
{
    const QueryResult result = Query(sql);
    if (!result.ok) {
        ReportDaoError(result.error);
        return;
    }
    if (!result.rows.empty())
        RouteInsertRow(requestName, JoinRow(result.rows.front(), TRUE));
}

void CDbRequestWorker::ServeInsertRead()
{
    const QueryResult result = Query(m_strRequestSql);
    CMailboxDlg* mailbox = m_pMailbox.load();
    BOOL closed = FALSE;
    // The query runs on the worker thread; only parsing and closing run on the owner's thread.
    // Without a row, on a failed result, or when the window-thread call did not set closed, the
    // database is closed below, so each path closes it once.
    if (result.ok && !result.rows.empty() && mailbox) {
        // The parsers fill the owner's grid: they run on the owner's thread.
        const CString row = JoinRow(result.rows.front(), TRUE);
        mailbox->RunOnWindowThread([&] {
            RouteInsertRow(m_strRequestName, row);
            CloseDatabase();
            closed = TRUE;
        });
    }
    if (!closed)
        CloseDatabase();
    if (!result.ok)
        ReportDaoError(result.error);
}

void CDbRequestWorker::RouteInsertRow(const CString& requestName, const CString& row)
{
    // Nothing happens without a target or for an unknown name; known names matching no branch get
    // no parser.
    CInsertReadTarget* target = m_pInsertTarget.load();
    if (!target)
        return;
    const std::optional<DbRequest> request = RequestOfName(requestName.View());
    if (!request)
        return;
    if (IsTableInsertRead(*request))
        target->SplitItemRowText(row);
    else if (request == DbRequest::UserLabelInsertRead)
        target->SplitUserLabelRowText(row);
    else if (request == DbRequest::ScaleInformationInsertRead
        || request == DbRequest::ScaleRootInformationInsertRead)
        target->SplitScaleInfoRowText(row);
}

// Each Wait consumes one SetEvent and decrements m_nPendingWakes to match.
void CDbRequestWorker::Wait()
{
    m_wake.acquire();
    m_nPendingWakes.fetch_sub(1);
}
