/*
 * Simulates a scale whose answers take time: OnPacket, on the simulator's thread, asks the plan
 * how to answer each packet and queues timed writes, and a writer thread started by Start sends
 * them in time order. Both threads share the queue, the held records and the counters under
 * m_lock, and m_changed wakes the writer when the queue changes or Stop is called. Stop, also run
 * by the destructor, stops the simulator before clearing the queue, so no packet is planned
 * afterwards.
 */
#include "tests/support/timed_scale.h"

#include <algorithm>

#include "tests/support/scale_memory.h"

namespace scalesim {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint16_t kClear = 0x0002;
constexpr std::uint16_t kRecord = 0x0003;

} // namespace

TimedScale::~TimedScale()
{
    Stop();
}

bool TimedScale::Start(Plan plan)
{
    // The plan and start time are set before either thread starts, since OnPacket and the writer
    // both use them.
    m_plan = std::move(plan);
    m_started = Clock::now();
    m_writer = std::thread([this] { Writer(); });
    return m_scale.Start([this](const TcpPacket& p, std::size_t i) { return OnPacket(p, i); });
}

void TimedScale::Stop()
{
    m_scale.Stop();
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_stopping = true;
        // Answers still to come never reach the PC.
        for (const Write& w : m_writes)
            m_late += m_closedByScale || w.extra || w.bytes.empty() ? 0 : 1;
        m_writes.clear();
    }
    // Wakes the writer from any wait so it sees m_stopping and ends.
    m_changed.notify_all();
    if (m_writer.joinable())
        m_writer.join();
}

std::map<std::uint32_t, Bytes> TimedScale::Held() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_held;
}

int TimedScale::LateWrites() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_late;
}

Micros TimedScale::Lag() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_lag;
}

bool TimedScale::LastAnswerSlowest() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    // True when the last main answer took over 1.5 times the slowest before it: slowest 200us with
    // last 350us is true, 300us is not; with no earlier answer it is false.
    return m_slowestBefore.count() > 0 && m_lastTakes > m_slowestBefore * 3 / 2;
}

std::string TimedScale::Log() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_log;
}

void TimedScale::Note(const std::string& what)
{
    const auto ms = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - m_started).count();
    // Time since Start in milliseconds with one decimal, e.g. 12345us gives "12.3"; both callers
    // hold m_lock, which guards m_log.
    m_log += " " + std::to_string(ms / 1000) + "." + std::to_string(ms % 1000 / 100) + ":" + what;
}

bool TimedScale::Idle() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_writes.empty();
}

// On the simulator's thread, as each packet is read: the answer is planned,
// and written by the writer thread when its time comes.
TcpReply TimedScale::OnPacket(const TcpPacket& packet, std::size_t index)
{
    std::unique_lock<std::mutex> guard(m_lock);
    if (m_closedByScale)
        return TcpReply::Silence();
    const std::uint32_t number = packet.command == kRecord ? RecordNumber(packet.payload) : 0;
    // held and holds come from m_planned, which changes when a keep is planned, not when it is
    // written, so a record counts as held as soon as its acknowledgement is queued.
    const bool held = number != 0 && m_planned.contains(number);
    const std::size_t holds = m_planned.size();
    // The plan runs without the lock, so the writer keeps sending meanwhile.
    guard.unlock();
    const TimedAnswer plan = m_plan(packet, index, held, holds);
    guard.lock();
    Note("read" + std::to_string(index) + "/" + std::to_string(packet.command)
        + (number != 0 ? "#" + std::to_string(number) : ""));
    if (plan.resetNow) {
        m_closedByScale = true;
        // A reset drops every queued write, extras included, and later packets get silence.
        m_writes.clear();
        TcpReply reply;
        reply.reset = true;
        return reply;
    }
    // Answers never overlap: each starts when the previous one ends, so busy until now+300us with
    // takes 200us is written at now+500us.
    const Clock::time_point start = std::max(Clock::now(), m_busyUntil);
    m_busyUntil = start + plan.takes;
    Write write { m_busyUntil, plan.answer };
    write.takes = plan.takes;
    write.keep = plan.keep && (packet.command == kClear || number != 0);
    write.clear = packet.command == kClear;
    write.number = number;
    write.record = packet.payload;
    write.hangUp = plan.hangUpAfter;
    if (write.keep && write.clear)
        m_planned.clear();
    else if (write.keep)
        m_planned[number] = packet.payload;
    std::vector<Write> writes { write };
    for (const auto& [offset, bytes] : plan.more) {
        // Extras are timed from this answer's due time, not from the read.
        writes.push_back({ m_busyUntil + offset, bytes });
        writes.back().extra = true;
    }
    for (Write& w : writes) {
        // upper_bound keeps the queue sorted by time, and writes due at the same moment keep the
        // order they were queued in.
        const auto at = std::upper_bound(m_writes.begin(), m_writes.end(), w.at,
            [](Clock::time_point t, const Write& other) { return t < other.at; });
        m_writes.insert(at, std::move(w));
    }
    guard.unlock();
    m_changed.notify_all();
    // The answer itself goes out later from Writer.
    return TcpReply::Silence();
}

void TimedScale::Writer()
{
    std::unique_lock<std::mutex> guard(m_lock);
    while (!m_stopping) {
        if (m_writes.empty()) {
            m_changed.wait(guard);
            continue;
        }
        // A copy: the queue may grow (and move) while the wait lets the lock go.
        const Clock::time_point next = m_writes.front().at;
        if (Clock::now() < next) {
            m_changed.wait_until(guard, next);
            continue;
        }
        const Write write = std::move(m_writes.front());
        m_writes.erase(m_writes.begin());
        // m_lag keeps the worst lateness of any write against its due time.
        m_lag = std::max(m_lag, std::chrono::duration_cast<Micros>(Clock::now() - write.at));
        // The scale takes the record (or clears) whether or not the PC still
        // reads its answer.
        if (write.keep && write.clear)
            m_held.clear();
        else if (write.keep)
            m_held[write.number] = write.record;
        // Nothing is sent after the scale closed, or for an entry with no bytes, such as a packet
        // left unanswered.
        if (m_closedByScale || write.bytes.empty())
            continue;
        if (!write.extra) {
            // Only main answers feed the slowest-answer check.
            m_slowestBefore = std::max(m_slowestBefore, m_lastTakes);
            m_lastTakes = write.takes;
        }
        // The lock is let go around the send and disconnect so OnPacket is not held up by the
        // socket.
        guard.unlock();
        const bool sent = m_scale.SendNow(write.bytes);
        if (write.hangUp)
            m_scale.Disconnect();
        guard.lock();
        Note(std::string(write.extra ? "extra" : "wrote") + (write.bytes[0] == 1 ? "A" : "N")
            + (sent ? "" : "(gone)") + (write.hangUp ? "+hangup" : ""));
        if (write.hangUp) {
            // After a hang-up nothing more is written, and OnPacket answers later packets with
            // silence.
            m_closedByScale = true;
            m_writes.clear();
        }
        // A main answer the PC could not receive counts as late; extras never do.
        m_late += sent || write.extra ? 0 : 1;
    }
}

} // namespace scalesim
