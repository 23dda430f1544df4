/*
 * Keeps the TCP transfer jobs by token, checks and launches them, hands them their socket messages
 * and reply timers, and frees the ones that have ended. Every call into a job from outside raises
 * m_nDispatchDepth and afterwards lets held jobs take what came for them; Reap frees nothing while
 * that depth is above zero, and only after some job has noted its ending. Jobs are created
 * suspended and resumed only once each has its job and its running reply timer.
 */
#include "ethernet/transfer_jobs.h"

#include <algorithm>

#include "ethernet/eth_trans_status_dlg.h"
#include "platform/wnd/core/msgbox.h"
#include "platform/wnd/core/sync.h"
#include "platform/wnd/core/wnd.h"

CTransferJobs::CTransferJobs(CTransferHost& host, TransferTimings timings)
    : m_host(host)
    , m_timings(timings)
    , m_poster(host.GetTransferWindow(), WM_TRANS_SOCKET_DATA)
    , m_slots(kMaxTransferJobs, 0)
{ }

CTransferJobs::~CTransferJobs()
{
    // The host may be going away: no timers or flags of it are touched.
    for (auto& [token, job] : m_jobs)
        job->Abandon();
    for (auto& [token, job] : m_jobs) {
        job->WaitForThread();
        m_poster.Forget(token);
        m_sender.Forget(token);
    }
}

BOOL CTransferJobs::Check(const TransferOrder& order, std::size_t count)
{
    // A refusal goes through this table's MessageBox, so other jobs keep being served while it is
    // open; it returns FALSE so the checks below read as one chain.
    const auto refuse = [this](const char* text) {
        MessageBox(text, MB_OK | MB_ICONSTOP);
        return FALSE;
    };
    Reap();
    if (m_nActive > 0)
        return refuse(kTransferRunningText);
    // kMaxTransferJobs is 180, matching the 180 slots in m_slots.
    if (count > static_cast<std::size_t>(kMaxTransferJobs))
        return refuse("At most 180 scales can take part in one transfer.");
    if (order.receiveNumbers.size() > kMaxRequestNumbers)
        return refuse("At most 999 numbers can be read at once.");
    if (!FirstTransferStep(order.command, order.kind, order.scope))
        return refuse("This data cannot be transferred this way.");
    return TRUE;
}

BOOL CTransferJobs::Start(const TransferOrder& order)
{
    return Check(order, order.scales.size()) && Launch(order, 0, order.scales.size());
}

BOOL CTransferJobs::StartScale(const TransferOrder& order, std::size_t at)
{
    // The index is tested first, so an out-of-range scale is refused without any box.
    return at < order.scales.size() && Check(order, 1) && Launch(order, at, 1);
}

BOOL CTransferJobs::Launch(const TransferOrder& order, std::size_t first, std::size_t count)
{
    std::vector<CTransThread*> started;
    // One copy of the order, shared read-only by every job of this start.
    const auto shared = std::make_shared<const TransferOrder>(order);
    for (std::size_t i = 0; i < count; ++i) {
        // Suspended, so Run cannot start before SetJob and Begin.
        auto* job = AfxBeginThread<CTransThread>(THREAD_PRIORITY_IDLE, 0, CREATE_SUSPENDED);
        if (job == nullptr)
            continue; // no thread: this scale is left out
        // Tokens start at 1 and only grow, so 0 always means a free slot.
        const UINT_PTR token = m_nextToken++;
        // The timer id is 200 plus the slot, not the scale index: StartScale of scale 5 still uses
        // slot 0 and timer 200.
        const TransferJobScale scale { shared, first + i, static_cast<int>(kFirstTransferTimer + i) };
        job->SetJob(
            &m_host, this, TransferJobTools { m_poster, m_sender, m_database, m_timings }, token, scale);
        m_slots[i] = token;
        m_jobs.emplace(token, std::unique_ptr<CTransThread>(job));
        started.push_back(job);
    }
    if (started.empty())
        return FALSE;
    if (m_pStatus != nullptr)
        m_pStatus->BeginTransfer();
    for (CTransThread* job : started) {
        // Begin starts the reply timer before the thread can try to connect, so the connection
        // wait is guarded from the start.
        job->Begin();
        job->ResumeThread();
    }
    return TRUE;
}

void CTransferJobs::OnSocketData(UINT_PTR token)
{
    if (CTransThread* job = Find(token)) {
        ++m_nDispatchDepth;
        job->OnSocketData();
        ResumeHeld();
        --m_nDispatchDepth;
    }
    Reap();
}

