/*
 * Runs a TCP server that scales connect to, to ask for single records and to report sales, each
 * report becoming a stored row and a log line. A listening thread screens each accepted socket
 * with AdmitAtDoor and queues it. A second thread hands the queued sockets to the event queue, and
 * a serving thread handles the accept, message and close events one at a time. Sale reports gather
 * into rounds for a store worker; while it stores, later events are held, so replies and log lines
 * keep the order of the messages. Boxes raised on server threads are queued and posted to a hidden
 * window, which shows them on the window's thread.
 */
#include "results/result_server.h"

#include <algorithm>
#include <map>

#include "db/store_paths.h"
#include "platform/base/datetime.h"
#include "platform/base/exception.h"
#include "platform/wnd/core/msgbox.h"
#include "platform/wnd/core/wnd.h"
#include "results/server_events.h"
#include "results/server_log.h"
#include "results/server_queries.h"
#include "results/server_settings.h"
#include "shell/dialog_helpers.h"
#include "shell/file_helpers.h"
#include "shell/manager_settings.h"
#include "shell/scale_dialogs.h"

namespace {

// Posted to the hidden window once per queued box; OnServerBoxes then shows everything waiting in
// m_boxes.
constexpr UINT kServerBoxMessage = WM_APP + 0x120;
// Timer that calls ReadPaneUser every 200 ms while the server runs, so the user id the serving
// thread reads stays current.
constexpr UINT_PTR kUserTimer = 1;
constexpr UINT kUserTimerMs = 200;
// Used when the port text is empty; ports outside kLowestPort..kHighestPort, both ends included,
// stop the start.
constexpr long kDefaultPort = 3000;
constexpr long kLowestPort = 1500;
constexpr long kHighestPort = 8000;
// Connections the system holds until they are accepted: a crowd that
// arrives at once does not shut a scale's connection out.
constexpr int kListenBacklog = 256;
// Boxes waiting to be shown beyond which one of a text already waiting is
// not queued again (a peer that sends one refused message after another).
constexpr std::size_t kQueuedBoxLimit = 32;
// Unregistered addresses remembered as boxed; beyond them each is boxed again.
constexpr std::size_t kUnregisteredKept = 256;
// A newcomer the door has no place for in sight is let try this often from
// its address, for a place that time frees (a connection that waited).
constexpr auto kDoorTryGap = std::chrono::milliseconds(50);
// Addresses whose last try the door keeps; beyond them it forgets them all.
constexpr std::size_t kDoorTriesKept = 4096;
// A failed accept (descriptors exhausted, say) is tried again after this.
constexpr auto kAcceptRetryWait = std::chrono::milliseconds(500);

// -value, also for -2^31.
std::int64_t Negated(std::int32_t value)
{
    // The value is widened before it is negated, so -2147483648 becomes 2147483648 in 64 bits
    // rather than overflowing a 32-bit negation.
    return -static_cast<std::int64_t>(value);
}

} // namespace

// The hidden window the server's threads post to.
class CServerEventWnd : public CWnd {
public:
    // The server owns this window through m_pWindow and destroys it in DeleteServerSockets, so the
    // reference stays valid while messages arrive.
    explicit CServerEventWnd(CResultServer& server)
        : m_server(server)
    { }
    const MessageMap* GetMessageMap() const override
    {
        // Built once and chained to CWnd's map; both handlers run on the window's thread, never on
        // a server thread.
        static const MessageMap kMap(CWnd::GetMessageMap(),
            { OnMessage<&CServerEventWnd::OnServerBoxes>(kServerBoxMessage),
                OnMessage<&CServerEventWnd::OnUserTimer>(WM_TIMER) });
        return &kMap;
    }

private:
    LRESULT OnServerBoxes(WPARAM, LPARAM)
    {
        m_server.OnServerBoxes();
        return 0;
    }
    LRESULT OnUserTimer(WPARAM, LPARAM)
    {
        m_server.ReadPaneUser();
        return 0;
    }

    CResultServer& m_server;
};

// Owned by m_connections and touched only by the serving thread, or by DeleteServerSockets after
// that thread has been joined.
struct CResultServer::Connection {
    UINT_PTR id = 0;
    std::unique_ptr<CSocket> socket;
    std::unique_ptr<CSocketReader> reader; // after the socket: ends first
    CString ip;
    std::chrono::steady_clock::time_point accepted;
    std::chrono::steady_clock::time_point heard; // the last whole message, or the accept
    BOOL spoke = FALSE; // a whole message came
    BOOL logged = FALSE; // its connection line written (or counted)
    CString acceptTime; // the log's time of the accept, for that line
    CRefusalLogLimit refusedRequests; // a peer that sends garbage fills no disk
};

CResultServer::CResultServer(CResultServerHost& pane)
    : m_pane(pane)
{ }

// Runs the same teardown as a stop, without telling the pane, writing the stop line or showing a
// box.
CResultServer::~CResultServer()
{
    DeleteServerSockets();
}

