#pragma once
// AnswerLedger: the answers a sender is owed by a scale whose answers carry no
// number. Every send of a packet (its first and each resend) owes one answer;
// answers are matched to the sends in order, oldest first. The ledger also
// measures how long the scale takes to answer (from a send, or from the answer
// before it when the scale was still busy), so that a slow scale is given its
// time instead of being resent to and run ahead of.
//
// The sender asks it while it runs: is the packet in flight answered, is an
// answer still owed and until when, how long to wait for an answer before a
// resend, how long to wait for more answers after the last one. At the end it
// asks for the verdict: were the answers matched to the sends, and how many
// records the scale took (Judge). Times are milliseconds of a wrapping tick
// count; the ledger keeps no clock of its own.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/base/types.h"
#include "protocol/scale_packet.h"

class AnswerLedger {
public:
    enum class Answer {
        Accepted, // an acknowledgement
        Refused, // a refusal the sender knows: the packet did not go through
        Other, // a refusal the sender does not know: the packet goes again
    };
    enum class Match {
        Packet, // the first answer of the packet in flight
        Copy, // the answer to another send of a packet already answered
        Surplus, // more answers than sends
    };
    // What the answers read show at the end.
    struct Verdict {
        bool matched = true; // each answer tied to the send it answers
        // Matched: the records the scale took. Otherwise the records it took
        // for certain; none when not even that can be shown.
        std::optional<std::size_t> records;
        std::uint16_t refusal = 0; // matched: the first known refusal (0: none)
    };

    explicit AnswerLedger(DWORD replyMs = 3000)
        : m_replyMs(replyMs)
    { }

    void SetReplyTime(DWORD replyMs) { m_replyMs = replyMs; }
    // A new job: nothing sent, nothing measured.
    void Clear();

    // A new packet goes out for the first time; record: it carries a record.
    void Sent(bool record, DWORD now);
    // The packet in flight goes out again.
    void Resent(DWORD now);
    // An answer came; code: a refusal's code.
    Match Take(Answer answer, DWORD now, std::uint16_t code = 0);

    // The packet in flight has its acknowledgement or refusal.
    [[nodiscard]] bool IsAnswered() const { return m_answered; }
    // Answers the sends made so far still owe.
    [[nodiscard]] std::size_t Owed() const;
    // Time left until the oldest owed answer is overdue (0: none owed, or it is).
    [[nodiscard]] DWORD OwedTimeLeft(DWORD now) const;
    // A wait for owed answers ran out: the overdue ones are given up; the
    // time still to wait for the others (0: none is owed).
    [[nodiscard]] DWORD WaitOn(DWORD now);
    // The owed answers whose time has passed are owed no more: the scale is
    // taken never to send them.
    void GiveUpOverdue(DWORD now);
    // The wait for an answer: the reply deadline, longer for a scale measured
    // slower.
    [[nodiscard]] DWORD AnswerTime() const;
    // The wait for the next answer of a scale still answering: the slowest
    // answer this job measured, whatever it was matched to, with a margin
    // (least: floorMs).
    [[nodiscard]] DWORD QuietTime(DWORD floorMs) const;
    // The owed answers given up.
    [[nodiscard]] std::size_t GivenUp() const { return m_givenUp; }
    [[nodiscard]] std::size_t Answers() const { return m_taken.size(); }
    [[nodiscard]] std::size_t Sends() const { return m_sends.size(); }
    // What the answers read so far show (see the argument in the source).
    [[nodiscard]] Verdict Judge() const;

    // What a packet from the scale is to a sender, and the refusal's code;
    // none for data or anything else, which answers no send.
    [[nodiscard]] static std::optional<Answer> Of(const ScalePacket& packet, std::uint16_t& code);

private:
    struct Send {
        std::size_t packet;
        DWORD at;
    };
    struct Taken {
        Answer answer;
        std::uint16_t code;
        std::size_t send; // the send the running matching gave it (none: beyond the sends)
    };

    // The verdict when answer j answers send j (fifo) or the send the running
    // matching gave it.
    [[nodiscard]] Verdict JudgeInOrder(bool fifo) const;

    DWORD m_replyMs;
    std::vector<Send> m_sends;
    std::vector<std::uint8_t> m_records; // per packet: 1 for a record
    std::vector<Taken> m_taken; // every answer, in the order read
    std::size_t m_matched = 0; // sends that have their answer, or were given up
    std::size_t m_givenUp = 0;
    bool m_answered = false;
    bool m_anyAnswer = false;
    DWORD m_lastAnswerAt = 0;
    DWORD m_slowestMs = 0; // the slowest answer sure to be the one of its send
    DWORD m_longestMs = 0; // the slowest of every answer measured
    DWORD m_unsureMs = 0; // the slowest the answer of a resent packet may have been
};
