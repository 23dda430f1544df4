#pragma once
// CFrameInFlight: the frame the scale link handed the engine and what of it
// goes on the line: the join frame, the frame whole, or its pieces one after
// the other, each once the scale has acknowledged the one before. The copy
// last taken is what a resend writes again and what an answer is matched
// against. UI thread only.

#include "platform/base/bytes.h"
#include "serial/serial_steps.h"

class CFrameInFlight {
public:
    // The frame the next command sends (whole, unstuffed).
    void Set(ByteBuffer frame) { m_transmit = std::move(frame); }
    // The frame handed over is used up: its step was reported.
    void Release() { m_transmit.clear(); }

    // The join frame goes.
    void TakeJoin();
    // The frame goes whole: its first length bytes.
    void TakeWhole(int length);
    // A record frame: its first piece when its payload needs two or more,
    // else the frame whole. False when the piece cannot be built.
    [[nodiscard]] bool TakeData(int length);
    // After the piece out was acknowledged: another follows.
    [[nodiscard]] bool HasNextPiece() const { return m_pieces.HasNext(); }
    // The next piece; false when it cannot be built.
    [[nodiscard]] bool TakeNextPiece();

    // The frame or piece last taken, unstuffed.
    [[nodiscard]] const ByteBuffer& Copy() const { return m_copy; }
    [[nodiscard]] bool IsJoin() const { return m_bJoin; }

private:
    [[nodiscard]] bool TakePiece();

    ByteBuffer m_transmit;
    SerialPieces m_pieces;
    ByteBuffer m_copy;
    bool m_bJoin = false;
};
