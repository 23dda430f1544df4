// The judge of random scales on the serial line. A scale drawn from a seed
// takes a send of 1 to 12 items: it numbers its answers or leaves them at 0,
// keeps 0 to 12 records, refuses some, hangs up at some frame, and answers
// each frame now, a frame late, twice, after its previous answer again or
// after a stray. Whatever it draws, the ending says "Trans Complete" only
// when the scale holds every record, and counts no more than it holds; a
// scale that answers each frame once, in time, with room for every record,
// ends "Trans Complete".
//
// A scale that leaves its answers at 0 answers in order: now, twice at once,
// or only after the frame went again, and then at once to both sends; the
// rest of its answers could be told from nothing and are not drawn.

#include <map>
#include <memory>
#include <mutex>
#include <regex>
#include <set>
#include <sstream>

#include "tests/serial/serial_transfer_fixture.h"
#include "tests/support/seeded_judge.h"

namespace serialtest {
namespace {

enum class Timing { Now, Late, Twice, TwiceLater, PreviousFirst, StrayFirst };

constexpr std::uint16_t kMemoryFull = 0x2025;
constexpr std::uint16_t kUnknownCode = 0x1234;

const char* Name(Timing timing)
{
    static constexpr const char* kNames[]
        = { "now", "late", "twice", "twice-later", "previous-first", "stray-first" };
    return kNames[static_cast<int>(timing)];
}

struct Stray {
    std::uint16_t command = kAck;
    std::uint16_t code = 0; // of a NAK
    std::uint16_t number = 0;
};

// What the scale does, drawn once per trial.
struct Plan {
    int records = 1;
    bool numbered = true;
    int memory = 12;
    std::map<std::uint32_t, std::uint16_t> refusals; // record number -> NAK code
    int hangAt = -1; // the frame (0: the join) from which the scale is silent
    bool keepsHung = false; // it holds the record it hangs at
    std::vector<Timing> timings; // by frame, the last one repeated
    std::vector<Stray> strays; // by frame, for StrayFirst

    bool Honest() const
    {
        for (const Timing timing : timings) {
            if (timing != Timing::Now)
                return false;
        }
        return refusals.empty() && memory >= records && hangAt < 0;
    }
    std::string Describe() const
    {
        std::ostringstream out;
        out << records << " records, " << (numbered ? "numbered" : "unnumbered") << ", memory " << memory
            << ", hang " << hangAt << (keepsHung ? " (keeps it)" : "") << ", refusals {";
        for (const auto& [number, code] : refusals)
            out << " " << number << ":" << std::hex << code << std::dec;
        out << " }, timings";
        for (std::size_t i = 0; i < timings.size(); ++i) {
            out << " " << Name(timings[i]);
            if (timings[i] == Timing::StrayFirst)
                out << "(" << std::hex << strays[i].command << "/" << strays[i].code << std::dec << "#"
                    << strays[i].number << ")";
        }
        return out.str();
    }
};

Plan Drawn(JudgeDraw& draw)
{
    Plan plan;
    plan.records = static_cast<int>(draw.Between(1, 12));
    plan.numbered = draw.Chance(0.6);
    plan.memory = draw.Chance(0.5) ? 12 : static_cast<int>(draw.Between(0, 12));
    const int refusals = draw.Chance(0.6) ? 0 : static_cast<int>(draw.Between(1, 2));
    for (int i = 0; i < refusals; ++i)
        plan.refusals[static_cast<std::uint32_t>(draw.Between(1, plan.records))]
            = draw.OneOf(std::vector<std::uint16_t> { 0x2023, kMemoryFull, 0x2027, kUnknownCode });
    if (draw.Chance(0.15)) {
        plan.hangAt = static_cast<int>(draw.Between(1, plan.records + 2));
        plan.keepsHung = draw.Chance(0.5);
    }
    const bool fair = draw.Chance(0.3);
    const std::vector<Timing> numbered { Timing::Late, Timing::Twice, Timing::TwiceLater,
        Timing::PreviousFirst, Timing::StrayFirst };
    const std::vector<Timing> plain { Timing::Late, Timing::Twice };
    const double odd = draw.Chance(0.5) ? 0.15 : 0.5;
    // The join, the clear, the records and the end.
    for (int frame = 0; frame < plan.records + 3; ++frame) {
        Timing timing = Timing::Now;
        if (!fair && frame > 0 && draw.Chance(odd))
            timing = draw.OneOf(plan.numbered ? numbered : plain);
        Stray stray;
        if (timing == Timing::StrayFirst) {
            stray.command = draw.Chance(0.5) ? kAck : kNak;
            stray.code = draw.OneOf(std::vector<std::uint16_t> { 0x2023, kMemoryFull, 0x2027, kUnknownCode });
            stray.number = static_cast<std::uint16_t>(draw.Between(0, plan.records + 1));
        }
        plan.timings.push_back(timing);
        plan.strays.push_back(stray);
    }
    return plan;
}

std::uint32_t RecordNumber(const SerialFrame& f)
{
    return f.payload.size() < 6 ? 0 : f.payload[2] | f.payload[3] << 8;
}

// The drawn scale on the line; what it holds.
class JudgedScale {
public:
    explicit JudgedScale(Plan plan)
        : m_plan(std::move(plan))
    { }

