#pragma once
// CSerialTransEngine: the transport of one RS-232 session at a time. It takes
// one command at a time from the work screen's serial mailbox (open the port,
// join a scale, send the frame waiting in the transmit buffer, close), frames
// and stuffs it, guards it with the work screen's timer 150, sends it again
// when the reply is missing or bad, decodes the reply and reports: report words
// in the mailbox, then one of the messages 1224-1227 to the work screen.
//
// Threads: the port's monitoring thread only cuts the line into frames and join
// replies and posts them to this engine's own hidden window; every decision,
// timer, resend and report runs on the user-interface thread.
//
// Mailbox words it writes: status (1023) "OK", "PORT OPEN ERROR", "JOINERROR",
// "BROADJOINERROR", "Time out", "3TimeError", "BROAD 3TimeError", "ENDJOIN",
// "ALL_ENDJOIN", "CLOSE"; result words (1022) "END_ITEM", "MEMORY FULL",
// "PROCESS ERROR", "DATA LENGTH MISS" and their "BROAD " forms; "NOITEM" (1025).

#include <array>
#include <functional>
#include <optional>

#include "platform/base/bytes.h"
#include "platform/base/cstring.h"
#include "platform/wnd/core/wnd.h"
#include "protocol/data_kinds.h"
#include "protocol/link_frame.h"
#include "protocol/serial_words.h"
#include "serial/frame_in_flight.h"
#include "serial/serial_answer_ledger.h"
#include "serial/serial_line.h"
#include "serial/serial_reply_timer.h"
#include "transfer/resend_guard.h"

class CSerialHost;

// A frame that gets no answer, or a bad one, is sent again up to four times.
inline constexpr int kSerialResendLimit = 4;
class CSerialWalkState;

class CSerialTransEngine : public CWnd {
public:
    CSerialTransEngine();
    ~CSerialTransEngine() override;

    const MessageMap* GetMessageMap() const override;

    // Stores the work screen and the walk (COM port, broadcast flag) and
    // creates the engine's hidden window. UI thread.
    void SetOwnerView(CSerialHost* host, const CSerialWalkState* walk);
    void SetLanguage(int language) { m_nLanguage = language; }
    // How long a reply is waited for (5000 ms; shorter in tests).
    void SetReplyTimeout(UINT milliseconds) { m_replyTimer.SetTimeout(milliseconds); }

    // Runs the command named by the mailbox's step word (see ModeAction in
    // serial/serial_steps.h).
    void RunCommand();
    // Timer 150 of the work screen fired.
    void OnReplyTimeout();

    // The frame the next command sends (whole, unstuffed), as the scale link
    // builds it.
    void SetTransmitFrame(ByteBuffer frame) { m_frame.Set(std::move(frame)); }
    // The last reply frame, unstuffed (header, payload and sum).
    const ByteBuffer& GetReceivedFrame() const { return m_received; }
    void ClearReceivedFrame() { m_received.clear(); }

    // The mark of a request acknowledged is cleared as each scale's session
    // starts.
    void ClearRequestAcknowledged() { m_nRequestAcknowledged = 0; }
    // The scale that answers for all in a broadcast's data phase.
    void SetBroadcastReplySource(std::array<char, 2> id);
    // The reply taken decides nothing: the wait goes on under the timer.
    void KeepWaiting();
    // Frames sent again since the port opened: after one, the scale may
    // answer both sends.
    int GetResendCount() const { return m_nSessionResends; }

    // What the answers of the session showed: the last command's taken
    // unsure, and how a late one ended the send.
    SerialAnswerLedger& Answers() { return m_answers; }

    // Runs action on the user-interface thread after milliseconds, unless the
    // port closes or opens first. One at a time: a new one replaces the old.
    void RunLater(UINT milliseconds, std::function<void()> action);
    void CancelLater();

    BOOL IsPortOpen() const { return m_line.IsOpen() ? TRUE : FALSE; }

protected:
    LRESULT OnLineCapture(WPARAM wParam, LPARAM lParam);
    void OnTimer(UINT_PTR id);

private:
    // What the last command read of the mailbox.
    struct Command {
        std::optional<TransferCommand> mode;
        CString step;
        int frameLength = 0; // the frame's bytes, in the status word
    };

    void OpenPort(bool broadcast);
    void SendJoin();
    // The copy taken of the frame in flight goes, under the reply timer.
    void WriteSendCopy();
    void ClosePort();
    void NewGeneration();

    // unsure: a 0 that no numbered answer followed.
    void OnFrameReceived(const LineCapture& capture, bool unsure = false);
    void CheckJoinReply(const ByteBuffer& reply, bool broadcast);
    void OnReplyFrame(const LinkFrame& frame);
    void OnBroadcastFrame(const LinkFrame& frame);
    // ACK of a frame or piece: the next piece, or report "OK".
    void OnAcknowledged();
    // A NAK that ends the step (a refusal, no item), reported; false when
    // the frame is to be resent.
    bool TakeRefusal(const LinkFrame& frame, bool broadcast);
    void OnBadReply(const LinkFrame* frame, bool sumOk, bool broadcast);
    // An end (ENDJOIN, ALL_ENDJOIN) refused, left unanswered or answered
    // badly to the last resend is reported as unanswered ("ENDJOIN",
    // "ALL_ENDJOIN"): the session closes, or the closing pass goes on, rather
    // than end again. False for any other step.
    bool EndUnanswered();
    // The header of the ACK, NAK or status reply that capture holds, when it
    // may answer the frame last written (no payload).
    std::optional<LinkFrame> AnswerFrameOf(const LineCapture& capture) const;
    // Records or the end of data captured while an answer is held: the scale
    // went on from the answer held, so that was the answer.
    bool FollowsHeldAnswer(const LineCapture& capture) const;
    // The late answer of a frame taken unsure; false when it decides nothing.
    bool OnLateAnswer(const LineCapture& capture);
    // The unsure answer held is taken: no numbered one came.
    void TakeHeld();
    void Resend();
    void Report(UINT message, SerialWord status);

    CSerialHost* m_pHost = nullptr;
    const CSerialWalkState* m_pWalk = nullptr;
    CSerialLine m_line;
    SerialReplyTimer m_replyTimer;
    int m_nLanguage = 2;
    Command m_command;

    ResendGuard m_resends { kSerialResendLimit };
    int m_nSessionResends = 0;
    SerialAnswerLedger m_answers;
    CFrameInFlight m_frame;
    ByteBuffer m_received;
    int m_nRequestAcknowledged = 0;
    // After a request's ACK: the scale's records are awaited under the timer,
    // and a time-out ends the wait without resending the request.
    bool m_bAwaitingData = false;
    std::array<char, 2> m_broadcastSource { 0, 0 };
    std::function<void()> m_later;
};
