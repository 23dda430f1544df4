/*
 * Lets a reservation's thread sleep until its row is due, then trade notes and decisions with the
 * user-interface thread under one mutex and condition variable. Each schedule adds itself to a
 * global set when constructed, so that NotifyClockChanged can raise its counter and wake it.
 * Decide, EndRun and Cancel each set a flag and notify. Cancel ends every wait because each wait's
 * predicate checks it.
 */
#include "ethernet/reservation_schedule.h"

#include <algorithm>
#include <chrono>
#include <set>

#include "platform/base/datetime.h"

namespace {

// Caps each sleep, so a wait with no deadline still rechecks its predicate at least once a minute.
constexpr std::time_t kLongestSleep = 60; // seconds; a wait never sleeps past a minute

// The waiting schedules, woken when the clock changes.
std::mutex g_waitersLock;
std::set<ReservationSchedule*>& Waiters()
{
    static std::set<ReservationSchedule*> waiters;
    return waiters;
}

std::time_t NowSeconds()
{
    return std::chrono::system_clock::to_time_t(AfxNow());
}

} // namespace

// The schedule is added and removed under the global lock, so NotifyClockChanged never walks a set
// that is being changed.
ReservationSchedule::ReservationSchedule()
{
    std::lock_guard<std::mutex> guard(g_waitersLock);
    Waiters().insert(this);
}

ReservationSchedule::~ReservationSchedule()
{
    std::lock_guard<std::mutex> guard(g_waitersLock);
    Waiters().erase(this);
}

void ReservationSchedule::NotifyClockChanged()
{
    std::lock_guard<std::mutex> guard(g_waitersLock);
    for (ReservationSchedule* schedule : Waiters()) {
        // The lock order is the global lock, then the schedule's own; no code here takes them the
        // other way round.
        std::lock_guard<std::mutex> inner(schedule->m_lock);
        ++schedule->m_clockChanges;
        schedule->m_changed.notify_all();
    }
}

// ---- the reservation's own thread ------------------------------------------------

void ReservationSchedule::WaitFor(const std::function<bool()>& done, std::time_t until)
{
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;) {
        if (done())
            return;
        const std::time_t now = NowSeconds();
        if (until != 0 && now >= until)
            return;
        // With until 100 s away, this sleeps 60 s and loops; with 20 s left, it sleeps 20 s.
        // wait_for releases m_lock while sleeping.
        const std::time_t left = until == 0 ? kLongestSleep : std::min(until - now, kLongestSleep);
        m_changed.wait_for(lock, std::chrono::seconds(left));
    }
}

bool ReservationSchedule::WaitUntilDue(const ReservationRow& row, std::int64_t& dueDay)
{
    const int period = row.Period();
    for (;;) {
        std::uint64_t clockChanges = 0;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            if (m_cancelled)
                return false;
            clockChanges = m_clockChanges; // read before the time: no change is missed
        }
        const std::time_t now = NowSeconds();
        const ReservationClockTime local = LocalClockTime(now);
        if (IsReservationDue(row, local, dueDay)) {
            dueDay = DayKey(local);
            return true;
        }
        // Every day always keeps waiting, and Once keeps waiting until it has expired. Any other
        // period gives up here when it is not due.
        if (period != kPeriodEveryDay && (period != kPeriodOnce || IsReservationExpired(row, local)))
            return false;
        // Until the next minute of this time; a clock set meanwhile (back, too)
        // has the minute worked out again, a cancel is seen above.
        WaitFor([this, clockChanges] { return m_cancelled || m_clockChanges != clockChanges; },
            NextMinuteBoundary(now));
    }
}

void ReservationSchedule::CountRun()
{
    ++m_runs;
}

void ReservationSchedule::Post(Note note)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_notes.push_back(note);
}

ReservationSchedule::Decision ReservationSchedule::AwaitDecision()
{
    WaitFor([this] { return m_cancelled || m_decision != Decision::None; }, 0);
    std::lock_guard<std::mutex> guard(m_lock);
    // A cancel outweighs a decision already made, so a cancelled run never connects.
    return m_cancelled ? Decision::Skip : m_decision;
}

void ReservationSchedule::AwaitRunEnd()
{
    WaitFor([this] { return m_cancelled || m_runEnded; }, 0);
}

bool ReservationSchedule::NextRun()
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Clears the last run's decision and run end, so the next waits do not return at once.
    m_decision = Decision::None;
    m_runEnded = false;
    return !m_cancelled;
}

// ---- the user-interface thread ---------------------------------------------------

void ReservationSchedule::Decide(Decision decision)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_decision = decision;
    m_changed.notify_all();
}

void ReservationSchedule::EndRun()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_runEnded = true;
    m_changed.notify_all();
}

void ReservationSchedule::Cancel()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_cancelled = true;
    m_changed.notify_all();
}

std::optional<ReservationSchedule::Note> ReservationSchedule::TakeNote(bool& cancelled)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // The cancelled flag is reported even when a note is queued, so the caller can stop before
    // handling it.
    cancelled = m_cancelled;
    if (m_notes.empty())
        return std::nullopt;
    const Note note = m_notes.front();
    m_notes.pop_front();
    return note;
}
