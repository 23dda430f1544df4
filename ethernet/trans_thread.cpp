#include "ethernet/trans_thread.h"

#include <algorithm>
#include <array>

#include "ethernet/scale_packet_sender.h"
#include "ethernet/transfer_host.h"
#include "ethernet/transfer_records.h"
#include "platform/wnd/core/msgbox.h"
#include "platform/wnd/core/sync.h"
#include "platform/wnd/core/wnd.h"
#include "transfer/received_record_store.h"

namespace {

using S = TransferStep;

// The kind whose clear, send or request the step is; nullptr for none.
const DataKindInfo* KindOfStep(S step)
{
    if (step == S::Close)
        return nullptr;
    for (const DataKindInfo& k : AllKinds()) {
        if (step == k.clear || step == k.trans || step == k.allRequest || step == k.request)
            return &k;
    }
    return nullptr;
}

// The sales-total reads and the clear of the totals.
bool IsSalesTotals(DataKind kind)
{
    return IsResultRead(kind) || kind == DataKind::ResultAllClear;
}

// The step sends a record (a row, the preset page, a settings record).
bool IsRecordStep(S step)
{
    const DataKindInfo* kind = KindOfStep(step);
    return (kind != nullptr && step == kind->trans) || step == S::PreTrans
        || step == S::SelectScaleInformation || step == S::SelectScaleRootInformation;
}

// A request for one record (or the sales total), not for a whole table.
bool IsOneRecordRequest(S step)
{
    switch (step) {
    case S::PluRequest:
    case S::AddRequest:
    case S::AdvRequest:
    case S::LandAddRequest:
    case S::PreRequest:
    case S::ResultAllRead:
        return true;
    default:
        return false;
    }
}

// A request is out whose records may come: one record's, or a table's that
// the scale acknowledged (awaitingData).
bool AwaitsRequestedData(S step, BOOL awaitingData)
{
    return IsOneRecordRequest(step) || awaitingData;
}

// A sales-total step is done: the work screen's loop over the scales goes on.
void TellResultStepDone(CTransferHost& host, BOOL done)
{
    if (done)
        ::SendMessage(host.GetTransferWindow(), WM_RESULT_STEP_DONE, 0, 0);
}

} // namespace

CTransThread::CTransThread()
{
    m_bAutoDelete = FALSE;
}

CTransThread::~CTransThread()
{
    m_link.socket.Close();
}

void CTransThread::SetJob(CTransferHost* host, CTransferJobOwner* owner, const TransferJobTools& tools,
    UINT_PTR token, const TransferJobScale& job)
{
    m_pOwnerView = host;
    m_pOwner = owner;
    m_tools.emplace(tools);
    m_token = token;
    m_job = job;
    m_tally.recordTotal = OrderRecordCount(m_job.Order());
    if (const TransferRows* rows = m_job.Order().rows.get();
        rows != nullptr && rows->offered > rows->rows.size()) {
        m_tally.offered = rows->offered;
        m_tally.cap = KindInfo(m_job.Order().kind).cap;
    }
    m_timer.Set(host, m_job.timerId, m_tools->timings.replyMs);
    m_intake.SetOwners(*host, *owner, tools.database);
}

void CTransThread::Abandon()
{
    m_link.shutDown.store(1);
    m_link.socket.ShutDown();
}

void CTransThread::WaitForThread()
{
    if (m_hThread != nullptr)
        WaitForSingleObject(m_hThread, INFINITE);
}

// ---- Socket thread -------------------------------------------------------------

int CTransThread::Run()
{
    CScalePacketPoster& poster = m_tools->poster;
    const IoStatus connected = m_link.socket.Connect(
        m_job.Scale().address.GetString(), static_cast<UINT>(kScalePort), m_tools->timings.connectMs);
    if (!connected.ok()) {
        poster.OnScaleClosed(m_token, connected);
        return 0;
    }
    m_link.connected.store(1);
    if (m_link.shutDown.load())
        m_link.socket.ShutDown();
    ScalePacketFramer framer;
    std::vector<ScalePacketFramer::Event> events;
    std::array<std::uint8_t, kMaxPacketSize> buffer;
    for (;;) {
        std::size_t got = 0;
        const IoStatus s = m_link.socket.Receive(buffer, got, -1);
        if (!s.ok()) {
            // The last read's events have gone: only a cut packet is told.
            events.clear();
            framer.DiscardPending(events);
            for (ScalePacketFramer::Event& e : events)
                poster.OnScaleEvent(m_token, std::move(e));
            poster.OnScaleClosed(m_token, s);
            return 0;
        }
        events.clear();
        framer.Feed(std::span(buffer.data(), got), events);
        for (ScalePacketFramer::Event& e : events)
            poster.OnScaleEvent(m_token, std::move(e));
    }
}