    scalesim::SerialScript Script(std::shared_ptr<JudgedScale> self)
    {
        return [self](const SerialFrame& f, std::size_t) { return self->Answer(f); };
    }
    int Held() const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        int held = 0;
        for (int n = 1; n <= m_plan.records; ++n)
            held += m_held.contains(static_cast<std::uint32_t>(n)) ? 1 : 0;
        return held;
    }

private:
    SerialReply Answer(const SerialFrame& f)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        const int frame = m_frame < static_cast<int>(m_plan.timings.size()) ? m_frame : -1;
        ++m_frame;
        if (m_plan.hangAt >= 0 && m_frame - 1 >= m_plan.hangAt) {
            if (m_frame - 1 == m_plan.hangAt && m_plan.keepsHung && f.command == kRecord)
                m_held.insert(RecordNumber(f));
            return SerialReply::Silence();
        }
        if (f.join)
            return SerialReply::JoinReply(f);
        const Bytes own = Own(f);
        // One that leaves its answers at 0 answers a frame sent again at once.
        const bool again = f.bytes == m_lastFrame;
        m_lastFrame = f.bytes;
        const Timing timing = frame < 0 || (again && !m_plan.numbered)
            ? Timing::Now
            : m_plan.timings[static_cast<std::size_t>(frame)];
        SerialReply reply;
        reply.writes.swap(m_owed);
        switch (timing) {
        case Timing::Now:
            reply.writes.push_back(own);
            break;
        case Timing::Late:
            m_owed.push_back(own);
            break;
        case Timing::Twice:
            reply.writes.insert(reply.writes.end(), { own, own });
            break;
        case Timing::TwiceLater:
            reply.writes.push_back(own);
            m_owed.push_back(own);
            break;
        case Timing::PreviousFirst:
            if (!m_last.empty())
                reply.writes.push_back(m_last);
            reply.writes.push_back(own);
            break;
        case Timing::StrayFirst: {
            const Stray& stray = m_plan.strays[static_cast<std::size_t>(frame)];
            SerialFrame to;
            to.sequence
                = stray.number == f.sequence ? static_cast<std::uint16_t>(f.sequence + 1) : stray.number;
            const Bytes payload = stray.command == kNak
                ? Bytes { static_cast<std::uint8_t>(stray.code), static_cast<std::uint8_t>(stray.code >> 8) }
                : Bytes {};
            reply.writes.push_back(scalesim::AnswerFrame("07", stray.command, payload, to));
            reply.writes.push_back(own);
            break;
        }
        }
        m_last = own;
        // What it answers at once goes in one write: the line brings it
        // before anything the PC writes next.
        Bytes once;
        for (const Bytes& write : reply.writes)
            once.insert(once.end(), write.begin(), write.end());
        return once.empty() ? SerialReply::Silence() : SerialReply::Raw(once);
    }

