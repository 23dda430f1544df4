#include <gtest/gtest.h>

#include <optional>

#include "transfer/answer_ledger.h"

// The ledger of a sender whose answers carry no number, fed the answers of
// scales that answer late, twice, astray or with a refusal; times in ms.

namespace {

using A = AnswerLedger::Answer;
using M = AnswerLedger::Match;

TEST(AnswerLedgerTest, AScaleAnsweringEachSendInTimeIsNeverWaitedOn)
{
    AnswerLedger ledger(3000);
    for (DWORD t = 0; t < 1000; t += 100) {
        ledger.Sent(true, t);
        EXPECT_FALSE(ledger.IsAnswered());
        EXPECT_EQ(ledger.Take(A::Accepted, t + 5), M::Packet);
        EXPECT_TRUE(ledger.IsAnswered());
        EXPECT_EQ(ledger.Owed(), 0u);
    }
    EXPECT_EQ(ledger.AnswerTime(), 3000u) << "a fast scale keeps the reply deadline";
    EXPECT_EQ(ledger.QuietTime(20), 20u);
    EXPECT_EQ(ledger.Judge().records, 10u);
    // A packet sent once and answered slowly, in time, measures the scale.
    ledger.Sent(true, 1000);
    EXPECT_EQ(ledger.Take(A::Accepted, 3500), M::Packet);
    EXPECT_EQ(ledger.AnswerTime(), 3750u);
}

// A clear resent at 3 s, answered at 3.5 s and again at 7 s: the second answer
// is the resend's, owed until the scale's own time after the first has passed.
// Once it has come, the first answer was the first send's: 3.5 s is the
// scale's time, for the waits and for the quiet after the last answer.
TEST(AnswerLedgerTest, ASlowScaleOwesTheResendsAnswerForItsOwnTime)
{
    AnswerLedger ledger(3000);
    ledger.Sent(false, 0);
    ledger.Resent(3000);
    EXPECT_EQ(ledger.Take(A::Accepted, 3500), M::Packet);
    EXPECT_EQ(ledger.Owed(), 1u);
    EXPECT_EQ(ledger.AnswerTime(), 3000u) << "which send it answers is not known yet";
    EXPECT_EQ(ledger.QuietTime(20), 5250u) << "the quiet time heeds it all the same";
    EXPECT_EQ(ledger.OwedTimeLeft(3500), 12000u) << "as long as a packet's four sends are given";
    EXPECT_EQ(ledger.OwedTimeLeft(15500), 0u);
    EXPECT_EQ(ledger.Take(A::Accepted, 3600), M::Copy);
    EXPECT_EQ(ledger.AnswerTime(), 5250u) << "the copy answered: the first answer was the first send's";
    ledger.Sent(true, 3600);
    EXPECT_EQ(ledger.Take(A::Accepted, 3700), M::Packet);
    ledger.Sent(true, 3700);
    EXPECT_EQ(ledger.Take(A::Accepted, 3750), M::Packet);
    EXPECT_EQ(ledger.QuietTime(20), 5250u) << "not the last gap: the slowest answer of the job";
}

// A scale that answers only a packet's third send: the copies never come; once
// overdue they are given up, and the wait does not grow packet by packet.
TEST(AnswerLedgerTest, AnswersNeverComingAreGivenUpWhenOverdue)
{
    AnswerLedger ledger(150);
    DWORD now = 0;
    for (int packet = 0; packet < 4; ++packet) {
        ledger.Sent(true, now);
        ledger.Resent(now += 150);
        ledger.Resent(now += 150);
        EXPECT_EQ(ledger.Take(A::Accepted, now += 5), M::Packet);
        EXPECT_EQ(ledger.OwedTimeLeft(now), 600u) << packet; // four sends' time
        ledger.GiveUpOverdue(now += 599);
        EXPECT_EQ(ledger.Owed(), 2u);
        ledger.GiveUpOverdue(now += 1);
        EXPECT_EQ(ledger.Owed(), 0u);
        EXPECT_EQ(ledger.AnswerTime(), 150u);
    }
    EXPECT_EQ(ledger.GivenUp(), 8u);
    EXPECT_EQ(ledger.Take(A::Accepted, now), M::Surplus) << "a copy after all comes beyond the sends";
}

// The verdict at the end, for the answers as a sender reads them. Script: C a
// clear or reset sent, S a record sent, s the packet in flight sent again, g
// the owed answers given up; answers A acknowledgement, F memory full (a
// refusal only a record draws), P process error, O a refusal not known.
TEST(AnswerLedgerTest, TheVerdictCountsOnlyWhatTheAnswersShow)
{
    constexpr int kNone = -1;
    struct Case {
        const char* name;
        const char* script;
        bool matched;
        int records; // kNone: no count
        std::uint16_t refusal = 0;
    };
    const Case cases[] = {
        { "one answer each", "CASASACA", true, 2 },
        { "the last record refused", "CASASFCA", true, 1, 0x2025 },
        { "the reset never answered", "CASASAC", true, 2 },
        { "an unknown refusal, then the resend taken", "CASOsACA", true, 1 },
        { "a stray taken for a record's answer, the reset's late", "CASASASACF", false, kNone },
        { "... and the reset's answer in", "CASASASACFA", false, 2 },
        { "a refusal on the reset that a reset may draw", "CASASACP", true, 2, 0x2027 },
        { "every record twice", "CASAASAACAA", false, 2 },
        { "a stray, then an unknown refusal out of step", "CASASOsAACA", false, 1 },
        { "the clear's copy given up and late, all answers in", "CsAgSASASACFA", true, 2, 0x2025 },
        { "... its reset's answer not in", "CsAgSASASACF", false, kNone },
        { "a copy never answered, waited out", "CASsAgSACA", true, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnswerLedger ledger(3000);
        DWORD now = 0;
        for (const char* e = c.script; *e != 0; ++e) {
            now += 10;
            switch (*e) {
            case 'C':
            case 'S':
                ledger.Sent(*e == 'S', now);
                break;
            case 's':
                ledger.Resent(now);
                break;
            case 'g':
                ledger.GiveUpOverdue(now += 100000);
                break;
            case 'A':
                static_cast<void>(ledger.Take(A::Accepted, now));
                break;
            case 'O':
                static_cast<void>(ledger.Take(A::Other, now, 0x1234));
                break;
            default:
                static_cast<void>(ledger.Take(A::Refused, now, *e == 'F' ? 0x2025 : 0x2027));
                break;
            }
        }
        const AnswerLedger::Verdict verdict = ledger.Judge();
        EXPECT_EQ(verdict.matched, c.matched);
        EXPECT_EQ(verdict.records, c.records == kNone ? std::nullopt : std::optional<std::size_t>(c.records));
        EXPECT_EQ(verdict.refusal, c.refusal);
    }
}

// The wait on owed answers gives up only those overdue; and what a packet of
// the scale is to a sender.
TEST(AnswerLedgerTest, AWaitOnOwedAnswersEndsWhenNoneIsLeft)
{
    AnswerLedger ledger(100);
    ledger.Sent(true, 0);
    ledger.Resent(100);
    ledger.Resent(200);
    EXPECT_EQ(ledger.Take(A::Accepted, 210), M::Packet);
    EXPECT_EQ(ledger.WaitOn(210), 400u) << "four sends' time";
    EXPECT_EQ(ledger.WaitOn(609), 1u);
    EXPECT_EQ(ledger.Owed(), 2u);
    EXPECT_EQ(ledger.Take(A::Accepted, 300), M::Copy);
    EXPECT_EQ(ledger.Owed(), 1u);
    EXPECT_EQ(ledger.WaitOn(10000), 0u) << "the last one overdue: none owed";
    EXPECT_EQ(ledger.GivenUp(), 1u);

    struct Case {
        ScalePacket packet;
        std::optional<A> answer;
        std::uint16_t code;
    };
    const Case cases[] = {
        { { 0x0101, {} }, A::Accepted, 0 },
        { { 0x0100, { 0x25, 0x20 } }, A::Refused, 0x2025 },
        { { 0x0100, { 0x28, 0x20 } }, A::Other, 0x2028 },
        { { 0x0100, { 0x34, 0x12 } }, A::Other, 0x1234 },
        { { 0x0100, {} }, A::Other, 0 },
        { { 0x0005, { 1, 2 } }, std::nullopt, 0 },
        { { 0x0600, {} }, std::nullopt, 0 },
    };
    for (const Case& c : cases) {
        std::uint16_t code = 7;
        EXPECT_EQ(AnswerLedger::Of(c.packet, code), c.answer) << c.packet.command;
        EXPECT_EQ(code, c.code) << c.packet.command;
    }
}

} // namespace
