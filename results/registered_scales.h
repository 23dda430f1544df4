#pragma once
// CRegisteredScales: the scale register ([ScaleMG] of Manager.mdb) as the
// results server knows it, the one place that tells whether an address is a
// registered scale: the door asks it, and so does each message for its
// scale's manager and name.
//
// Every answer is the register as it was at the start of a read at most one
// refresh period (kRegisterRefresh) before the question: a change to the
// register is seen within a second. The register is read on the asking
// thread, one read at a time.
//
// The door never waits for a read another thread makes, and goes on with the
// addresses read last. A register that cannot be read keeps them for the door
// and is tried again by the door only after ten periods, so that a lock does
// not hold the door at each try; until it has been read once, the door takes
// every address as registered, so that a register that cannot be read turns
// no scale away. A message is answered with the read's failure instead.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "db/checked_dao_helper.h"
#include "platform/base/cstring.h"

inline constexpr auto kRegisterRefresh = std::chrono::milliseconds(1000);

// A scale of the register: its row's manager id and name.
struct RegisteredScale {
    CString mgId;
    CString name;
};

class CRegisteredScales {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    explicit CRegisteredScales(CString managerPath, std::chrono::milliseconds refresh = kRegisterRefresh)
        : m_strPath(std::move(managerPath))
        , m_refresh(refresh)
    { }

    // Replaces the steady clock the reads are timed by; before the first
    // question.
    void SetClock(Clock clock) { m_clock = std::move(clock); }

    // The door's answer; any thread.
    [[nodiscard]] bool Admits(const CString& ip);
    // The scale at ip (its first row): Found, Missing when the register holds
    // no such address, Failed with the engine's text when it could not be
    // read. Waits for a read another thread makes. Any thread.
    [[nodiscard]] CCheckedDaoHelper::Lookup Find(const CString& ip, RegisteredScale& scale, CString& error);

private:
    using TimePoint = std::chrono::steady_clock::time_point;

    // The answers of the last read are no older than a period.
    bool Fresh(TimePoint now) const;
    // Reads the register with m_lock held by lock (released meanwhile).
    void Read(std::unique_lock<std::mutex>& lock);

    const CString m_strPath;
    const std::chrono::milliseconds m_refresh;
    Clock m_clock = [] { return std::chrono::steady_clock::now(); };
    std::mutex m_lock;
    std::condition_variable m_readDone;
    std::map<std::string, RegisteredScale> m_scales; // of the last read that succeeded
    bool m_bTried = false; // a read ended once
    bool m_bRead = false; // a read succeeded once
    bool m_bReading = false;
    bool m_bFailed = false; // the last read
    CString m_strError; // its failure
    TimePoint m_readStart; // of the last read
};
