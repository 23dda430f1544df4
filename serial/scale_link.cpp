// The session control of the scale link: sending and reading sessions with
// one scale.

#include "serial/scale_link.h"

#include <algorithm>
#include <initializer_list>

#include "resources/calvorn_ids.h"
#include "serial/serial_trans_engine.h"
#include "serial/serial_walk_state.h"
#include "serial/table_routes.h"

using W = SerialWord;

CScaleLink::CScaleLink() = default;

void CScaleLink::SetOwnerView(CSerialHost* host, CSerialTransEngine* engine, const CSerialWalkState* walk)
{
    m_pHost = host;
    m_pEngine = engine;
    m_pWalk = walk;
    m_frames.SetOwner(host, engine, walk);
    m_records.SetHost(host);
    m_ending.SetWalk(walk);
    m_broadcast.SetOwner(engine, walk);
}

void CScaleLink::SetRows(TransferRowsPtr rows, std::vector<int> requestNumbers)
{
    if (rows)
        m_ending.SetOffered(static_cast<int>(rows->offered), static_cast<int>(rows->rows.size()));
    m_frames.SetRows(std::move(rows));
    m_requestSource = std::move(requestNumbers);
}

namespace {

LinkMailbox ReadMailbox(CSerialHost& host)
{
    LinkMailbox box;
    box.mode = MailboxCommand(host);
    box.kind = MailboxKind(host);
    box.scope = ScopeOfWord(host.GetSerialText(IDC_SERIAL_SCOPE).View());
    box.step = host.GetSerialText(IDC_SERIAL_STEP);
    box.reply = host.GetSerialText(IDC_SERIAL_REPLY);
    box.status = host.GetSerialText(IDC_SERIAL_STATUS);
    return box;
}

} // namespace

void CScaleLink::StartSession()
{
    if (!m_pHost || !m_pEngine || !m_pWalk)
        return;
    m_bStopLatched = false;
    m_ending.Start();
    m_nRecordCount = 0;
    m_nRecordIndex = 0;
    m_records.StartSession();
    // A flag left by the scale before must not take this scale's first record
    // for an answer to its request.
    m_pEngine->ClearRequestAcknowledged();
    m_pEngine->RunCommand();
}

bool CScaleLink::OnStop(const Mailbox& box)
{
    if (!m_pWalk->GetSerialStop() || m_bStopLatched)
        return false;
    // A session already ending (its ENDJOIN, reset, or the closing or reset
    // pass) ends as it goes. A broadcast's ENDJOIN to a scale that did not
    // join is never awaited: the next frame follows it at once.
    if (IsOneOf(box.step, { W::EndJoin, W::AllEndJoin, W::ResetScale, W::AllReset }))
        return false;
    const bool broadcast = box.mode == TransferCommand::BroadTrans;
    m_bStopLatched = true;
    m_ending.SetHow("Trans Stopped");
    if (box.reply == W::Report && box.status == W::Ok) {
        if (m_pEngine->Answers().IsCommandUnsure())
            m_ending.NoteUnsure();
        m_ending.NoteAccepted(box.step, m_nRecordIndex);
    }
    if (box.step == W::Open)
        m_frames.SendClose(); // nothing joined yet: nothing to end
    else if (broadcast)
        m_broadcast.StartClosingPass();
    else
        m_frames.SendEndJoin();
    return true;
}

void CScaleLink::OnReply()
{
    if (!m_pHost || !m_pEngine || !m_pWalk)
        return;
    const Mailbox box = ReadMailbox(*m_pHost);
    const bool broadcast = box.mode == TransferCommand::BroadTrans;
    if (OnLateAnswer() || OnStop(box))
        return;
    if (IsOneOf(box.status, { W::ThreeTimeError, W::TimeOut, W::JoinError })) {
        // Named before the close, which may start the next scale; told after
        // it, so that no box holds the next scale.
        const bool reading = box.mode == TransferCommand::Recv;
        CString ending = EndingText("No answer (" + box.status + ")", reading);
        if (box.status == W::TimeOut && !reading && CSessionEnding::CarriesRecord(box.step))
            ending += " 1 record was sent and not answered.";
        if (broadcast)
            CloseAndTell({ { box.status, MB_OK } });
        else
            CloseAndTell({ { box.status, MB_OK }, { ending, MB_OK | MB_ICONEXCLAMATION } });
        return;
    }
    if (broadcast) {
        m_broadcast.OnReply(box);
        return;
    }
    if (box.mode != TransferCommand::Trans && box.mode != TransferCommand::Recv)
        return;
    if (box.reply != W::Report)
        return;
    if (box.status == W::EndJoin) {
        // The scale refused the end of the session or left it unanswered: it
        // ends all the same.
        OnEndJoined(box.mode == TransferCommand::Recv);
        return;
    }
    if (box.status != W::Ok) {
        const CString ending
            = EndingText("Trans Failed (" + box.status + ")", box.mode == TransferCommand::Recv);
        CloseAndTell({ { box.status, MB_OK }, { ending, MB_OK | MB_ICONEXCLAMATION } });
        return;
    }
    const CString& step = box.step;
    const bool sending = box.mode == TransferCommand::Trans;
    if (step == W::Open) {
        m_frames.SendJoin(m_pWalk->GetCurrentScaleId());
    } else if (step == W::Join) {
        sending ? StartFirstSend(box) : StartFirstRequest(box);
    } else if (step == W::EndJoin) {
        OnEndJoined(!sending);
    } else if (const char* text = CSessionEnding::RefusalText(step, false)) {
        // A refusal: the session ends while its box is open.
        m_ending.SetHow(CString("Trans Failed (") + text + ")");
        m_frames.SendEndJoin();
        m_pWalk->Boxes().JobMessageBox(text, MB_OK);
    } else if (sending) {
        OnSendReply(step);
    } else {
        OnRecvReply(box);
    }
}

