#pragma once
// CReservationTransThread: runs one stored reservation row against one scale.
//
// Its own thread only waits and connects: it sleeps until the next whole
// minute (or until cancelled, or until the clock is changed) and tests the due
// rule; when the reservation is due it asks the user-interface thread whether
// it may run (the same manager's interactive transfer refuses it), connects to
// port 1239 of the scale, and hands the connection to a reader. The reader
// cuts the stream into the greeting and whole packets and posts them. Every
// step of the protocol (decoding, sends, the reply timer 600 + slot, the
// report line, the status, message boxes) runs on the user-interface thread in
// OnSocketData and OnReplyTimeout, which the work screen calls for message
// 1624 (wParam = this job's token) and for its timer.
//
//   greeting -> [PLU record -> ACK]* -> TASK_RESET -> ACK -> close
//
// Answers are matched to the sends by a ledger (AnswerLedger), as the
// interactive send does: no copy goes while an answer is owed until its time
// has passed, and after the reset's answer the answers still on their way are
// read; the run is "OK" only when every answer matched its packet.
//
// Every wait for the scale (greeting, acknowledgement, after a NAK that does
// not end the job) is guarded by the reply timer: the last packet goes out
// again at most three times, then the job ends with "3 times out". Packets are
// written by a sender of their own (a send never waits for the scale). A once
// reservation ends its thread after its run; an every-day reservation waits for
// its minute on the next day. Cancel ends it at any point without a report.
//
// Its rooms: ReservationSchedule (the waits of its thread and what the two
// threads tell each other), the reply timer, ReservationLink (the socket, its
// reader and sender), ReservationBook (the row, its copies, status and report
// line, the box texts), TransferTally (the counts) and SentAnswers.

#include <cstdint>
#include <optional>

#include "ethernet/reply_timer.h"
#include "ethernet/reservation_book.h"
#include "ethernet/reservation_link.h"
#include "ethernet/reservation_schedule.h"
#include "ethernet/sent_answers.h"
#include "ethernet/transfer_tally.h"
#include "platform/wnd/core/thread.h"
#include "protocol/scale_packet.h"
#include "protocol/transfer_steps.h"
#include "transfer/resend_guard.h"

class CReservationHost;

inline constexpr UINT WM_RESV_SOCKET_DATA = 1624;
inline constexpr UINT_PTR kReservationTimerBase = 600;
inline constexpr std::size_t kReservationSlots = 180;
inline constexpr UINT kScaleTcpPort = 1239;

class CReservationTransThread : public CWinThread {
public:
    CReservationTransThread();
    ~CReservationTransThread() override;

    // Before the thread is resumed.
    void SetOwnerView(CReservationHost* host);
    void SetReservation(const ReservationRow& row) { m_book.SetRow(row); }
    void SetTimerId(UINT_PTR id) { m_timer.SetId(id); }
    // Where the scale listens (tests use another port).
    void SetPort(UINT port) { m_port = port; }

    // The job's token: unique among every job of the program's run.
    UINT_PTR GetJobToken() const { return m_token; }
    UINT_PTR GetTimerId() const { return m_timer.Id(); }
    long GetReservationNumber() const { return m_book.Row().Number(); }
    // TRUE once the thread has ended (after its last run, or cancelled).
    BOOL HasEnded() const;
    // Runs since the thread started (tests).
    int GetRunCount() const { return m_schedule.Runs(); }
    // The step of the run (Open until the greeting, Close after).
    TransferStep GetStep() const { return m_step; }

    BOOL InitInstance() override { return TRUE; }
    // The thread: waits, asks, connects, then waits for the run to end.
    int Run() override;

    // UI thread: message 1624 for this job, the reply timer, and the delete of
    // the reservation (timer killed, connection closed, thread ended, no report).
    void OnSocketData();
    void OnReplyTimeout();
    void Cancel();

    // The reply timer's duration (3000 ms) and the connect time limit.
    static void SetReplyTimeout(UINT milliseconds);
    static void SetConnectTimeout(int milliseconds);
    // Wakes every waiting reservation to test its due rule again (after the
    // clock behind AfxNow was set).
    static void NotifyClockChanged() { ReservationSchedule::NotifyClockChanged(); }

private:
    using Note = ReservationSchedule::Note;
    using Decision = ReservationSchedule::Decision;
    using Wait = SentAnswers::Wait;
    using Then = SentAnswers::AfterWait::Then;

    // Thread side: the note, and message 1624 for it.
    void Post(Note note);

    // UI side.
    void HandleNote(Note note);
    // A run is due: it begins, or is refused while the manager's own runs.
    void BeginRun();
    void HandleItem(const CScalePacketPoster::Item& item);
    void DecodeReply(const ScalePacket& packet);
    // What the answer of the packet in flight leads to, once its copies are in.
    void Proceed();
    void BeginGrace();
    void EndAfterGrace();
    void BeginTransfer();
    [[nodiscard]] std::optional<CString> CountCopies();
    bool ManagerBusy() const;
    void StopForManager();
    // Ends the run: its report and box carry the count; an empty how is
    // "Trans Complete".
    void EndWith(const CString& report, const CString& how);
    // The ending box: "Trans Complete" when how is empty.
    void Say(const CString& how);
    // A box of the run, through the host's seam: other transfers and
    // reservations go on while it is open.
    void Tell(const CString& text, UINT type);
    void SendPluStep();
    void SendNextItem();
    void SendTaskReset();
    void SendPacket();
    void NextStep();
    // The run's report line and status, the connection closed after its sends.
    void CloseReservation(const CString& report);
    void EndRun();

    CReservationHost* m_pHost = nullptr;
    UINT m_port = kScaleTcpPort;
    const UINT_PTR m_token;
    ReservationBook m_book;
    ReservationSchedule m_schedule; // shared between the thread and the UI thread
    ReservationLink m_link;

    // UI thread only.
    ReplyTimer m_timer; // 600 + slot, on the host's window
    bool m_connected = false;
    bool m_inRun = false;
    bool m_dispatching = false;
    ResendGuard m_resends { kTcpResendLimit };
    TransferTally m_tally; // the copies: to send, sent, acknowledged; the refusal
    SentAnswers m_answers;
    TransferStep m_step = TransferStep::Open;
    LastSentPacket m_packet;
};
