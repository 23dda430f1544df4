#pragma once
// SentAnswers: a sender's answers from the scale: the ledger that matches them
// to its sends, what the sender waits on, and the answer it acts on.

#include <algorithm>
#include <cstdint>

#include "ethernet/transfer_tally.h"
#include "transfer/answer_ledger.h"

struct SentAnswers {
    enum class Wait {
        None, // the answer of the packet in flight
        Copies, // the answers owed by the packet's earlier copies
        Grace, // after the closing reset's answer: those still on their way
    };
    AnswerLedger ledger;
    Wait wait = Wait::None;
    std::uint16_t nak = 0; // the answer acted on after its copies: 0 an ACK

    // An answer came in the grace: the scale is still answering, and the grace
    // starts again, unless it answers without end.
    [[nodiscard]] bool StillAnswering() const { return ledger.Answers() <= 2 * ledger.Sends() + 2; }
    // The grace: until the scale has been quiet for its last answer's time
    // (least: leastMs), and every owed answer is in or overdue.
    [[nodiscard]] UINT GraceMs(UINT leastMs, DWORD now) const
    {
        return std::max<UINT>(ledger.QuietTime(leastMs), ledger.OwedTimeLeft(now));
    }
    // The grace is over: the overdue answers are given up. False when the
    // answers could not be matched to the sends; the tally then counts only
    // the records accepted for certain.
    [[nodiscard]] bool Settle(DWORD now, TransferTally& tally)
    {
        wait = Wait::None;
        ledger.GiveUpOverdue(now);
        if (ledger.IsSettled())
            return true;
        tally.recordsAcked = std::min(tally.recordsAcked, ledger.CertainRecords());
        tally.certainOnly = true;
        return false;
    }
};
