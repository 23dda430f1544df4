#include "ethernet/reservation_thread.h"

#include "ethernet/reservation_host.h"
#include "platform/wnd/core/sync.h"
#include "protocol/scale_records.h"

namespace {

std::atomic<UINT> g_replyTimeoutMs { 3000 };
std::atomic<int> g_connectTimeoutMs { 3000 };
std::atomic<UINT_PTR> g_lastToken { 0 };
// The least wait, after the closing reset's answer, for answers still on their
// way; it grows with the time of the scale's last answer.
constexpr UINT kLeastGraceMs = 20;

} // namespace

CReservationTransThread::CReservationTransThread()
    : m_token(++g_lastToken)
{
    m_bAutoDelete = FALSE;
}

CReservationTransThread::~CReservationTransThread() = default;

void CReservationTransThread::SetOwnerView(CReservationHost* host)
{
    m_pHost = host;
    HWND window = host ? host->GetReservationWindow() : nullptr;
    m_timer.SetWindow(window);
    m_link.PostTo(window, WM_RESV_SOCKET_DATA);
}

BOOL CReservationTransThread::HasEnded() const
{
    return m_hThread && WaitForSingleObject(m_hThread, 0) == WAIT_OBJECT_0;
}

void CReservationTransThread::SetReplyTimeout(UINT milliseconds)
{
    g_replyTimeoutMs = milliseconds;
}

void CReservationTransThread::SetConnectTimeout(int milliseconds)
{
    g_connectTimeoutMs = milliseconds;
}

// ---- the reservation's own thread ------------------------------------------------

void CReservationTransThread::Post(Note note)
{
    m_schedule.Post(note);
    if (m_pHost)
        ::PostMessage(m_pHost->GetReservationWindow(), WM_RESV_SOCKET_DATA, m_token, 0);
}

int CReservationTransThread::Run()
{
    const ReservationRow& row = m_book.Row();
    std::int64_t lastDueDay = 0;
    while (m_schedule.WaitUntilDue(row, lastDueDay)) {
        m_schedule.CountRun();
        Post(Note::Due);
        if (m_schedule.AwaitDecision() == Decision::Connect) {
            if (!m_link.Connect(row.address, m_port, g_connectTimeoutMs)) {
                Post(Note::ConnectFailed);
            } else {
                Post(Note::Connected);
                m_link.Listen(m_token);
            }
            m_schedule.AwaitRunEnd();
            m_link.Close(m_token);
        }
        if (!m_schedule.NextRun() || row.Period() != kPeriodEveryDay)
            break;
    }
    return 0;
}

// ---- the user-interface thread ---------------------------------------------------

void CReservationTransThread::EndRun()
{
    m_inRun = false;
    m_connected = false;
    m_timer.Kill();
    m_schedule.EndRun();
}

void CReservationTransThread::Cancel()
{
    m_schedule.Cancel();
    m_link.ShutDown();
    m_timer.Kill();
    m_inRun = false;
    m_connected = false;
    m_link.Forget(m_token);
}

void CReservationTransThread::OnSocketData()
{
    if (m_dispatching || !m_link.IsPosting())
        return;
    m_dispatching = true;
    for (;;) {
        bool cancelled = false;
        const std::optional<Note> note = m_schedule.TakeNote(cancelled);
        if (cancelled)
            break;
        if (note) {
            HandleNote(*note);
            continue;
        }
        CScalePacketPoster::Item item;
        if (!m_link.Take(m_token, item))
            break;
        HandleItem(item);
    }
    m_dispatching = false;
}

void CReservationTransThread::HandleNote(Note note)
{
    switch (note) {
    case Note::Due:
        BeginRun();
        return;
    case Note::ConnectFailed:
        m_book.WriteReport("Connection Fail, " + m_tally.SentText());
        m_step = TransferStep::Close;
        EndRun();
        Tell(m_book.Named("Connection Failed, " + m_tally.SentText() + "."), MB_OK | MB_ICONEXCLAMATION);
        return;
    case Note::Connected:
        m_connected = true;
        // The greeting is waited for like any reply.
        m_timer.Start(g_replyTimeoutMs);
        return;
    }
}

void CReservationTransThread::BeginRun()
{
    // What is still queued belongs to an earlier run.
    m_link.Forget(m_token);
    m_inRun = true;
    m_step = TransferStep::Open;
    m_resends.Reset();
    m_tally = TransferTally();
    m_answers.Reset(g_replyTimeoutMs);
    m_packet = LastSentPacket();
    if (ManagerBusy()) {
        // It did not go: the list and the report say so.
        m_book.WriteReport("Because basic Communication(Stop), not sent");
        m_book.SetStatus(kStatusNotSent);
        m_inRun = false;
        m_schedule.Decide(Decision::Skip); // its thread goes on while the box is open
        Tell(m_book.Named("Since the manager is proceeding with the communication, the advance "
                          "transmission is not available. The reservation was not sent."),
            MB_OK);
        return;
    }
    const std::optional<CString> unread = m_book.Row().Direction() == 0 ? CountCopies() : std::nullopt;
    if (unread) {
        // Nothing can be sent: the scale is not called.
        m_book.Close(*unread + ", " + m_tally.SentText());
        m_step = TransferStep::Close;
        m_inRun = false;
        m_schedule.Decide(Decision::Skip); // its thread goes on while the box is open
        Say(*unread);
        return;
    }
    m_schedule.Decide(Decision::Connect);
}

