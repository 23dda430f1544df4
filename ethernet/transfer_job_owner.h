#pragma once
// What a TCP transfer job (CTransThread) tells the table that owns it
// (CTransferJobs), and what it is given by it: the order and its scale, the
// table's shared tools and the durations. The table knows its jobs; a job
// knows only this interface. UI thread.

#include <cstddef>
#include <memory>

#include "platform/base/cstring.h"
#include "platform/base/types.h"
#include "transfer/transfer_boxes.h"
#include "transfer/transfer_order.h"

class CReceivedRecordStore;
class CScalePacketPoster;
class CScalePacketSender;

// Durations of a job; tests shorten them.
struct TransferTimings {
    UINT replyMs = 3000; // reply timer of every packet
    int connectMs = 5000; // connection attempt
    int sendMs = 1000; // one send
    // The least wait, after the closing reset's answer, for answers still on
    // their way; it grows with the slowest answer of the job.
    UINT graceMs = 20;
};

inline constexpr int kScalePort = 1239;

// What a job serves: the order, shared by the jobs of one start and unchanged
// while they run, and the one scale of it.
struct TransferJobScale {
    std::shared_ptr<const TransferOrder> order;
    std::size_t at = 0; // the scale, in order->scales
    int timerId = 0; // 200 + the job's slot

    [[nodiscard]] const TransferOrder& Order() const { return *order; }
    [[nodiscard]] const OrderScale& Scale() const { return order->scales[at]; }
    // Reads: the database the scale's records go into (its own, or the
    // order's target); sends: none.
    [[nodiscard]] CString DbPath() const
    {
        if (order->command != TransferCommand::Recv)
            return CString();
        return Scale().database.IsEmpty() ? order->targetDatabase : Scale().database;
    }
};

// The table's tools that its jobs share.
struct TransferJobTools {
    CScalePacketPoster& poster; // the socket threads' packets, per job, to the UI thread
    CScalePacketSender& sender; // writes that must not block the UI thread
    CReceivedRecordStore& database; // received records; stored item rows
    const TransferTimings& timings;
};

// Its boxes go through CTransferBoxes, the seam every transfer shows its boxes
// through.
class CTransferJobOwner : public CTransferBoxes {
public:
    // The job starts or stops counting as running: once each way.
    virtual void JobActive(BOOL active) = 0;
    // The job was closed or its thread ended: the table frees it when it may.
    virtual void NoteJobEnding() = 0;
    // A line for the progress dialog's lists of sent and received packets.
    virtual void LogSent(const CString& line) = 0;
    virtual void LogReceived(const CString& line) = 0;

protected:
    ~CTransferJobOwner() = default;
};