// ---- User-interface thread: packets --------------------------------------------

void CTransThread::Begin()
{
    m_bActive = TRUE;
    m_pOwner->JobActive(TRUE);
    // The greeting's wait and its resends run on the job's reply time too.
    m_answers.ledger.SetReplyTime(m_tools->timings.replyMs);
    m_timer.Start();
}

void CTransThread::OnSocketData()
{
    if (m_reentry.busy > 0) {
        m_reentry.held = TRUE; // taken when the call on the stack returns
        return;
    }
    ++m_reentry.busy;
    CScalePacketPoster::Item item;
    while (m_tools->poster.Take(m_token, item))
        Handle(item);
    --m_reentry.busy;
}

void CTransThread::OnReplyTimeout()
{
    if (m_reentry.busy > 0) {
        m_timer.HoldFiring();
        m_reentry.held = TRUE;
        return;
    }
    ++m_reentry.busy;
    // What came before the timer fired is read first: an answer that came in
    // time ends no wait, and a timer started or stopped meanwhile is stale.
    const unsigned generation = m_timer.Generation();
    CScalePacketPoster::Item item;
    while (m_tools->poster.Take(m_token, item))
        Handle(item);
    if (m_timer.Generation() == generation)
        TimedOut();
    --m_reentry.busy;
}

void CTransThread::ResumeHeld()
{
    if (!m_reentry.held || m_reentry.busy > 0)
        return;
    m_reentry.held = FALSE;
    OnSocketData();
    // An answer taken meanwhile stopped the timer, and with it the timeout.
    if (m_reentry.busy == 0 && m_timer.TakeHeldFiring())
        OnReplyTimeout();
}

void CTransThread::Handle(const CScalePacketPoster::Item& item)
{
    if (item.closed) {
        m_bEnded = TRUE;
        m_pOwner->NoteJobEnding();
        if (IsClosed())
            return;
        if (!m_link.connected.load()) {
            CloseScale();
            m_pOwner->JobMessageBox(ScaleLabel(m_job) + ": "
                    + (m_job.Order().languageIndex == 1 ? "접속실패" : "Connection Failed"),
                MB_OK);
            TellResultStepDone(*m_pOwnerView, IsSalesTotals(m_job.Order().kind));
            return;
        }
        // After the closing reset's answer the scale may close: the answers
        // read so far decide the ending.
        if (m_answers.wait == AnswerWait::Grace) {
            EndAfterGrace();
            return;
        }
        // A hang-up or a reset is no answer: the job ends here, as a failure.
        EndFailed(item.why.Text().find("closed") != std::string::npos ? "Connection closed by the scale"
                                                                      : "Connection reset by the scale");
        return;
    }
    if (IsClosed())
        return;
    switch (item.event.kind) {
    case ScalePacketFramer::Kind::Greeting:
        if (m_step == S::Open)
            StartJob();
        return;
    case ScalePacketFramer::Kind::Dropped:
        return;
    case ScalePacketFramer::Kind::Packet:
        // Before the greeting nothing has been asked: the timer goes on.
        if (m_step != S::Open)
            DecodeReply(item.event.packet);
        return;
    }
}

