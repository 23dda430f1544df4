/*
 * Tracks, for one session, which scales number their answers, which leave them at 0 and which have
 * answered at all, and whether the frame written last has its answer yet. The engine calls Owe as
 * each frame goes and Classify on each capture. It then calls Take to accept an answer, or Hold to
 * park a 0 that may be a repeat; TakeHeld later hands the parked one back to be taken. Take and
 * Hold fill the scale sets that later Classify calls read.
 */
#include "serial/serial_answer_ledger.h"

void SerialAnswerLedger::Restart()
{
    m_numbering.clear();
    m_plain.clear();
    m_answered.clear();
    m_unsureFrames.clear();
    m_lateEnd = LateEnd::None;
    // Owe also drops the held answer, so a restart leaves nothing parked.
    Owe();
}

void SerialAnswerLedger::Owe()
{
    m_bAnswered = false;
    m_held.reset();
}

SerialAnswerLedger::Match SerialAnswerLedger::Classify(const LinkFrame* answer, const ByteBuffer& sent) const
{
    LinkFrameHeader header;
    if (!answer || !LinkFrameHeader::Decode(sent, header))
        return Match::Answer;
    const std::uint16_t number = answer->header.sequence;
    const Scale source = answer->header.source;
    if (number == header.sequence)
        return Match::Answer;
    // Only a nonzero number equal to the frame a scale's answer was taken unsure for makes a late
    // answer; a 0 never does.
    if (const auto unsure = m_unsureFrames.find(source);
        number != 0 && unsure != m_unsureFrames.end() && unsure->second == number)
        return Match::Late;
    // The number here is either 0 or not the sent one; a wrong number, or a 0 from a scale shown
    // to number its answers, belongs to some other frame.
    if (number != 0 || m_numbering.contains(source))
        return Match::Stray;
    // Its first answer, or a scale known to leave its answers at 0.
    if (m_plain.contains(source) || !m_answered.contains(source))
        return Match::Answer;
    // A 0 from a scale that has answered before but has not shown either habit yet: for example, a
    // second answer of 0 to frame 7 lands here.
    return Match::Unsure;
}

void SerialAnswerLedger::Take(const LinkFrame* answer, const ByteBuffer& sent, bool unsure)
{
    m_bAnswered = true;
    m_bCommandUnsure = m_bCommandUnsure || unsure;
    m_held.reset();
    if (!answer)
        return;
    const Scale source = answer->header.source;
    m_answered.insert(source);
    LinkFrameHeader header;
    const bool decoded = LinkFrameHeader::Decode(sent, header);
    if (unsure) {
        // Marking the scale plain lets its later 0s pass straight as answers rather than as
        // Unsure.
        m_plain.insert(source);
        if (decoded)
            m_unsureFrames[source] = header.sequence;
    }
    // Only a nonzero number equal to the sent one proves the scale numbers its answers; a 0 proves
    // nothing.
    if (answer->header.sequence != 0 && decoded && answer->header.sequence == header.sequence)
        m_numbering.insert(source);
}

SerialAnswerLedger::Held SerialAnswerLedger::Hold(
    const LinkFrame& answer, const ByteBuffer& captured, bool unsure)
{
    if (!m_held) {
        m_held = HeldAnswer { captured, unsure };
        return Held::First;
    }
    if (m_held->bytes == captured)
        return Held::Again;
    // A second, different answer while an unsure 0 is held shows this scale really answers with 0.
    if (m_held->unsure)
        m_plain.insert(answer.header.source);
    return Held::Other;
}

std::optional<SerialAnswerLedger::HeldAnswer> SerialAnswerLedger::TakeHeld()
{
    // Moving out leaves m_held engaged with a moved-from value, so it is reset explicitly.
    std::optional<HeldAnswer> held = std::move(m_held);
    m_held.reset();
    return held;
}
