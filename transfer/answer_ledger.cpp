#include "transfer/answer_ledger.h"

#include <algorithm>
#include <cstdint>

#include "platform/base/bytes.h"
#include "protocol/scale_codes.h"

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);
// A packet's first send and its three resends.
constexpr DWORD kWaitOutSends = 4;

// The later of two ticks of a wrapping count that lie close together.
DWORD Later(DWORD a, DWORD b)
{
    return static_cast<std::int32_t>(b - a) > 0 ? b : a;
}

// A refusal only a record draws: a clear or a reset refused so answers no
// clear or reset.
bool RefusesOnlyRecords(std::uint16_t code)
{
    return code == static_cast<std::uint16_t>(NakCode::DataLengthMiss)
        || code == static_cast<std::uint16_t>(NakCode::MemoryFull);
}

} // namespace

void AnswerLedger::Clear()
{
    *this = AnswerLedger(m_replyMs);
}

void AnswerLedger::Sent(bool record, DWORD now)
{
    m_records.push_back(record ? 1 : 0);
    m_answered = false;
    m_sends.push_back({ m_records.size() - 1, now });
}

void AnswerLedger::Resent(DWORD now)
{
    if (!m_records.empty())
        m_sends.push_back({ m_records.size() - 1, now });
}

AnswerLedger::Match AnswerLedger::Take(Answer answer, DWORD now, std::uint16_t code)
{
    if (m_matched == m_sends.size()) {
        m_taken.push_back({ answer, code, kNone });
        return Match::Surplus;
    }
    m_taken.push_back({ answer, code, m_matched });
    const bool resentSince
        = m_matched + 1 < m_sends.size() && m_sends.back().packet == m_sends[m_matched].packet;
    const Send& send = m_sends[m_matched++];
    const bool inFlight = send.packet + 1 == m_records.size();
    // A scale answers in order: it began on this send when it had answered
    // the one before. The first answer of a packet sent again may answer any
    // of its sends: until its copies come, the slowest it may be holds the
    // wait for them; once they have come, it answered the first send.
    const DWORD began = m_anyAnswer ? Later(send.at, m_lastAnswerAt) : send.at;
    const DWORD took = now - began;
    m_longestMs = std::max(m_longestMs, took);
    if (inFlight && !m_answered && resentSince) {
        m_unsureMs = now - send.at;
        m_longestMs = std::max(m_longestMs, m_unsureMs);
    } else {
        m_slowestMs = std::max(m_slowestMs, took);
    }
    if (Owed() == 0) {
        m_slowestMs = std::max(m_slowestMs, m_unsureMs);
        m_unsureMs = 0;
    }
    m_lastAnswerAt = now;
    m_anyAnswer = true;
    if (inFlight && !m_answered && answer != Answer::Other) {
        m_answered = true;
        return Match::Packet;
    }
    return Match::Copy;
}

std::size_t AnswerLedger::Owed() const
{
    return m_sends.size() - m_matched;
}

DWORD AnswerLedger::OwedTimeLeft(DWORD now) const
{
    if (Owed() == 0)
        return 0;
    const DWORD at = m_sends[m_matched].at;
    const DWORD began = m_anyAnswer ? Later(at, m_lastAnswerAt) : at;
    // As long as the packet itself is given before "3 times out": an answer
    // that has not come by then is taken never to come.
    const DWORD due = began + std::max(kWaitOutSends * AnswerTime(), m_unsureMs + m_unsureMs / 2);
    return static_cast<std::int32_t>(due - now) > 0 ? due - now : 0;
}

void AnswerLedger::GiveUpOverdue(DWORD now)
{
    while (Owed() > 0 && OwedTimeLeft(now) == 0) {
        ++m_matched;
        ++m_givenUp;
    }
    if (Owed() == 0)
        m_unsureMs = 0;
}

DWORD AnswerLedger::WaitOn(DWORD now)
{
    GiveUpOverdue(now);
    return Owed() == 0 ? 0 : std::max<DWORD>(OwedTimeLeft(now), 1);
}

