#pragma once

// How late a thread of this process wakes while it runs: on a loaded machine
// every thread of the program may be as late, so a run whose probe woke later
// than a timing claim's margin is no evidence against that claim.

#include <atomic>
#include <chrono>
#include <thread>

namespace scalesim {

class SchedulingProbe {
public:
    SchedulingProbe();
    ~SchedulingProbe();
    SchedulingProbe(const SchedulingProbe&) = delete;
    SchedulingProbe& operator=(const SchedulingProbe&) = delete;

    // The latest wake-up since the start.
    std::chrono::microseconds Longest() const;

private:
    std::atomic<bool> m_stop { false };
    std::atomic<long long> m_longestUs { 0 };
    std::thread m_thread;
};

} // namespace scalesim
