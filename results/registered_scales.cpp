/*
 * Caches the register's scales by address for two kinds of caller. Admits never waits for another
 * thread's read. Find loops until a read no older than one period exists. Read releases m_lock
 * while it queries, m_bReading keeps a second read out, and m_readDone wakes the threads that wait
 * in Find.
 */
#include "results/registered_scales.h"

#include "platform/base/exception.h"
#include "results/server_queries.h"

bool CRegisteredScales::Fresh(TimePoint now) const
{
    // Freshness is measured from the start of the read: with a 1000 ms refresh and a read starting
    // at t = 0, answers stay fresh until t = 1000 ms.
    return m_bTried && now < m_readStart + m_refresh;
}

bool CRegisteredScales::Admits(const CString& ip)
{
    std::unique_lock<std::mutex> lock(m_lock);
    const auto period = m_bFailed ? 10 * m_refresh : m_refresh;
    // Admits reads only when no other read is running; otherwise it uses the map of the last
    // successful read.
    if (!m_bReading && (!m_bTried || m_clock() >= m_readStart + period))
        Read(lock);
    return !m_bRead || m_scales.count(ip.Str()) > 0;
}

CCheckedDaoHelper::Lookup CRegisteredScales::Find(const CString& ip, RegisteredScale& scale, CString& error)
{
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;) {
        const TimePoint now = m_clock();
        if (Fresh(now))
            break;
        // After a wake the loop checks the clock again, since a read that just ended may already
        // be stale.
        if (m_bReading)
            m_readDone.wait(lock);
        else
            Read(lock);
    }
    if (m_bFailed) {
        error = m_strError;
        return CCheckedDaoHelper::Lookup::Failed;
    }
    const auto it = m_scales.find(ip.Str());
    if (it == m_scales.end())
        return CCheckedDaoHelper::Lookup::Missing;
    scale = it->second;
    return CCheckedDaoHelper::Lookup::Found;
}

void CRegisteredScales::Read(std::unique_lock<std::mutex>& lock)
{
    m_bReading = true;
    // The time is taken before the query, so a change made during the read falls inside the next
    // period.
    const TimePoint start = m_clock();
    lock.unlock();
    std::map<std::string, RegisteredScale> scales;
    CString error;
    bool read = false;
    CCheckedDaoHelper dao;
    try {
        dao.OpenDatabase(m_strPath);
        CCheckedDaoHelper::Rows rows;
        read = dao.SelectQuiet(RegisteredScalesSql(), &rows, error) != CCheckedDaoHelper::Lookup::Failed;
        for (const auto& row : rows)
            if (row.size() == 3)
                scales.emplace(row[0].Str(), RegisteredScale { row[1], row[2] });
    } catch (CException* e) {
        ExceptionPtr hold(e);
        error = e->GetErrorText();
        read = false;
    }
    dao.CloseDatabase();
    lock.lock();
    m_bReading = false;
    m_bTried = true;
    m_readStart = start;
    // A failed read keeps m_scales for Admits, but Find reports the failure with its text.
    m_bFailed = !read;
    m_strError = error;
    if (read) {
        m_scales.swap(scales);
        m_bRead = true;
    }
    m_readDone.notify_all();
}
