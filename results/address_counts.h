#pragma once
// CAddressCounts: the door's count of the connections of each address.

#include <map>
#include <mutex>
#include <string>

#include "platform/base/cstring.h"

// The connections of each address that the door let in and the server has
// not let go yet: the door's count of its places. Any thread.
class CAddressCounts {
public:
    void Add(const CString& ip);
    void Remove(const CString& ip);
    void Clear();
    [[nodiscard]] int Count(const CString& ip);
    [[nodiscard]] int Total();
    // Every address with its count.
    [[nodiscard]] std::map<std::string, int> Counts();

private:
    std::mutex m_lock;
    std::map<std::string, int> m_counts;
    int m_total = 0;
};
