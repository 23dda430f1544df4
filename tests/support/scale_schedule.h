#pragma once
// The schedule of a TimedScale: how long it takes on each packet, what it
// refuses, what it writes beyond its answers (an acknowledgement twice, stray
// answers), what it leaves unanswered, where it hangs up. Filled by a test or
// drawn by a judge (Draw); Plan() is the TimedScale's plan. A scale that
// acknowledges a record keeps it, one that acknowledges a clear clears.

#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/support/timed_scale.h"

class JudgeDraw;

namespace scalesim {

struct ScaleSchedule {
    Micros answer { 0 }; // each answer's time from the scale's start on its packet
    Micros jitter { 0 }; // each answer up to this much later
    std::vector<Micros> clears; // the n-th clear takes this long (none: as any)
    Micros reset { -1 }; // the closing reset's time (negative: as any)
    bool resetUnanswered = false;
    std::size_t memory = 1000; // records it takes
    // Each record's acknowledgement is written again, this much later
    // (negative: once).
    Micros twice { -1 };
    Micros twiceSpread { 0 }; // ... up to this much later still
    struct Stray {
        std::size_t after; // after the answer to the packet of this index
        Micros offset;
        Bytes bytes;
    };
    std::vector<Stray> strays;
    std::map<std::uint32_t, std::uint16_t> refusals; // record number: code, at its first arrival
    std::set<std::size_t> drops; // packets (by index) read and never answered
    std::size_t hangUpAfter = static_cast<std::size_t>(-1); // closes after answering this packet
    std::size_t resetAt = static_cast<std::size_t>(-1); // resets the connection on reading it
    std::uint64_t seed = 1; // of the jitter

    // The scale multiplied in time (every time above).
    void Scale(double factor);
    // It writes nothing beyond one answer per packet, answers every packet
    // but the ones it drops, hangs up nowhere.
    [[nodiscard]] bool WritesExtras() const { return twice.count() >= 0 || !strays.empty(); }
    [[nodiscard]] bool LeavesUnanswered() const
    {
        return !drops.empty() || resetUnanswered || hangUpAfter != static_cast<std::size_t>(-1)
            || resetAt != static_cast<std::size_t>(-1);
    }
    // The slowest answer it gives.
    [[nodiscard]] Micros Slowest() const;
    [[nodiscard]] std::string Describe() const;

    TimedScale::Plan Plan();

    // A random scale: answers from 0 to maxAnswer with a bounded jitter, a
    // memory of 0 to 12, refusals, and either answers written beyond one per
    // packet or packets left unanswered (never both: see AnswerLedger).
    static ScaleSchedule Draw(JudgeDraw& draw, Micros maxAnswer, std::size_t records, bool withClear);

private:
    TimedAnswer PlanOne(const TcpPacket& packet, std::size_t index, bool held, std::size_t holds);
    std::mt19937_64 m_jitter { 1 };
    std::size_t m_clearsSeen = 0;
    std::set<std::uint32_t> m_refused;
};

} // namespace scalesim

namespace scalesim {

// What an ending's words say wrongly of a scale that holds `held` of the
// `total` records sent: "Complete" with a record missing, or a count of
// records sent above what it holds. "" when they hold.
std::string EndingFault(const std::vector<std::string>& texts, std::size_t held, std::size_t total);

} // namespace scalesim