void CTransThread::DecodeReply(const ScalePacket& packet)
{
    ++m_tally.packetsReceived;
    m_pOwner->LogReceived(CString::Formatted("IP address = %s.....Data Recving......Packet Num = %5ld",
        m_job.Scale().address, static_cast<long>(m_tally.packetsReceived)));
    if (m_job.Order().command == TransferCommand::Trans) {
        OnSendAnswer(packet);
        return;
    }
    if (packet.Is(ScaleCommand::Ack)) {
        m_timer.Stop();
        const ResendGuard resends = m_resends;
        m_resends.Reset();
        if (IsRecordStep(m_step))
            m_tally.recordsAcked = m_tally.recordsSent; // counted, whatever comes next
        if (StopRequested())
            return;
        NextStep();
        // An accepted request whose records do not come keeps its budget.
        if (m_bAwaitingData)
            m_resends = resends;
    } else if (packet.Is(ScaleCommand::Nak)) {
        ByteReader reader(packet.payload);
        std::uint16_t code = 0;
        reader.GetU16LE(code);
        OnNak(code);
    } else if (packet.Is(ScaleCommand::Data)) {
        // A record that nobody asked for yet is dropped; the timer goes on.
        if (!m_bAwaitingData)
            return;
        // A copy the scale sent again after a resend is not stored, one that
        // may be a copy is held back; a whole read acknowledges both, as the
        // scale waits for that.
        if (!m_intake.Take(packet.payload)) {
            if (!IsOneRecordRequest(m_step))
                SendAck();
            return;
        }
        m_timer.Stop();
        m_resends.Reset();
        if (StopRequested())
            return;
        OnDataRecord(&packet);
    } else if (packet.Is(ScaleCommand::EndOfData)) {
        // Only a read that awaits records has an end of data.
        if (!m_bAwaitingData)
            return;
        m_timer.Stop();
        SendAck();
        Complete();
        TellResultStepDone(*m_pOwnerView, IsSalesTotals(m_job.Order().kind));
    }
    // Any other command changes nothing; the reply timer keeps running.
}

void CTransThread::OnSendAnswer(const ScalePacket& packet)
{
    std::uint16_t code = 0;
    const std::optional<AnswerLedger::Answer> answer = AnswerLedger::Of(packet, code);
    if (!answer)
        return; // data or anything else answers no packet of a sending job
    const AnswerLedger::Match match = m_answers.ledger.Take(*answer, GetTickCount(), code);
    if (m_answers.wait == AnswerWait::Grace) {
        // The scale is still answering; one that never stops is not waited on.
        if (m_answers.StillAnswering())
            BeginGrace();
        return;
    }
    if (match == AnswerLedger::Match::Packet) {
        m_timer.Stop();
        m_answers.nak = *answer == AnswerLedger::Answer::Refused ? code : 0;
        if (code == 0)
            m_resends.Reset();
    }
    if (!m_answers.ledger.IsAnswered())
        return; // the packet in flight waits on under its timer
    const BOOL closing = m_step == S::TaskReset || m_step == S::ResetScale;
    if (m_answers.ledger.Owed() > 0 && !closing && !m_pOwnerView->GetEthernetStop()) {
        // No packet goes while an answer is owed, until its time has passed.
        m_timer.Start(m_answers.WaitForCopies(GetTickCount()));
        return;
    }
    m_timer.Stop();
    ProceedAfterAnswer();
}

void CTransThread::ProceedAfterAnswer()
{
    m_answers.wait = AnswerWait::None;
    if (m_answers.nak != 0) {
        OnNak(m_answers.nak);
        return;
    }
    if (StopRequested())
        return;
    NextStep();
}

UINT CTransThread::ReplyTime() const
{
    if (m_job.Order().command == TransferCommand::Trans)
        return m_answers.ledger.AnswerTime();
    return m_tools->timings.replyMs;
}

// The answers still on their way are read until the scale has been quiet for
// its answer time, and until every answer owed is in or overdue.
void CTransThread::BeginGrace()
{
    m_answers.wait = AnswerWait::Grace;
    m_timer.Start(m_answers.GraceMs(m_tools->timings.graceMs, GetTickCount()));
}

// The answers read decide the ending: "Complete" only when each was matched
// to its send and the scale took every record.
void CTransThread::EndAfterGrace()
{
    const AnswerLedger::Verdict verdict = m_answers.Settle(GetTickCount(), m_tally);
    if (m_bStopping) {
        // A Stop's record in flight got no answer by its time.
        m_tally.unanswered = !m_answers.ledger.IsAnswered() && IsRecordStep(m_step);
        EndFailed("Trans Stopped");
        return;
    }
    const CString refusal = SentAnswers::Refusal(m_tally, verdict);
    if (!verdict.matched)
        EndFailed("Trans Failed (the scale's answers could not be matched to the packets sent)");
    else if (!refusal.IsEmpty())
        EndFailed("Trans Failed (" + refusal + ")");
    else if (m_tally.recordsAcked < m_tally.recordTotal)
        EndFailed("Trans Failed (the scale did not take every record)");
    else
        Complete();
}

