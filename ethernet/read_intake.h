#pragma once
// ReadIntake: what a TCP read does with the records the scale sends it. A
// record shown to be a copy the scale sent again is dropped (ReadCopies), one
// that may be a copy is held until the next record shows what it is, and the
// rest go into the job's database, counted in the job's tally as stored, or
// refused (and told through the job's boxes). The text lines stored cut are
// told once, at the read's end. UI thread.

#include <optional>

#include "ethernet/read_copies.h"
#include "ethernet/transfer_job_owner.h"
#include "ethernet/transfer_tally.h"
#include "platform/base/bytes.h"

class CTransferHost;

class ReadIntake {
public:
    // The job and its tally: the job's own, which outlive it.
    ReadIntake(const TransferJobScale& job, TransferTally& tally)
        : m_job(job)
        , m_tally(tally)
    { }
    // Where the records go and what is told: before the first record.
    void SetOwners(CTransferHost& host, CTransferBoxes& boxes, CReceivedRecordStore& database);

    // The read starts: nothing taken, nothing held.
    void Clear() { m_copies.Clear(); }
    // The packet the read waits on went again; whole: a whole read.
    void Resent(bool whole) { m_copies.Resent(whole); }
    // A record came: a record held before that proves a line of its own is
    // stored now. TRUE when this one is a record of its own (Store it);
    // FALSE for a copy or a record held back.
    [[nodiscard]] BOOL Take(const ByteBuffer& record);
    // Stores a received record and counts it, stored or refused (and told).
    void Store(const ByteBuffer& record);
    // The read ends: a record still held is stored.
    void KeepHeld();
    // Tells the text lines the read stored cut, once.
    void NoteCutLines();

private:
    const TransferJobScale& m_job;
    TransferTally& m_tally;
    CTransferHost* m_pHost = nullptr;
    CTransferBoxes* m_pBoxes = nullptr;
    CReceivedRecordStore* m_pDatabase = nullptr;
    ReadCopies m_copies; // the records the scale sent again after a resend
    BOOL m_bDbReady = FALSE; // the order's prepareDb has run
};
