/*
 * Ties a reservation's socket to its reader, packet poster and sender. PostTo must come before
 * Listen, which builds the pump on the poster PostTo set. Close stops the reader before the socket
 * closes, and the mutex keeps a ShutDown from the other thread off a socket that is being closed.
 */
#include "ethernet/reservation_link.h"

ReservationLink::~ReservationLink()
{
    m_reader.Stop();
}

void ReservationLink::PostTo(HWND window, UINT message)
{
    m_poster.emplace(window, message);
}

bool ReservationLink::Connect(const CString& address, UINT port, int timeoutMs)
{
    return m_socket.Connect(address.GetString(), port, timeoutMs).ok();
}

void ReservationLink::Listen(UINT_PTR token)
{
    // A new pump for each run, so no framing state carries over from an earlier connection.
    m_pump = std::make_unique<CScalePacketPump>(*m_poster);
    static_cast<void>(m_reader.Start(m_socket, *m_pump, token));
}

void ReservationLink::Close(UINT_PTR token)
{
    m_reader.Stop();
    m_socket.ShutDown(); // a write still under way ends
    m_sender.Forget(token);
    std::lock_guard<std::mutex> guard(m_lock);
    m_socket.Close();
}

void ReservationLink::ShutDown()
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_socket.IsOpen())
        m_socket.ShutDown();
}

bool ReservationLink::Take(UINT_PTR token, CScalePacketPoster::Item& item)
{
    return m_poster && m_poster->Take(token, item);
}

void ReservationLink::Forget(UINT_PTR token)
{
    if (m_poster)
        m_poster->Forget(token);
}

void ReservationLink::Send(UINT_PTR token, ByteBuffer packet, int timeoutMs)
{
    m_sender.Send(token, m_socket, std::move(packet), timeoutMs, true);
}

void ReservationLink::ShutDownAfterSends(UINT_PTR token)
{
    m_sender.ShutDown(token, m_socket);
}