bool CScaleLink::OnLateAnswer()
{
    using LateEnd = SerialAnswerLedger::LateEnd;
    const LateEnd late = m_pEngine->Answers().TakeLateEnd();
    if (late == LateEnd::None)
        return false;
    m_ending.TakeBackUnsure();
    if (late == LateEnd::Refused)
        return false; // its word in the step, told as any refusal
    m_ending.SetHow("Trans Failed (the scale's answers could not be matched to the frames sent)");
    m_frames.SendEndJoin();
    return true;
}

void CScaleLink::OnEndJoined(bool reading)
{
    // A read that refused a record is incomplete.
    const int refused = m_records.RefusedCount();
    if (reading && m_ending.WentThrough() && refused > 0)
        m_ending.SetHow(
            refused == 1 ? CString("1 record refused") : CString::Formatted("%d records refused", refused));
    const bool totalsClear = MailboxKind(*m_pHost) == DataKind::ResultAllClear;
    const CString ending = m_ending.WentThrough()
        ? m_ending.Complete(reading, totalsClear, SentTotal(), m_records.StoredText())
        : EndingText(m_ending.How(), reading);
    const int cut = m_records.TakeCutLines();
    const CString cutText
        = CString::Formatted("%s: %d text lines were longer than their column and were stored cut.",
            m_pWalk->GetCurrentScaleLabel(), cut);
    const UINT type = m_ending.WentThrough() ? MB_OK : MB_OK | MB_ICONEXCLAMATION;
    // Named before the close, which starts the next scale; told after it.
    if (cut > 0)
        CloseAndTell({ { cutText, MB_OK | MB_ICONINFORMATION }, { ending, type } });
    else
        CloseAndTell({ { ending, type } });
}

void CScaleLink::CloseAndTell(std::initializer_list<CReceivedRecords::Told> boxes)
{
    std::vector<CReceivedRecords::Told> told = m_records.TakeTold();
    told.insert(told.end(), boxes.begin(), boxes.end());
    m_frames.SendClose();
    for (const CReceivedRecords::Told& box : told)
        m_pWalk->Boxes().JobMessageBox(box.text, box.type);
}

int CScaleLink::SentTotal() const
{
    return std::max(m_nRecordCount, static_cast<int>(m_frames.Rows().rows.size()));
}

CString CScaleLink::EndingText(const CString& how, bool reading) const
{
    return m_ending.Text(how, reading, SentTotal(), m_records.StoredText());
}

void CScaleLink::OnSendReply(const CString& step)
{
    if (OnRecordSent(step)) {
        // The next record went, or the end.
    } else if (step == W::ResultAllClearStep) {
        m_frames.SendEndJoin();
    } else if (IsOneOf(step, { W::SelectScaleInformation, W::SelectScaleRootInformation })) {
        m_frames.SendResetScale(); // accepted as OnRecordSent noted
    } else if (step == W::ResetScale) {
        // Named before the close moves the walk on.
        CloseAndTell({ { m_ending.Complete(false, false, SentTotal(), ""), MB_OK } });
    }
}