void CTransThread::OnNak(std::uint16_t code)
{
    if (const char* text = NakText(code)) {
        m_timer.Stop();
        m_resends.Reset();
        if (m_step == S::TaskReset) {
            // The closing reset refused too: no reset again; the answers
            // still on their way decide the ending.
            m_pOwner->JobMessageBox(text, MB_OK);
            if (m_tally.refusal.IsEmpty())
                m_tally.refusal = text;
            if (IsClosed())
                return;
            if (m_job.Order().command == TransferCommand::Trans)
                BeginGrace();
            else
                EndFailed("Trans Failed (" + m_tally.refusal + ")");
            return;
        }
        m_pOwner->JobMessageBox(text, MB_OK);
        if (IsClosed())
            return;
        m_tally.refusal = text;
        if (StopRequested())
            return; // the Stop sends nothing more
        SendTaskReset();
        if (IsSalesTotals(m_job.Order().kind))
            TellResultStepDone(*m_pOwnerView, TRUE);
        return;
    }
    if (code == static_cast<std::uint16_t>(NakCode::NoItem) && AwaitsRequestedData(m_step, m_bAwaitingData)) {
        m_timer.Stop();
        m_resends.Reset();
        if (StopRequested())
            return;
        OnDataRecord(nullptr);
    }
    // Other refusals: the timer goes on and the packet is sent again.
}

void CTransThread::ObeyStop()
{
    // In its grace the job ends at the timer.
    if (!IsClosed() && m_reentry.busy == 0 && m_answers.wait != AnswerWait::Grace)
        static_cast<void>(StopRequested());
}

// Stop sends nothing more. A send's counts come from the answers on their way
// too: it ends after a grace, as after the closing reset, in which every
// answer owed comes or is overdue.
BOOL CTransThread::StopRequested()
{
    if (!m_pOwnerView->GetEthernetStop())
        return FALSE;
    m_bAwaitingData = FALSE;
    if (m_job.Order().command == TransferCommand::Trans && m_answers.ledger.Sends() > 0) {
        m_bStopping = TRUE;
        BeginGrace();
        return TRUE;
    }
    m_timer.Stop();
    EndFailed("Trans Stopped");
    return TRUE;
}

void CTransThread::EndFailed(const CString& how)
{
    if (m_job.Order().command == TransferCommand::Trans)
        static_cast<void>(m_answers.Count(m_tally));
    else
        m_intake.KeepHeld();
    CloseScale();
    m_intake.NoteCutLines();
    m_pOwner->JobMessageBox(m_tally.Summary(m_job, how), MB_OK | MB_ICONEXCLAMATION);
}

// Every record reached the scale, or the end of data came: "Trans Complete". A
// read that refused a record is incomplete.
void CTransThread::Complete()
{
    m_intake.KeepHeld();
    if (m_job.Order().command == TransferCommand::Recv && m_tally.refused > 0) {
        EndFailed(m_tally.refused == 1 ? CString("1 record refused")
                                       : CString::Formatted("%d records refused", m_tally.refused));
        return;
    }
    CloseScale();
    m_intake.NoteCutLines();
    if (m_job.Order().command == TransferCommand::Recv)
        m_pOwner->JobMessageBox(
            NamedForBox(m_job, "Trans Complete, " + m_tally.StoredText(m_job) + "."), MB_OK);
    else if (m_tally.cap > 0)
        m_pOwner->JobMessageBox(NamedForBox(m_job, "Trans Complete, " + m_tally.SentText() + "."), MB_OK);
    else
        m_pOwner->JobMessageBox(NamedForBox(m_job, "Trans Complete"), MB_OK);
}

// ---- Steps ---------------------------------------------------------------------