// The start flag is read first, but any line of the start file that is not setting text shows a
// box and prevents the start, whatever the flag says.
void CResultServer::StartAtStartUp()
{
    const BOOL start = ReadServerStartFlag();
    for (const CString& line : ReadSettingsLines(kServerStartFile)) {
        if (!IsSettingText(line)) {
            AfxMessageBox(SettingNotUnderstoodText(kServerStartFile), MB_OK | MB_ICONSTOP);
            return;
        }
    }
    if (start)
        StartResultServer();
}

// The event queue exists only between a successful listen in CreateListenSocket and the end of
// DeleteServerSockets.
BOOL CResultServer::IsRunning() const
{
    return m_pEvents != nullptr;
}

BOOL CResultServer::StartResultServer()
{
    if (IsRunning())
        return TRUE;
    MakeDirectoryPath(kManagerFolder);
    ProvisionDatabaseFile(kServerTemplateId, kServerDatabase);
    if (!CreateListenSocket())
        return FALSE;
    m_strDatabasePath = kServerDatabase;
    m_strLogPath = MakeServerLogPath();
    m_pane.ServerStarted(m_strDatabasePath, m_strLogPath);
    ReadPaneUser();
    // Cleared before the threads start: every loop checks m_bStopping and would end at once if it
    // were still set from an earlier stop.
    m_bStopping = false;
    // Set to now, so the serving thread's first pass checks idle connections and tallies straight
    // away.
    m_nextIdleCheck = std::chrono::steady_clock::now();
    // All three threads capture this and are joined by DeleteServerSockets; the serving thread
    // starts before the threads that feed it events.
    m_serveThread = std::thread([this] { ServeLoop(); });
    m_readerThread = std::thread([this] { StartReaders(); });
    m_listenThread = std::thread([this] { ListenLoop(); });
    Log("Server Start Time : " + GetLogTimeText());
    AfxMessageBox("Server Start");
    return TRUE;
}

