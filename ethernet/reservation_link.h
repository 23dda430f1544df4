#pragma once
// ReservationLink: a reservation's connection to its scale. The reservation's
// thread connects the socket and starts the reader, which cuts what the scale
// sends into the greeting and whole packets and posts them (message 1624, one
// job token); the user-interface thread takes them and hands its packets to a
// sender of their own, so a scale that stops reading never holds it.

#include <memory>
#include <mutex>
#include <optional>

#include "ethernet/scale_packet_poster.h"
#include "ethernet/scale_packet_sender.h"
#include "platform/base/bytes.h"
#include "platform/base/cstring.h"
#include "platform/net/socket.h"
#include "platform/net/socket_reader.h"

class ReservationLink {
public:
    ReservationLink() = default;
    // Stops the reader.
    ~ReservationLink();
    ReservationLink(const ReservationLink&) = delete;
    ReservationLink& operator=(const ReservationLink&) = delete;

    // Before the thread runs: the window the packets are posted to.
    void PostTo(HWND window, UINT message);
    bool IsPosting() const { return m_poster.has_value(); }

    // ---- The reservation's thread ----
    [[nodiscard]] bool Connect(const CString& address, UINT port, int timeoutMs);
    // The reader starts with a new framer; one that cannot start leaves the
    // scale unheard (the reply timer ends the run as for a silent scale).
    void Listen(UINT_PTR token);
    // After the run: the reader stops, a write still under way ends, the
    // socket closes.
    void Close(UINT_PTR token);

    // ---- User-interface thread ----
    // The connection, or the attempt under way, ends. Any thread.
    void ShutDown();
    // The token's next item; false when none is queued.
    bool Take(UINT_PTR token, CScalePacketPoster::Item& item);
    // Drops what is queued for the token.
    void Forget(UINT_PTR token);
    void Send(UINT_PTR token, ByteBuffer packet, int timeoutMs);
    // Ends the connection after the packets queued before.
    void ShutDownAfterSends(UINT_PTR token);

private:
    std::mutex m_lock; // the socket's close against a shutdown of the other thread
    CSocket m_socket;
    std::optional<CScalePacketPoster> m_poster;
    std::unique_ptr<CScalePacketPump> m_pump;
    CSocketReader m_reader;
    CScalePacketSender m_sender;
};