void CTransThread::StartJob()
{
    m_timer.Stop();
    m_resends.Reset();
    m_bAwaitingData = FALSE;
    m_intake.Clear();
    m_answers.Reset(m_tools->timings.replyMs);
    // The tally is as SetJob left it: nothing is counted before the greeting.
    const TransferOrder& order = m_job.Order();
    const std::optional<S> first = FirstTransferStep(order.command, order.kind, order.scope);
    if (!first) {
        CloseScale();
        return;
    }
    const DataKindInfo& kind = KindInfo(order.kind);
    switch (*first) {
    case S::SelectScaleInformation:
    case S::SelectScaleRootInformation:
        m_step = *first;
        m_tally.recordsSent = 1;
        Send(*first, RecordPacket(order, 0).packet); // a settings row is never read from a store
        return;
    case S::ResultAllClear:
        Send(*first, EncodeClear(TableCode::TotalResult));
        return;
    case S::ResultAllRead:
        Send(*first, EncodeRequestOne(TableCode::TotalResult, 1));
        return;
    case S::ResultItemAllRead:
        Send(*first, EncodeRequestAll(TableCode::TotalItemResult));
        return;
    case S::ResultItemDayRead:
        Send(*first, EncodeRequestAll(TableCode::TotalItemDay));
        return;
    case S::ResultDayRead:
        Send(*first, EncodeRequestAll(TableCode::TotalDayResult));
        return;
    case S::PreTrans:
        m_step = S::PreTrans;
        SendNextRecord();
        return;
    default:
        break;
    }
    if (*first == kind.clear) {
        Send(*first, EncodeClear(kind.table));
    } else if (*first == kind.trans) {
        m_step = kind.trans;
        SendNextRecord();
    } else if (*first == kind.allRequest) {
        Send(*first, EncodeRequestAll(kind.table));
    } else {
        m_step = *first;
        RequestNext();
    }
}

void CTransThread::NextStep()
{
    const DataKindInfo* kind = KindOfStep(m_step);
    switch (m_step) {
    case S::PluClear:
    case S::AddClear:
    case S::AdvClear:
    case S::LandAddClear:
    case S::UserLabelClear:
        m_tally.recordsSent = 0;
        m_step = kind->trans;
        SendNextRecord();
        return;
    case S::PluTrans:
    case S::AddTrans:
    case S::AdvTrans:
    case S::LandAddTrans:
    case S::UserLabelTrans:
    case S::PreTrans:
        SendNextRecord();
        return;
    case S::SelectScaleInformation:
    case S::SelectScaleRootInformation:
        Send(S::ResetScale, EncodePacket(ScaleCommand::ResetScale));
        return;
    case S::ResultAllClear:
        Complete();
        TellResultStepDone(*m_pOwnerView, TRUE);
        return;
    case S::ResetScale:
    case S::TaskReset:
        if (m_job.Order().command == TransferCommand::Trans) {
            BeginGrace(); // the answers still on their way decide the ending
            return;
        }
        // The reset after a refusal closes a job that did not go through.
        if (!m_tally.refusal.IsEmpty())
            EndFailed("Trans Failed (" + m_tally.refusal + ")");
        else
            Complete();
        return;
    default:
        break;
    }
    // The request was accepted: the records may come. An acknowledgement that
    // moves nothing on decides nothing. Either way the wait goes on under the timer.
    if (AwaitsRequestedData(m_step, m_bAwaitingData) || kind != nullptr || IsResultRead(m_job.Order().kind))
        m_bAwaitingData = TRUE;
    m_timer.Start();
}

void CTransThread::OnDataRecord(const ScalePacket* packet)
{
    if (packet != nullptr)
        m_intake.Store(packet->payload);
    SendAck();
    switch (m_step) {
    case S::PluRequest:
    case S::AddRequest:
    case S::AdvRequest:
    case S::LandAddRequest:
        if (m_tally.requestsSent >= std::max<std::size_t>(m_job.Order().receiveNumbers.size(), 1))
            Complete();
        else
            RequestNext();
        return;
    case S::PreRequest:
        Complete();
        return;
    case S::ResultAllRead:
        Complete();
        TellResultStepDone(*m_pOwnerView, TRUE);
        return;
    default:
        return; // whole reads: the next record or the end of data comes
    }
}

// ---- Sending -------------------------------------------------------------------

void CTransThread::SendNextRecord()
{
    if (m_tally.recordsSent >= m_tally.recordTotal) {
        SendTaskReset();
        return;
    }
    RecordPacketBuilt record = RecordPacket(m_job.Order(), m_tally.recordsSent);
    if (!record.unreadable.IsEmpty()) {
        // A record that cannot be built is not sent: the job ends as after a
        // refusal, saying why.
        m_tally.refusal = record.unreadable;
        SendTaskReset();
        return;
    }
    ++m_tally.recordsSent;
    m_pOwnerView->ShowTransferProgress(CString::Formatted("%d", static_cast<int>(m_tally.recordsSent)));
    Send(m_step, std::move(record.packet));
}

