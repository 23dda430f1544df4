#pragma once
// A TCP scale whose answers keep time: it takes the packets in the order they
// arrive, begins on each when it has answered the one before, and writes its
// answer when the plan's time for it has passed; more writes (the answer again,
// a stray one) may follow at offsets after it. A writer thread of its own
// writes them at their times, so the scale reads on while it is busy, as a
// scale does. It keeps a memory of item records and clears it, and tells
// whether a write found the connection closed by the PC (an answer later than
// the PC waited).

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/scale_sim.h"

namespace scalesim {

using Micros = std::chrono::microseconds;

// What the scale does with one packet.
struct TimedAnswer {
    Micros takes { 0 }; // from its start on the packet to its answer
    Bytes answer; // empty: it writes none
    bool keep = false; // a record answered so is stored, a clear clears (an acknowledgement)
    std::vector<std::pair<Micros, Bytes>> more; // further writes, offsets after the answer
    bool hangUpAfter = false; // the scale closes the connection after the answer
    bool resetNow = false; // the scale resets the connection on reading the packet
};

class TimedScale {
public:
    // plan: what the scale does with packet `index` (from 0), given whether
    // its memory holds the record already and how many it holds.
    using Plan = std::function<TimedAnswer(
        const TcpPacket& packet, std::size_t index, bool held, std::size_t holds)>;

    TimedScale() = default;
    ~TimedScale();
    TimedScale(const TimedScale&) = delete;
    TimedScale& operator=(const TimedScale&) = delete;

    bool Start(Plan plan);
    void Stop();
    std::string Address() const { return m_scale.Address(); }
    const TcpScale& Sim() const { return m_scale; }

    // The item records held, by number.
    std::map<std::uint32_t, Bytes> Held() const;
    // Answers that found the connection gone though the scale had not closed
    // it, or were still to come when it stopped (writes beyond the answers do
    // not count).
    int LateWrites() const;
    // How far behind its plan the latest write went (a loaded machine).
    Micros Lag() const;
    // Its last answer took more than 1.5 times any answer before it: slower
    // than anything a sender could have measured, it may come after the
    // sender stopped waiting though the connection was still open.
    bool LastAnswerSlowest() const;
    // No write is waiting for its time.
    bool Idle() const;
    // What it read and wrote, with the times (ms since it started).
    std::string Log() const;

private:
    struct Write {
        std::chrono::steady_clock::time_point at;
        Bytes bytes;
        bool keep = false; // the record is stored, or the memory cleared, as it goes
        bool clear = false;
        std::uint32_t number = 0;
        Bytes record;
        bool hangUp = false;
        bool extra = false; // beyond the packet's answer: harmless when it finds the PC gone
        Micros takes { 0 }; // from the scale's start on its packet
    };
    TcpReply OnPacket(const TcpPacket& packet, std::size_t index);
    void Writer();

    Plan m_plan;
    TcpScale m_scale;
    std::thread m_writer;
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_stopping = false;
    bool m_closedByScale = false;
    int m_late = 0;
    Micros m_lag { 0 };
    Micros m_slowestBefore { 0 }; // the slowest answer written before the last one
    Micros m_lastTakes { 0 };
    std::vector<Write> m_writes; // in time order
    std::chrono::steady_clock::time_point m_busyUntil {};
    std::map<std::uint32_t, Bytes> m_held;
    std::map<std::uint32_t, Bytes> m_planned; // the memory once every answer planned is written
    std::chrono::steady_clock::time_point m_started;
    std::string m_log;
    void Note(const std::string& what); // under m_lock
};

} // namespace scalesim
