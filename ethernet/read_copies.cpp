/*
 * Sorts each incoming record into a record of its own, a copy, or one held back. It uses the
 * records already taken, a replay position set by Resent, and the answers still owed to resent
 * requests.
 */
#include "ethernet/read_copies.h"

ReadCopies::Outcome ReadCopies::Take(const ByteBuffer& record)
{
    Outcome out;
    if (m_replayAt < m_taken.size() && record == m_taken[m_replayAt]) {
        ++m_replayAt;
        out.now = Now::Copy;
        if (m_replayShown) {
            out.copies = 1;
        } else if (m_held) {
            // The second record in order: the scale started the read over.
            m_held.reset();
            m_replayShown = true;
            out.copies = 2;
        } else {
            m_held = record;
            out.now = Now::Held;
        }
        return out;
    }
    // A mismatch ends any replay; a held record then proves a line of its own and joins m_taken.
    m_replayAt = kNone;
    m_replayShown = false;
    out.release = Release();
    if (RepeatsAnswer(record)) {
        out.now = Now::Copy;
        out.copies = 1;
        return out;
    }
    m_taken.push_back(record);
    return out;
}

std::optional<ByteBuffer> ReadCopies::Release()
{
    std::optional<ByteBuffer> held;
    held.swap(m_held);
    if (held)
        m_taken.push_back(*held);
    return held;
}

bool ReadCopies::RepeatsAnswer(const ByteBuffer& record)
{
    if (m_owed > 0) {
        --m_owed;
        if (record == m_repeat)
            return true;
    }
    // After one resend, the next record becomes m_repeat with one answer owed; an equal record
    // right after it is a copy.
    if (m_resends > 0) {
        m_repeat = record;
        m_owed = m_resends;
        m_resends = 0;
    }
    return false;
}
