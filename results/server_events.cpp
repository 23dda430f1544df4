/*
 * Gathers the results server's connection events into one queue guarded by m_lock. The listening
 * thread adds accepts, and each connection's reader adds its closing and its byte blocks, which
 * CutServerMessages turns into whole messages. The serving thread blocks in Wait and drains the
 * queue with Take. Per-connection counts of queued messages and ends are kept beside the deque,
 * raised by Push and lowered by Take, so MessageWaits and Ended answer without scanning it.
 */
#include "results/server_events.h"

#include "protocol/server_messages.h"

// The first two bytes of each message are its command, low byte first, and ServerMessageLength
// gives the whole message's length from it.
std::vector<ByteBuffer> CutServerMessages(ByteBuffer& pending)
{
    std::vector<ByteBuffer> messages;
    std::size_t used = 0;
    while (pending.size() - used >= 2) {
        const std::size_t length = ServerMessageLength(pending[used] | pending[used + 1] << 8);
        // A length of 0 clears all pending bytes, but messages already cut in this call are still
        // returned.
        if (length == 0) {
            pending.clear();
            return messages;
        }
        // E.g. with 10 bytes pending and a 6-byte message first, that message is cut and used
        // becomes 6; if the next needs 8 of the 4 left, the loop stops and those 4 wait for the
        // next block.
        if (pending.size() - used < length)
            break;
        messages.emplace_back(pending.begin() + static_cast<std::ptrdiff_t>(used),
            pending.begin() + static_cast<std::ptrdiff_t>(used + length));
        used += length;
    }
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(used));
    return messages;
}

CServerEventQueue::~CServerEventQueue()
{
    Clear();
}

void CServerEventQueue::Push(ServerEvent event)
{
    // The arrival is stamped when the event is queued.
    event.arrival = std::chrono::steady_clock::now();
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // These counts feed MessageWaits and Ended, and Take undoes them.
        if (event.kind == ServerEvent::Kind::Message)
            ++m_waitingMessages[event.connection];
        if (event.kind == ServerEvent::Kind::Closed)
            m_waitingEnds.insert(event.connection);
        m_events.push_back(std::move(event));
        m_bSignalled = true;
    }
    // The notify comes after the lock is released, so the woken waiter need not block on it.
    m_signal.notify_one();
}

void CServerEventQueue::PushAccepted(UINT_PTR connection, std::unique_ptr<CSocket> socket)
{
    ServerEvent event;
    event.kind = ServerEvent::Kind::Accepted;
    event.connection = connection;
    event.socket = std::move(socket);
    event.reader = std::make_unique<CSocketReader>();
    event.arrival = std::chrono::steady_clock::now();
    {
        // The reader's first bytes wait for the lock: they follow the accept.
        std::lock_guard<std::mutex> guard(m_lock);
        ServerEvent& queued = m_events.emplace_back(std::move(event));
        // The accept is queued whether or not Start succeeded, and readerStarted tells the taker
        // which.
        queued.readerStarted = queued.reader->Start(*queued.socket, *this, connection).ok() ? TRUE : FALSE;
        m_bSignalled = true;
    }
    m_signal.notify_one();
}

void CServerEventQueue::PushAcceptFailed()
{
    ServerEvent event;
    // It has no connection, so connection stays 0.
    event.kind = ServerEvent::Kind::AcceptFailed;
    Push(std::move(event));
}

void CServerEventQueue::OnSocketBytes(UINT_PTR connection, std::span<const std::uint8_t> bytes)
{
    std::vector<ByteBuffer> messages;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        ByteBuffer& pending = m_pending[connection];
        pending.insert(pending.end(), bytes.begin(), bytes.end());
        // Push takes m_lock itself, so the messages are pushed only after this guard is released,
        // because one thread cannot lock a std::mutex twice.
        messages = CutServerMessages(pending);
    }
    for (ByteBuffer& message : messages) {
        ServerEvent event;
        event.connection = connection;
        event.bytes = std::move(message);
        Push(std::move(event));
    }
}

void CServerEventQueue::OnSocketClosed(UINT_PTR connection, const IoStatus&)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Bytes of an unfinished message are discarded with the connection.
        m_pending.erase(connection);
    }
    ServerEvent event;
    event.kind = ServerEvent::Kind::Closed;
    event.connection = connection;
    Push(std::move(event));
}

bool CServerEventQueue::Take(ServerEvent& out)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_events.empty())
        return false;
    out = std::move(m_events.front());
    m_events.pop_front();
    if (out.kind == ServerEvent::Kind::Message) {
        const auto it = m_waitingMessages.find(out.connection);
        // The entry is erased at zero so that MessageWaits and Ended can test presence alone.
        if (it != m_waitingMessages.end() && --it->second == 0)
            m_waitingMessages.erase(it);
    }
    if (out.kind == ServerEvent::Kind::Closed)
        m_waitingEnds.erase(out.connection);
    return true;
}

bool CServerEventQueue::MessageWaits(UINT_PTR connection)
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_waitingMessages.count(connection) != 0;
}

bool CServerEventQueue::Ended(UINT_PTR connection)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // E.g. a closed connection with two messages still queued is not Ended until Take has returned
    // both.
    return m_waitingEnds.count(connection) != 0 && m_waitingMessages.count(connection) == 0;
}

void CServerEventQueue::Wait(std::chrono::steady_clock::time_point until)
{
    std::unique_lock<std::mutex> guard(m_lock);
    // The predicate passes at once when an event or Wake came since the last Wait; the flag is
    // cleared on a timeout too.
    m_signal.wait_until(guard, until, [this] { return m_bSignalled; });
    m_bSignalled = false;
}

void CServerEventQueue::Wake()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_bSignalled = true;
    }
    m_signal.notify_one();
}

void CServerEventQueue::Clear()
{
    // A reader stopped here queues its close: again until none is left.
    for (;;) {
        std::deque<ServerEvent> dropped;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            // Swapping empties the queue under the lock, while the dropped events are destroyed
            // after it is released.
            dropped.swap(m_events);
            m_waitingMessages.clear();
            m_waitingEnds.clear();
        }
        if (dropped.empty())
            return;
        // Readers are stopped with the lock released, since the close each one queues goes back
        // through Push, which takes m_lock.
        for (ServerEvent& event : dropped) {
            if (event.reader)
                event.reader->Stop();
        }
    }
}
