#pragma once
// SerialAnswerLedger: what the RS-232 engine is owed for the frame it wrote
// last, and what each scale of the session has shown of its numbering.
//
// A frame is owed one answer: once one is taken, whatever else comes before
// the next frame is a repeat. An ACK, NAK or status reply answers the frame
// whose number it carries. A scale that leaves its answers at 0 is taken as
// not numbering them until it answers with a number; a 0 from it after an
// answer already taken may be that answer repeated (Unsure): the engine waits
// a short while for the numbered one (holding the 0) and takes the 0 when none
// comes; a different 0 after it is the answer, the one held its repeat. A numbered answer that comes later
// still with the number of the frame so taken is that frame's answer (Late).

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "platform/base/bytes.h"
#include "protocol/link_frame.h"

class SerialAnswerLedger {
public:
    enum class Match { Answer, Stray, Unsure, Late };

    // A session opens: nothing is known of its scales.
    void Restart();
    // An answer is owed again: a frame went, or the answer taken decided
    // nothing. What was held is dropped.
    void Owe();
    bool IsAnswered() const { return m_bAnswered; }

    // answer: the ACK, NAK or status reply captured (nullptr for any other
    // frame); sent: the frame last written, unstuffed.
    [[nodiscard]] Match Classify(const LinkFrame* answer, const ByteBuffer& sent) const;
    // The answer is taken; unsure when it was a 0 that no numbered answer
    // followed. What was held is dropped: it was a repeat.
    void Take(const LinkFrame* answer, const ByteBuffer& sent, bool unsure);

    // The late answer of a frame taken unsure has been heard: later ones of
    // its number are repeats.
    void Settle(const LinkFrame& late) { m_unsureFrames.erase(late.header.source); }

    // A command starts: none of its answers was taken unsure yet.
    void StartCommand() { m_bCommandUnsure = false; }
    // An answer of the command's frame, or of a piece of it, was taken unsure:
    // it may yet turn out to be a refusal.
    bool IsCommandUnsure() const { return m_bCommandUnsure; }

    // How the late answer of a frame taken unsure ended a send, which the
    // engine reports as "OK" over the frame then in flight: a refusal (its
    // word in the step) or answers that can no longer be matched.
    enum class LateEnd { None, Refused, Unmatched };
    void SetLateEnd(LateEnd end) { m_lateEnd = end; }
    // Taken out once read.
    [[nodiscard]] LateEnd TakeLateEnd() { return std::exchange(m_lateEnd, LateEnd::None); }

    // An answer as captured, held while more may follow: unsure, or the
    // answer of a frame sent again whose copies may come. The first is held;
    // the same again is dropped; another one is the answer (the one held was
    // a repeat, given before it), and an unsure one shows that the scale
    // leaves its answers at 0.
    enum class Held { First, Again, Other };
    [[nodiscard]] Held Hold(const LinkFrame& answer, const ByteBuffer& captured, bool unsure);
    bool IsHolding() const { return m_held.has_value(); }
    // The answer held, taken out.
    struct HeldAnswer {
        ByteBuffer bytes;
        bool unsure = false;
    };
    std::optional<HeldAnswer> TakeHeld();

private:
    using Scale = std::array<char, 2>;

    std::set<Scale> m_numbering; // answer with the frame's number
    std::set<Scale> m_plain; // leave their answers at 0
    std::set<Scale> m_answered; // have answered a frame
    std::map<Scale, std::uint16_t> m_unsureFrames; // the frame whose answer was taken unsure
    bool m_bAnswered = false;
    bool m_bCommandUnsure = false;
    LateEnd m_lateEnd = LateEnd::None;
    std::optional<HeldAnswer> m_held;
};
