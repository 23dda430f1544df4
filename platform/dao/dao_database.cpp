/*
 * Implements the database object over the engine calls of dao_engine.h. Each method turns a
 * Windows-style path into a native one, keeps the Windows form for error texts, takes the password
 * from the ";PWD=" part of a connect string, and hands a failing engine status to ThrowIfFailed.
 * Instance methods run under the object's Impl lock, and Open, Execute and Close change what it
 * holds. Open releases any connection held before acquiring the new one. Execute also records the
 * rows changed and the id of an inserted row, then runs the test hook. The static methods use no
 * object state and take no object lock.
 */
#include "platform/dao/dao_database.h"

#include <cctype>
#include <mutex>

#include "platform/base/path.h"
#include "platform/dao/dao_database_impl.h"
#include "platform/dao/dao_engine.h"

namespace {

// Passed as the source to every ThrowIfFailed call in this file.
constexpr const char* kSource = "DAO.Database";

// The value of key=... in a ";KEY=value;..." string (key without case), or "".
std::string ConnectValue(const char* connect, const char* key)
{
    // Splits the text on ';' and compares the start of each part with key plus '=', ignoring case;
    // the first match wins. Example: connect ";pwd=abc;PWD=x" with key "PWD" gives wanted "PWD="
    // (4 characters), the part "pwd=abc" matches, and "abc" is returned. A null or empty connect,
    // a missing key and a key with nothing after '=' all give "".
    const std::string text = connect ? connect : "";
    const std::string wanted = std::string(key) + "=";
    std::size_t start = 0;
    // The <= lets a final part with no ';' after it be read; when end is the size, start becomes
    // size + 1 and the loop ends.
    while (start <= text.size()) {
        std::size_t end = text.find(';', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string part = text.substr(start, end - start);
        if (part.size() >= wanted.size()) {
            bool match = true;
            for (std::size_t i = 0; i < wanted.size() && match; ++i)
                match = std::toupper(static_cast<unsigned char>(part[i]))
                    == std::toupper(static_cast<unsigned char>(wanted[i]));
            if (match)
                return part.substr(wanted.size());
        }
        start = end + 1;
    }
    return std::string();
}

} // namespace

// Impl exists from construction on, so no method checks m_impl for null.
CDaoDatabase::CDaoDatabase()
    : m_impl(std::make_unique<Impl>())
{ }

CDaoDatabase::~CDaoDatabase()
{
    // Hands any open connection back to the engine through CloseLocked, which also rolls back an
    // open transaction there.
    Close();
}

void CDaoDatabase::Open(LPCTSTR path, BOOL, BOOL readOnly, LPCTSTR connect)
{
    // The old connection is released before the new one is acquired, so when the acquire throws
    // the object is left closed, with empty name and connect.
    std::lock_guard<std::mutex> lock(m_impl->lock);
    m_impl->CloseLocked();
    const std::string file = path ? path : "";
    std::shared_ptr<DaoConnection> connection;
    // Windows paths ("C:\\...") live under the data root; error texts name the
    // file as the program does, in its Windows form also when it was picked in
    // a file dialog.
    const std::string native = file.empty() ? file : MapWindowsPath(file);
    // The native path locates the file and the Windows form only names it in errors; readOnly,
    // unlike exclusive, reaches the engine and takes part in picking a cached connection.
    ThrowIfFailed(
        DaoAcquire(native, WindowsFormOf(file), ConnectValue(connect, "PWD"), readOnly != FALSE, connection),
        kSource);
    // The fields are set only after the acquire succeeded.
    m_impl->connection = std::move(connection);
    m_impl->name = file;
    // The whole connect string is kept for GetConnect, not just its password.
    m_impl->connect = connect ? connect : "";
}

void CDaoDatabase::Create(LPCTSTR path, LPCTSTR locale, int)
{
    const std::string file = path ? path : "";
    // The password is read from locale with the same ";PWD=" lookup that Open uses on connect.
    const std::string password = ConnectValue(locale, "PWD");
    ThrowIfFailed(
        DaoCreate(file.empty() ? file : MapWindowsPath(file), WindowsFormOf(file), password), kSource);
    // Open takes the object lock itself; the connect string built here makes GetConnect report
    // ";PWD=" followed by the password.
    Open(path, FALSE, FALSE, CString(";PWD=" + password));
}

void CDaoDatabase::Close()
{
    std::lock_guard<std::mutex> lock(m_impl->lock);
    m_impl->CloseLocked();
}

BOOL CDaoDatabase::IsOpen() const
{
    std::lock_guard<std::mutex> lock(m_impl->lock);
    return m_impl->connection != nullptr;
}

CString CDaoDatabase::GetName() const
{
    std::lock_guard<std::mutex> lock(m_impl->lock);
    return m_impl->name;
}

CString CDaoDatabase::GetConnect() const
{
    std::lock_guard<std::mutex> lock(m_impl->lock);
    return m_impl->connect;
}

std::optional<DaoFileIdentity> CDaoDatabase::GetFileIdentity() const
{
    std::lock_guard<std::mutex> lock(m_impl->lock);
    // A closed object has no identity; an open one reports the identity stored with its
    // connection.
    if (!m_impl->connection)
        return std::nullopt;
    return m_impl->connection->Identity();
}

namespace {

// Hook shared by every database object and guarded by g_afterExecuteLock.
std::mutex g_afterExecuteLock;
std::function<void()> g_afterExecute;
// Marks a thread that is already running the hook.
thread_local bool t_inAfterExecute = false;

void RunAfterExecute()
{
    // The hook is copied under its lock and called after that lock is released, so fn may itself
    // call TEST_AfterExecute.
    std::function<void()> fn;
    {
        std::lock_guard<std::mutex> lock(g_afterExecuteLock);
        fn = g_afterExecute;
    }
    // The per-thread flag keeps the statements fn runs on this thread from running fn again.
    if (!fn || t_inAfterExecute)
        return;
    t_inAfterExecute = true;
    fn();
    t_inAfterExecute = false;
}

} // namespace

void CDaoDatabase::Execute(LPCTSTR sql, int)
{
    std::lock_guard<std::mutex> lock(m_impl->lock);
    // A closed object fails with the not-open error before any engine call.
    if (!m_impl->connection)
        ThrowIfFailed(JetStatus::Fail(JetError::NotOpen, "Object invalid or no longer set."), kSource);
    // The counter never hands out a number twice: a new last id is this insert's.
    const long long before = DaoLastInsertedId(*m_impl->connection);
    // Reset before the statement, so a failing statement leaves 0 rather than an earlier insert's
    // id.
    m_impl->insertedId = 0;
    ThrowIfFailed(DaoExecute(*m_impl->connection, CString(sql ? sql : ""), m_impl->recordsAffected), kSource);
    const long long after = DaoLastInsertedId(*m_impl->connection);
    // Example: the last id is 41 before; an INSERT of one row makes it 42, so 42 is stored. An
    // UPDATE leaves it at 41 and 0 stays. An INSERT of three rows changes it but recordsAffected
    // is 3, so 0 stays.
    if (after != before && m_impl->recordsAffected == 1)
        m_impl->insertedId = after;
    // Reached only when DaoExecute succeeded; this object's lock is still held while the hook
    // runs.
    RunAfterExecute();
}

void CDaoDatabase::Attach(LPCTSTR path, LPCTSTR alias, LPCTSTR connect)
{
    std::lock_guard<std::mutex> lock(m_impl->lock);
    if (!m_impl->connection)
        ThrowIfFailed(JetStatus::Fail(JetError::NotOpen, "Object invalid or no longer set."), kSource);
    const std::string file = path ? path : "";
    // The alias is passed as "" when null, and the password comes from connect as in Open.
    ThrowIfFailed(DaoAttach(*m_impl->connection, file.empty() ? file : MapWindowsPath(file),
                      WindowsFormOf(file), alias ? alias : "", ConnectValue(connect, "PWD")),
        kSource);
}

void CDaoDatabase::Step(DaoTransactionStep step)
{
    // Shared by BeginTrans, CommitTrans and Rollback: the open check and the engine call run under
    // the object lock.
    std::lock_guard<std::mutex> lock(m_impl->lock);
    if (!m_impl->connection)
        ThrowIfFailed(JetStatus::Fail(JetError::NotOpen, "Object invalid or no longer set."), kSource);
    ThrowIfFailed(DaoTransaction(*m_impl->connection, step), kSource);
}

void CDaoDatabase::BeginTrans()
{
    Step(DaoTransactionStep::Begin);
}

void CDaoDatabase::CommitTrans()
{
    Step(DaoTransactionStep::Commit);
}

void CDaoDatabase::Rollback()
{
    Step(DaoTransactionStep::Rollback);
}

void CDaoDatabase::CopyDatabase(LPCTSTR source, LPCTSTR destination, LPCTSTR connect)
{
    // Static: each path is mapped as Open maps it, an empty one is passed through empty, and no
    // object lock is taken.
    const std::string from = source ? source : "";
    const std::string to = destination ? destination : "";
    ThrowIfFailed(DaoCopy(from.empty() ? from : MapWindowsPath(from), WindowsFormOf(from),
                      to.empty() ? to : MapWindowsPath(to), WindowsFormOf(to), ConnectValue(connect, "PWD")),
        kSource);
}

void CDaoDatabase::CreateFromImage(std::span<const std::uint8_t> image, LPCTSTR destination, LPCTSTR connect)
{
    const std::string to = destination ? destination : "";
    ThrowIfFailed(DaoCreateFromImage(image, to.empty() ? to : MapWindowsPath(to), WindowsFormOf(to),
                      ConnectValue(connect, "PWD")),
        kSource);
}

BOOL CDaoDatabase::GiveOwnSalt(LPCTSTR path, LPCTSTR connect, std::span<const std::uint8_t> shared)
{
    const std::string file = path ? path : "";
    bool changed = false;
    ThrowIfFailed(DaoGiveOwnSalt(file.empty() ? file : MapWindowsPath(file), WindowsFormOf(file),
                      ConnectValue(connect, "PWD"), shared, changed),
        kSource);
    // changed stays false when the file's salt is not shared, so the file was left alone.
    return changed ? TRUE : FALSE;
}

void CDaoDatabase::ReplaceDatabase(LPCTSTR file, LPCTSTR target, LPCTSTR connect)
{
    const std::string from = file ? file : "";
    const std::string to = target ? target : "";
    // Only the target's Windows form reaches the engine; file goes as its native path alone.
    ThrowIfFailed(DaoReplace(from.empty() ? from : MapWindowsPath(from), to.empty() ? to : MapWindowsPath(to),
                      WindowsFormOf(to), ConnectValue(connect, "PWD")),
        kSource);
}

void CDaoDatabase::TEST_AfterExecute(std::function<void()> fn)
{
    std::lock_guard<std::mutex> lock(g_afterExecuteLock);
    // Assigning under the lock means RunAfterExecute copies either the old function or the new
    // one.
    g_afterExecute = std::move(fn);
}

long CDaoDatabase::GetRecordsAffected() const
{
    std::lock_guard<std::mutex> lock(m_impl->lock);
    return m_impl->recordsAffected;
}

long long CDaoDatabase::GetInsertedId() const
{
    std::lock_guard<std::mutex> lock(m_impl->lock);
    return m_impl->insertedId;
}

void CDaoDatabase::TEST_InjectFault(DaoFault fault, int nthStatement)
{
    // Engine-wide: the countdown runs over every statement the engine counts, for all objects and
    // recordsets.
    DaoInjectFault(fault, nthStatement);
}
DaoCounters CDaoDatabase::TEST_GetCounters()
{
    return DaoGetCounters();
}
void CDaoDatabase::TEST_ResetCounters()
{
    DaoResetCounters();
}
void CDaoDatabase::TEST_DropConnectionCache()
{
    // Only connections idle in the cache are closed; those held by open objects stay open.
    DaoDropIdleConnections();
}
