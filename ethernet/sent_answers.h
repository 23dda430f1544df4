#pragma once
// SentAnswers: a sender's answers from the scale: the ledger that matches them
// to its sends, what the sender waits on, and the answer it acts on.

#include <algorithm>
#include <cstdint>

#include "ethernet/transfer_tally.h"
#include "protocol/scale_codes.h"
#include "transfer/answer_ledger.h"

struct SentAnswers {
    enum class Wait {
        None, // the answer of the packet in flight
        Copies, // the answers owed by the packet's earlier copies
        Grace, // after the closing reset's answer: those still on their way
    };
    // What the reply timer's firing during a wait leads to.
    struct AfterWait {
        enum class Then {
            WaitOn, // for ms more: an owed answer's time has not passed
            Proceed, // the packet's answer is acted on
            EndGrace, // the answers read decide the ending
        };
        Then then;
        UINT ms = 0;
    };

    AnswerLedger ledger;
    Wait wait = Wait::None;
    std::uint16_t nak = 0; // the answer acted on after its copies: 0 an ACK

    // A run or job begins: nothing sent, nothing owed, answers owed replyMs.
    void Reset(UINT replyMs) { *this = SentAnswers { AnswerLedger(replyMs) }; }
    // The packet in flight was answered while its copies' answers are owed:
    // no packet goes until they are in or their time has passed (the ms).
    [[nodiscard]] UINT WaitForCopies(DWORD now)
    {
        wait = Wait::Copies;
        return std::max<UINT>(ledger.OwedTimeLeft(now), 1);
    }
    // The reply timer fired during a wait (not None): the owed answers whose
    // time has passed are owed no more.
    [[nodiscard]] AfterWait OnTimer(DWORD now)
    {
        if (const UINT left = ledger.WaitOn(now); left > 0)
            return { AfterWait::Then::WaitOn, left };
        return { wait == Wait::Copies ? AfterWait::Then::Proceed : AfterWait::Then::EndGrace };
    }

    // An answer came in the grace: the scale is still answering, and the grace
    // starts again, unless it answers without end.
    [[nodiscard]] bool StillAnswering() const { return ledger.Answers() <= 2 * ledger.Sends() + 2; }
    // The grace: until the scale has been quiet for the slowest answer time
    // of the job (least: leastMs), and every owed answer is in or overdue.
    [[nodiscard]] UINT GraceMs(UINT leastMs, DWORD now) const
    {
        return std::max<UINT>(ledger.QuietTime(leastMs), ledger.OwedTimeLeft(now));
    }
    // What the answers read so far show, and the counts of the ending from it:
    // the records taken, those taken for certain, or none.
    AnswerLedger::Verdict Count(TransferTally& tally) const
    {
        const AnswerLedger::Verdict verdict = ledger.Judge();
        tally.certainOnly = !verdict.matched;
        tally.countKnown = verdict.records.has_value();
        tally.recordsAcked = verdict.records.value_or(0);
        return verdict;
    }
    // The grace is over: the overdue answers are given up, and the answers
    // read decide the ending.
    AnswerLedger::Verdict Settle(DWORD now, TransferTally& tally)
    {
        wait = Wait::None;
        ledger.GiveUpOverdue(now);
        return Count(tally);
    }
    // The text of the refusal that ends a matched run: the one acted on, or
    // the first the matching found.
    [[nodiscard]] static CString Refusal(const TransferTally& tally, const AnswerLedger::Verdict& verdict)
    {
        if (!tally.refusal.IsEmpty() || verdict.refusal == 0)
            return tally.refusal;
        const char* text = NakText(verdict.refusal);
        return text != nullptr ? CString(text) : CString();
    }
};
