/*
 * Collects the records a read brings back. Take joins each frame's piece into a whole record,
 * drops copies the scale sends again after the engine resends a frame, stores the rest through the
 * record store and counts them. StartSession clears the counts and the copy bookkeeping for each
 * scale, while StartRead clears only the count and any half-built record, so copies are recognised
 * across the reads of one session. Messages from storing collect in m_told until TakeTold.
 */
#include "serial/received_records.h"

#include "serial/serial_host.h"

void CReceivedRecords::StartSession()
{
    m_nStoredCount = 0;
    m_nRefusedCount = 0;
    m_nCutLines = 0;
    m_takenRecords.clear();
    m_copiesAllowed.clear();
    m_nResendsSeen = 0;
    m_bFirstAfterResend = false;
    m_nCopies = 0;
    m_told.clear();
}

void CReceivedRecords::StartRead()
{
    m_nStoredCount = 0;
    m_assembly.Clear();
}

CReceivedRecords::Taken CReceivedRecords::Take(
    const LinkFrame& frame, RecordKind kind, int resends, const RecordContext& context)
{
    const RecordAssembly::Result result
        = m_assembly.Add(frame.header.pieceCount, frame.header.pieceNumber, frame.payload);
    // Until the last piece arrives nothing is checked, stored or counted.
    if (result != RecordAssembly::Result::Whole)
        return Taken::Piece;
    if (IsCopy(resends))
        return Taken::Copy;
    // A refused record is told and not counted.
    if (!Store(kind, context)) {
        ++m_nRefusedCount;
        return Taken::Refused;
    }
    ++m_nStoredCount;
    m_pHost->ShowTransferProgress(CString::Formatted("%d", m_nStoredCount));
    return Taken::Stored;
}

bool CReceivedRecords::IsCopy(int resends)
{
    const ByteBuffer record(m_assembly.Record().begin(), m_assembly.Record().end());
    // A new resend count opens a window in which each record taken so far may come once more for
    // each time it was taken. Example: R was taken once and resends go from 0 to 1; the next R is
    // dropped as a copy and a second R is stored.
    if (resends != m_nResendsSeen) {
        m_nResendsSeen = resends;
        m_copiesAllowed = m_takenRecords;
        m_bFirstAfterResend = true;
    }
    const auto allowed = m_copiesAllowed.find(record);
    if (allowed != m_copiesAllowed.end() && allowed->second > 0) {
        --allowed->second;
        ++m_nCopies;
        m_assembly.Clear();
        return true;
    }
    ++m_takenRecords[record];
    // The answer to the resent frame: the answer to its first send may follow.
    if (m_bFirstAfterResend)
        ++m_copiesAllowed[record];
    m_bFirstAfterResend = false;
    return false;
}

BOOL CReceivedRecords::Store(RecordKind kind, const RecordContext& context)
{
    const ByteBuffer record(m_assembly.Record().begin(), m_assembly.Record().end());
    m_assembly.Clear();
    if (m_bMakeTarget) {
        // Cleared before the attempt, so a database that could not be made is not tried again for
        // later records, which go straight to the store at the same path.
        m_bMakeTarget = false;
        if (!m_pHost->MakeReceivedDatabase(m_strTargetDbPath)) {
            m_told.push_back(
                { CString::Formatted("The received-data database %s could not be made.", m_strTargetDbPath),
                    MB_OK | MB_ICONSTOP });
            return FALSE;
        }
    }
    return m_database.Store(
        m_strTargetDbPath, kind, record, context, RecordCarriage::Serial,
        [this](const CString& request, const CString& sql) { m_pHost->NoteReceivedRecord(request, sql); },
        [this](const CString& text, UINT type) {
            m_told.push_back({ text, type });
        },
        &m_nCutLines);
}

int CReceivedRecords::TakeCutLines()
{
    // Reset on taking, so each call counts only the lines since the last one.
    const int lines = m_nCutLines;
    m_nCutLines = 0;
    return lines;
}

CString CReceivedRecords::StoredText() const
{
    // A received-data database is made by the first record only: none then.
    CString text = m_nStoredCount == 0 ? CString("no records stored")
                                       : CString::Formatted("%d record%s stored in %s", m_nStoredCount,
                                           m_nStoredCount == 1 ? "" : "s", m_strTargetDbPath);
    // Example: with 3 stored and 1 copy the text reads "3 records stored in <path>; 1 copy the
    // scale sent again was not stored".
    if (m_nCopies > 0)
        text += CString::Formatted("; %d cop%s the scale sent again %s not stored", m_nCopies,
            m_nCopies == 1 ? "y" : "ies", m_nCopies == 1 ? "was" : "were");
    return text;
}
