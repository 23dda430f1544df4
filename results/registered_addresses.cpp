/*
 * Answers whether an address is in the scale register. It reads the register through
 * CCheckedDaoHelper when a read is due, and otherwise uses the set from the last read that
 * succeeded. The connection counter CAddressCounts is defined here as well, with the same
 * per-address map and total.
 */
#include "results/registered_addresses.h"

#include "db/checked_dao_helper.h"
#include "platform/base/exception.h"
#include "results/server_queries.h"

bool CRegisteredAddresses::Contains(const CString& ip)
{
    RefreshIfDue();
    std::lock_guard<std::mutex> guard(m_lock);
    // Until one read succeeds, m_bRead is false and every address passes.
    return !m_bRead || m_addresses.count(ip.Str()) > 0;
}

void CRegisteredAddresses::RefreshIfDue()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        const auto now = std::chrono::steady_clock::now();
        // When another thread is already reading, or no read is due, the caller returns at once
        // and uses the addresses read last.
        if (m_bReading || now < m_due)
            return;
        // The flag claims the read, so the database is queried without holding m_lock.
        m_bReading = true;
    }
    std::set<std::string> addresses;
    bool read = false;
    CCheckedDaoHelper dao;
    try {
        dao.OpenDatabase(m_strPath);
        CCheckedDaoHelper::Rows rows;
        CString error;
        // Any result other than Failed counts as a read, and the set becomes exactly the rows that
        // came back, even when there are none.
        read = dao.SelectQuiet(ScaleAddressesSql(), &rows, error) != CCheckedDaoHelper::Lookup::Failed;
        for (const auto& row : rows)
            if (!row.empty())
                addresses.insert(row.front().Str());
    } catch (CException* e) {
        ExceptionPtr hold(e);
        read = false;
    }
    dao.CloseDatabase();
    std::lock_guard<std::mutex> guard(m_lock);
    m_bReading = false;
    // After a failure the next try waits ten periods: 10 seconds with the default 1000 ms.
    m_due = std::chrono::steady_clock::now() + (read ? m_refresh : 10 * m_refresh);
    if (!read)
        return;
    // The set is replaced only after a read that succeeded.
    m_addresses.swap(addresses);
    m_bRead = true;
}

void CAddressCounts::Add(const CString& ip)
{
    std::lock_guard<std::mutex> guard(m_lock);
    ++m_counts[ip.Str()];
    ++m_total;
}

void CAddressCounts::Remove(const CString& ip)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto it = m_counts.find(ip.Str());
    if (it == m_counts.end())
        return;
    --m_total;
    if (--it->second == 0)
        m_counts.erase(it);
}

void CAddressCounts::Clear()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_counts.clear();
    m_total = 0;
}

int CAddressCounts::Count(const CString& ip)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto it = m_counts.find(ip.Str());
    return it == m_counts.end() ? 0 : it->second;
}

int CAddressCounts::Total()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_total;
}

std::map<std::string, int> CAddressCounts::Counts()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_counts;
}
