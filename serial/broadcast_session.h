#pragma once
// CBroadcastSession: a scale link session that sends once to every chosen
// scale of the line. It joins each chosen scale, tells each joined scale that
// a broadcast starts, has the link send the records to "99", asks each joined
// scale for its status and ends each joined scale's session:
//
//   OPEN -> JOIN each chosen scale -> BROAD_START each joined scale -> records
//   -> BROAD_STATUS_REQ each -> ALL_ENDJOIN each -> CLOSE
//   (scale settings: one frame, then ALL_RESET each)
//
// The records, the ending's counts and the close are the link's (CBroadcastLink).
// UI thread only.

#include <initializer_list>

#include "platform/base/cstring.h"
#include "serial/broadcast_scales.h"
#include "serial/link_frames.h"
#include "serial/link_mailbox.h"
#include "serial/received_records.h"
#include "serial/serial_walk_state.h"
#include "serial/session_ending.h"

class CSerialTransEngine;

// What a broadcast session asks of the scale link it runs in.
class CBroadcastLink {
public:
    // The records go from the first (or the session ends when there are none).
    virtual void StartFirstSend(const LinkMailbox& box) = 0;
    // A record's acknowledgement: the next record, or the status pass once the
    // last has gone. False for any other step.
    virtual bool OnRecordSent(const CString& step) = 0;
    // The ending of a send that went as how, with the session's counts.
    virtual CString EndingText(const CString& how, bool reading) const = 0;
    // Closes the session, then tells boxes in order.
    virtual void CloseAndTell(std::initializer_list<CReceivedRecords::Told> boxes) = 0;

protected:
    ~CBroadcastLink() = default;
};

class CBroadcastSession {
public:
    CBroadcastSession(CBroadcastLink& link, CLinkFrames& frames, CSessionEnding& ending);

    void SetOwner(CSerialTransEngine* engine, const CSerialWalkState* walk);
    // The session's reaction to the engine's report (box: the mailbox read).
    void OnReply(const LinkMailbox& box);
    // The last record went: each joined scale is asked for its status.
    void StartStatusPass();
    // Each joined scale's session is ended; with none joined the session closes.
    void StartClosingPass();

private:
    using IndexSender = void (CBroadcastSession::*)(int);

    // The steps of the broadcast's own frames; false for any other step.
    bool OnPass(const LinkMailbox& box);
    void SendJoin(int index);
    void SendBroadStart(int index);
    void SendStatusRequest(int index);
    void SendAllEndJoin(int index);
    void SendAllReset(int index);
    // A pass over the joined scales from the first; the next one, false once
    // the last has been served.
    void StartPass(IndexSender send);
    bool StepPass(IndexSender send);
    void Finish();

    CBroadcastLink& m_link;
    CLinkFrames& m_frames;
    CSessionEnding& m_ending;
    CSerialTransEngine* m_pEngine = nullptr;
    const CSerialWalkState* m_pWalk = nullptr;
    CBroadcastScales m_scales;
};