bool CScaleLink::OnRecordSent(const CString& step)
{
    if (m_pEngine->Answers().IsCommandUnsure())
        m_ending.NoteUnsure();
    if (const DataKindInfo* route = FindRoute(RouteStep::Clear, step)) {
        AfterClear(*route);
        return true;
    }
    // The whole table goes as rows 1 to count, a selection as positions 0 to
    // count - 1; the preset page is one frame. What the scale accepted is
    // noted here for every step but a clear, a settings frame's too.
    m_ending.NoteAccepted(step, m_nRecordIndex);
    if (const DataKindInfo* route = FindRoute(RouteStep::Data, step)) {
        if (m_nRecordIndex < m_nRecordCount) {
            ++m_nRecordIndex;
            SendTableData(*route);
            return true;
        }
    } else if (const DataKindInfo* picked = FindRoute(RouteStep::SelectData, step)) {
        if (m_nRecordIndex < m_nRecordCount - 1) {
            ++m_nRecordIndex;
            SendTableSelectData(*picked);
            return true;
        }
    } else if (step != W::PreData) {
        return false;
    }
    if (m_pWalk->GetBroadcastFlag())
        m_broadcast.StartStatusPass();
    else
        m_frames.SendEndJoin();
    return true;
}

// After the clear's acknowledgement: rows 1 to count, none for an empty grid.
void CScaleLink::AfterClear(const DataKindInfo& route)
{
    // The rows were counted and capped when the user started.
    m_nRecordCount = static_cast<int>(m_frames.Rows().rows.size());
    if (m_nRecordCount < 1) {
        // An empty grid: nothing to send, straight to the end of the session.
        EndEarly();
        return;
    }
    ++m_nRecordIndex;
    SendTableData(route);
}

void CScaleLink::StartFirstSend(const Mailbox& box)
{
    const bool all = box.scope == TransferScope::All;
    const DataKindInfo* route = box.kind ? &KindInfo(*box.kind) : nullptr;
    if (route && route->serialClear) {
        if (all)
            m_frames.SendTableClear(*route);
        else if (CountSelection() < 1)
            EndEarly();
        else
            SendTableSelectData(*route);
    } else if (box.kind == DataKind::Preset && all) {
        m_nRecordCount = 1;
        m_frames.SendPresetData();
    } else if (box.kind == DataKind::ResultAllClear) {
        m_frames.SendResultAllClear();
    } else if (box.kind == DataKind::ScaleInfo) {
        m_nRecordCount = 1;
        m_frames.SendScaleInfo();
    } else if (box.kind == DataKind::ScaleRootInfo) {
        m_nRecordCount = 1;
        m_frames.SendScaleRootInfo();
    } else {
        // A preset selection (presets have none) or an unknown kind: end
        // rather than stay joined.
        EndEarly();
    }
}

void CScaleLink::EndEarly()
{
    if (MailboxCommand(*m_pHost) == TransferCommand::BroadTrans)
        m_broadcast.StartClosingPass();
    else
        m_frames.SendEndJoin();
}

void CScaleLink::OnRecvReply(const Mailbox& box)
{
    const CString& step = box.step;
    const bool noItem = m_pHost->GetSerialText(IDC_SERIAL_NO_ITEM) == W::NoItem;
    if (const DataKindInfo* read = FindRoute(RouteStep::AllRequest, step)) {
        OnDataRecord(step, *read->received);
    } else if (const DataKindInfo* asked = FindRoute(RouteStep::Request, step)) {
        // A number the scale does not hold is acknowledged and passed over.
        if (noItem) {
            m_frames.SendAck(step);
            RequestNextOrEnd(step);
        } else if (OnDataRecord(step, *asked->received)) {
            RequestNextOrEnd(step);
        }
    } else if (step == W::PreRequest) {
        if (noItem) {
            m_frames.SendAck(step);
            m_frames.SendEndJoin();
        } else {
            OnDataRecord(step, RecordKind::Preset);
        }
    } else if (step == W::EndItem) {
        // The reads of many records end with a request end.
        if (box.kind && box.kind != DataKind::ResultAll && KindInfo(*box.kind).serialAllRequest)
            SendRequestEnd();
        else
            m_frames.SendEndJoin();
    }
}

void CScaleLink::StartFirstRequest(const Mailbox& box)
{
    const bool all = box.scope == TransferScope::All;
    const DataKindInfo* route = box.kind ? &KindInfo(*box.kind) : nullptr;
    m_records.StartRead();
    if (route && route->serialClear) {
        // A table without reads of single records is read whole.
        if (all || !route->serialRequest)
            m_frames.SendTableAllRequest(*route);
        else if (CountRequestNumbers() < 1)
            m_frames.SendEndJoin();
        else
            RequestNextOrEnd(Text(*route->serialRequest));
    } else if (box.kind == DataKind::Preset) {
        all ? m_frames.SendPresetAllRequest() : m_frames.SendPresetRequest();
    } else if (box.kind && IsResultRead(*box.kind)) {
        m_frames.SendResultRead(*box.kind);
    } else {
        m_frames.SendEndJoin();
    }
}
