#pragma once
// ReplyTimer: a reply timer of a window (WM_TIMER with its id), and whether it
// runs. Without a window it does nothing. UI thread.

#include "platform/base/types.h"
#include "platform/wnd/core/wnd.h"

class ReplyTimer {
public:
    void SetWindow(HWND window) { m_window = window; }
    void SetId(UINT_PTR id) { m_id = id; }
    [[nodiscard]] UINT_PTR Id() const { return m_id; }
    // Started and not killed since: a firing is its own.
    [[nodiscard]] bool IsRunning() const { return m_running; }
    // Changes with every start and kill: a firing taken after a change is stale.
    [[nodiscard]] unsigned Generation() const { return m_generation; }

    // Fires every ms until killed.
    void Start(UINT ms)
    {
        if (!m_window)
            return;
        m_running = true;
        ++m_generation;
        ::SetTimer(m_window, m_id, ms);
    }
    void Kill()
    {
        if (!m_running || !m_window)
            return;
        m_running = false;
        ++m_generation;
        ::KillTimer(m_window, m_id);
    }

private:
    HWND m_window = nullptr;
    UINT_PTR m_id = 0;
    bool m_running = false;
    unsigned m_generation = 0;
};