BOOL CTransferJobs::OnTimer(UINT id)
{
    if (id < kFirstTransferTimer || id > kLastTransferTimer)
        return FALSE;
    // An id from 380 to 599 gives a slot of 180 or more, for which InSlot returns null, so that
    // timer is killed here.
    CTransThread* job = InSlot(static_cast<int>(id - kFirstTransferTimer));
    if (job == nullptr || job->IsClosed() || job->GetTimerId() != static_cast<int>(id)) {
        ::KillTimer(m_host.GetTransferWindow(), id);
        return TRUE;
    }
    ++m_nDispatchDepth;
    job->OnReplyTimeout();
    ResumeHeld();
    --m_nDispatchDepth;
    Reap();
    return TRUE;
}

int CTransferJobs::MessageBox(const CString& text, UINT type, const CString& caption)
{
    ++m_nDispatchDepth;
    // An empty caption uses AfxMessageBox, which shows the program's name.
    const int answer
        = caption.IsEmpty() ? AfxMessageBox(text, type) : ::MessageBox(nullptr, text, caption, type);
    // Jobs that were given packets or a timer firing while the box was open take them now.
    ResumeHeld();
    --m_nDispatchDepth;
    return answer;
}

void CTransferJobs::ResumeHeld()
{
    // Jobs may end while resuming: walk a copy of the tokens.
    std::vector<UINT_PTR> held;
    for (const auto& [token, job] : m_jobs) {
        // A job still on the stack keeps holding; it is resumed after its own call returns.
        if (job->IsHeld() && !job->IsBusy())
            held.push_back(token);
    }
    for (UINT_PTR token : held) {
        // Checked again, because an earlier resume may have ended this job or put it on the stack.
        if (CTransThread* job = Find(token); job != nullptr && !job->IsBusy())
            job->ResumeHeld();
    }
}

void CTransferJobs::SetStatusDialog(CEthTransStatusDlg* dialog)
{
    // The old dialog loses its handler, so its Stop can no longer reach this table.
    if (m_pStatus != nullptr)
        m_pStatus->SetStopHandler(nullptr);
    m_pStatus = dialog;
    if (m_pStatus != nullptr)
        m_pStatus->SetStopHandler([this] { ObeyStop(); });
}

void CTransferJobs::ObeyStop()
{
    std::vector<UINT_PTR> tokens;
    for (const auto& [token, job] : m_jobs)
        tokens.push_back(token);
    ++m_nDispatchDepth;
    for (UINT_PTR token : tokens) {
        // A job on the stack (its box is open) sees the flag when it goes on.
        if (CTransThread* job = Find(token); job != nullptr && !job->IsBusy())
            job->ObeyStop();
    }
    --m_nDispatchDepth;
    Reap();
}

void CTransferJobs::JobActive(BOOL active)
{
    const int before = m_nActive;
    m_nActive += active ? 1 : -1;
    // Only the crossings change the host's flag: 0 to 1 sets it, 1 to 0 clears it, and 2 to 3 does
    // nothing.
    if (before == 0 && m_nActive > 0)
        m_host.SetTransferActive(1);
    else if (before > 0 && m_nActive == 0)
        m_host.SetTransferActive(0);
}

void CTransferJobs::LogSent(const CString& line)
{
    if (m_pStatus != nullptr)
        m_pStatus->AddSent(line);
}

void CTransferJobs::LogReceived(const CString& line)
{
    if (m_pStatus != nullptr)
        m_pStatus->AddReceived(line);
}

CTransThread* CTransferJobs::Find(UINT_PTR token) const
{
    const auto it = m_jobs.find(token);
    return it == m_jobs.end() ? nullptr : it->second.get();
}

CTransThread* CTransferJobs::InSlot(int slot) const
{
    if (slot < 0 || slot >= kMaxTransferJobs || m_slots[static_cast<std::size_t>(slot)] == 0)
        return nullptr;
    return Find(m_slots[static_cast<std::size_t>(slot)]);
}

void CTransferJobs::Reap()
{
    // Freeing a job whose call is still on the stack would leave that call running on a destroyed
    // object.
    if (m_nDispatchDepth > 0 || !m_bReapDue)
        return; // a job may be on the stack, or none has ended
    m_bReapDue = FALSE;
    for (auto it = m_jobs.begin(); it != m_jobs.end();) {
        CTransThread* job = it->second.get();
        // Both are needed: a closed job whose thread still runs may still post items.
        if (!job->IsClosed() || !job->HasEnded()) {
            ++it;
            continue;
        }
        job->WaitForThread(); // it has posted its last item
        for (UINT_PTR& slot : m_slots) {
            if (slot == it->first)
                slot = 0;
        }
        // Once the token is forgotten, a late message 1324 for it finds no job.
        m_poster.Forget(it->first);
        m_sender.Forget(it->first); // the socket goes with the job
        it = m_jobs.erase(it);
    }
}