BOOL CResultServer::CreateListenSocket()
{
    const CString text = CServerPortDlg::ReadPortText();
    if (!IsSettingText(text)) {
        AfxMessageBox(SettingNotUnderstoodText(kServerPortFile), MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    // Example: empty text gives 3000; text read as 1499 or 8001 is refused below, while 1500 and
    // 8000 are accepted.
    const long port = text.IsEmpty() ? kDefaultPort : LeadingNumber(text);
    CString failure;
    if (port < kLowestPort || port > kHighestPort) {
        failure.Format("Server Start Failed : port %s\nPort Number : 1500 ~8000", text.GetString());
        AfxMessageBox(failure, MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    // The window is created before the listen so boxes have a target. If the listen fails, it is
    // destroyed again, so nothing is left half made and IsRunning stays FALSE.
    m_pWindow = std::make_unique<CServerEventWnd>(*this);
    m_pWindow->CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 0, 0, nullptr, 0);
    const IoStatus status
        = m_listener.Listen(m_strListenAddress.GetString(), static_cast<UINT>(port), kListenBacklog);
    if (!status.ok()) {
        m_listener.Close();
        m_pWindow->DestroyWindow();
        m_pWindow.reset();
        failure.Format("Server Start Failed : port %ld\n%s", port, status.Text().c_str());
        AfxMessageBox(failure, MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    // Created only after the listen succeeds. The worker's completion callback wakes the queue, so
    // ServeLoop's Wait returns and HandleEvents collects the finished batch.
    m_pEvents = std::make_unique<CServerEventQueue>();
    m_pStore = std::make_unique<CServerStoreWorker>([events = m_pEvents.get()] { events->Wake(); });
    m_pWindow->SetTimer(kUserTimer, kUserTimerMs);
    return TRUE;
}

// Runs on the listening thread until a stop shuts the listener down or Accept reports an invalid
// argument.
void CResultServer::ListenLoop()
{
    bool failing = false; // one box for a failure that repeats
    for (;;) {
        auto socket = std::make_unique<CSocket>();
        const IoStatus status = m_listener.Accept(*socket, -1);
        // Checked after Accept returns: the shutdown from DeleteServerSockets ends the wait, and a
        // socket accepted meanwhile is simply dropped with its unique_ptr.
        if (m_bStopping)
            return;
        if (status.ok()) {
            failing = false;
            if (!AdmitAtDoor(*socket)) {
                socket->Close(); // refused at once: no thread, no descriptors
                continue;
            }
            bool first;
            {
                std::lock_guard<std::mutex> lock(m_stopLock);
                // Only a push onto an empty deque notifies. StartReaders takes the whole deque
                // under the same lock, so a non-empty deque means it was already notified or will
                // see the socket when it relocks.
                first = m_accepted.empty();
                m_accepted.push_back(std::move(socket));
            }
            if (first)
                m_stopWake.notify_all();
            continue;
        }
        // Treated as a listener that can no longer accept; the loop ends without a box.
        if (status.Code() == IoCode::InvalidArgument)
            return;
        // Every other failure is counted, but only the first of a run is queued as a box; the next
        // successful accept starts a new run. Each failure waits 500 ms, cut short by a stop.
        ++m_acceptFailures;
        if (!failing)
            m_pEvents->PushAcceptFailed();
        failing = true;
        std::unique_lock<std::mutex> lock(m_stopLock);
        m_stopWake.wait_for(lock, kAcceptRetryWait, [this] { return m_bStopping.load(); });
    }
}

// Runs on the listening thread. With a limit of 180, anyone gets in below 180 live connections. A
// registered address holding fewer than 4 always gets in. Other newcomers are considered only
// below 220, and can win a place only below 200. This is either through room the rule would make,
// or through one try per address every 50 ms.
BOOL CResultServer::AdmitAtDoor(const CSocket& socket)
{
    const CString ip = socket.GetPeerAddress();
    const int live = m_door.Total();
    const bool registered = m_register.Admits(ip);
    const int own = m_door.Count(ip);
    // A registered one within its share is let in however many the door
    // counts (closings not handled yet among them): the register bounds them.
    // As a scale connects again at once, the ends of its last connections
    // may not have been read yet: twice the share is its share at the door.
    BOOL admit = live < m_connectionLimit || (registered && own < 2 * kServerAddressShare) ? TRUE : FALSE;
    if (!admit && live < m_connectionLimit + 2 * kServerSpareConnections) {
        // Full: in at once when the rule gives it a place (FindMakingRoom);
        // else a try now and then for a place that comes free with time.
        bool room = false;
        if (registered && live < m_connectionLimit + kServerSpareConnections) {
            // The places the rule may take, beyond those the newcomers let
            // in before it will take.
            int free = 0;
            // Counts the places the rule may free: every connection from an unregistered address,
            // plus each registered address's connections beyond max(2, own + 1). Example: own 1
            // makes the threshold 2, so an address holding 5 adds 3.
            for (const auto& [address, count] : m_door.Counts())
                free += !m_register.Admits(address.c_str())
                    ? count
                    : std::max(0, count - std::max(kServerAddressShare, own + 1));
            // live minus m_connectionCount is the number let in but not yet seen by the serving
            // thread. Example: live 185 and count 182 need more than 3 free places.
            room = free > live - static_cast<int>(m_connectionCount.load());
        }
        const auto now = std::chrono::steady_clock::now();
        // operator[] adds a new address with the clock's epoch, so its first try always passes the
        // 50 ms gap.
        auto& tried = m_doorTries[ip.Str()];
        if (!room && live < m_connectionLimit + kServerSpareConnections && now - tried >= kDoorTryGap) {
            tried = now;
            room = true;
        }
        admit = room ? TRUE : FALSE;
        // The whole map is dropped past 4096 addresses, so every address may try again at once.
        if (m_doorTries.size() > kDoorTriesKept)
            m_doorTries.clear();
    }
    // m_door is lowered again by OnServerAccept's refusal and by OnServerClientClose, and is
    // cleared at stop.
    if (admit)
        m_door.Add(ip);
    return admit;
}

// Holds m_stopLock except while handing sockets over, so ListenLoop can keep queueing meanwhile.
void CResultServer::StartReaders()
{
    std::unique_lock<std::mutex> lock(m_stopLock);
    for (;;) {
        m_stopWake.wait(lock, [this] { return m_bStopping || !m_accepted.empty(); });
        if (m_bStopping)
            return;
        std::deque<std::unique_ptr<CSocket>> accepted;
        accepted.swap(m_accepted);
        lock.unlock();
        for (auto& socket : accepted)
            m_pEvents->PushAccepted(++m_nextConnection, std::move(socket));
        lock.lock();
    }
}

void CResultServer::ServeLoop()
{
    // Example: the default 30000 ms time-out gives 3000, clamped to a 1000 ms tick; a 50 ms
    // time-out gives 5, raised to 10.
    const auto tick = std::chrono::milliseconds(std::clamp<long long>(m_idleTimeout.count() / 10, 10, 1000));
    while (!m_bStopping) {
        HandleEvents();
        // exchange clears the request as it is taken. Ids are copied first because a failed
        // SendReply closes its connection and erases it from m_connections during the walk.
        if (m_bKeepAlive.exchange(false)) {
            const ByteBuffer keepAlive = BuildKeepAlive();
            std::vector<UINT_PTR> ids;
            for (const auto& connection : m_connections)
                ids.push_back(connection->id);
            for (const UINT_PTR id : ids)
                SendReply(id, keepAlive);
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= m_nextIdleCheck) {
            if (!m_pStore->Busy()) // not while a report waits to be answered on its connection
                CloseIdleConnections();
            LogTallies(FALSE);
            m_nextIdleCheck = now + tick;
        }
        // Sleeps until the next check, or until a wake from a new event, the store worker, a
        // keep-alive request or the stop.
        m_pEvents->Wait(m_nextIdleCheck);
    }
}

void CResultServer::StopResultServer()
{
    // The pane is told first, before the connections are closed and the final lines logged.
    m_pane.ServerStopped();
    DeleteServerSockets();
    Log("Server Stop Time : " + GetLogTimeText());
    AfxMessageBox("Server Stop");
}

void CResultServer::DeleteServerSockets()
{
    {
        // Set under m_stopLock so the predicate waits in StartReaders and ListenLoop cannot miss
        // it between checking and sleeping.
        std::lock_guard<std::mutex> lock(m_stopLock);
        m_bStopping = true;
    }
    m_stopWake.notify_all();
    // The listener is shut down to end the blocking Accept. The listening thread is joined before
    // m_accepted is cleared, so no socket is queued after the clear.
    if (m_listenThread.joinable()) {
        m_listener.ShutDown();
        m_listenThread.join();
    }
    if (m_readerThread.joinable())
        m_readerThread.join();
    m_accepted.clear();
    if (m_serveThread.joinable()) {
        // The serving thread may be sleeping in Wait; the wake lets it see m_bStopping and return.
        // After the join, this thread alone touches the connections and the worker.
        m_pEvents->Wake();
        m_serveThread.join();
    }
    // The batch in hand is answered while its scales are still connected.
    if (m_pStore && m_pStore->Busy())
        FinishReports(m_pStore->Take(), TRUE);
    // Each step guards on a joinable thread, a set pointer or a non-empty list, so the teardown
    // also runs after a stop or when the server never started.
    while (!m_connections.empty()) {
        Connection& connection = *m_connections.front();
        // Connections that never spoke are counted in the tally, not logged; the tally is written
        // by LogTallies(TRUE) below.
        if (!connection.spoke)
            m_tally.Count(connection.ip, CConnectionTally::Event::ClosedWithoutMessage,
                std::chrono::steady_clock::now(), GetLogTimeText());
        connection.socket->ShutDown();
        connection.reader->Stop();
        connection.socket->Close();
        m_connections.pop_front();
    }
    m_connectionCount = 0;
    m_door.Clear();
    LogTallies(TRUE);
    m_listener.Close();
    m_pStore.reset();
    m_pending.clear(); // never acknowledged: the scales send them again
    m_bHeld = FALSE;
    m_held = ServerEvent();
    m_pEvents.reset();
    {
        std::lock_guard<std::mutex> lock(m_boxLock);
        m_boxes.clear();
    }
    if (m_pWindow) {
        m_pWindow->DestroyWindow();
        m_pWindow.reset();
    }
}

// Called from the window's thread; the keep-alive itself goes out on the serving thread in
// ServeLoop. Does nothing when the server is not running.
void CResultServer::SendKeepAlive()
{
    if (!m_pEvents)
        return;
    m_bKeepAlive = true;
    m_pEvents->Wake();
}

void CResultServer::SendReply(UINT_PTR id, const ByteBuffer& reply)
{
    // An id already closed (idle, made room for, or failed an earlier send) is silently skipped.
    Connection* connection = FindConnection(id);
    if (!connection || connection->socket->Send(reply, kServerReplyTimeoutMs).ok())
        return;
    // A scale that takes no reply within the deadline would hold every
    // other one: it is let go and may connect again.
    OnServerClientClose(id);
}

void CResultServer::ShowBox(const CString& text, UINT type)
{
    if (!m_pWindow) { // stopped: the window's thread
        AfxMessageBox(text, type);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_boxLock);
        // Below 32 waiting boxes duplicates are queued too; from 32 on, a box whose text and type
        // already wait is dropped.
        if (m_boxes.size() >= kQueuedBoxLimit)
            for (const auto& box : m_boxes)
                if (box.first == text && box.second == type)
                    return;
        m_boxes.emplace_back(text, type);
    }
    ::PostMessage(m_pWindow->GetSafeHwnd(), kServerBoxMessage);
}

void CResultServer::ShowCause(CauseKind kind, const CString& cause, const CString& text)
{
    // Compares kind and cause only, so the same cause with another text is not boxed twice.
    if (CauseShown(kind, cause))
        return;
    m_shownCauses.push_back({ kind, cause });
    ShowBox(text, MB_OK | MB_ICONSTOP);
}

BOOL CResultServer::CauseShown(CauseKind kind, const CString& cause) const
{
    return std::any_of(m_shownCauses.begin(), m_shownCauses.end(),
               [&](const ShownCause& shown) { return shown.kind == kind && shown.text == cause; })
        ? TRUE
        : FALSE;
}

void CResultServer::EndCauses(CauseKind kind)
{
    std::erase_if(m_shownCauses, [kind](const ShownCause& shown) { return shown.kind == kind; });
}

// AfxMessageBox runs its own message loop, so a later kServerBoxMessage can enter here while a box
// is open.
void CResultServer::OnServerBoxes()
{
    // A box runs a loop of its own: the boxes queued meanwhile wait for it.
    if (m_bShowingBoxes)
        return;
    m_bShowingBoxes = TRUE;
    for (;;) {
        std::pair<CString, UINT> box;
        {
            // The lock is held only to take one box, so server threads keep queueing while a box
            // is on screen.
            std::lock_guard<std::mutex> lock(m_boxLock);
            if (m_boxes.empty())
                break;
            box = m_boxes.front();
            m_boxes.pop_front();
        }
        AfxMessageBox(box.first, box.second);
    }
    m_bShowingBoxes = FALSE;
}

// Runs on the window's thread. The lock matters because IdentifyScale reads m_strUserId on the
// serving thread.
void CResultServer::ReadPaneUser()
{
    std::lock_guard<std::mutex> lock(m_userLock);
    if (m_strUserId != m_pane.UserId())
        m_strUserId = m_pane.UserId();
}

// Example: reports A and B, then a data request, arrive. A and B collect in m_pending. The request
// is held and the batch {A, B} starts. The loop then stops at Busy until the worker is done.
// FinishReports replies to A and B, and only then is the held request handled.
void CResultServer::HandleEvents()
{
    ServerEvent event;
    for (;;) {
        // While the worker stores, the events wait for its batch's replies.
        if (m_pStore && m_pStore->Busy()) {
            if (!m_pStore->Done())
                break; // its message brings the handler back
            FinishReports(m_pStore->Take(), FALSE); // its boxes may let new events in
            continue;
        }
        if (m_bHeld) {
            event = std::move(m_held);
            m_bHeld = FALSE;
        } else if (!m_pEvents || !m_pEvents->Take(event)) {
            // With no event left, the gathered round goes to the worker; the next pass then stops
            // at Busy unless the batch is already done.
            if (!StartStore())
                break;
            continue;
        }
        // Only a further sale message may join a waiting round; anything else waits in m_held
        // until the round's replies are out.
        if (!m_pending.empty() && (event.kind != ServerEvent::Kind::Message || !IsSaleMessage(event.bytes))) {
            m_held = std::move(event);
            m_bHeld = TRUE;
            (void)StartStore();
            continue;
        }
        Handle(event);
    }
}

void CResultServer::Handle(ServerEvent& event)
{
    switch (event.kind) {
    case ServerEvent::Kind::Accepted:
        OnServerAccept(event);
        break;
    case ServerEvent::Kind::AcceptFailed:
        ShowBox("접속 허용 실패");
        break;
    case ServerEvent::Kind::Message:
        if (Connection* connection = FindConnection(event.connection))
            OnServerReceive(*connection, event);
        break;
    case ServerEvent::Kind::Closed:
        OnServerClientClose(event.connection);
        break;
    }
}

// Linear search in acceptance order; nullptr once the connection is closed.
CResultServer::Connection* CResultServer::FindConnection(UINT_PTR id)
{
    for (const auto& connection : m_connections)
        if (connection->id == id)
            return connection.get();
    return nullptr;
}

// A connection that spoke goes through the disconnect path of OnServerClientClose as well. One
// that never spoke is only counted as closed without a message.
void CResultServer::CloseIdle(Connection& connection)
{
    if (connection.spoke)
        LogConnection(connection);
    if (connection.spoke && !Tallied(connection.ip)) // else counted with its disconnect
        Log(ServerLogClient(connection.ip) + "||Idle Time Out : " + GetLogTimeText()
            + "|| Open Server File : " + m_strDatabasePath);
    OnServerClientClose(connection.id, Ending::Idle);
}

// Idle ones are gathered first because CloseIdle erases from m_connections.
void CResultServer::CloseIdleConnections()
{
    const auto now = std::chrono::steady_clock::now();
    std::vector<Connection*> idle;
    for (const auto& connection : m_connections) {
        if (now - connection->heard >= m_idleTimeout)
            idle.push_back(connection.get());
    }
    for (Connection* connection : idle)
        CloseIdle(*connection);
}

// Example with a limit of 180: at 180 held connections, ended ones go first. If the list is still
// full, FindMakingRoom's choice is closed, or else a spare place below 200 is taken. Otherwise the
// newcomer is refused.
void CResultServer::OnServerAccept(ServerEvent& event)
{
    const CString ip = event.socket->GetPeerAddress();
    // Taking the address off m_door lets AdmitAtDoor count the refused socket as gone.
    const auto refuse = [&] {
        event.reader->Stop();
        event.socket->Close();
        m_door.Remove(ip);
    };
    if (!event.readerStarted) {
        refuse();
        ShowBox("접속 허용 실패");
        return;
    }
    if (static_cast<int>(m_connections.size()) >= m_connectionLimit)
        CloseEndedConnections();
    if (static_cast<int>(m_connections.size()) >= m_connectionLimit) {
        Connection* room = FindMakingRoom(ip);
        if (room) {
            // Closed with Ending::ForNewConnection, so it is counted in the tally instead of
            // getting a disconnect line.
            OnServerClientClose(room->id, Ending::ForNewConnection);
        } else if (!TakesSparePlace(ip)) {
            refuse(); // every place is taken by a scale that speaks, or may yet
            return;
        }
    }
    auto connection = std::make_unique<Connection>();
    connection->accepted = event.arrival;
    connection->heard = event.arrival;
    connection->id = event.connection;
    connection->socket = std::move(event.socket);
    connection->reader = std::move(event.reader);
    connection->ip = ip;
    // Only kept here; LogConnection writes it if the connection speaks.
    connection->acceptTime = GetLogTimeText(); // logged once it speaks
    m_connections.push_back(std::move(connection));
    // Published for GetConnectionCount and for AdmitAtDoor on the listening thread.
    m_connectionCount = m_connections.size();
}

void CResultServer::CloseEndedConnections()
{
    std::vector<UINT_PTR> ended;
    for (const auto& connection : m_connections)
        if (m_pEvents->Ended(connection->id))
            ended.push_back(connection->id);
    // Ids are collected first because each close erases from m_connections.
    for (const UINT_PTR id : ended)
        OnServerClientClose(id);
}

BOOL CResultServer::TakesSparePlace(const CString& ip)
{
    // FALSE once 200 connections are held with the defaults, or for an unregistered address.
    // Otherwise TRUE while the address holds 0 or 1, and FALSE at 2.
    if (static_cast<int>(m_connections.size()) >= m_connectionLimit + kServerSpareConnections
        || !m_register.Admits(ip))
        return FALSE;
    const auto held = std::count_if(m_connections.begin(), m_connections.end(),
        [&](const auto& connection) { return connection->ip == ip; });
    return held < kServerAddressShare ? TRUE : FALSE;
}

CResultServer::Connection* CResultServer::FindMakingRoom(const CString& ip)
{
    // Each candidate ranked by the rule (kServerSpareConnections); the oldest
    // of the best rank goes.
    std::map<std::string, int> held;
    for (const auto& connection : m_connections)
        ++held[connection->ip.Str()];
    const int own = held[ip.Str()];
    const bool registered = m_register.Admits(ip);
    const auto now = std::chrono::steady_clock::now();
    // Rank 0 is never chosen. Example with share 2 and a registered newcomer holding 1: the
    // threshold is max(2, 2), so an address holding 3 ranks 3, or 2 if it spoke. A connection from
    // an unregistered address ranks 4.
    const auto rank = [&](const Connection& connection) {
        const int count = held[connection.ip.Str()];
        const bool other = !m_register.Admits(connection.ip);
        // A message not handled yet counts: the report of a scale just come.
        const bool spoke = connection.spoke || m_pEvents->MessageWaits(connection.id);
        // With the default 30000 ms time-out, waited needs at least 5000 ms since the accept
        // without a whole message.
        const bool waited = !spoke && now - connection.accepted >= m_idleTimeout / 6;
        if (registered && other)
            return 4;
        if (registered && count > std::max(kServerAddressShare, own + 1))
            return spoke ? 2 : 3;
        if (registered && !spoke && own < kServerAddressShare)
            return 1;
        return waited && count >= own && (registered || other) ? 1 : 0;
    };
    Connection* room = nullptr;
    int best = 0;
    int bestCount = 0;
    for (const auto& connection : m_connections) {
        const int r = rank(*connection);
        const int count = held[connection->ip.Str()];
        // A higher rank wins. On a tie at rank 2 or above, the address holding more wins. Other
        // ties keep the first found, which is the oldest since m_connections is in acceptance
        // order.
        if (r > best || (r == best && r >= 2 && count > bestCount)) {
            room = connection.get();
            best = r;
            bestCount = count;
        }
    }
    return best > 0 ? room : nullptr;
}

void CResultServer::OnServerClientClose(UINT_PTR id, Ending ending)
{
    for (auto it = m_connections.begin(); it != m_connections.end(); ++it) {
        if ((*it)->id != id)
            continue;
        Connection& connection = **it;
        using Event = CConnectionTally::Event;
        // Connections that made room or never spoke go to the tally. The others get their
        // connection line, any unlogged refusals and a disconnect line, or a count when tallied.
        if (ending == Ending::ForNewConnection || !connection.spoke) {
            m_tally.Count(connection.ip,
                ending == Ending::ForNewConnection ? Event::ClosedForNewConnection
                                                   : Event::ClosedWithoutMessage,
                std::chrono::steady_clock::now(), GetLogTimeText());
        } else {
            LogConnection(connection);
            LogUnloggedRefusals(connection);
            LogOrCount(connection.ip, Event::Disconnect,
                ServerLogClient(connection.ip) + "||Disconnect Time : " + GetLogTimeText()
                    + "|| Open Server File : " + m_strDatabasePath);
        }
        connection.socket->ShutDown();
        connection.reader->Stop();
        connection.socket->Close();
        // Lowers the door's count, which AdmitAtDoor and Tallied read.
        m_door.Remove(connection.ip);
        m_connections.erase(it);
        m_connectionCount = m_connections.size();
        return;
    }
}

void CResultServer::LogConnection(Connection& connection)
{
    // Written at most once per connection, whichever of request, report, idle or close comes
    // first.
    if (connection.logged)
        return;
    connection.logged = TRUE;
    LogOrCount(connection.ip, CConnectionTally::Event::Connection,
        ServerLogClient(connection.ip) + "||Connection Time : " + connection.acceptTime
            + "|| Open Server File : " + m_strDatabasePath);
}

BOOL CResultServer::Tallied(const CString& ip)
{
    // Example: an address with 3 connections at the door is over the share of 2, so its lines are
    // tallied; an unregistered address always is.
    return m_door.Count(ip) > kServerAddressShare || !m_register.Admits(ip) ? TRUE : FALSE;
}

void CResultServer::LogOrCount(const CString& ip, CConnectionTally::Event event, const CString& line)
{
    if (Tallied(ip))
        m_tally.Count(ip, event, std::chrono::steady_clock::now(), GetLogTimeText());
    else
        Log(line);
}

void CResultServer::LogTallies(BOOL all)
{
    // A zero period makes every tally due; the stop uses it to write them all.
    const auto period = all ? std::chrono::steady_clock::duration::zero()
                            : std::chrono::steady_clock::duration(m_summaryPeriod);
    for (const CString& line :
        m_tally.TakeDue(std::chrono::steady_clock::now(), period, GetLogTimeText(), m_strDatabasePath))
        Log(line);
}

void CResultServer::OnServerReceive(Connection& connection, const ServerEvent& event)
{
    const ByteBuffer& message = event.bytes;
    // Set before identification, so even messages from an unregistered scale, or ones that fail to
    // decode, keep the connection from the idle close.
    connection.heard = event.arrival;
    connection.spoke = TRUE;
    try {
        RegisteredScale scale;
        if (!IdentifyScale(connection.ip, scale))
            return;
        ServerMessage decoded;
        if (!DecodeServerMessage(message, decoded).ok())
            return;
        // Reports leave m_reply empty; their replies come from FinishReports once their rows are
        // stored.
        m_reply.clear();
        switch (static_cast<ServerCommand>(decoded.header.command)) {
        case ServerCommand::DataRequest:
            OnDataRequest(decoded, scale.mgId, connection);
            break;
        case ServerCommand::ResultReport:
        case ServerCommand::ResultCancel:
            OnResultReport(event, decoded.sale, scale, connection.ip,
                decoded.kind == ServerMessageKind::ResultCancel ? TRUE : FALSE);
            break;
        default:
            return;
        }
        if (!m_reply.empty())
            SendReply(connection.id, m_reply);
    } catch (CException* e) {
        // ExceptionPtr takes ownership of the thrown pointer. The database is closed so the next
        // query opens it again.
        ExceptionPtr hold(e);
        m_dao.CloseDatabase();
        ShowBox(e->GetErrorText(), MB_OK | MB_ICONSTOP);
    }
}

BOOL CResultServer::IdentifyScale(const CString& ip, RegisteredScale& scale)
{
    CString error;
    const CCheckedDaoHelper::Lookup found = m_register.Find(ip, scale, error);
    if (found == CCheckedDaoHelper::Lookup::Failed) {
        ShowCause(CauseKind::Lookup, error, error);
        return FALSE;
    }
    const auto shown = std::find(m_unregisteredShown.begin(), m_unregisteredShown.end(), ip);
    // Boxed once per address; past 256 remembered addresses the list is dropped, so each address
    // is boxed again.
    if (found == CCheckedDaoHelper::Lookup::Missing) {
        // Once for an address while it is not registered.
        if (shown != m_unregisteredShown.end())
            return FALSE;
        if (m_unregisteredShown.size() >= kUnregisteredKept)
            m_unregisteredShown.clear();
        m_unregisteredShown.push_back(ip);
        ShowBox("Unregistered Scale Request.");
        return FALSE;
    }
    // A registered address leaves the list, so it is boxed again if it is later removed from the
    // register.
    if (shown != m_unregisteredShown.end())
        m_unregisteredShown.erase(shown);
    std::lock_guard<std::mutex> lock(m_userLock);
    if (scale.mgId.IsEmpty() || m_strUserId == kAdministratorId)
        scale.mgId = kAdministratorId;
    return TRUE;
}

void CResultServer::LogUnloggedRefusals(Connection& connection)
{
    const int unlogged = connection.refusedRequests.TakeUnlogged();
    if (unlogged > 0)
        Log(ServerLogClient(connection.ip)
            + CString::Formatted("||Refused Requests Not Logged : %d", unlogged)
            + "|| Open Server File : " + m_strDatabasePath);
}

void CResultServer::OnDataRequest(const ServerMessage& request, const CString& mgId, Connection& connection)
{
    const ServerPacketHeader& header = request.header;
    const BOOL accepted = request.kind == ServerMessageKind::DataRequest ? TRUE : FALSE;
    // Refused requests beyond what refusedRequests admits are neither logged nor answered; they
    // are counted for LogUnloggedRefusals.
    if (!accepted && !connection.refusedRequests.Admit(std::chrono::steady_clock::now()))
        return;
    LogConnection(connection);
    if (!accepted)
        LogUnloggedRefusals(connection);
    const std::uint32_t number = header.recordNumber; // unsigned, as a report's item number
    CString line = ServerLogClient(connection.ip) + "||Request Time : " + GetLogTimeText();
    if (!accepted) {
        Log(line + "|| Open Server File : " + m_strDatabasePath);
        return;
    }
    LogOrCount(connection.ip, CConnectionTally::Event::Request,
        line + RequestLogValue(header.tableKind, number) + "|| Open Server File : " + m_strDatabasePath);
    QueryRequestedRecord(header.tableKind, number, mgId);
}

void CResultServer::QueryRequestedRecord(std::uint16_t tableKind, std::uint32_t number, const CString& mgId)
{
    m_reply.clear();
    // The database is opened and closed around each single query.
    m_dao.OpenDatabase(m_strDatabasePath);
    CCheckedDaoHelper::Rows rows;
    CString error;
    const CCheckedDaoHelper::Lookup found
        = m_dao.SelectQuiet(RequestedRecordSql(tableKind, mgId, number), &rows, error);
    m_dao.CloseDatabase();
    if (found == CCheckedDaoHelper::Lookup::Failed) {
        ShowCause(CauseKind::Lookup, error, error); // no reply: the scale asks again
        return;
    }
    EndCauses(CauseKind::Lookup); // served
    if (found == CCheckedDaoHelper::Lookup::Missing) {
        m_reply = BuildNotFoundReply(tableKind);
        return;
    }
    const auto table = static_cast<TableCode>(tableKind);
    std::vector<std::string> fields;
    for (const auto& row : rows) {
        for (const CString& value : row)
            fields.push_back(value.Str());
        // Only the first row is used, except for presets, whose rows all add their fields to one
        // reply.
        if (table != TableCode::Preset)
            break;
    }
    (void)BuildRecordReply(table, number, fields, m_reply);
}

void CResultServer::OnResultReport(const ServerEvent& event, const SaleResultRecord& sale,
    const RegisteredScale& scale, const CString& ip, BOOL cancel)
{
    // The row's day and time come from this computer's clock at handling, not from the scale.
    const CTime now = CTime::GetCurrentTime();
    SaleRow row;
    row.itemNumber = sale.itemNumber;
    row.day.Format("%4d-%2d-%2d", now.GetYear(), now.GetMonth(), now.GetDay());
    row.time.Format("%2d:%2d", now.GetHour(), now.GetMinute());
    row.ip = ip;
    row.mgId = scale.mgId;
    row.scaleName = scale.name;
    // Example: cancelling a sale of total price 1200 stores -1200 with a print count of -1, so
    // summing rows cancels the sale.
    row.printCount = cancel ? -1 : 1;
    row.price = cancel ? Negated(sale.totalPrice) : sale.totalPrice;
    row.weight = cancel ? Negated(sale.totalWeight) : sale.totalWeight;
    m_pending.push_back(PendingReport { event.connection, row, cancel, event.bytes, event.arrival });
}

BOOL CResultServer::StartStore()
{
    if (m_pending.empty() || !m_pStore)
        return FALSE;
    StoreBatch batch;
    batch.serverPath = m_strDatabasePath;
    batch.oldest = m_pending.front().arrival;
    for (const PendingReport& report : m_pending)
        batch.items.push_back(StoreItem { report.row, FALSE, {} });
    // The round moves to m_storing for FinishReports, and m_pending is left empty for the next
    // round.
    m_storing.swap(m_pending);
    m_pending.clear();
    m_pStore->Start(std::move(batch));
    return TRUE;
}

void CResultServer::FinishReports(StoreBatch batch, BOOL quiet)
{
    std::vector<PendingReport> reports;
    reports.swap(m_storing);
    // Reports and items match by index, in round order; the shorter of the two lists bounds both
    // passes.
    const std::size_t count = std::min(reports.size(), batch.items.size());
    // Replies first: what is in the file reaches its scale before anything
    // else is written.
    for (std::size_t i = 0; i < count; ++i)
        if (batch.items[i].stored)
            SendReply(reports[i].connection, BuildResultReply(reports[i].message));
    std::vector<CString> causes;
    BOOL anyStored = FALSE;
    for (std::size_t i = 0; i < count; ++i) {
        const StoreItem& item = batch.items[i];
        const CString cause = item.error.IsEmpty() ? CString() : "||Cause : " + item.error;
        if (Connection* connection = FindConnection(reports[i].connection))
            LogConnection(*connection);
        Log(ServerLogClient(item.row.ip)
            + (reports[i].cancel ? "||Result Cancel Time : " : "||Result Report Time : ") + GetLogTimeText()
            + (item.stored ? "||Result Value : " : "||Result Not Stored : ") + SaleLogValue(item.row) + cause
            + "|| Open Server File : " + m_strDatabasePath);
        anyStored = anyStored || item.stored;
        if (!item.stored && std::find(causes.begin(), causes.end(), item.error) == causes.end())
            causes.push_back(item.error);
    }
    if (!batch.failure.IsEmpty() && std::find(causes.begin(), causes.end(), batch.failure) == causes.end())
        causes.push_back(batch.failure);
    if (anyStored)
        EndCauses(CauseKind::Store);
    for (const CString& cause : causes) {
        // kReportNotInTime is never boxed. With quiet set, a cause is still recorded, so it is not
        // boxed later either until a report is stored.
        if (cause == kReportNotInTime || CauseShown(CauseKind::Store, cause))
            continue;
        m_shownCauses.push_back({ CauseKind::Store, cause });
        if (!quiet)
            ShowBox(cause, MB_OK | MB_ICONSTOP);
    }
}

void CResultServer::Log(const CString& line)
{
    CString error;
    // A successful write clears the failing flag, so the next failure shows its box again.
    if (AppendServerLog(m_strLogPath, line, &error)) {
        m_bLogFailing = false;
        return;
    }
    // Once, until a line is written again: the reports go on meanwhile.
    if (!m_bLogFailing.exchange(true))
        ShowBox(ServerLogFailureText(m_strLogPath, error), MB_OK | MB_ICONSTOP);
}
