#pragma once
// CScaleLink: what happens next in an RS-232 session. For each step it has
// one link frame built and handed to the engine (CLinkFrames); after every
// report of the engine the work screen calls OnReply, which reads the mailbox
// and chooses the next step.
//
//   TRANS        OPEN -> JOIN -> clear -> records (or a selection) -> ENDJOIN -> CLOSE
//   RECV         OPEN -> JOIN -> request -> records, each acknowledged -> end of
//                data -> REQUEST_END, pause -> ENDJOIN -> CLOSE
//   BROAD_TRANS  the broadcast session's passes (CBroadcastSession) around
//                the records, sent to "99"
//
// A stop is acted on once per session (latched until the next OPEN): ENDJOIN, or
// the broadcast's closing pass. Every wait ends: an unanswered ENDJOIN or
// ALL_ENDJOIN and the scale's refusals close the session too. What a read
// brings back is CReceivedRecords'; how a session ended, CSessionEnding's.
// The sending of records and the session's close are shared with the
// broadcast session, which the link runs for BROAD_TRANS.
// UI thread only.

#include <initializer_list>
#include <optional>
#include <vector>

#include "platform/base/cstring.h"
#include "protocol/data_kinds.h"
#include "serial/broadcast_session.h"
#include "serial/link_frames.h"
#include "serial/link_mailbox.h"
#include "serial/received_records.h"
#include "serial/serial_host.h"
#include "serial/serial_walk_state.h"
#include "serial/session_ending.h"
#include "transfer/transfer_rows.h"

class CSerialTransEngine;

class CScaleLink final : private CBroadcastLink {
public:
    CScaleLink();

    void SetOwnerView(CSerialHost* host, CSerialTransEngine* engine, const CSerialWalkState* walk);
    void SetLanguage(int language) { m_nLanguage = language; }
    // The pause before ENDJOIN after a read's end and after the one sales total
    // (2000 ms; shorter in tests).
    void SetPause(UINT milliseconds) { m_pauseMs = milliseconds; }
    // The database that a read's records go into; made by the host as the
    // first record comes when it is a received-data database.
    void SetTargetDatabase(const CString& path, bool makeOnFirstRecord = false)
    {
        m_records.SetTarget(path, makeOnFirstRecord);
    }
    // What the walk sends and the numbers a read asks for, read from the screen
    // when the user started it.
    void SetRows(TransferRowsPtr rows, std::vector<int> requestNumbers);
    // The frame counter starts again at 1 (every transfer start).
    void ResetSequence() { m_frames.ResetSequence(); }

    // Runs the engine's "OPEN" (mode, kind and scope written beforehand).
    void StartSession();
    // The session's reaction to the engine's last report.
    void OnReply();

    // The records stored by the last read, and the rows the last selective send
    // counted.
    int GetStoredCount() const { return m_records.StoredCount(); }
    const std::vector<int>& GetSelectedRows() const { return m_selectedRows; }

private:
    using Mailbox = LinkMailbox;

    // A stop asked for: ends the session once; false when none is to be acted on.
    bool OnStop(const Mailbox& box);
    // The engine's report of a late answer to a frame taken unsure: what was
    // accepted unsure is taken back; true when it ended the send here.
    bool OnLateAnswer();
    void OnSendReply(const CString& step);
    void OnRecvReply(const Mailbox& box);
    void StartFirstSend(const Mailbox& box) override;
    void StartFirstRequest(const Mailbox& box);
    // The acknowledgement of a clear, a record or the preset page: the next
    // record, or once the last has gone the end (ENDJOIN, or the broadcast's
    // status pass). False for any other step.
    bool OnRecordSent(const CString& step) override;
    void AfterClear(const DataKindInfo& route);
    void SendTableData(const DataKindInfo& route);
    void SendTableSelectData(const DataKindInfo& route);
    // error: why the record was not sent ("" when it went).
    void EndIfUnsent(const CString& error);
    void RequestNextOrEnd(const CString& step);
    // Closes the session, which moves the walk on; then tells what the
    // session's records had to tell on their way (a record the read could not
    // store) and boxes, in order, so that none holds a scale.
    void CloseAndTell(std::initializer_list<CReceivedRecords::Told> boxes) override;
    // The end of a session that did not go through: how, how far, which scale.
    CString EndingText(const CString& how, bool reading) const override;
    // The records the session was to send.
    int SentTotal() const;
    // ENDJOIN answered: complete, or the ending of a stop or a refusal.
    void OnEndJoined(bool reading);
    // Ends a session that has nothing to send: ENDJOIN, or the closing pass.
    void EndEarly();
    // Counts the selected rows; position 0. Returns the count.
    int CountSelection();
    // The request numbers up to the first 0; position 0. Returns the count.
    int CountRequestNumbers();
    void SendRequestEnd();

    // ---- received records --------------------------------------------------------
    // A data reply while records are awaited: taken, acknowledged. True when a
    // whole record was taken.
    bool OnDataRecord(const CString& step, RecordKind kind);
    // A copy, from a late answer and the answer to its resend, is neither
    // stored nor counted.
    void TakeCopy(const CString& step, std::uint8_t count, std::uint8_t number);

    CSerialHost* m_pHost = nullptr;
    CSerialTransEngine* m_pEngine = nullptr;
    const CSerialWalkState* m_pWalk = nullptr;
    int m_nLanguage = 2;
    UINT m_pauseMs = 2000;
    CLinkFrames m_frames;
    CReceivedRecords m_records;
    CSessionEnding m_ending;
    CBroadcastSession m_broadcast { *this, m_frames, m_ending };

    // Sending.
    int m_nRecordCount = 0;
    int m_nRecordIndex = 0;
    std::vector<int> m_selectedRows;

    // Reading by record numbers.
    std::vector<int> m_requestSource;
    int m_nRequestCount = 0;
    int m_nRequestPosition = 0;
    std::vector<int> m_requestNumbers;

    bool m_bStopLatched = false;
};
