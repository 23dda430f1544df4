/*
 * Walks the order's scales over TCP one job at a time. Start copies the order, clears the Ethernet
 * stop flag and starts scale 0, and Step keeps the started job's token. OnStepDone and Poke post a
 * single next-step message once that job has ended. OnNext then steps to the next index, or after
 * a stop ends the loop and names the scales not asked.
 */
#include "screens/result_loop.h"

#include "ethernet/transfer_jobs.h"
#include "platform/wnd/core/msgbox.h"
#include "platform/wnd/core/wnd.h"

CResultLoop::CResultLoop(CTransferJobs& jobs, HWND window)
    : m_jobs(jobs)
    , m_hWnd(window)
{ }

void CResultLoop::Start(const TransferOrder& order)
{
    m_order = order;
    m_bRunning = TRUE;
    m_bPosted = FALSE;
    m_jobs.Host().SetEthernetStop(0);
    Step(0);
}

void CResultLoop::Step(int index)
{
    m_nIndex = index;
    // The token is reset before the start, so when slot 0 holds no job the old scale's token is
    // not kept.
    m_token = 0;
    if (index < 0 || index >= static_cast<int>(m_order.scales.size())
        || !m_jobs.StartScale(m_order, static_cast<std::size_t>(index))) {
        m_bRunning = FALSE;
        return;
    }
    if (CTransThread* started = m_jobs.InSlot(0))
        m_token = started->GetToken();
}

BOOL CResultLoop::CurrentJobEnded() const
{
    const CTransThread* job = m_jobs.Find(m_token);
    return job == nullptr || job->IsClosed();
}

void CResultLoop::PostNext()
{
    if (m_bPosted)
        return;
    m_bPosted = TRUE;
    ::PostMessage(m_hWnd, WM_RESULT_LOOP_NEXT, 0, 0);
}

void CResultLoop::OnStepDone()
{
    if (m_bRunning)
        PostNext();
}

void CResultLoop::Poke()
{
    if (m_bRunning && CurrentJobEnded())
        PostNext();
}

void CResultLoop::OnNext()
{
    // Cleared before the checks, so a later OnStepDone or Poke can post again when this message
    // finds the job still running.
    m_bPosted = FALSE;
    if (!m_bRunning || !CurrentJobEnded())
        return;
    if (!m_jobs.Host().GetEthernetStop()) {
        Step(m_nIndex + 1);
        return;
    }
    m_bRunning = FALSE;
    // The scales left out are named, so none is taken for asked.
    CString left;
    // Starts just past the current index; a stop at the last scale leaves the text empty and shows
    // no box.
    for (std::size_t i = static_cast<std::size_t>(m_nIndex) + 1; i < m_order.scales.size(); ++i) {
        const OrderScale& scale = m_order.scales[i];
        left += (left.IsEmpty() ? "" : ", ")
            + (scale.name.IsEmpty() ? scale.address
                                    : CString::Formatted("%s (%s)", scale.name, scale.address));
    }
    if (!left.IsEmpty())
        AfxMessageBox("Stopped; these scales were not asked: " + left + ".", MB_OK | MB_ICONEXCLAMATION);
}