std::optional<AnswerLedger::Answer> AnswerLedger::Of(const ScalePacket& packet, std::uint16_t& code)
{
    code = 0;
    if (packet.Is(ScaleCommand::Ack))
        return Answer::Accepted;
    if (!packet.Is(ScaleCommand::Nak))
        return std::nullopt;
    ByteReader reader(packet.payload);
    // A refusal the sender does not know: the packet goes again.
    return reader.GetU16LE(code) && NakText(code) != nullptr ? Answer::Refused : Answer::Other;
}

DWORD AnswerLedger::AnswerTime() const
{
    return std::max<DWORD>(m_replyMs, m_slowestMs + m_slowestMs / 2);
}

DWORD AnswerLedger::QuietTime(DWORD floorMs) const
{
    return std::max<DWORD>(floorMs, m_longestMs + m_longestMs / 2);
}

// Why the verdict holds. The scales it is sound for are of two kinds:
//  (a) those that write no answer beyond one per packet they read, but may
//      leave a packet unanswered (drop it, hang up, never answer the reset);
//  (b) those that may write more (an acknowledgement twice, a stray one, a
//      stray refusal) but answer every packet they read.
// Both answer in the order they read, and each answer comes within the waits
// the sender gives it: an owed answer within its time (OwedTimeLeft, as long
// as a packet is given before "3 times out"), and after the reset's answer
// within the quiet time of the answer before (QuietTime). An owed answer given
// up thus never comes. A scale that writes an extra answer and also leaves a
// packet unanswered can put the one in the other's place; no sender can see
// that, as none can see a scale that acknowledges what it did not take.
// With A answers read for S sends:
//  - A == S: in (a) every send was answered, in (b) no answer is extra, so
//    answer j is send j's.
//  - A < S: only (a) is short of answers (what (b) owes comes in the wait for
//    it), and each answer came while the sends before it were answered or
//    given up: the running matching is the true one.
//  - A > S: only (b) writes more answers than sends, and with every answer in,
//    each record not taken drew at least one answer that is no
//    acknowledgement: the records sent less those answers were taken, and no
//    more can be said of which.
// A refusal only a record draws, matched to a clear or reset sent on a
// record's acknowledgement, shows the answers running one ahead after all: no
// count.
AnswerLedger::Verdict AnswerLedger::Judge() const
{
    const std::size_t answers = m_taken.size();
    const std::size_t sends = m_sends.size();
    if (answers <= sends)
        return JudgeInOrder(answers == sends);
    const auto records = static_cast<std::size_t>(std::count(m_records.begin(), m_records.end(), 1));
    const auto refusals = static_cast<std::size_t>(std::count_if(
        m_taken.begin(), m_taken.end(), [](const Taken& t) { return t.answer != Answer::Accepted; }));
    return { false, records - std::min(records, refusals), 0 };
}

AnswerLedger::Verdict AnswerLedger::JudgeInOrder(bool fifo) const
{
    std::vector<const Taken*> answerOf(m_sends.size(), nullptr);
    for (std::size_t j = 0; j < m_taken.size(); ++j) {
        const std::size_t send = fifo ? j : m_taken[j].send;
        if (send != kNone)
            answerOf[send] = &m_taken[j];
    }
    std::vector<std::uint8_t> taken(m_records.size(), 0);
    Verdict verdict;
    for (std::size_t i = 0; i < m_sends.size(); ++i) {
        const Taken* answer = answerOf[i];
        if (answer == nullptr)
            continue;
        const std::size_t packet = m_sends[i].packet;
        if (answer->answer == Answer::Accepted) {
            taken[packet] = 1;
        } else if (answer->answer == Answer::Refused) {
            // The clear or reset went on a record's acknowledgement: this
            // refusal may well be that record's.
            const Taken* before = i > 0 ? answerOf[i - 1] : nullptr;
            if (m_records[packet] == 0 && RefusesOnlyRecords(answer->code) && before != nullptr
                && before->answer == Answer::Accepted && m_records[m_sends[i - 1].packet] != 0)
                return { false, std::nullopt, 0 };
            if (verdict.refusal == 0)
                verdict.refusal = answer->code;
        }
    }
    std::size_t records = 0;
    for (std::size_t p = 0; p < m_records.size(); ++p)
        records += m_records[p] != 0 && taken[p] != 0;
    verdict.records = records;
    return verdict;
}
