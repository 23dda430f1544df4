#include <gtest/gtest.h>

#include <iostream>

#include "tests/ethernet/transfer_jobs_fixture.h"
#include "tests/support/scale_schedule.h"
#include "tests/support/scheduling_probe.h"
#include "tests/support/seeded_judge.h"

// The judge of random scales for the TCP send: one to four scales at once,
// each drawn (its answer time up to 10 s with a jitter, a memory, refusals,
// answers written twice or astray, or packets left unanswered, hang-ups and
// resets, a late or missing answer to the reset), Stop pressed at a drawn
// moment in some runs, every time of scale and sender scaled down by one
// factor. For each scale the ending may say
// "Complete" only when the scale holds every record, no count above what it
// holds; a scale answering each packet once within the reply time ends
// "Complete" with every record held. A run where an answer came after the job
// had closed (later than the waits promise) is counted apart, not judged.

namespace {

using namespace transfertest;
using scalesim::Micros;
using scalesim::ScaleSchedule;
using scalesim::TimedScale;

constexpr UINT kReplyMs = 3000; // the scale's times are drawn against it

// The drawn seeds run in this many tests, each well inside a test's time.
constexpr int kBlocks = 8;

// The factor every time is multiplied by, stretched for slower builds.
double Factor()
{
    return TestTimeScale() / 100.0;
}

class TransferJudgeTest : public TransferJobsTest {
protected:
    void TearDown() override
    {
        std::cout
            << "tcp send judge: " << m_runs << " runs, " << m_honest << " honest scales, " << m_stopped
            << " stopped, " << m_late << " scales answered after the close or fell behind (not judged), "
            << m_busy
            << " honest scales not held to complete (the machine woke the program later than their margin)\n";
        TransferJobsTest::TearDown();
    }

    JudgeTrial Trial()
    {
        return [this](JudgeDraw& draw) {
            ++m_runs;
            return Run(draw);
        };
    }

private:
    JudgeTrialResult Run(JudgeDraw& draw)
    {
        const auto records = static_cast<std::size_t>(draw.Between(1, 12));
        const auto count = static_cast<std::size_t>(draw.Between(1, 4));
        std::vector<ScaleSchedule> schedules;
        JudgeTrialResult result;
        for (std::size_t i = 0; i < count; ++i) {
            schedules.push_back(ScaleSchedule::Draw(draw, Micros(10'000'000), records, true));
            result.drawnCase += "\n  scale " + std::to_string(i) + ": " + schedules.back().Describe();
            schedules.back().Scale(Factor());
        }
        const UINT reply = static_cast<UINT>(kReplyMs * Factor());
        // Stop pressed at a drawn moment (drawn last: a kept seed's scales stay).
        const bool stops = draw.Chance(0.2);
        const auto stopAt = static_cast<DWORD>(draw.Between(0, 4 * static_cast<std::int64_t>(reply)));
        result.drawnCase = std::to_string(records) + " records"
            + (stops ? ", Stop at " + std::to_string(stopAt) + " ms" : "") + result.drawnCase;
        std::vector<std::unique_ptr<TimedScale>> scales;
        std::vector<const TcpScale*> sims;
        const scalesim::SchedulingProbe probe;
        for (ScaleSchedule& s : schedules) {
            scales.push_back(std::make_unique<TimedScale>());
            if (!scales.back()->Start(s.Plan()))
                return JudgeTrialResult { "a scale did not start", result.drawnCase };
            sims.push_back(&scales.back()->Sim());
        }
        TransferTimings timings = kFast;
        timings.replyMs = reply;
        m_host.jobs->SetTimings(timings);
        std::vector<std::vector<CString>> rows;
        for (std::size_t n = 1; n <= records; ++n)
            rows.push_back(ItemRow(static_cast<int>(n), "A", static_cast<int>(n)));
        m_host.SetRows(rows);
        MessageBoxScript::Reset();
        m_host.ethernetStop = 0;
        if (!Start(TransferCommand::Trans, DataKind::Item, TransferScope::All, sims))
            return JudgeTrialResult { "the jobs did not start", result.drawnCase };
        if (stops) {
            ++m_stopped;
            AfxPumpUntil([&] { return m_host.jobs->JobCount() == 0; }, stopAt);
            m_host.ethernetStop = 1;
            m_host.jobs->ObeyStop();
        }
        if (!WaitForEnd(std::chrono::milliseconds(static_cast<int>(200 * reply))))
            return JudgeTrialResult { "the job did not end", result.drawnCase };
        for (std::size_t i = 0; i < count; ++i) {
            result.failure
                = Judge(*scales[i], schedules[i], { count == 1, stops, probe.Longest() }, records, reply);
            if (!result.failure.empty()) {
                result.failure = "scale " + std::to_string(i) + ": " + result.failure;
                return result;
            }
        }
        return result;
    }