void CTransThread::SendTaskReset()
{
    Send(S::TaskReset, EncodePacket(ScaleCommand::TaskReset));
}

void CTransThread::RequestNext()
{
    const DataKindInfo* kind = KindOfStep(m_step);
    const TransferOrder& order = m_job.Order();
    std::uint32_t number = 0;
    if (m_step == S::PreRequest)
        number = static_cast<std::uint32_t>(order.rows ? order.rows->presetReadPage : 0);
    else if (m_tally.requestsSent < order.receiveNumbers.size())
        number = static_cast<std::uint32_t>(order.receiveNumbers[m_tally.requestsSent]);
    ++m_tally.requestsSent;
    Send(m_step, EncodeRequestOne(kind->table, number));
}

void CTransThread::Send(TransferStep step, ByteBuffer packet)
{
    m_step = step;
    m_bAwaitingData = FALSE;
    if (m_job.Order().command == TransferCommand::Trans)
        m_answers.ledger.Sent(IsRecordStep(m_step), GetTickCount());
    // The packets come from the fixed-size encoders (EncodeClear ...), which
    // always give one whole packet.
    static_cast<void>(m_lastSent.Keep(std::move(packet)));
    SendPacket();
}

void CTransThread::SendAck()
{
    static_cast<void>(m_lastSent.Keep(EncodePacket(ScaleCommand::Ack))); // an empty payload always builds
    SendPacket();
}

void CTransThread::SendPacket()
{
    m_timer.Start(ReplyTime());
    if (m_lastSent.Length() == 0)
        return;
    const std::span<const std::uint8_t> bytes = m_lastSent.Bytes();
    // While other scales' packets wait for this thread, the send goes to the
    // sender's thread; otherwise it is written here, a hop sooner.
    m_tools->sender.Send(m_token, m_link.socket, ByteBuffer(bytes.begin(), bytes.end()),
        m_tools->timings.sendMs, m_tools->poster.WaitingJobs() == 0);
    ++m_tally.packetsSent;
    m_pOwner->LogSent(CString::Formatted("IP address = %s.....Data Sending......Packet Num = %5ld",
        m_job.Scale().address, static_cast<long>(m_tally.packetsSent)));
}

void CTransThread::TimedOut()
{
    m_timer.Stop();
    if (IsClosed())
        return;
    if (m_answers.wait != AnswerWait::None) {
        const SentAnswers::AfterWait next = m_answers.OnTimer(GetTickCount());
        if (next.then == SentAnswers::AfterWait::Then::WaitOn)
            m_timer.Start(next.ms);
        else if (next.then == SentAnswers::AfterWait::Then::Proceed)
            ProceedAfterAnswer();
        else
            EndAfterGrace();
        return;
    }
    if (StopRequested())
        return;
    if (m_resends.MayResend()) {
        m_resends.Count();
        if (m_job.Order().command == TransferCommand::Recv)
            m_intake.Resent(!IsOneRecordRequest(m_step)); // the scale may answer both sends
        else
            m_answers.ledger.Resent(GetTickCount());
        SendPacket();
        return;
    }
    m_resends.Reset();
    CloseScale();
    m_pOwner->JobMessageBox(NamedForBox(m_job, "3 times out"), MB_OK);
    if (m_job.Order().command == TransferCommand::Trans)
        static_cast<void>(m_answers.Count(m_tally));
    else
        m_intake.KeepHeld();
    m_intake.NoteCutLines();
    m_pOwner->JobMessageBox(m_tally.Summary(m_job, "No answer"), MB_OK | MB_ICONEXCLAMATION);
}

void CTransThread::CloseScale()
{
    m_timer.Stop();
    m_bAwaitingData = FALSE;
    m_step = S::Close;
    m_pOwner->NoteJobEnding();
    m_link.shutDown.store(1);
    if (m_link.connected.load())
        m_tools->sender.ShutDown(m_token, m_link.socket); // after the job's packets queued before
    else
        m_link.socket.ShutDown();
    if (m_bActive) {
        m_bActive = FALSE;
        m_pOwner->JobActive(FALSE);
    }
    m_pOwner->LogSent(m_link.connected.load()
            ? CString::Formatted("IP address = %s.....Data Send Finished", m_job.Scale().address)
            : CString::Formatted("IP address = %s.....Not Connected, Nothing Sent", m_job.Scale().address));
}