    // The scale's own answer to f, numbered or not.
    Bytes Own(const SerialFrame& f)
    {
        std::uint16_t command = kAck;
        std::uint16_t code = 0;
        if (f.command == kClear) {
            m_held.clear();
        } else if (f.command == kRecord) {
            const std::uint32_t number = RecordNumber(f);
            const auto refusal = m_plan.refusals.find(number);
            // A code it does not know is given once; the frame sent again is taken.
            if (refusal != m_plan.refusals.end()
                && (refusal->second != kUnknownCode || m_refusedOnce.insert(number).second)) {
                command = kNak;
                code = refusal->second;
            } else if (!m_held.contains(number) && static_cast<int>(m_held.size()) >= m_plan.memory) {
                command = kNak;
                code = kMemoryFull;
            } else {
                m_held.insert(number);
            }
        }
        const Bytes payload = command == kNak
            ? Bytes { static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(code >> 8) }
            : Bytes {};
        return m_plan.numbered ? scalesim::AnswerFrame("07", command, payload, f)
                               : SerialReply::Frame("07", command, payload);
    }

    const Plan m_plan;
    mutable std::mutex m_lock;
    std::set<std::uint32_t> m_held;
    std::set<std::uint32_t> m_refusedOnce;
    std::vector<Bytes> m_owed; // written before the next answer
    Bytes m_last; // the answer last given
    Bytes m_lastFrame; // the frame last answered
    int m_frame = 0;
};

class SerialJudgeTest : public SerialTransferTest {
protected:
    // What failed in the trial of plan, "" when the rule held.
    std::string Trial(const Plan& plan)
    {
        auto scale = std::make_shared<JudgedScale>(plan);
        MessageBoxScript::Reset();
        m_line.Stop();
        m_firstFrame = Frames().size();
        StartScript(scale->Script(scale));
        m_screen->SetDataRows(ItemRows(plan.records));
        Begin(TransferCommand::Trans, DataKind::Item, TransferScope::All, { Line("07") });
        if (!PumpUntil([&] { return !m_screen->Transfer().IsRunning(); }, std::chrono::seconds(20)))
            return "the walk did not end";
        m_line.Stop();
        return Verdict(plan, scale->Held());
    }

    std::string Verdict(const Plan& plan, int held) const
    {
        static const std::regex ending(
            R"(S07 \(ID 07\): (.*), (\d+) of (\d+) records sent\.( 1 record was sent and not answered\.)?)");
        std::vector<std::smatch> endings;
        const std::vector<std::string> texts = Texts();
        std::string told;
        for (const std::string& text : texts)
            told += "\n  box: " + text;
        told += "\n  held: " + std::to_string(held) + "\n  frames:";
        const std::vector<SerialFrame> frames = Frames();
        for (auto f = frames.begin() + static_cast<std::ptrdiff_t>(m_firstFrame); f != frames.end(); ++f)
            told += f->join ? std::string(" join")
                            : " " + std::to_string(f->command) + "#" + std::to_string(f->sequence);
        std::smatch match;
        int found = 0;
        std::string how;
        int count = -1;
        int total = -1;
        for (const std::string& text : texts) {
            if (std::regex_match(text, match, ending)) {
                ++found;
                how = match[1];
                count = std::stoi(match[2]);
                total = std::stoi(match[3]);
            }
        }
        if (found != 1)
            return "not one ending" + told;
        if (total != plan.records)
            return "the total is not the order's" + told;
        const bool complete = how == "Trans Complete";
        if (complete && held != plan.records)
            return "Complete while the scale lacks records" + told;
        if (count > held)
            return "counts more than the scale holds" + told;
        if (plan.Honest() && !(complete && held == plan.records))
            return "an honest scale did not end Complete" + told;
        if (m_screen->m_transferActive != 0 || m_screen->Engine().IsPortOpen())
            return "the walk left the port open or the transfer active" + told;
        return "";
    }

    std::size_t m_firstFrame = 0; // the trial's first frame on the line
};

// Seeds per run: a few hundred in CI, fewer when the deadlines stretch.
int JudgeSeeds()
{
    return std::max(10, 300 / TestTimeScale());
}

TEST_F(SerialJudgeTest, EveryDrawnScaleEndsWithNoMoreThanItHolds)
{
    m_screen->Engine().SetReplyTimeout(100u * static_cast<UINT>(TestTimeScale()));
    RunSeededJudge("serial scales", JudgeSeeds(), { 11, 40, 162, 729, 808 }, [&](JudgeDraw& draw) {
        const Plan plan = Drawn(draw);
        return JudgeTrialResult { Trial(plan), plan.Describe() };
    });
}

} // namespace
} // namespace serialtest
