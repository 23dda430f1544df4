#pragma once
// When a reservation runs: what its own thread and the user-interface thread
// tell each other.
//
// The thread sleeps until the next whole minute (or until cancelled, or until
// the clock is changed) and tests the due rule; at its minute it posts a note
// (Due), waits for the user-interface thread's decision, and, when it
// connects, posts how that went and waits for the run to end.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

#include "ethernet/reservation_rules.h"

class ReservationSchedule {
public:
    enum class Note { Due, Connected, ConnectFailed };
    enum class Decision { None, Connect, Skip };

    ReservationSchedule();
    ~ReservationSchedule();
    ReservationSchedule(const ReservationSchedule&) = delete;
    ReservationSchedule& operator=(const ReservationSchedule&) = delete;

    // ---- The reservation's thread ----
    // Waits until row is due (true; dueDay is the day it ran on, so that it
    // runs once a day), false once cancelled or never due again.
    bool WaitUntilDue(const ReservationRow& row, std::int64_t& dueDay);
    // A run begins.
    void CountRun();
    void Post(Note note);
    // The user-interface thread's decision on the run (Skip once cancelled).
    Decision AwaitDecision();
    // Waits until the run has ended or the reservation was cancelled.
    void AwaitRunEnd();
    // The run is over: false once cancelled.
    bool NextRun();

    // ---- User-interface thread ----
    void Decide(Decision decision);
    void EndRun();
    // Every wait ends; the thread ends after its run.
    void Cancel();
    // The next note; none when none is queued or the reservation was cancelled.
    std::optional<Note> TakeNote(bool& cancelled);
    // Runs since the thread started.
    int Runs() const { return m_runs; }

    // Wakes every waiting reservation to test its due rule again.
    static void NotifyClockChanged();

private:
    // Until done, or until the time until (0: none) has come.
    void WaitFor(const std::function<bool()>& done, std::time_t until);

    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_cancelled = false;
    Decision m_decision = Decision::None;
    bool m_runEnded = false;
    std::uint64_t m_clockChanges = 0; // NotifyClockChanged's calls
    std::deque<Note> m_notes;
    std::atomic<int> m_runs { 0 };
};
