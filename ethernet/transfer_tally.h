#pragma once
// TransferTally: how far a TCP job got, and the texts its endings show: the
// records of the order, those the scale took (or took for certain), what a
// read stored, refused, cut and dropped as a copy, the scale's refusal. A
// reservation's run counts its copies in it too.

#include <cstddef>

#include "ethernet/transfer_job_owner.h"
#include "platform/base/cstring.h"

struct TransferTally {
    std::size_t recordTotal = 0; // records a sending job sends
    std::size_t recordsAcked = 0; // records the scale accepted
    std::size_t recordsSent = 0; // records sent (the next one's index)
    std::size_t requestsSent = 0; // numbers a read asked for
    int packetsSent = 0; // as the progress window numbers them
    int packetsReceived = 0;
    int stored = 0; // records a read stored
    int refused = 0; // received records the database refused
    int cutLines = 0; // received text lines stored cut to their column
    int droppedCopies = 0; // records the scale sent again, not stored
    CString
        refusal; // the scale's refusal (or why a record could not be built) that the closing reset follows
    bool certainOnly = false; // the answers could not be matched: recordsAcked is the certain count
    bool countKnown = true; // false: not even a certain count can be given
    bool unanswered = false; // a Stop's record in flight got no answer by its deadline
    std::size_t offered = 0; // the records the send was asked for, when its kind's cap left some out
    int cap = 0; // that cap (0: none left any out)

    // A job that did not go through: how it ended, how far it got, for which scale.
    [[nodiscard]] CString Summary(const TransferJobScale& job, const CString& how) const;
    // A send's records: "N of M records sent", "for certain" when the
    // answers could not be matched, M the records the send was asked for, and
    // ": a scale takes at most C" when the kind's cap left records out.
    [[nodiscard]] CString SentText() const;
    // A read's records: how many were stored, where, and copies dropped.
    [[nodiscard]] CString StoredText(const TransferJobScale& job) const;
};

// The scale's name and address, as the messages name it.
[[nodiscard]] CString ScaleLabel(const TransferJobScale& job);
// The text as the box shows it: with several scales, the scale's name first.
[[nodiscard]] CString NamedForBox(const TransferJobScale& job, const CString& text);
