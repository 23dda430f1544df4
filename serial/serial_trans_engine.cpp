#include "serial/serial_trans_engine.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "platform/base/bytes.h"
#include "protocol/scale_codes.h"
#include "resources/calvorn_ids.h"
#include "serial/serial_host.h"
#include "serial/serial_walk_state.h"

using W = SerialWord;

namespace {

// The line's note that a capture is waiting.
constexpr UINT kLineCaptureMessage = WM_APP + 0x224;
// The engine window's own timer of RunLater.
constexpr UINT_PTR kLaterTimer = 1;
// The engine window's timer of an unsure answer, and how long it waits for
// the numbered one (at most half the reply time).
constexpr UINT_PTR kSettleTimer = 2;
constexpr UINT kSettleMs = 300;

std::uint16_t U16At(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

CString CapturedText(const ByteBuffer& bytes)
{
    std::string text;
    for (std::uint8_t b : bytes)
        text += (b >= 0x20 && b < 0x7F) ? static_cast<char>(b) : '.';
    return CString(text.c_str());
}

// The two numbers of a data-length refusal, as its box shows them ("" for
// any other answer).
CString DataLengthText(const LinkFrame& refusal)
{
    if (refusal.payload.size() < 6
        || static_cast<NakCode>(U16At(refusal.payload, 0)) != NakCode::DataLengthMiss)
        return {};
    return CString::Formatted("%d...%d", U16At(refusal.payload, 2), U16At(refusal.payload, 4));
}

} // namespace

CSerialTransEngine::CSerialTransEngine()
    : m_line(kLineCaptureMessage)
{ }

CSerialTransEngine::~CSerialTransEngine()
{
    m_line.SetTarget(nullptr);
    m_line.Close();
    if (GetSafeHwnd())
        DestroyWindow();
}

const MessageMap* CSerialTransEngine::GetMessageMap() const
{
    static const MessageMap kMap(CWnd::GetMessageMap(),
        {
            OnMessage<&CSerialTransEngine::OnLineCapture>(kLineCaptureMessage),
            OnWm<WM_TIMER, &CSerialTransEngine::OnTimer>(),
        });
    return &kMap;
}

void CSerialTransEngine::SetOwnerView(CSerialHost* host, const CSerialWalkState* walk)
{
    m_pHost = host;
    m_pWalk = walk;
    m_replyTimer.SetHost(host);
    if (!GetSafeHwnd())
        CreateEx(0, nullptr, "Serial engine", 0, CRect(0, 0, 0, 0), nullptr, 0);
    m_line.SetTarget(GetSafeHwnd());
}

void CSerialTransEngine::SetBroadcastReplySource(std::array<char, 2> id)
{
    m_broadcastSource = id;
}

// ---- commands ------------------------------------------------------------------

void CSerialTransEngine::RunCommand()
{
    if (!m_pHost)
        return;
    m_command.mode = CommandOfWord(m_pHost->GetSerialText(IDC_SERIAL_COMMAND).View());
    m_command.step = m_pHost->GetSerialText(IDC_SERIAL_STEP);
    m_command.frameLength = std::atoi(m_pHost->GetSerialText(IDC_SERIAL_STATUS).GetString());
    m_resends.Reset();
    m_bAwaitingData = false;
    m_answers.StartCommand();
    const bool broadcast = m_command.mode == TransferCommand::BroadTrans;
    switch (ModeAction(m_command.mode, m_command.step)) {
    case SerialAction::Open:
        OpenPort(broadcast);
        break;
    case SerialAction::Join:
        if (!broadcast)
            m_line.StartMonitoring();
        SendJoin();
        break;
    case SerialAction::Close:
        ClosePort();
        break;
    case SerialAction::Frame:
        m_frame.TakeWhole(m_command.frameLength);
        WriteSendCopy();
        break;
    case SerialAction::Data:
        if (m_frame.TakeData(m_command.frameLength))
            WriteSendCopy();
        break;
    case SerialAction::None:
        break;
    }
}

void CSerialTransEngine::OpenPort(bool broadcast)
{
    CancelLater();
    NewGeneration();
    m_nSessionResends = 0;
    m_answers.Restart();
    if (broadcast)
        m_broadcastSource = { 0, 0 };
    if (!m_line.Open(m_pWalk ? m_pWalk->GetComPort() : 0)) {
        Report(WM_SERIAL_PORT_OPEN_FAILED, W::PortOpenError);
        return;
    }
    if (broadcast)
        m_line.StartMonitoring();
    Report(WM_SERIAL_PORT_OPENED, W::Ok);
}

void CSerialTransEngine::NewGeneration()
{
    m_answers.Owe();
    m_line.NewGeneration();
}

void CSerialTransEngine::SendJoin()
{
    NewGeneration();
    m_frame.TakeJoin();
    m_replyTimer.Start();
    m_line.Write(m_frame.Copy()); // a join frame is not stuffed
    m_pHost->FlashSendLamp();
}

void CSerialTransEngine::WriteSendCopy()
{
    NewGeneration();
    m_replyTimer.Start();
    m_line.Write(StuffFrame(m_frame.Copy()));
    m_pHost->FlashSendLamp();
}

void CSerialTransEngine::Resend()
{
    // A join is never sent again: no answer or a refusal ends its session.
    m_resends.Count();
    ++m_nSessionResends;
    WriteSendCopy();
}

void CSerialTransEngine::ClosePort()
{
    m_replyTimer.Kill();
    CancelLater();
    NewGeneration();
    m_line.Close();
    m_resends.Reset();
    m_bAwaitingData = false;
    Report(WM_SERIAL_SESSION_END, W::Close);
}

void CSerialTransEngine::RunLater(UINT milliseconds, std::function<void()> action)
{
    m_later = std::move(action);
    SetTimer(kLaterTimer, milliseconds);
}

void CSerialTransEngine::CancelLater()
{
    m_later = nullptr;
    if (GetSafeHwnd())
        KillTimer(kLaterTimer);
}

void CSerialTransEngine::OnTimer(UINT_PTR id)
{
    if (id == kSettleTimer) {
        KillTimer(kSettleTimer);
        TakeHeld();
        return;
    }
    if (id != kLaterTimer)
        return;
    KillTimer(kLaterTimer);
    std::function<void()> action = std::move(m_later);
    m_later = nullptr;
    if (action)
        action();
}

// ---- reports -----------------------------------------------------------------

void CSerialTransEngine::Report(UINT message, SerialWord status)
{
    m_pHost->SetSerialText(IDC_SERIAL_REPLY, Text(W::Report));
    m_frame.Release();
    m_resends.Reset();
    m_pHost->SetSerialText(IDC_SERIAL_STATUS, Text(status));
    if (HWND window = m_pHost->GetTransferWindow())
        ::SendMessage(window, message);
}

// A frame that decides nothing: the wait goes on under the timer.
void CSerialTransEngine::KeepWaiting()
{
    m_answers.Owe();
    m_replyTimer.Start();
}

void CSerialTransEngine::OnReplyTimeout()
{
    if (!m_pHost || !m_replyTimer.IsRunning())
        return;
    if (m_answers.IsHolding()) {
        TakeHeld(); // it came in time
        return;
    }
    const bool broadcast = m_command.mode == TransferCommand::BroadTrans;
    if (m_bAwaitingData) {
        m_replyTimer.Kill();
        m_bAwaitingData = false;
        Report(WM_SERIAL_SESSION_ERROR, broadcast ? W::BroadThreeTimeError : W::TimeOut);
        return;
    }
    if (EndUnanswered())
        return;
    if (m_resends.MayResend()) {
        if (m_command.step == W::Join) {
            m_replyTimer.Kill();
            Report(WM_SERIAL_SESSION_ERROR, broadcast ? W::BroadJoinError : W::JoinError);
            return;
        }
        if (m_command.step == W::RequestEnd) {
            // The pause before ENDJOIN runs; its ENDJOIN brings its own timer.
            m_replyTimer.Kill();
            return;
        }
        Resend();
        return;
    }
    m_replyTimer.Kill();
    Report(WM_SERIAL_SESSION_ERROR, broadcast ? W::BroadThreeTimeError : W::TimeOut);
}

// ---- replies -----------------------------------------------------------------

// One reply per note (each capture posts its own), so that the messages
// between two exchanges, a stop among them, are handled even when the scale
// answers before this returns.
LRESULT CSerialTransEngine::OnLineCapture(WPARAM, LPARAM)
{
    while (std::optional<LineCapture> capture = m_line.Next()) {
        if (!m_line.IsOpen())
            continue;
        m_pHost->FlashRecvLamp(); // every frame the line brings
        // Replies to a frame written before the last one, or after the answer
        // to the last one was taken.
        if (capture->generation != m_line.Generation() || m_answers.IsAnswered())
            continue;
        if (FollowsHeldAnswer(*capture)) {
            KillTimer(kSettleTimer);
            TakeHeld();
            if (capture->generation != m_line.Generation() || m_answers.IsAnswered())
                continue;
        }
        const std::optional<LinkFrame> answer = AnswerFrameOf(*capture);
        SerialAnswerLedger::Match match = m_answers.Classify(answer ? &*answer : nullptr, m_frame.Copy());
        // A frame sent again may be answered for each send: an answer without
        // a number waits as long for its copies, so that none is taken for
        // the next frame's.
        const bool copiesDue = match == SerialAnswerLedger::Match::Answer && answer
            && answer->header.sequence == 0 && m_resends.Resends() > 0;
        if (match == SerialAnswerLedger::Match::Stray)
            continue; // the wait goes on, its deadline kept
        if (match == SerialAnswerLedger::Match::Late) {
            if (OnLateAnswer(*capture))
                return 0;
            continue;
        }
        if (match == SerialAnswerLedger::Match::Unsure || copiesDue) {
            // It waits a short while for the numbered one, or the copies.
            const auto held
                = m_answers.Hold(*answer, capture->bytes, match == SerialAnswerLedger::Match::Unsure);
            if (held == SerialAnswerLedger::Held::First)
                SetTimer(kSettleTimer, std::min(kSettleMs, m_replyTimer.Timeout() / 2));
            if (held != SerialAnswerLedger::Held::Other)
                continue;
            KillTimer(kSettleTimer);
        }
        OnFrameReceived(*capture);
        return 0;
    }
    return 0;
}

void CSerialTransEngine::OnFrameReceived(const LineCapture& capture, bool unsure)
{
    const std::optional<LinkFrame> answer = AnswerFrameOf(capture);
    m_answers.Take(answer ? &*answer : nullptr, m_frame.Copy(), unsure);
    const bool broadcast = m_pWalk && m_pWalk->GetBroadcastFlag() != 0;
    m_replyTimer.Kill();
    if (capture.join) {
        CheckJoinReply(capture.bytes, broadcast);
        return;
    }
    if (m_frame.IsJoin()) {
        // Only a join reply answers the join frame.
        KeepWaiting();
        return;
    }
    LinkFrame frame;
    m_received = UnstuffFrame(capture.bytes);
    if (!ParseLinkFrame(m_received, frame).ok()) {
        OnBadReply(nullptr, false, broadcast);
        return;
    }
    if (broadcast)
        OnBroadcastFrame(frame);
    else
        OnReplyFrame(frame);
}

void CSerialTransEngine::CheckJoinReply(const ByteBuffer& reply, bool broadcast)
{
    if (!m_frame.IsJoin()) {
        KeepWaiting();
        return;
    }
    const JoinCheck check = ::CheckJoinReply(m_frame.Copy(), reply);
    if (check == JoinCheck::Accepted) {
        Report(WM_SERIAL_SESSION_END, W::Ok);
        return;
    }
    // Told once the session has gone on (a box holds no next scale).
    Report(WM_SERIAL_SESSION_ERROR, broadcast ? W::BroadJoinError : W::JoinError);
    if (check == JoinCheck::VersionError)
        m_pWalk->Boxes().JobMessageBox(VersionErrorText(m_nLanguage), MB_OK);
    if (!broadcast)
        m_pWalk->Boxes().JobMessageBox(CapturedText(reply), MB_OK);
}

std::optional<LinkFrame> CSerialTransEngine::AnswerFrameOf(const LineCapture& capture) const
{
    LinkFrame frame;
    if (capture.join || m_frame.IsJoin() || !ParseLinkFrame(UnstuffFrame(capture.bytes), frame).ok())
        return std::nullopt;
    const auto command = static_cast<ScaleCommand>(frame.header.command);
    if (command != ScaleCommand::Ack && command != ScaleCommand::Nak
        && command != ScaleCommand::BroadStatusReply)
        return std::nullopt;
    frame.payload = {}; // it pointed into the bytes unstuffed here
    return frame;
}

bool CSerialTransEngine::FollowsHeldAnswer(const LineCapture& capture) const
{
    LinkFrame frame;
    if (!m_answers.IsHolding() || capture.join || !ParseLinkFrame(UnstuffFrame(capture.bytes), frame).ok())
        return false;
    const auto command = static_cast<ScaleCommand>(frame.header.command);
    return command == ScaleCommand::Data || command == ScaleCommand::EndOfData;
}

// An ACK bears the take out. In a send a refusal ends it as that frame's and
// any other NAK leaves the answers unmatched, the frame in flight given up; a
// broadcast's status pass counts what each scale holds all the same.
bool CSerialTransEngine::OnLateAnswer(const LineCapture& capture)
{
    const ByteBuffer bytes = UnstuffFrame(capture.bytes);
    LinkFrame answer;
    if (!ParseLinkFrame(bytes, answer).ok())
        return false;
    m_answers.Settle(answer);
    const bool broadcast = m_command.mode == TransferCommand::BroadTrans;
    if (answer.header.command != ToWord(ScaleCommand::Nak)
        || (!broadcast && m_command.mode != TransferCommand::Trans))
        return false;
    const std::optional<SerialWord> word = answer.payload.size() < 2
        ? std::nullopt
        : RefusalWord(static_cast<NakCode>(U16At(answer.payload, 0)), broadcast);
    if (!word && broadcast)
        return false;
    m_replyTimer.Kill();
    KillTimer(kSettleTimer);
    m_answers.Take(nullptr, m_frame.Copy(), false);
    m_bAwaitingData = false;
    m_answers.SetLateEnd(
        word ? SerialAnswerLedger::LateEnd::Refused : SerialAnswerLedger::LateEnd::Unmatched);
    if (word)
        m_pHost->SetSerialText(IDC_SERIAL_STEP, Text(*word));
    const CString lengths = DataLengthText(answer);
    Report(WM_SERIAL_SESSION_END, W::Ok);
    if (!lengths.IsEmpty())
        m_pWalk->Boxes().JobMessageBox(lengths, MB_OK); // once the session has gone on
    return true;
}

void CSerialTransEngine::TakeHeld()
{
    std::optional<SerialAnswerLedger::HeldAnswer> held = m_answers.TakeHeld();
    if (!held)
        return;
    LineCapture capture;
    capture.generation = m_line.Generation();
    capture.bytes = std::move(held->bytes);
    OnFrameReceived(capture, held->unsure);
}

void CSerialTransEngine::OnAcknowledged()
{
    if (m_frame.HasNextPiece()) {
        m_resends.Reset();
        if (m_frame.TakeNextPiece())
            WriteSendCopy();
        return;
    }
    Report(WM_SERIAL_SESSION_END, W::Ok);
}

void CSerialTransEngine::OnReplyFrame(const LinkFrame& frame)
{
    switch (static_cast<ScaleCommand>(frame.header.command)) {
    case ScaleCommand::Ack:
        if (IsRequestStep(m_command.step)) {
            m_nRequestAcknowledged = 1;
            m_bAwaitingData = true;
            KeepWaiting(); // for its records
            return;
        }
        if (m_command.step == W::RequestEnd)
            return; // the pause before ENDJOIN runs
        OnAcknowledged();
        return;
    case ScaleCommand::Data:
        // Records answer an acknowledged request only.
        if (m_nRequestAcknowledged && IsRequestStep(m_command.step)) {
            m_bAwaitingData = false;
            Report(WM_SERIAL_SESSION_END, W::Ok);
        } else {
            KeepWaiting();
        }
        return;
    case ScaleCommand::EndOfData:
        if (!IsRequestStep(m_command.step)) {
            KeepWaiting(); // it answers no record, clear or end
            return;
        }
        m_bAwaitingData = false;
        m_pHost->SetSerialText(IDC_SERIAL_STEP, Text(W::EndItem));
        Report(WM_SERIAL_SESSION_END, W::Ok);
        return;
    case ScaleCommand::Nak:
        OnBadReply(&frame, true, false);
        return;
    default:
        KeepWaiting();
        return;
    }
}

void CSerialTransEngine::OnBroadcastFrame(const LinkFrame& frame)
{
    const auto command = static_cast<ScaleCommand>(frame.header.command);
    if (IsBroadcastDataStep(m_command.step)) {
        if (frame.header.source != m_broadcastSource) {
            OnBadReply(&frame, true, true);
            return;
        }
        if (command == ScaleCommand::Ack)
            OnAcknowledged();
        else if (command == ScaleCommand::Nak)
            OnBadReply(&frame, true, true);
        else
            KeepWaiting();
        return;
    }
    if (command == ScaleCommand::Ack || command == ScaleCommand::BroadStatusReply)
        OnAcknowledged();
    else if (command == ScaleCommand::Nak)
        OnBadReply(&frame, true, true);
    else
        KeepWaiting();
}

bool CSerialTransEngine::TakeRefusal(const LinkFrame& frame, bool broadcast)
{
    const auto code = static_cast<NakCode>(U16At(frame.payload, 0));
    if (code == NakCode::NoItem) {
        if (broadcast || !IsRequestStep(m_command.step))
            return false;
        m_bAwaitingData = false;
        m_pHost->SetSerialText(IDC_SERIAL_NO_ITEM, Text(W::NoItem));
        Report(WM_SERIAL_SESSION_END, W::Ok);
        return true;
    }
    const std::optional<SerialWord> word = RefusalWord(code, broadcast);
    if (!word)
        return false;
    if (EndUnanswered())
        return true;
    m_bAwaitingData = false;
    m_pHost->SetSerialText(IDC_SERIAL_STEP, Text(*word));
    const CString lengths = DataLengthText(frame); // the frame goes with the next reply
    Report(WM_SERIAL_SESSION_END, W::Ok);
    if (!lengths.IsEmpty())
        m_pWalk->Boxes().JobMessageBox(lengths, MB_OK); // once the session has gone on
    return true;
}

void CSerialTransEngine::OnBadReply(const LinkFrame* frame, bool sumOk, bool broadcast)
{
    if (sumOk && frame && frame->header.command == ToWord(ScaleCommand::Nak) && frame->payload.size() >= 2
        && TakeRefusal(*frame, broadcast))
        return;
    if (m_resends.MayResend()) {
        Resend();
        return;
    }
    if (EndUnanswered())
        return;
    m_bAwaitingData = false;
    Report(WM_SERIAL_SESSION_ERROR, broadcast ? W::BroadThreeTimeError : W::ThreeTimeError);
}

bool CSerialTransEngine::EndUnanswered()
{
    const bool single = m_command.step == W::EndJoin;
    if (!single && m_command.step != W::AllEndJoin)
        return false;
    m_replyTimer.Kill();
    Report(WM_SERIAL_SESSION_END, single ? W::EndJoin : W::AllEndJoin);
    return true;
}
