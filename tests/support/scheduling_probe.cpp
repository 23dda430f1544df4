/*
 * Measures scheduling delay: a background thread sleeps one millisecond at a time and keeps the
 * largest overshoot, which Longest reads from any thread; the destructor stops and joins it.
 */
#include "tests/support/scheduling_probe.h"

namespace scalesim {

SchedulingProbe::SchedulingProbe()
{
    m_thread = std::thread([this] {
        using Clock = std::chrono::steady_clock;
        constexpr auto kTick = std::chrono::milliseconds(1);
        // The stop flag is checked only between ticks, so the destructor may wait about one tick
        // for the join.
        while (!m_stop) {
            const auto start = Clock::now();
            std::this_thread::sleep_for(kTick); // the measurement itself: how late this wakes
            const auto late
                = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start - kTick);
            if (late.count() > m_longestUs)
                m_longestUs = late.count();
        }
    });
}

SchedulingProbe::~SchedulingProbe()
{
    m_stop = true;
    m_thread.join();
}

std::chrono::microseconds SchedulingProbe::Longest() const
{
    return std::chrono::microseconds(m_longestUs.load());
}

} // namespace scalesim
