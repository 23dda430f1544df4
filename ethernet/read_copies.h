#pragma once
// ReadCopies: which records of a read are shown to be copies the scale sent
// again after the PC sent a packet again. A request for one record that went
// twice may be answered twice: the first record after the resend answers the
// first send, and one equal to it, in answer to the resend, is a copy. A whole
// read that went twice may be started over by the scale: records that replay
// the read from its first one, in order, are copies, but only once two of
// them have come, as one equal record may be a line of its own; the first is
// held until the next record shows what it is. Anything else is a record of
// its own, equal lines too. UI thread.

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/base/bytes.h"

class ReadCopies {
public:
    enum class Now {
        Record, // a record of its own: store it
        Copy, // a copy: not stored
        Held, // kept back until the next record shows what it is
    };
    struct Outcome {
        Now now = Now::Record;
        std::optional<ByteBuffer> release; // a record held before, a line of its own: store it first
        int copies = 0; // copies shown: this one and one held before
    };

    void Clear() { *this = ReadCopies(); }
    // The packet the read waits on went again; whole: a whole read, which the
    // scale may start over, else a request for one record.
    void Resent(bool whole)
    {
        if (whole) {
            m_replayAt = m_held ? m_replayAt : 0;
            return;
        }
        ++m_resends;
    }
    // A record came.
    [[nodiscard]] Outcome Take(const ByteBuffer& record);
    // The read ends: a record still held is a line of its own.
    [[nodiscard]] std::optional<ByteBuffer> Release();

private:
    [[nodiscard]] bool RepeatsAnswer(const ByteBuffer& record);

    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::vector<ByteBuffer> m_taken; // the records the read took, in order
    std::size_t m_replayAt = kNone; // the next record a replay repeats
    bool m_replayShown = false; // two records in order repeated the read
    std::optional<ByteBuffer> m_held; // the first record of a replay, not yet shown
    ByteBuffer m_repeat; // the record that answered a resent request's first send
    int m_owed = 0; // answers its resends still owe
    int m_resends = 0; // resends since the last record taken
};
