#pragma once
// A crowd of connections to the results server from one address ("" for
// any), each opened again once the server closes it (at once, or after a
// pause). What each connection does once open is the crowd's behaviour.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/socket.h"
#include "tests/support/server_client.h"

enum class CrowdBehaviour {
    Silent, // never sends
    OneRequest, // one data request, then quiet
    Trickle, // a byte every trickleMs, never a whole message
    OneMessageThenClose, // one data request, closed by the crowd at once
};

class ReopeningCrowd {
public:
    ReopeningCrowd(unsigned port, std::size_t size, std::string from,
        CrowdBehaviour behaviour = CrowdBehaviour::Silent, int reopenMs = 0, int trickleMs = 2000)
        : m_thread([this, port, size, from = std::move(from), behaviour, reopenMs, trickleMs] {
            Run(port, size, from, behaviour, reopenMs, trickleMs);
        })
    { }
    ~ReopeningCrowd()
    {
        m_bStop = true;
        m_thread.join();
    }
    ReopeningCrowd(const ReopeningCrowd&) = delete;
    ReopeningCrowd& operator=(const ReopeningCrowd&) = delete;
    int Opened() const { return m_opened.load(); }

private:
    using Clock = std::chrono::steady_clock;
    struct Member {
        std::unique_ptr<CSocket> socket;
        Clock::time_point due; // of the next open, or the next trickled byte
    };

    void Run(unsigned port, std::size_t size, const std::string& from, CrowdBehaviour behaviour, int reopenMs,
        int trickleMs)
    {
        std::vector<Member> crowd(size);
        std::mutex lock;
        std::condition_variable pause;
        while (!m_bStop) {
            const auto now = Clock::now();
            for (Member& member : crowd) {
                if (member.socket && Alive(*member.socket)) {
                    if (behaviour == CrowdBehaviour::Trickle && now >= member.due) {
                        const std::uint8_t byte = 0x1F;
                        (void)member.socket->Send(std::span(&byte, 1), 100);
                        member.due = now + std::chrono::milliseconds(trickleMs);
                    }
                    continue;
                }
                if (member.socket) { // closed by the server: open again after the pause
                    member.socket.reset();
                    member.due = now + std::chrono::milliseconds(reopenMs);
                }
                if (now < member.due)
                    continue;
                member.socket = std::make_unique<CSocket>();
                if (!member.socket->Connect("127.0.0.1", port, 1000, from.empty() ? nullptr : from.c_str())
                         .ok())
                    continue;
                ++m_opened;
                member.due = now + std::chrono::milliseconds(trickleMs);
                if (behaviour == CrowdBehaviour::OneRequest
                    || behaviour == CrowdBehaviour::OneMessageThenClose)
                    (void)member.socket->Send(scalesim::DataRequest(0, 77), 100);
                if (behaviour == CrowdBehaviour::OneMessageThenClose)
                    member.socket->Close(); // reopened on the next round
            }
            std::unique_lock<std::mutex> guard(lock);
            pause.wait_for(guard, std::chrono::milliseconds(5), [&] { return m_bStop.load(); });
        }
    }

    // Reads what came (replies are dropped); false once the server closed.
    static bool Alive(CSocket& socket)
    {
        std::uint8_t bytes[600];
        for (;;) {
            std::size_t got = 0;
            const IoStatus status = socket.Receive(std::span(bytes, sizeof bytes), got, 0);
            if (status.Code() == IoCode::Timeout)
                return true;
            if (!status.ok() || got == 0)
                return false;
        }
    }

    std::atomic<bool> m_bStop { false };
    std::atomic<int> m_opened { 0 };
    std::thread m_thread;
};
