/*
 * Picks which bytes of the frame handed over (m_transmit) go on the line next and keeps them in
 * m_copy: the join frame, the whole frame, or one piece at a time as counted by m_pieces.
 */
#include "serial/frame_in_flight.h"

#include <algorithm>

#include "protocol/link_frame.h"

void CFrameInFlight::TakeJoin()
{
    m_pieces.Reset();
    // Clamped to the frame, so a frame shorter than kJoinFrameSize is copied whole.
    const std::size_t length = std::min<std::size_t>(m_transmit.size(), kJoinFrameSize);
    m_copy.assign(m_transmit.begin(), m_transmit.begin() + static_cast<std::ptrdiff_t>(length));
    m_bJoin = true;
}

void CFrameInFlight::TakeWhole(int length)
{
    m_pieces.Reset();
    // A negative length takes nothing, and a length past the end takes the whole frame.
    const std::size_t size
        = std::min<std::size_t>(m_transmit.size(), static_cast<std::size_t>(std::max(0, length)));
    m_copy.assign(m_transmit.begin(), m_transmit.begin() + static_cast<std::ptrdiff_t>(size));
    m_bJoin = false;
}

bool CFrameInFlight::TakeData(int length)
{
    LinkFrameHeader header;
    // A header that cannot be decoded counts as zero pieces, so the frame goes whole.
    const std::size_t pieces = LinkFrameHeader::Decode(m_transmit, header) ? PieceCount(header.length) : 0;
    if (pieces < 2) {
        TakeWhole(length);
        return true;
    }
    m_pieces.Start(static_cast<int>(pieces));
    return TakePiece();
}

bool CFrameInFlight::TakeNextPiece()
{
    m_pieces.Advance();
    return TakePiece();
}

bool CFrameInFlight::TakePiece()
{
    ByteBuffer piece;
    if (!BuildPiece(m_transmit, static_cast<std::size_t>(m_pieces.Index()), piece).ok())
        return false;
    m_copy = std::move(piece);
    m_bJoin = false;
    return true;
}