// The copies the run is to send, counted in every ending; the failed ending
// when the reservation database cannot be read.
std::optional<CString> CReservationTransThread::CountCopies()
{
    const ReservationBook::ItemCount count = m_book.CountItems();
    m_tally.recordTotal = count.items;
    if (count.read)
        return std::nullopt;
    return "Trans Failed (" + count.why + ")";
}

void CReservationTransThread::HandleItem(const CScalePacketPoster::Item& item)
{
    if (!m_inRun)
        return;
    if (item.closed) {
        // After the closing reset's answer the scale may close: the answers
        // read so far decide the ending.
        if (m_answers.wait == Wait::Grace) {
            EndAfterGrace();
            return;
        }
        // A hang-up or a reset is no answer: the run ends here.
        if (m_connected) {
            const CString how = item.why.Text().find("closed") != std::string::npos
                ? "Connection closed by the scale"
                : "Connection reset by the scale";
            EndWith(how, how);
        }
        return;
    }
    if (item.event.kind == ScalePacketFramer::Kind::Greeting) {
        if (m_step != TransferStep::Open)
            return;
        m_timer.Kill();
        m_resends.Reset();
        BeginTransfer();
    } else if (item.event.kind == ScalePacketFramer::Kind::Packet && m_step != TransferStep::Open) {
        DecodeReply(item.event.packet);
    }
}

void CReservationTransThread::DecodeReply(const ScalePacket& packet)
{
    // "No item" or an unknown refusal answers the send, not the copy: the
    // reply timer sends it again. Data or anything else answers nothing.
    std::uint16_t code = 0;
    const std::optional<AnswerLedger::Answer> answer = AnswerLedger::Of(packet, code);
    if (!answer)
        return;
    AnswerLedger& ledger = m_answers.ledger;
    const AnswerLedger::Match match = ledger.Take(*answer, GetTickCount(), code);
    if (m_answers.wait == Wait::Grace) {
        // The scale is still answering; one that never stops is not waited on.
        if (m_answers.StillAnswering())
            BeginGrace();
        return;
    }
    if (match == AnswerLedger::Match::Packet) {
        m_timer.Kill();
        m_answers.nak = *answer == AnswerLedger::Answer::Refused ? code : 0;
    }
    if (!ledger.IsAnswered())
        return;
    if (ledger.Owed() > 0 && m_step == TransferStep::PluTrans) {
        // No copy goes while an answer is owed, until its time has passed.
        m_timer.Start(m_answers.WaitForCopies(GetTickCount()));
        return;
    }
    m_timer.Kill();
    Proceed();
}

void CReservationTransThread::Proceed()
{
    m_answers.wait = Wait::None;
    m_resends.Reset();
    if (m_answers.nak == 0) {
        NextStep();
        return;
    }
    const char* text = NakText(m_answers.nak);
    if (m_step == TransferStep::TaskReset) {
        // The closing reset refused too: no reset again; the answers still on
        // their way decide the ending.
        if (m_tally.refusal.IsEmpty())
            m_tally.refusal = text;
        BeginGrace();
        return;
    }
    m_tally.refusal = text;
    SendTaskReset();
}

void CReservationTransThread::BeginGrace()
{
    m_answers.wait = Wait::Grace;
    m_timer.Start(m_answers.GraceMs(kLeastGraceMs, GetTickCount()));
}

// The reset closes the run; it went through only when every copy did and
// every answer was matched to its packet.
void CReservationTransThread::EndAfterGrace()
{
    const AnswerLedger::Verdict verdict = m_answers.Settle(GetTickCount(), m_tally);
    const CString refusal = SentAnswers::Refusal(m_tally, verdict);
    if (!verdict.matched) {
        EndWith("Answers unmatched",
            "Trans Failed (the scale's answers could not be matched to the packets sent)");
    } else if (!refusal.IsEmpty()) {
        EndWith(refusal, "Trans Failed (" + refusal + ")");
    } else if (m_tally.recordsAcked < m_tally.recordTotal) {
        EndWith("Copies missing", "Trans Incomplete (copies missing)");
    } else {
        EndWith("OK", "");
    }
}

