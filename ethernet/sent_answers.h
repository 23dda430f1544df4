#pragma once
// SentAnswers: a sender's answers from the scale: the ledger that matches them
// to its sends, what the sender waits on, and the answer it acts on.

#include <cstdint>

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
};