    struct RunShape {
        bool alone; // the only scale of the job
        bool stopped; // Stop was pressed
        Micros wokeLate; // the latest a thread of the program's process woke in the run
    };

    // What is wrong with one scale's ending ("" when it holds); a stopped job
    // need not be complete.
    std::string Judge(
        TimedScale& scale, const ScaleSchedule& s, const RunShape& run, std::size_t records, UINT reply)
    {
        scale.Stop();
        const std::string address = scale.Address();
        std::vector<std::string> texts;
        for (const CString& t : Texts()) {
            const std::string text = t.Str();
            if (run.alone || text.find(address + ")") != std::string::npos || text.starts_with(address + ":"))
                texts.push_back(text);
        }
        // An answer after the close or slower than any before it, or a scale
        // that fell behind its plan.
        if (scale.LateWrites() > 0 || scale.LastAnswerSlowest() || scale.Lag() * 2 > Micros(reply * 1000)) {
            ++m_late;
            return {};
        }
        const std::size_t held = scale.Held().size();
        std::string fault = scalesim::EndingFault(texts, held, records);
        const bool answersOnce = !run.stopped && !s.WritesExtras() && !s.LeavesUnanswered()
            && s.refusals.empty() && s.memory >= records && s.Slowest() * 10 < Micros(reply * 1000) * 7;
        // Its margin is what the reply time leaves; a machine that woke the
        // program later than that may time it out.
        if (answersOnce && run.wokeLate * 10 >= Micros(reply * 1000) * 3) {
            ++m_busy;
        } else if (answersOnce) {
            ++m_honest;
            const bool complete = std::any_of(texts.begin(), texts.end(),
                [](const std::string& t) { return t.ends_with("Trans Complete"); });
            if (fault.empty() && (!complete || held != records))
                fault = "a scale answering each packet once in time did not end complete";
        }
        if (fault.empty())
            return {};
        for (const std::string& t : texts)
            fault += "\n    box: " + t;
        return fault + "\n    scale:" + scale.Log();
    }

    int m_runs = 0;
    int m_honest = 0;
    int m_late = 0;
    int m_stopped = 0;
    int m_busy = 0;
};

class TransferJudgeSeeds : public TransferJudgeTest, public testing::WithParamInterface<int> { };
class TransferJudgeKept : public TransferJudgeTest, public testing::WithParamInterface<std::uint64_t> { };

TEST_P(TransferJudgeSeeds, RandomScalesGetEndingsThatHold)
{
    RunSeededJudgeBlock("tcp send", 200 / TestTimeScale(), GetParam(), kBlocks, Trial());
}

TEST_P(TransferJudgeKept, OnceFailingScalesGetEndingsThatHold)
{
    RunKeptSeed("tcp send", GetParam(), Trial());
}

INSTANTIATE_TEST_SUITE_P(Drawn, TransferJudgeSeeds, testing::Range(0, kBlocks));
INSTANTIATE_TEST_SUITE_P(Seeds, TransferJudgeKept,
    testing::Values<std::uint64_t>(56, 184, 200, 562, 729, 939, 1211, 2249),
    [](const testing::TestParamInfo<std::uint64_t>& seed) { return "Seed" + std::to_string(seed.param); });

} // namespace