void CReservationTransThread::BeginTransfer()
{
    if (m_book.Row().Direction() != 0) {
        // A receiving reservation has nothing to do after the greeting.
        CloseReservation(CString());
        return;
    }
    m_book.SetStatus(kStatusTrans);
    if (const std::optional<CString> unread = CountCopies()) {
        EndWith(*unread, *unread);
        return;
    }
    SendPluStep();
}

bool CReservationTransThread::ManagerBusy() const
{
    return m_pHost && m_pHost->GetTransferActive() != 0
        && m_pHost->GetLoggedInManagerId() == m_book.Row().managerId;
}

void CReservationTransThread::StopForManager()
{
    EndWith("Because basic Communication(Stop)", "Trans Stopped for the manager's own transfer");
}

void CReservationTransThread::EndWith(const CString& report, const CString& how)
{
    static_cast<void>(m_answers.Count(m_tally));
    CloseReservation(report + ", " + m_tally.SentText());
    Say(how);
}

void CReservationTransThread::Say(const CString& how)
{
    if (how.IsEmpty())
        Tell(m_book.Named("Trans Complete"), MB_OK);
    else
        Tell(m_book.Named(how + ", " + m_tally.SentText() + "."), MB_OK | MB_ICONEXCLAMATION);
}

void CReservationTransThread::Tell(const CString& text, UINT type)
{
    if (m_pHost)
        m_pHost->JobMessageBox(text, type);
}

void CReservationTransThread::SendPluStep()
{
    m_step = TransferStep::PluTrans;
    if (ManagerBusy()) {
        StopForManager();
        return;
    }
    if (m_tally.recordsSent < m_tally.recordTotal)
        SendNextItem();
    else
        SendTaskReset();
}

void CReservationTransThread::SendNextItem()
{
    const CString text = m_book.ItemAt(static_cast<int>(m_tally.recordsSent));
    if (text == kDbNoRows || text.IsEmpty()) {
        // The copies went away meanwhile: end as after the last one.
        SendTaskReset();
        return;
    }
    const PluRecord record = BuildPluRecord(PluRowFromStoredItem(text.View()));
    if (!m_packet.Build(ScaleCommand::Record, record.Payload()).ok()) {
        // Never the record before in its place: end as after the last one.
        SendTaskReset();
        return;
    }
    ++m_tally.recordsSent;
    m_answers.ledger.Sent(true, GetTickCount());
    SendPacket();
}

void CReservationTransThread::SendTaskReset()
{
    static_cast<void>(m_packet.Build(ScaleCommand::TaskReset)); // no payload: always builds
    m_step = TransferStep::TaskReset;
    m_answers.ledger.Sent(false, GetTickCount());
    SendPacket();
}

void CReservationTransThread::SendPacket()
{
    m_timer.Start(m_answers.ledger.AnswerTime());
    if (m_packet.Length() > 0 && m_connected) {
        const std::span<const std::uint8_t> bytes = m_packet.Bytes();
        m_link.Send(
            m_token, ByteBuffer(bytes.begin(), bytes.end()), static_cast<int>(g_replyTimeoutMs.load()));
    }
    if (m_pHost)
        m_pHost->FlashReservationLamp();
}

void CReservationTransThread::NextStep()
{
    // The manager's own transfer stops the run before a copy (SendPluStep);
    // after the closing reset's answer the run ends as it goes.
    if (m_step == TransferStep::PluTrans) {
        SendPluStep();
    } else if (m_step == TransferStep::TaskReset) {
        BeginGrace(); // the answers still on their way decide the ending
    }
}

void CReservationTransThread::OnReplyTimeout()
{
    // What came before the timer fired is read first: an answer that came in
    // time ends no wait, and a timer started or killed meanwhile is stale.
    const unsigned generation = m_timer.Generation();
    OnSocketData();
    if (!m_inRun || !m_timer.IsRunning() || m_timer.Generation() != generation)
        return;
    m_timer.Kill();
    if (m_answers.wait != Wait::None) {
        const SentAnswers::AfterWait next = m_answers.OnTimer(GetTickCount());
        if (next.then == Then::WaitOn)
            m_timer.Start(next.ms);
        else if (next.then == Then::Proceed)
            Proceed();
        else
            EndAfterGrace();
        return;
    }
    if (m_resends.MayResend()) {
        m_resends.Count();
        m_answers.ledger.Resent(GetTickCount());
        SendPacket();
        return;
    }
    static_cast<void>(m_answers.Count(m_tally));
    CloseReservation("3 times out, " + m_tally.SentText());
    Tell(m_book.Named("3 times out"), MB_OK);
    Tell(m_book.Named("No answer, " + m_tally.SentText() + "."), MB_OK | MB_ICONEXCLAMATION);
}

void CReservationTransThread::CloseReservation(const CString& report)
{
    m_book.Close(report);
    m_step = TransferStep::Close;
    if (m_connected)
        m_link.ShutDownAfterSends(m_token); // after the packets queued before
    EndRun();
}
