/*
 * Counts the open connections of each address under one mutex. m_total stays the sum of m_counts,
 * because Add raises both and Remove lowers both only when the address has an entry.
 */
#include "results/address_counts.h"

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
    // An entry is erased at zero, so Counts lists only addresses that still have connections.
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
    // Returns a copy taken under the lock, so the caller reads it without holding m_lock.
    return m_counts;
}
