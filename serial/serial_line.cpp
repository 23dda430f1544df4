/*
 * Wraps the COM port so that frames decoded on the monitoring thread become queued captures for
 * the user-interface thread. The byte handler reaches the shared state through a weak pointer, so
 * it stops touching that state once the line is destroyed. Each capture carries the generation
 * current when it completed. NewGeneration advances that number and empties the queue, so the
 * reader can tell stale replies apart.
 */
#include "serial/serial_line.h"

CSerialLine::CSerialLine(UINT message)
    : m_shared(std::make_shared<Shared>())
{
    m_port.SetErrorHook([](const CString&) {});
    std::weak_ptr<Shared> weak = m_shared;
    m_port.SetByteHandler([weak, message](BYTE byte) {
        const std::shared_ptr<Shared> line = weak.lock();
        if (!line)
            return;
        const unsigned generation = line->generation.load();
        // A bumped generation resets the decoder before this byte, so a half-decoded old frame
        // never merges into a new one.
        if (generation != line->decoderGeneration) {
            line->receiver.Reset();
            line->decoderGeneration = generation;
        }
        const LinkReceiver::Event event = line->receiver.Feed(byte);
        if (event == LinkReceiver::Event::None)
            return;
        LineCapture capture;
        capture.join = event == LinkReceiver::Event::JoinReply;
        capture.generation = generation;
        const auto captured = line->receiver.Captured();
        capture.bytes.assign(captured.begin(), captured.end());
        HWND target = nullptr;
        {
            std::lock_guard<std::mutex> guard(line->lock);
            line->captures.push_back(std::move(capture));
            target = line->target;
        }
        if (target)
            ::PostMessage(target, message);
    });
}

CSerialLine::~CSerialLine()
{
    SetTarget(nullptr);
    m_port.Close();
}

void CSerialLine::SetTarget(HWND target)
{
    std::lock_guard<std::mutex> guard(m_shared->lock);
    m_shared->target = target;
}

bool CSerialLine::Open(int port)
{
    // Ports outside 1-8, such as the 0 given when no walk is set, fail without touching the port.
    return port >= 1 && port <= 8 && m_port.InitPort(static_cast<UINT>(port), 38400, 'N', 8, 1, 9, 2048);
}

void CSerialLine::NewGeneration()
{
    // The counter moves before the queue is cleared, so a capture pushed in between carries the
    // old generation and can be compared away.
    m_shared->generation.fetch_add(1);
    std::lock_guard<std::mutex> guard(m_shared->lock);
    m_shared->captures.clear();
}

unsigned CSerialLine::Generation() const
{
    return m_shared->generation.load();
}

std::optional<LineCapture> CSerialLine::Next()
{
    std::lock_guard<std::mutex> guard(m_shared->lock);
    if (m_shared->captures.empty())
        return std::nullopt;
    LineCapture capture = std::move(m_shared->captures.front());
    m_shared->captures.pop_front();
    return capture;
}
