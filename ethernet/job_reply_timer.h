#pragma once
// JobReplyTimer: the reply timer of a TCP job, a timer of the work screen's
// window (id 200 + the job's slot), and whether it fired while a call of the
// job was on the stack, to be acted on when that call returns. A start or a
// stop forgets a firing held so. UI thread.

#include "ethernet/reply_timer.h"
#include "transfer/transfer_screen_host.h"

class JobReplyTimer {
public:
    // The window's host, the timer's id, and the reply time that Start(0)
    // waits, read at each start (the jobs' table may set new timings).
    void Set(CTransferScreenHost* host, int id, const UINT& replyMs)
    {
        m_timer.SetWindow(host->GetTransferWindow());
        m_timer.SetId(static_cast<UINT_PTR>(id));
        m_replyMs = &replyMs;
    }

    void Start(UINT ms = 0) // 0: the reply time
    {
        m_firedMeanwhile = false;
        m_timer.Start(ms != 0 ? ms : *m_replyMs);
    }
    void Stop()
    {
        m_firedMeanwhile = false;
        m_timer.Kill();
    }
    // Changes with every start and stop.
    [[nodiscard]] unsigned Generation() const { return m_timer.Generation(); }
    // Fired while a call of the job is on the stack: stopped, and held.
    void HoldFiring()
    {
        Stop();
        m_firedMeanwhile = true;
    }
    // The firing held, taken: true when there was one.
    [[nodiscard]] bool TakeHeldFiring()
    {
        const bool fired = m_firedMeanwhile;
        m_firedMeanwhile = false;
        return fired;
    }

private:
    ReplyTimer m_timer;
    const UINT* m_replyMs = nullptr;
    bool m_firedMeanwhile = false;
};
