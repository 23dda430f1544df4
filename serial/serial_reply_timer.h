#pragma once
// SerialReplyTimer: the work screen's timer 150 as the serial engine runs it,
// started as each frame goes and killed as its answer is taken.

#include "platform/wnd/core/wnd.h"
#include "serial/serial_host.h"

class SerialReplyTimer {
public:
    void SetHost(CSerialHost* host) { m_pHost = host; }
    // How long a reply is waited for.
    void SetTimeout(UINT milliseconds) { m_timeoutMs = milliseconds; }
    [[nodiscard]] UINT Timeout() const { return m_timeoutMs; }

    void Start()
    {
        if (HWND window = m_pHost->GetTransferWindow()) {
            ::SetTimer(window, kSerialReplyTimer, m_timeoutMs);
            m_bRunning = true;
        }
    }
    void Kill()
    {
        if (HWND window = m_pHost ? m_pHost->GetTransferWindow() : nullptr)
            ::KillTimer(window, kSerialReplyTimer);
        m_bRunning = false;
    }
    // Started and not killed since: a tick of timer 150 is the engine's.
    [[nodiscard]] bool IsRunning() const { return m_bRunning; }

private:
    CSerialHost* m_pHost = nullptr;
    UINT m_timeoutMs = kSerialReplyTimeoutMs;
    bool m_bRunning = false;
};
