#include <gtest/gtest.h>

#include "tests/ethernet/transfer_jobs_fixture.h"
#include "tests/support/scale_schedule.h"

// Twelve items sent to scales whose answers keep time: a fast scale that
// writes every acknowledgement twice or a stray one, its memory full before
// the last record; slow clears and a slower resend; slow scales. Whatever
// order or doubling the answers take, the ending says no more than the scale
// holds, and "Complete" only when it holds all.

namespace {

using namespace transfertest;
using scalesim::Micros;
using scalesim::ScaleSchedule;
using scalesim::TimedScale;

Micros Ms(double ms)
{
    return Micros(static_cast<std::int64_t>(ms * 1000));
}

struct AnswerShape {
    const char* name;
    ScaleSchedule scale;
    const char* ending; // the whole box ("%s" the scale), or "" where only the rule is checked
    std::size_t held;
};

ScaleSchedule Fast(std::size_t memory)
{
    ScaleSchedule s;
    s.answer = Ms(50);
    s.memory = memory;
    return s;
}

ScaleSchedule Twice(std::size_t memory)
{
    ScaleSchedule s = Fast(memory);
    s.twice = Ms(30);
    return s;
}

ScaleSchedule Strays(std::vector<std::size_t> after, Micros reset = Micros(-1))
{
    ScaleSchedule s = Fast(11);
    for (std::size_t packet : after)
        s.strays.push_back({ packet, Ms(20), TcpReply::Packet(0x0101) });
    s.reset = reset;
    return s;
}

// Times of a scale with a 3 s reply time, for a reply time of `reply` ms.
ScaleSchedule Slow(double answerMs, std::size_t memory, std::vector<double> clears = {}, double resetMs = -1)
{
    ScaleSchedule s;
    s.answer = Ms(answerMs);
    s.memory = memory;
    for (double c : clears)
        s.clears.push_back(Ms(c));
    if (resetMs >= 0)
        s.reset = Ms(resetMs);
    return s;
}

class TransferAnswersTest : public TransferJobsTest {
protected:
    // Sends the twelve items; the ending's boxes.
    std::vector<std::string> SendTwelve(TimedScale& scale, UINT replyMs)
    {
        TransferTimings timings = kFast;
        timings.replyMs = replyMs;
        m_host.jobs->SetTimings(timings);
        std::vector<std::vector<CString>> rows;
        for (int n = 1; n <= 12; ++n)
            rows.push_back(ItemRow(n, "A", n));
        m_host.SetRows(rows);
        MessageBoxScript::Reset();
        EXPECT_TRUE(Start(TransferCommand::Trans, DataKind::Item, TransferScope::All, { &scale.Sim() }));
        EXPECT_TRUE(WaitForEnd(std::chrono::milliseconds(60 * replyMs)));
        std::vector<std::string> texts;
        for (const CString& t : Texts())
            texts.push_back(t.Str());
        return texts;
    }

