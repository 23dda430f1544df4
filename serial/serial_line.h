#pragma once
// CSerialLine: the COM port of the serial engine and what its monitoring
// thread cuts from the line: frames and join replies, each stamped with the
// generation of the frame written last and queued for the user-interface
// thread, which a message posted to the target window tells of each one.
//
// Threads: the monitoring thread only decodes and queues; the rest runs on
// the user-interface thread.

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <span>

#include "platform/base/bytes.h"
#include "platform/serial/serial_port.h"
#include "platform/wnd/core/wnd.h"
#include "protocol/link_frame.h"

// What the line brought: a join reply as captured, or a frame still stuffed.
struct LineCapture {
    bool join = false;
    unsigned generation = 0;
    ByteBuffer bytes;
};

class CSerialLine {
public:
    // message: the note posted to the target for each capture.
    explicit CSerialLine(UINT message);
    ~CSerialLine();
    CSerialLine(const CSerialLine&) = delete;
    CSerialLine& operator=(const CSerialLine&) = delete;

    // The window told of captures; nullptr: none (captures are still queued).
    void SetTarget(HWND target);

    // COM port (1-8) at 38400 baud, 8 data bits, no parity, 1 stop bit.
    [[nodiscard]] bool Open(int port);
    void StartMonitoring() { m_port.StartMonitoring(); }
    void Close() { m_port.Close(); }
    [[nodiscard]] bool IsOpen() const { return m_port.IsOpen() != FALSE; }
    void Write(std::span<const std::uint8_t> bytes) { m_port.WriteToPort(bytes); }

    // A new frame goes: what is queued is dropped, and the decoder starts
    // afresh with the next byte.
    void NewGeneration();
    [[nodiscard]] unsigned Generation() const;
    // The oldest capture queued, taken out.
    [[nodiscard]] std::optional<LineCapture> Next();

private:
    // State shared with the monitoring thread.
    struct Shared {
        std::mutex lock;
        std::deque<LineCapture> captures;
        std::atomic<unsigned> generation { 0 };
        unsigned decoderGeneration = 0; // monitoring thread only
        LinkReceiver receiver; // monitoring thread only
        HWND target = nullptr;
    };

    CSerialPort m_port;
    std::shared_ptr<Shared> m_shared;
};
