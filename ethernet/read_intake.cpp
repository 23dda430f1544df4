/*
 * Feeds each record of a TCP read through ReadCopies, stores the ones it lets through in the job's
 * database, and keeps the job's tally. SetOwners must run before the first record, since Store and
 * NoteCutLines use the pointers it sets.
 */
#include "ethernet/read_intake.h"

#include "ethernet/transfer_host.h"
#include "platform/base/datetime.h"
#include "transfer/received_record_store.h"

void ReadIntake::SetOwners(CTransferHost& host, CTransferBoxes& boxes, CReceivedRecordStore& database)
{
    m_pHost = &host;
    m_pBoxes = &boxes;
    m_pDatabase = &database;
}

BOOL ReadIntake::Take(const ByteBuffer& record)
{
    const ReadCopies::Outcome seen = m_copies.Take(record);
    // A held record that proved a line of its own is stored before the caller stores the current
    // one, which keeps their order.
    if (seen.release)
        Store(*seen.release);
    m_tally.droppedCopies += seen.copies;
    return seen.now == ReadCopies::Now::Record;
}

void ReadIntake::KeepHeld()
{
    if (const std::optional<ByteBuffer> held = m_copies.Release())
        Store(*held);
}

void ReadIntake::Store(const ByteBuffer& record)
{
    const TransferOrder& order = m_job.Order();
    const std::optional<RecordKind> kind = KindInfo(order.kind).received;
    if (!kind) {
        ++m_tally.refused;
        return;
    }
    // prepareDb runs at most once per intake, before the first record is stored; the flag is set
    // even when the order has none.
    if (!m_bDbReady && order.prepareDb)
        order.prepareDb(m_job.DbPath());
    m_bDbReady = TRUE;
    SYSTEMTIME now;
    GetLocalTime(&now);
    // Rows carry the order's user id (empty without rows), today's date as FormatDay writes it,
    // and the scale's address.
    const RecordContext context { order.rows ? order.rows->userId : std::string(),
        FormatDay(now.wYear, now.wMonth, now.wDay), m_job.Scale().address.Str() };
    // A refused record is told and not counted.
    if (!m_pDatabase->Store(
            m_job.DbPath(), *kind, record, context, RecordCarriage::Tcp,
            [this](const CString& request, const CString& sql) { m_pHost->NoteReceivedRecord(request, sql); },
            [this](const CString& text, UINT type) { m_pBoxes->JobMessageBox(text, type); },
            &m_tally.cutLines)) {
        ++m_tally.refused;
        return;
    }
    ++m_tally.stored;
    m_pHost->ShowTransferProgress(CString::Formatted("%d", m_tally.stored));
}

void ReadIntake::NoteCutLines()
{
    if (m_tally.cutLines > 0)
        m_pBoxes->JobMessageBox(
            CString::Formatted("%s: %d text lines were longer than their column and were stored cut.",
                ScaleLabel(m_job), m_tally.cutLines),
            MB_OK | MB_ICONINFORMATION);
    // Reset so the count is told once per read.
    m_tally.cutLines = 0;
}