    void Check(AnswerShape c, UINT replyMs)
    {
        SCOPED_TRACE(c.name);
        TimedScale scale;
        ASSERT_TRUE(scale.Start(c.scale.Plan()));
        const std::vector<std::string> texts = SendTwelve(scale, replyMs);
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(scale.Held().size(), c.held);
        EXPECT_EQ(scalesim::EndingFault(texts, scale.Held().size(), 12), "");
        if (*c.ending != '\0') {
            EXPECT_EQ(texts.back(), CString::Formatted(c.ending, scale.Address().c_str()).Str());
        }
    }
};

// A fast scale's answers running ahead of the records: whatever the timing,
// the refusals of the last records are read before the job ends.
TEST_F(TransferAnswersTest, AFastScaleWritingMoreAnswersThanPacketsIsNeverComplete)
{
    const AnswerShape cases[] = {
        { "every record twice 30 ms later, memory 8", Twice(8), "", 8 },
        { "every record twice 30 ms later, memory 10", Twice(10), "", 10 },
        { "every record twice 30 ms later, memory 11", Twice(11), "", 11 },
        { "three strays 20 ms after records, memory 11", Strays({ 3, 6, 9 }), "", 11 },
        { "a stray, the reset answered 1.5 s late, memory 11", Strays({ 5 }, Ms(1500)), "", 11 },
        { "every record twice, memory 12", Twice(12),
            "%s: Trans Failed (the scale's answers could not be matched to the packets sent), 12 of 12 "
            "records "
            "sent for certain.",
            12 },
    };
    for (const AnswerShape& c : cases)
        Check(c, 3000);
}

// Stop pressed while a fast scale that writes every acknowledgement twice
// takes the records, its memory full after 5: the answers still on their way
// are read, and the count said is no more than it holds.
TEST_F(TransferAnswersTest, AStopCountsNoMoreThanAScaleWritingMoreAnswersHolds)
{
    for (const char* at : { "2", "4", "5", "6" }) {
        SCOPED_TRACE(at);
        ScaleSchedule twice = Twice(5);
        TimedScale scale;
        ASSERT_TRUE(scale.Start(twice.Plan()));
        m_host.ethernetStop = 0;
        m_host.stopAtProgress = at;
        const std::vector<std::string> texts = SendTwelve(scale, 3000);
        ASSERT_FALSE(texts.empty());
        EXPECT_NE(texts.back().find(": Trans Stopped, "), std::string::npos) << texts.back();
        EXPECT_EQ(scalesim::EndingFault(texts, scale.Held().size(), 12), "");
    }
}

// One case a test: the slowest take most of a test's time in sanitizer builds.
class SlowAnswersTest : public TransferAnswersTest, public ::testing::WithParamInterface<int> { };

// Scales slower than the reply time, each record answered once: the ending
// gives their true count. A clear of 3.5 s whose resend takes 6.5 s is waited
// out before the first record goes.
TEST_P(SlowAnswersTest, EndsWithItsTrueCount)
{
    const UINT reply = 250u * static_cast<UINT>(std::min(TestTimeScale(), 4));
    const double unit = reply / 3000.0; // the scale's times for a 3 s reply time
    const char* full = "%s: Trans Failed (SCALE memory full), 11 of 12 records sent.";
    AnswerShape cases[] = {
        { "clear 3.5 s, its resend 6.5 s, reset 3.5 s", Slow(50, 11, { 3500, 6500 }, 3500), full, 11 },
        { "clear 3.2 s, its resend 6.0 s, record 1 dropped", Slow(50, 12, { 3200, 6000 }), "Trans Complete",
            12 },
        { "2.9 s", Slow(2900, 11), full, 11 },
        { "3.1 s", Slow(3100, 11), full, 11 },
        { "4.5 s", Slow(4500, 11), full, 11 },
        { "9 s", Slow(9000, 11), full, 11 },
    };
    cases[1].scale.drops = { 2 };
    AnswerShape& c = cases[GetParam()];
    c.scale.Scale(unit);
    Check(c, reply);
}

INSTANTIATE_TEST_SUITE_P(Scales, SlowAnswersTest, ::testing::Range(0, 6));

// Answers taking 0.1 s and 3.2 s by turns against a 3 s reply time: the first
// slow answer is resent to; once the copy's answer has come, that slow answer
// is the scale's answer time, and no record goes twice after it.
TEST_F(TransferAnswersTest, AScaleSlowerThanTheReplyTimeIsResentToOnce)
{
    const UINT reply = 250u * static_cast<UINT>(std::min(TestTimeScale(), 4));
    const double unit = reply / 3000.0;
    ScaleSchedule s = Slow(100, 12);
    s.Scale(unit);
    TimedScale::Plan steady = s.Plan();
    std::size_t packets = 0;
    TimedScale scale;
    ASSERT_TRUE(
        scale.Start([&](const scalesim::TcpPacket& p, std::size_t index, bool held, std::size_t holds) {
            packets = index + 1;
            scalesim::TimedAnswer a = steady(p, index, held, holds);
            if (index % 2 == 1)
                a.takes = Ms(3200 * unit);
            return a;
        }));
    EXPECT_EQ(SendTwelve(scale, reply), std::vector<std::string> { "Trans Complete" });
    EXPECT_EQ(scale.Held().size(), 12u);
    scale.Stop();
    EXPECT_LE(packets, 15u) << "the clear, 12 records, the reset and one resend";
}

} // namespace
