/*
 * Turns a ScaleSchedule into the per-packet plan a TimedScale follows, draws random schedules for
 * the judges, and checks a transfer's closing texts against what the scale holds. Scale and
 * Slowest work on the timing fields, and Describe prints every field a judge logs with a drawn
 * case. Plan resets the jitter engine, the clear count and the refused set, then hands out a
 * callback that calls PlanOne once per packet read. Because those three are reset on each Plan,
 * one schedule replays the same answers, jitter included, every time it is planned.
 */
#include "tests/support/scale_schedule.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "tests/support/scale_memory.h"
#include "tests/support/seeded_judge.h"

namespace scalesim {

namespace {

constexpr std::uint16_t kClear = 0x0002;
constexpr std::uint16_t kRecord = 0x0003;
constexpr std::uint16_t kTaskReset = 0x4120;
constexpr std::size_t kNowhere = static_cast<std::size_t>(-1);

Bytes Ack()
{
    return TcpReply::Packet(0x0101);
}

// The code goes into the two payload bytes low byte first, so a code of 0xABCD is written as 0xCD
// then 0xAB.
Bytes Nak(std::uint16_t code)
{
    return TcpReply::Packet(
        0x0100, { static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(code >> 8) });
}

// Negative times mean "not set" and pass unchanged, so a reset of -1 stays -1; the rest are
// truncated to whole microseconds, e.g. 333us times 1.5 gives 499us.
Micros Times(Micros t, double factor)
{
    return t.count() < 0 ? t : Micros(static_cast<std::int64_t>(static_cast<double>(t.count()) * factor));
}

} // namespace

void ScaleSchedule::Scale(double factor)
{
    answer = Times(answer, factor);
    jitter = Times(jitter, factor);
    for (Micros& c : clears)
        c = Times(c, factor);
    reset = Times(reset, factor);
    twice = Times(twice, factor);
    twiceSpread = Times(twiceSpread, factor);
    for (Stray& s : strays)
        s.offset = Times(s.offset, factor);
}

Micros ScaleSchedule::Slowest() const
{
    // The worst ordinary answer is the base time plus the full jitter, and any clear or a set
    // reset may be slower; a negative reset never wins the max. Example: answer 200us, jitter
    // 30us, clears {500us}, reset -1 gives 500us.
    Micros slowest = answer + jitter;
    for (Micros c : clears)
        slowest = std::max(slowest, c);
    return std::max(slowest, reset);
}

std::string ScaleSchedule::Describe() const
{
    std::ostringstream out;
    out << "answer " << answer.count() << "us +" << jitter.count() << "us, memory " << memory;
    for (Micros c : clears)
        out << ", clear " << c.count() << "us";
    if (reset.count() >= 0)
        out << ", reset " << reset.count() << "us";
    if (resetUnanswered)
        out << ", reset unanswered";
    if (twice.count() >= 0)
        out << ", twice +" << twice.count() << "us..+" << twiceSpread.count() << "us";
    for (const Stray& s : strays)
        out << ", stray " << (s.bytes.size() > 4 ? "nak" : "ack") << " after " << s.after << " +"
            << s.offset.count() << "us";
    for (const auto& [number, code] : refusals)
        out << ", record " << number << " refused " << std::hex << code << std::dec;
    for (std::size_t d : drops)
        out << ", drops " << d;
    if (hangUpAfter != kNowhere)
        out << ", hangs up after " << hangUpAfter;
    if (resetAt != kNowhere)
        out << ", resets at " << resetAt;
    return out.str();
}

TimedScale::Plan ScaleSchedule::Plan()
{
    // Reseeding here rather than at construction is what makes a plan replay; the lambda captures
    // this, so the schedule must outlive every TimedScale holding the plan.
    m_jitter.seed(seed);
    m_clearsSeen = 0;
    m_refused.clear();
    return [this](const TcpPacket& p, std::size_t index, bool held, std::size_t holds) {
        return PlanOne(p, index, held, holds);
    };
}

TimedAnswer ScaleSchedule::PlanOne(const TcpPacket& packet, std::size_t index, bool held, std::size_t holds)
{
    TimedAnswer a;
    // A reset index wins over every other rule: the packet is neither timed nor answered, and
    // nothing extra is written for it.
    if (index == resetAt) {
        a.resetNow = true;
        return a;
    }
    if (drops.contains(index))
        return a; // read, and never answered
    a.takes = answer;
    // The extra delay is uniform over [0, jitter] from the seeded engine, so answer 100us with
    // jitter 20us takes 100 to 120us.
    if (jitter.count() > 0)
        a.takes += Micros(std::uniform_int_distribution<std::int64_t>(0, jitter.count())(m_jitter));
    a.hangUpAfter = index == hangUpAfter;
    if (packet.command == kClear) {
        // Clears beyond the listed ones keep the ordinary answer time; the counter still advances,
        // so the list is matched to clears in order of arrival.
        if (m_clearsSeen < clears.size())
            a.takes = clears[m_clearsSeen];
        ++m_clearsSeen;
        a.answer = Ack();
        a.keep = true;
    } else if (packet.command == kTaskReset) {
        if (reset.count() >= 0)
            a.takes = reset;
        if (!resetUnanswered)
            a.answer = Ack();
    } else if (packet.command == kRecord) {
        const std::uint32_t number = RecordNumber(packet.payload);
        const auto refusal = refusals.find(number);
        // A refusal fires only at the record's first arrival; a resend of the same number falls
        // through to the memory check.
        if (refusal != refusals.end() && !m_refused.contains(number)) {
            m_refused.insert(number);
            a.answer = Nak(refusal->second);
        } else if (!held && holds >= memory) {
            a.answer = Nak(0x2025);
        } else {
            a.answer = Ack();
            a.keep = true;
        }
    } else {
        a.answer = Ack();
    }
    // Only kept records get the second acknowledgement, twice plus up to twiceSpread after their
    // answer; a refused record is answered once.
    if (a.keep && packet.command == kRecord && twice.count() >= 0) {
        Micros offset = twice;
        if (twiceSpread.count() > 0)
            offset += Micros(std::uniform_int_distribution<std::int64_t>(0, twiceSpread.count())(m_jitter));
        a.more.emplace_back(offset, Ack());
    }
    // Strays are tied to the packet index, not its command, and are written offset after that
    // packet's answer time.
    for (const Stray& s : strays) {
        if (s.after == index)
            a.more.emplace_back(s.offset, s.bytes);
    }
    return a;
}

ScaleSchedule ScaleSchedule::Draw(JudgeDraw& draw, Micros maxAnswer, std::size_t records, bool withClear)
{
    ScaleSchedule s;
    // The jitter seed is drawn from the same JudgeDraw, so the whole schedule, timing included,
    // follows from the judge's seed.
    s.seed = static_cast<std::uint64_t>(draw.Between(1, 1 << 30));
    const auto upTo = [&](Micros most) { return Micros(draw.Between(0, most.count())); };
    // Four in ten schedules are fast: with maxAnswer 10000us the answer is at most 200us,
    // otherwise up to 10000us; the jitter is then up to 15% of the drawn answer.
    s.answer = draw.Chance(0.4) ? upTo(maxAnswer / 50) : upTo(maxAnswer);
    s.jitter = upTo(s.answer * 15 / 100);
    if (withClear && draw.Chance(0.2))
        s.clears = { upTo(maxAnswer), upTo(maxAnswer * 11 / 10) };
    if (draw.Chance(0.2))
        s.reset = upTo(maxAnswer);
    if (draw.Chance(0.5))
        s.memory = static_cast<std::size_t>(draw.Between(0, 12));
    if (draw.Chance(0.25)) {
        const std::vector<std::uint16_t> codes { 0x2023, 0x2025, 0x2027, 0x2028, 0x1234 };
        s.refusals[static_cast<std::uint32_t>(draw.Between(1, static_cast<std::int64_t>(records)))]
            = draw.OneOf(codes);
    }
    const auto anyPacket
        = [&] { return static_cast<std::size_t>(draw.Between(0, static_cast<std::int64_t>(records) + 2)); };
    // Below 0.4 the scale writes extras, from 0.4 to 0.69 it leaves packets unanswered, from 0.7
    // it does neither, so the two kinds never mix in one schedule.
    const double mode = static_cast<double>(draw.Between(0, 99)) / 100.0;
    if (mode < 0.4) {
        // Answers beyond one per packet.
        if (draw.Chance(0.6)) {
            s.twice = upTo(maxAnswer / 20);
            // The spread is capped at maxAnswer/20 minus twice, so the second acknowledgement
            // comes at most maxAnswer/20 after the answer.
            s.twiceSpread = upTo(maxAnswer / 20 - s.twice);
        }
        // With no second acknowledgement at least one stray is drawn, so a schedule in this mode
        // always writes something extra.
        for (auto n = draw.Between(s.twice.count() < 0 ? 1 : 0, 4); n > 0; --n) {
            const std::vector<std::uint16_t> codes { 0x2023, 0x2025, 0x2027, 0x1234 };
            s.strays.push_back(
                { anyPacket(), upTo(maxAnswer / 20), draw.Chance(0.8) ? Ack() : Nak(draw.OneOf(codes)) });
        }
    } else if (mode < 0.7) {
        // Packets left unanswered.
        if (draw.Chance(0.5))
            s.drops.insert(anyPacket());
        if (draw.Chance(0.2))
            s.resetUnanswered = true;
        // Hanging up and resetting at a packet exclude each other here.
        if (draw.Chance(0.3))
            s.hangUpAfter = anyPacket();
        else if (draw.Chance(0.2))
            s.resetAt = anyPacket();
    }
    return s;
}

} // namespace scalesim

namespace scalesim {

// Returns the first text found wrong. A text ending in "Trans Complete" is wrong while fewer than
// total are held; otherwise the digits right before " of ", with " records sent" after it, are the
// claimed count, so "12 of 20 records sent" is a fault with 10 held and passes with 12.
std::string EndingFault(const std::vector<std::string>& texts, std::size_t held, std::size_t total)
{
    for (const std::string& text : texts) {
        if (text.ends_with("Trans Complete") && held < total)
            return "\"" + text + "\" with " + std::to_string(held) + " of " + std::to_string(total) + " held";
        const std::size_t of = text.find(" of ");
        const std::size_t sent = text.find(" records sent");
        if (of == std::string::npos || sent == std::string::npos || of > sent)
            continue;
        std::size_t start = of;
        while (start > 0 && std::isdigit(static_cast<unsigned char>(text[start - 1])))
            --start;
        // No digit directly before " of " means no count to check, so the text is skipped.
        if (start == of)
            continue;
        if (std::stoul(text.substr(start, of - start)) > held)
            return "\"" + text + "\" with " + std::to_string(held) + " held";
    }
    return {};
}

} // namespace scalesim
