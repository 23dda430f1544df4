/*
 * Runs the store's SQLite work for database and recordset objects and maps each SQLite result to a
 * Jet status with Jet's error number and text. Files are opened as keyed connections. DaoAcquire
 * reuses an idle one from g_idle when path, mode, password and file identity all match, and
 * DaoRelease puts one back, so a key is derived once per file rather than once per open.
 * Statements pass CountStatement (counters and injected faults) and ArmBusyWait/NoteBusyResult,
 * which share per-file marks in g_held. Copies are written to a temporary beside the target,
 * checked whole with an integrity check, and renamed into place under the store's lock.
 */
#include "platform/dao/dao_engine.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <limits>
#include <map>
#include <mutex>

#include "platform/base/file_system.h"
#include "platform/base/posix_io.h"
#include "platform/dao/jet_ddl.h"

namespace {

// Idle keyed connections kept for reuse, over all files.
constexpr std::size_t kMaxIdleConnections = 8;
// How long a statement waits for another connection's lock before failing.
constexpr int kBusyTimeoutMs = 3000;
// SQLCipher's default page size: a keyed file is a whole number of pages.
constexpr long long kCipherPageSize = 1024;
// Distinct byte values an encrypted first page shows at least (1024 random
// bytes show about 251); text, zeros and other formats show far fewer.
constexpr int kMinCipherByteValues = 200;

// Guards g_idle; connections leaving the deque are destroyed only after this lock is released.
std::mutex g_cacheLock;
// Holds only connections no object uses; pushed at the front, evicted from the back once more than
// kMaxIdleConnections are kept.
std::deque<std::shared_ptr<DaoConnection>> g_idle; // most recently used first

// Atomic, so counting needs no lock; read by DaoGetCounters and zeroed by DaoResetCounters.
std::atomic<long> g_statements { 0 };
std::atomic<long> g_keyedOpens { 0 };
std::atomic<long> g_reusedOpens { 0 };

// When the last busy wait on a file (native path) ran out. For as long again
// a statement on it tries once without waiting, so that one refused action
// (a write and its read-back, the statements of an open) waits once, not once
// per statement; a statement that gets the lock clears the mark.
std::mutex g_heldLock;
std::map<std::string, std::chrono::steady_clock::time_point> g_held;

std::mutex g_faultLock;
// Set by DaoInjectFault; the fault fires when the countdown reaches 0 in CountStatement, and is
// then cleared.
DaoFault g_fault = DaoFault::None;
int g_faultCountdown = 0;

CString Quoted(const std::string& path)
{
    // Wraps the path in single quotes for error texts; quotes inside it are left as they are.
    return CString("'" + path + "'");
}

JetStatus FileNotFound(const std::string& path)
{
    return JetStatus::Fail(JetError::FileNotFound, "Could not find file " + Quoted(path) + ".");
}

JetStatus Unrecognized(const std::string& path)
{
    return JetStatus::Fail(
        JetError::UnrecognizedFormat, "Unrecognized database format " + Quoted(path) + ".");
}

JetStatus Corrupt(const std::string& path)
{
    return JetStatus::Fail(JetError::CorruptDatabase,
        "Can't open database " + Quoted(path)
            + ". It may not be a database that your application recognizes, or the file may "
              "be corrupt.");
}

JetStatus NotAStoreDatabase(const std::string& path)
{
    return JetStatus::Fail(
        JetError::UnrecognizedFormat, Quoted(path) + " is not a store database, or it is damaged.");
}

JetStatus InUse(const std::string& path)
{
    return JetStatus::Fail(
        JetError::FileInUse, "Could not use " + Quoted(path) + "; the file is in use by another program.");
}

bool IsBusy(int rc)
{
    // Compares only the low byte, the primary result code, so extended busy and locked codes count
    // too.
    return (rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED;
}

// Sets the busy wait of the next statement on db (the file at path); false
// when it is to try without waiting.
bool ArmBusyWait(sqlite3* db, const std::string& path)
{
    // Example: a wait on a file ran out at time t. A statement at t+1s gets timeout 0 and false;
    // one at t+3.5s is past kBusyTimeoutMs and waits the full 3000 ms again.
    std::lock_guard<std::mutex> lock(g_heldLock);
    const auto held = g_held.find(path);
    const bool recent = held != g_held.end()
        && std::chrono::steady_clock::now() - held->second < std::chrono::milliseconds(kBusyTimeoutMs);
    sqlite3_busy_timeout(db, recent ? 0 : kBusyTimeoutMs);
    return !recent;
}

enum class Access { Read, Write };

// Marks the file held when a statement that waited (waited) ended rc without
// the lock; a write that got through clears the mark. A read does not: under
// another program's write lock reads still pass.
void NoteBusyResult(int rc, const std::string& path, bool waited, Access access)
{
    std::lock_guard<std::mutex> lock(g_heldLock);
    // A busy result without a wait does not renew the mark, so it lapses kBusyTimeoutMs after the
    // last full wait.
    if (IsBusy(rc) && waited)
        g_held[path] = std::chrono::steady_clock::now();
    else if (access == Access::Write && (rc == SQLITE_OK || rc == SQLITE_DONE))
        g_held.erase(path);
}

JetStatus FaultStatus(DaoFault fault, const std::string& path)
{
    // DaoFault::None gives success; MapError also uses this switch for SQLite's busy and full
    // codes, so injected and real faults read the same.
    switch (fault) {
    case DaoFault::Locked:
        return JetStatus::Fail(JetError::Locked, "Couldn't update; currently locked by another session.");
    case DaoFault::DiskFull:
        return JetStatus::Fail(JetError::DiskFull, "Not enough space on disk.");
    case DaoFault::Corrupt:
        return Corrupt(path);
    case DaoFault::None:
        break;
    }
    return JetStatus::Success();
}

// Counts a statement and returns the injected fault when it is due.
JetStatus CountStatement(const std::string& path)
{
    // The statement is counted even when the fault fires on it.
    g_statements.fetch_add(1);
    std::lock_guard<std::mutex> lock(g_faultLock);
    // Example: DaoInjectFault(Locked, 3) sets the countdown to 3; the next statement makes it 2,
    // the one after 1, and the third reaches 0 and gets the fault.
    if (g_fault == DaoFault::None || g_faultCountdown <= 0)
        return JetStatus::Success();
    if (--g_faultCountdown > 0)
        return JetStatus::Success();
    const DaoFault fault = g_fault;
    g_fault = DaoFault::None;
    return FaultStatus(fault, path);
}

std::string AfterPrefix(const char* message, const char* prefix)
{
    // Returns the rest of the message after the first occurrence of prefix, or "" when prefix is
    // absent.
    const char* at = std::strstr(message, prefix);
    return at ? std::string(at + std::strlen(prefix)) : std::string();
}

// The Jet error and text for a failed SQLite call.
JetStatus MapError(int extended, const char* message, const std::string& path)
{
    const char* msg = message ? message : "";
    // Picks by primary code. Under constraints, a CHECK whose name starts with kJetSizeCheckPrefix
    // gives field-too-small with the rest of the name, NOT NULL gives required-field, and any
    // other constraint gives the duplicate-value error.
    switch (extended & 0xFF) {
    case SQLITE_CONSTRAINT:
        if (extended == SQLITE_CONSTRAINT_CHECK) {
            const std::string name = AfterPrefix(msg, "CHECK constraint failed: ");
            if (name.rfind(kJetSizeCheckPrefix, 0) == 0)
                return JetStatus::Fail(JetError::FieldTooSmall,
                    "The field '" + name.substr(std::strlen(kJetSizeCheckPrefix))
                        + "' is too small to accept the amount of data you attempted to add. "
                          "Try inserting or pasting less data.");
        }
        if (extended == SQLITE_CONSTRAINT_NOTNULL)
            return JetStatus::Fail(JetError::RequiredField,
                "The field '" + AfterPrefix(msg, "NOT NULL constraint failed: ")
                    + "' cannot contain a Null value because the Required property for this "
                      "field is set to True. Enter a value in this field.");
        return JetStatus::Fail(JetError::DuplicateValue,
            "The changes you requested to the table were not successful because they would "
            "create duplicate values in the index, primary key, or relationship. Change the "
            "data in the field or fields that contain duplicate data, remove the index, or "
            "redefine the index to permit duplicate entries and try again.");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return FaultStatus(DaoFault::Locked, path);
    case SQLITE_FULL:
        return FaultStatus(DaoFault::DiskFull, path);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return Corrupt(path);
    case SQLITE_READONLY:
        return JetStatus::Fail(JetError::ReadOnly, "Cannot update. Database or object is read-only.");
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
        return JetStatus::Fail(JetError::DiskOrNetwork, CString("Disk or network error. (") + msg + ")");
    default:
        break;
    }
    // Other codes are matched by message text; "has no column named" is tried before "no such
    // column: ", and anything left gives the generic error with SQLite's message.
    std::string name = AfterPrefix(msg, "no such table: ");
    if (!name.empty())
        return JetStatus::Fail(JetError::UnknownTable,
            "The Microsoft Jet database engine cannot find the input table or query '" + name
                + "'. Make sure it exists and that its name is spelled correctly.");
    name = AfterPrefix(msg, "has no column named ");
    if (!name.empty())
        return JetStatus::Fail(JetError::UnknownInsertField,
            "The INSERT INTO statement contains the following unknown field name: '" + name
                + "'. Make sure you have typed the name correctly, and try the operation again.");
    name = AfterPrefix(msg, "no such column: ");
    if (!name.empty())
        return JetStatus::Fail(
            JetError::TooFewParameters, "Too few parameters. Expected 1. (unknown field '" + name + "')");
    return JetStatus::Fail(JetError::Generic, CString("Syntax error or invalid statement: ") + msg);
}

JetStatus MapError(sqlite3* db, int rc, const std::string& path)
{
    // The connection's extended code is used only when its primary code agrees with rc; otherwise
    // rc itself is mapped.
    const int extended = db ? sqlite3_extended_errcode(db) : rc;
    return MapError((extended & 0xFF) == (rc & 0xFF) ? extended : rc, db ? sqlite3_errmsg(db) : "", path);
}

// Reads where the file is (device and inode) and its size; fails when it is
// missing or empty. The file itself is not opened here: closing a descriptor
// of it would drop every lock this process's connections hold on it.
JetStatus ReadIdentity(
    const std::string& path, const std::string& displayName, DaoFileIdentity& identity, long long& size)
{
    struct stat st { };
    // A path that is missing or not a regular file, such as a folder, gives file-not-found; a
    // zero-length file is refused before any open.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return FileNotFound(displayName);
    size = st.st_size;
    if (size == 0)
        return Unrecognized(displayName);
    identity.device = st.st_dev;
    identity.inode = st.st_ino;
    return JetStatus::Success();
}

// Reads the file's first 16 bytes (the key's salt) through the connection's
// own descriptor; false when the file is shorter.
bool ReadSalt(sqlite3* db, std::uint8_t (&salt)[16])
{
    // Zeroed first, so a failed read leaves the salt all zero rather than half filled.
    std::memset(salt, 0, sizeof salt);
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file
        || !file->pMethods)
        return false;
    // Reads at offset 0 through SQLite's file object, which uses the connection's own descriptor.
    return file->pMethods->xRead(file, salt, sizeof salt, 0) == SQLITE_OK;
}

// TRUE when the file's first page looks encrypted (bytes of nearly every
// value). Read through SQLite's own file: closing another descriptor of the
// file would drop the locks the process holds on it.
bool LooksEncrypted(sqlite3* db)
{
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file
        || !file->pMethods)
        return false;
    unsigned char page[kCipherPageSize] = {};
    if (file->pMethods->xRead(file, page, sizeof page, 0) != SQLITE_OK)
        return false;
    // Counts distinct byte values in the first page. Example: a page of all zeros has 1 value and
    // a text page a few dozen, both far under kMinCipherByteValues.
    bool seen[256] = {};
    int values = 0;
    for (const unsigned char byte : page) {
        values += seen[byte] ? 0 : 1;
        seen[byte] = true;
    }
    return values >= kMinCipherByteValues;
}

CString SqlTextLiteral(const std::string& text)
{
    // Doubles each single quote: it's becomes 'it''s'.
    std::string out = "'";
    for (char c : text) {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    return CString(out + "'");
}

// Applies the key; the first read then proves it (this is where the key is derived).
int KeyAndVerify(sqlite3* db, const std::string& password)
{
    // An empty password applies no key, so the file is read as an unkeyed database.
    if (!password.empty()) {
        const CString pragma = "PRAGMA key = " + SqlTextLiteral(password);
        const int rc = sqlite3_exec(db, pragma, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            return rc;
    }
    // The read of sqlite_master fails when the key does not fit the file; its result code is what
    // callers classify.
    return sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
}

JetStatus OpenFresh(const std::string& path, const std::string& displayName, const std::string& password,
    bool readOnly, DaoFileIdentity identity, long long size, std::shared_ptr<DaoConnection>& out)
{
    sqlite3* db = nullptr;
    // FULLMUTEX serializes calls on the handle, since one connection can be passed between threads
    // through the cache.
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_FULLMUTEX;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // sqlite3_open_v2 may hand back a handle even when it fails, so it is closed here too.
        sqlite3_close(db);
        return JetStatus::Fail(
            JetError::DiskOrNetwork, "Disk or network error. (cannot open " + Quoted(displayName) + ")");
    }
    // The salt is read before keying, so a file shorter than 16 bytes fails without a key
    // derivation.
    if (!ReadSalt(db, identity.salt)) {
        sqlite3_close(db);
        return Unrecognized(displayName);
    }
    const bool waits = ArmBusyWait(db, path);
    rc = KeyAndVerify(db, password);
    NoteBusyResult(rc, path, waits, Access::Read);
    if (rc != SQLITE_OK) {
        // LooksEncrypted needs the handle, so it runs before the close.
        const bool encrypted = (rc & 0xFF) == SQLITE_NOTADB && LooksEncrypted(db);
        sqlite3_close(db);
        if (IsBusy(rc))
            return InUse(displayName);
        static const char kPlainHeader[] = "SQLite format 3";
        // sizeof kPlainHeader counts the terminating zero, so all 16 salt bytes are compared with
        // SQLite's plain-file header.
        const bool plain = std::memcmp(identity.salt, kPlainHeader, sizeof kPlainHeader) == 0;
        // Only a file whose first page looks random, that lacks the plain header and is a whole
        // number of 1024-byte pages counts as keyed with another password; for example, a
        // 3000-byte file of random bytes fails the size test and is reported as not a store.
        if (encrypted && !plain && size % kCipherPageSize == 0)
            return JetStatus::Fail(JetError::InvalidPassword, "Not a valid password.");
        if ((rc & 0xFF) == SQLITE_NOTADB || (rc & 0xFF) == SQLITE_CORRUPT)
            return NotAStoreDatabase(displayName);
        // No message is passed, since the handle holding it is already closed.
        return MapError(rc, "", displayName);
    }
    // Extended codes are turned on only after the key is proven, so later MapError calls can tell
    // CHECK from NOT NULL constraints.
    sqlite3_extended_result_codes(db, 1);
    g_keyedOpens.fetch_add(1);
    out = std::make_shared<DaoConnection>(db, path, password, readOnly, identity);
    out->SetDisplayName(displayName);
    return JetStatus::Success();
}

// Only blanks and semicolons may follow the statement.
bool OnlyTerminatorFollows(const char* tail)
{
    // A null tail counts as nothing following.
    for (; tail && *tail; ++tail) {
        if (!std::isspace(static_cast<unsigned char>(*tail)) && *tail != ';')
            return false;
    }
    return true;
}

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    // Finalizes on every return path; finalizing a null statement does nothing.
    ~Statement() { sqlite3_finalize(stmt); }
};

JetStatus Prepare(DaoConnection& connection, const CString& sql, Statement& out)
{
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(connection.Handle(), sql, -1, &out.stmt, &tail);
    if (rc != SQLITE_OK)
        return MapError(connection.Handle(), rc, connection.DisplayName());
    // A null statement with success means the text held no statement, for example only blanks or a
    // comment.
    if (!out.stmt)
        return JetStatus::Fail(JetError::InvalidStatement,
            "Invalid SQL statement; expected 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT', or "
            "'UPDATE'.");
    // Refuses a second statement after the first, since only the first is prepared.
    if (!OnlyTerminatorFollows(tail))
        return JetStatus::Fail(JetError::TrailingCharacters, "Characters found after end of SQL statement.");
    return JetStatus::Success();
}

COleVariant ColumnValue(sqlite3_stmt* stmt, int column)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER: {
        const sqlite3_int64 v = sqlite3_column_int64(stmt, column);
        // Integers within LONG's range become LONG; larger ones become double, so 2147483648
        // becomes 2147483648.0 where LONG is 32 bits.
        if (v >= std::numeric_limits<LONG>::min() && v <= std::numeric_limits<LONG>::max())
            return COleVariant(static_cast<LONG>(v));
        return COleVariant(static_cast<double>(v));
    }
    case SQLITE_FLOAT:
        return COleVariant(sqlite3_column_double(stmt, column));
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        // The byte count is passed, so text with embedded zero bytes keeps its length.
        return COleVariant(CString(text ? text : "", sqlite3_column_bytes(stmt, column)));
    }
    case SQLITE_BLOB: {
        const auto* data = static_cast<const BYTE*>(sqlite3_column_blob(stmt, column));
        const int n = sqlite3_column_bytes(stmt, column);
        return COleVariant(std::vector<BYTE>(data, data + n));
    }
    default:
        return COleVariant::OfType(VT_NULL);
    }
}

// Runs sql with the texts bound to ?1, ?2, ...; the step's result code.
int RunBound(sqlite3* db, const char* sql, std::initializer_list<const std::string*> texts)
{
    Statement statement;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement.stmt, nullptr);
    // Binding stops at the first failure, whose code is then returned without stepping.
    int index = 0;
    for (const std::string* text : texts) {
        if (rc == SQLITE_OK)
            rc = sqlite3_bind_text(statement.stmt, ++index, text->c_str(), -1, SQLITE_TRANSIENT);
    }
    return rc == SQLITE_OK ? sqlite3_step(statement.stmt) : rc;
}

bool DetachAll(DaoConnection& connection)
{
    bool clean = true;
    for (const std::string& alias : connection.Attached())
        clean = RunBound(connection.Handle(), "DETACH DATABASE ?1", { &alias }) == SQLITE_DONE && clean;
    // The list is cleared whether or not each detach worked; the result tells the caller.
    connection.Attached().clear();
    return clean;
}

} // namespace

bool DaoFileIdentity::operator==(const DaoFileIdentity& other) const
{
    // All three parts must match: a file renamed over the path has another inode, one rewritten in
    // place another salt.
    return device == other.device && inode == other.inode && std::memcmp(salt, other.salt, sizeof salt) == 0;
}

DaoConnection::DaoConnection(
    sqlite3* db, std::string path, std::string password, bool readOnly, DaoFileIdentity identity)
    : m_db(db)
    , m_path(std::move(path))
    , m_password(std::move(password))
    , m_readOnly(readOnly)
    , m_identity(identity)
{ }

DaoConnection::~DaoConnection()
{
    // close_v2 defers the close while statements or backups on the handle are still unfinished.
    sqlite3_close_v2(m_db);
}

JetStatus DaoAcquire(const std::string& path, const std::string& displayName, const std::string& password,
    bool readOnly, std::shared_ptr<DaoConnection>& out)
{
    DaoFileIdentity identity;
    long long size = 0;
    // Device, inode and size come from stat; the salt is filled in below from a connection.
    JetStatus status = ReadIdentity(path, displayName, identity, size);
    if (!status.Ok())
        return status;
    std::shared_ptr<DaoConnection> stale; // closed outside the lock
    {
        std::lock_guard<std::mutex> lock(g_cacheLock);
        for (auto it = g_idle.begin(); it != g_idle.end(); ++it) {
            DaoConnection& c = **it;
            // A cached connection is only a candidate when path, read-only mode and password all
            // match exactly.
            if (c.Path() != path || c.ReadOnly() != readOnly || c.Password() != password)
                continue;
            DaoFileIdentity current = identity;
            // The salt is read through the cached connection itself, since its descriptor is the
            // one that holds locks.
            if (!ReadSalt(c.Handle(), current.salt))
                return Unrecognized(displayName);
            if (c.Identity() == current) {
                // Taken out of the cache, so no other caller can reuse it while this one holds it.
                out = std::move(*it);
                g_idle.erase(it);
                out->SetDisplayName(displayName);
                g_reusedOpens.fetch_add(1);
                return JetStatus::Success();
            }
            // The file at this path is another one now: never read it through this.
            stale = std::move(*it);
            g_idle.erase(it);
            break;
        }
    }
    // Closing after g_cacheLock is released keeps other acquires from waiting on the close.
    stale.reset();
    // OpenFresh fills in the salt itself; identity here carries device and inode only.
    return OpenFresh(path, displayName, password, readOnly, identity, size, out);
}

void DaoRelease(std::shared_ptr<DaoConnection> connection)
{
    if (!connection)
        return;
    // Autocommit off means a transaction is open; it is rolled back so the next user starts clean.
    if (!sqlite3_get_autocommit(connection->Handle()))
        sqlite3_exec(connection->Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    // A connection whose detach failed is not cached and closes when the last shared_ptr to it
    // goes.
    if (!DetachAll(*connection))
        return; // closed, never reused with another file in it
    // A file SQLite could open only for reading (read-only then) is opened
    // afresh next time: it may be writable again.
    if (!connection->ReadOnly() && sqlite3_db_readonly(connection->Handle(), "main") == 1)
        return;
    // The evicted connection is destroyed at the end of this function, after g_cacheLock is
    // released.
    std::shared_ptr<DaoConnection> evicted;
    {
        std::lock_guard<std::mutex> lock(g_cacheLock);
        g_idle.push_front(std::move(connection));
        if (g_idle.size() > kMaxIdleConnections) {
            evicted = std::move(g_idle.back());
            g_idle.pop_back();
        }
    }
}

JetStatus DaoCreate(const std::string& path, const std::string& displayName, const std::string& password)
{
    struct stat st { };
    // Any existing entry at the path, file or folder, counts as existing.
    if (::stat(path.c_str(), &st) == 0)
        return JetStatus::Fail(JetError::DatabaseExists, "Database already exists.");
    sqlite3* db = nullptr;
    // OPEN_CREATE here only; the other opens in this file never create the file.
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK)
        rc = KeyAndVerify(db, password);
    // A new database has no page on disk until something is written.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "PRAGMA user_version = 1", nullptr, nullptr, nullptr);
    // A failure in any step maps through the handle's own error, so the message names the step
    // that failed.
    JetStatus status = rc == SQLITE_OK ? JetStatus::Success() : MapError(db, rc, displayName);
    sqlite3_close(db);
    return status;
}

JetStatus DaoExecute(DaoConnection& connection, const CString& sql, long& rowsAffected)
{
    rowsAffected = 0;
    // The injected fault fails the statement before it is translated, prepared or run.
    JetStatus status = CountStatement(connection.DisplayName());
    if (!status.Ok())
        return status;
    CString text = sql;
    // Jet data definition is rewritten into SQLite's syntax before preparing; other text is passed
    // as written.
    if (IsJetDdl(sql)) {
        status = TranslateJetDdl(sql, text);
        if (!status.Ok())
            return status;
    }
    // Armed before preparing, since preparing may itself read the schema under a lock.
    const bool waits = ArmBusyWait(connection.Handle(), connection.Path());
    Statement statement;
    status = Prepare(connection, text, statement);
    if (!status.Ok())
        return status;
    // A statement with result columns is refused before it is stepped, so a SELECT never runs
    // here.
    if (sqlite3_column_count(statement.stmt) > 0)
        return JetStatus::Fail(JetError::SelectNotExecutable, "Cannot execute a select query.");
    const int rc = sqlite3_step(statement.stmt);
    NoteBusyResult(rc, connection.Path(), waits, Access::Write);
    if (rc != SQLITE_DONE)
        return MapError(connection.Handle(), rc, connection.DisplayName());
    // sqlite3_changes counts rows of this statement only; data definition usually leaves it 0.
    rowsAffected = sqlite3_changes(connection.Handle());
    return JetStatus::Success();
}

long long DaoLastInsertedId(DaoConnection& connection)
{
    return sqlite3_last_insert_rowid(connection.Handle());
}

JetStatus DaoAttach(DaoConnection& connection, const std::string& path, const std::string& displayName,
    const std::string& alias, const std::string& password)
{
    DaoFileIdentity identity;
    long long size = 0;
    JetStatus status = ReadIdentity(path, displayName, identity, size);
    if (!status.Ok())
        return status;
    sqlite3* db = connection.Handle();
    // The key is bound as a parameter with the path and alias, so none of them needs quoting.
    int rc = RunBound(db, "ATTACH DATABASE ?1 AS ?2 KEY ?3", { &path, &alias, &password });
    if (rc != SQLITE_DONE)
        return MapError(db, rc, displayName);
    // Recorded before the probe, so DetachAll can detach it when the probe fails.
    connection.Attached().push_back(alias);
    // The first read proves the key, as at an open.
    const std::string probe = "SELECT count(*) FROM \"" + alias + "\".sqlite_master";
    rc = sqlite3_exec(db, probe.c_str(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        return JetStatus::Success();
    // An unreadable attached file reports unrecognized format rather than the corrupt-file text
    // MapError would give.
    status = (rc & 0xFF) == SQLITE_NOTADB || (rc & 0xFF) == SQLITE_CORRUPT ? Unrecognized(displayName)
                                                                           : MapError(db, rc, displayName);
    (void)DetachAll(connection);
    return status;
}

JetStatus DaoTransaction(DaoConnection& connection, DaoTransactionStep step)
{
    sqlite3* db = connection.Handle();
    // Autocommit on means no transaction is open, so commit or rollback fails with the
    // no-transaction error.
    if (step != DaoTransactionStep::Begin && sqlite3_get_autocommit(db))
        return JetStatus::Fail(JetError::NoTransaction,
            "You tried to commit or roll back a transaction without first beginning a transaction.");
    // BEGIN IMMEDIATE takes the write lock at the start, so a second writer waits at BeginTrans
    // rather than failing at a later statement.
    const char* sql = step == DaoTransactionStep::Begin ? "BEGIN IMMEDIATE"
        : step == DaoTransactionStep::Commit            ? "COMMIT"
                                                        : "ROLLBACK";
    const bool waits = ArmBusyWait(db, connection.Path());
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    NoteBusyResult(rc, connection.Path(), waits, Access::Write);
    return rc == SQLITE_OK ? JetStatus::Success() : MapError(db, rc, connection.DisplayName());
}

JetStatus DaoQuery(DaoConnection& connection, const CString& sql, DaoResult& out)
{
    // Cleared first, so a failed query never leaves rows from an earlier result.
    out = DaoResult();
    JetStatus status = CountStatement(connection.DisplayName());
    if (!status.Ok())
        return status;
    const bool waits = ArmBusyWait(connection.Handle(), connection.Path());
    Statement statement;
    status = Prepare(connection, sql, statement);
    if (!status.Ok())
        return status;
    const int columns = sqlite3_column_count(statement.stmt);
    // A statement without result columns is refused here, before stepping, so it changes nothing.
    if (columns == 0)
        return JetStatus::Fail(JetError::InvalidOperation, "Invalid operation.");
    for (int i = 0; i < columns; ++i) {
        DaoFieldDesc field;
        const char* name = sqlite3_column_name(statement.stmt, i);
        const char* decl = sqlite3_column_decltype(statement.stmt, i);
        const char* table = sqlite3_column_table_name(statement.stmt, i);
        field.name = name ? name : "";
        field.declType = decl ? decl : "";
        field.table = table ? table : "";
        out.fields.push_back(field);
    }
    for (bool first = true;; first = false) {
        const int rc = sqlite3_step(statement.stmt);
        // Only the first step takes the read lock, so only its result updates the busy marks.
        if (first)
            NoteBusyResult(rc, connection.Path(), waits, Access::Read);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW) {
            // Rows read before the error are dropped, so callers see all rows or none.
            out = DaoResult();
            // A read that gets no lock: another program holds the whole file.
            if (IsBusy(rc))
                return InUse(connection.DisplayName());
            return MapError(connection.Handle(), rc, connection.DisplayName());
        }
        std::vector<COleVariant> row;
        row.reserve(static_cast<std::size_t>(columns));
        for (int i = 0; i < columns; ++i)
            row.push_back(ColumnValue(statement.stmt, i));
        out.rows.push_back(std::move(row));
    }
    return JetStatus::Success();
}

namespace {

// Writes the copy of source into the new (empty) file at temp, keyed with
// password, through the backup of whole pages in one read transaction.
JetStatus BackUp(DaoConnection& source, const std::string& temp, const std::string& destinationName)
{
    sqlite3* copy = nullptr;
    // No OPEN_CREATE: the temporary must already exist, as an empty file made by the caller.
    int rc = sqlite3_open_v2(temp.c_str(), &copy, SQLITE_OPEN_READWRITE, nullptr);
    // Keyed with the source's password, so the copy is readable with the same connect string.
    if (rc == SQLITE_OK)
        rc = KeyAndVerify(copy, source.Password());
    JetStatus status = JetStatus::Success();
    if (rc != SQLITE_OK) {
        status = MapError(copy, rc, destinationName);
    } else if (sqlite3_backup* backup = sqlite3_backup_init(copy, "main", source.Handle(), "main")) {
        // The source's busy wait covers a writer that holds the file.
        const bool waits = ArmBusyWait(source.Handle(), source.Path());
        // -1 copies every page in one step, so the copy is one committed state of the source.
        rc = sqlite3_backup_step(backup, -1);
        NoteBusyResult(rc, source.Path(), waits, Access::Read);
        // Finished even after a failing step, to free the backup object.
        const int finished = sqlite3_backup_finish(backup);
        if (IsBusy(rc))
            status = InUse(source.DisplayName());
        else if (rc != SQLITE_DONE)
            status = MapError(source.Handle(), rc, source.DisplayName());
        else if (finished != SQLITE_OK)
            status = MapError(copy, finished, destinationName);
    } else {
        status = MapError(copy, sqlite3_errcode(copy), destinationName);
    }
    if (status.Ok()) {
        // The copy is checked whole before it is used.
        DaoConnection checked(copy, temp, source.Password(), false, DaoFileIdentity());
        copy = nullptr;
        checked.SetDisplayName(destinationName);
        DaoResult result;
        // The check is counted as a statement, so an injected fault can fail it.
        status = DaoQuery(checked, "PRAGMA integrity_check", result);
        // A whole file answers with one row holding the text "ok"; any other answer is taken as a
        // corrupt copy.
        if (status.Ok()
            && (result.rows.size() != 1 || result.rows[0].empty() || result.rows[0][0].vt != VT_BSTR
                || result.rows[0][0].bstrVal != "ok"))
            status = Corrupt(destinationName);
    }
    sqlite3_close(copy);
    return status;
}

} // namespace

JetStatus DaoReplace(const std::string& file, const std::string& named, const std::string& targetName,
    const std::string& password)
{
    std::string target;
    // Links are followed, so the rename replaces the file a link names, not the link.
    if (const int osError = FollowLinks(named, target))
        return MapError(SQLITE_CANTOPEN, std::strerror(osError), targetName);
    // The store now at target, keyed as ours: its lock is taken (a journal a
    // killed writer left is rolled back on the way) and held over the rename.
    sqlite3* old = nullptr;
    struct stat st { };
    // The existing store is opened only when it is a nonempty regular file; otherwise the rename
    // runs without holding any lock.
    if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0
        && sqlite3_open_v2(target.c_str(), &old, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        const bool waits = ArmBusyWait(old, target);
        int rc = KeyAndVerify(old, password);
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(old, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
        NoteBusyResult(rc, target, waits, Access::Write);
        if (IsBusy(rc)) {
            sqlite3_close(old);
            return InUse(targetName);
        }
        if (rc != SQLITE_OK) {
            // A file this password cannot key gives an error other than busy and is replaced
            // without a lock held.
            sqlite3_close(old); // not a store of ours: nothing to wait for
            old = nullptr;
        }
    } else {
        // Closes a handle a failed open may have left; with no open attempted it is null and
        // nothing happens.
        sqlite3_close(old);
        old = nullptr;
    }
    JetStatus status = JetStatus::Success();
    if (::rename(file.c_str(), target.c_str()) != 0)
        status = MapError(errno == ENOSPC ? SQLITE_FULL : SQLITE_CANTOPEN, std::strerror(errno), targetName);
    else if (const int osError = SyncFolderOf(target))
        status = MapError(SQLITE_IOERR, std::strerror(osError), targetName);
    if (old)
        sqlite3_exec(old, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(old);
    return status;
}

JetStatus DaoCopy(const std::string& source, const std::string& sourceName, const std::string& destination,
    const std::string& destinationName, const std::string& password)
{
    // An empty destination fails at once, before any connection is taken.
    if (destination.empty())
        return FileNotFound(destinationName);
    std::shared_ptr<DaoConnection> connection;
    // The source goes through the cache and back, so a cached keyed connection is reused.
    JetStatus status = DaoAcquire(source, sourceName, password, false, connection);
    if (!status.Ok())
        return status;
    // Named as every save's temporary, beside the file a link at destination
    // names: a copy killed midway leaves one that the next save removes.
    std::string target;
    std::string temp;
    int fd = -1;
    if (const int osError = FollowLinks(destination, target))
        errno = osError;
    else
        fd = CreateTemporaryBeside(target, temp);
    if (fd < 0) {
        // The connection goes back to the cache on every path once it was acquired.
        DaoRelease(std::move(connection));
        return MapError(
            errno == ENOSPC ? SQLITE_FULL : SQLITE_CANTOPEN, std::strerror(errno), destinationName);
    }
    ::fchmod(fd, 0644);
    ::close(fd);
    status = BackUp(*connection, temp, destinationName);
    DaoRelease(std::move(connection));
    if (status.Ok())
        status = DaoReplace(temp, destination, destinationName, password);
    if (!status.Ok()) {
        ::unlink(temp.c_str());
        ::unlink((temp + "-journal").c_str());
    }
    return status;
}

namespace {

// A new, empty temporary beside the file a save of destination writes; its
// path in temp, 0 or an errno value.
int MakeTemporaryFor(const std::string& destination, std::string& temp)
{
    // Returns 0 or an errno value; the temporary is created beside the resolved target, so the
    // rename stays within one folder.
    std::string target;
    if (const int osError = FollowLinks(destination, target))
        return osError;
    const int fd = CreateTemporaryBeside(target, temp);
    if (fd < 0)
        return errno;
    ::fchmod(fd, 0644);
    ::close(fd);
    return 0;
}

void RemoveTemporary(const std::string& temp)
{
    ::unlink(temp.c_str());
    ::unlink((temp + "-journal").c_str());
}

JetStatus TemporaryFailed(int osError, const std::string& name)
{
    return MapError(osError == ENOSPC ? SQLITE_FULL : SQLITE_CANTOPEN, std::strerror(osError), name);
}

JetStatus KeyOwn(DaoConnection& connection)
{
    // The busy marks are armed and noted as for any keyed read of the file.
    const bool waits = ArmBusyWait(connection.Handle(), connection.Path());
    const int rc = KeyAndVerify(connection.Handle(), connection.Password());
    NoteBusyResult(rc, connection.Path(), waits, Access::Read);
    if (rc == SQLITE_OK)
        return JetStatus::Success();
    return IsBusy(rc) ? InUse(connection.DisplayName())
                      : MapError(connection.Handle(), rc, connection.DisplayName());
}

// Opens the file at path outside the cache; keys it when keyed (not needed
// to read its salt, which costs no key derivation).
JetStatus OpenOwn(const std::string& path, const std::string& name, const std::string& password, bool keyed,
    std::unique_ptr<DaoConnection>& out)
{
    // Opens read-write without the cache or its counters; the connection closes when the
    // unique_ptr goes.
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close(db);
        // Every open failure here reports as cannot-open, whatever SQLite returned.
        return MapError(SQLITE_CANTOPEN, "cannot open", name);
    }
    out = std::make_unique<DaoConnection>(db, path, password, false, DaoFileIdentity());
    out->SetDisplayName(name);
    return keyed ? KeyOwn(*out) : JetStatus::Success();
}

} // namespace

JetStatus DaoCreateFromImage(std::span<const std::uint8_t> image, const std::string& destination,
    const std::string& destinationName, const std::string& password)
{
    std::string imagePath;
    if (const int osError = MakeTemporaryFor(destination, imagePath))
        return TemporaryFailed(osError, destinationName);
    JetStatus status = JetStatus::Success();
    const int fd = ::open(imagePath.c_str(), O_WRONLY | O_CLOEXEC);
    // WriteFully gives 0 or an errno value, like the fd check before it.
    const int written = fd < 0 ? errno : WriteFully(fd, image.data(), image.size());
    if (fd >= 0)
        ::close(fd);
    if (written != 0)
        status = TemporaryFailed(written, destinationName);
    std::string copyPath;
    if (status.Ok()) {
        if (const int osError = MakeTemporaryFor(destination, copyPath))
            status = TemporaryFailed(osError, destinationName);
    }
    if (status.Ok()) {
        std::unique_ptr<DaoConnection> source;
        // The image file is opened keyed with the destination's password, so an image keyed
        // otherwise fails here.
        status = OpenOwn(imagePath, destinationName, password, true, source);
        if (status.Ok())
            status = BackUp(*source, copyPath, destinationName);
    }
    // The image temporary is removed on every path; the copy is removed only when it did not take
    // destination's place.
    RemoveTemporary(imagePath);
    if (status.Ok())
        status = DaoReplace(copyPath, destination, destinationName, password);
    if (!status.Ok() && !copyPath.empty())
        RemoveTemporary(copyPath);
    return status;
}

JetStatus DaoGiveOwnSalt(const std::string& path, const std::string& name, const std::string& password,
    std::span<const std::uint8_t> shared, bool& changed)
{
    changed = false;
    std::string target;
    if (const int osError = FollowLinks(path, target))
        return MapError(SQLITE_CANTOPEN, std::strerror(osError), name);
    std::unique_ptr<DaoConnection> old;
    // Opened without a key: reading the salt needs no key derivation.
    JetStatus status = OpenOwn(target, name, password, false, old);
    if (!status.Ok())
        return status;
    std::uint8_t salt[16];
    // A shared value that is not 16 bytes never matches, so the file is left unchanged.
    if (!ReadSalt(old->Handle(), salt) || shared.size() != sizeof salt
        || std::memcmp(salt, shared.data(), sizeof salt) != 0)
        return JetStatus::Success();
    // Keyed only now that the file begins with shared, so a file already salted costs no
    // derivation.
    status = KeyOwn(*old);
    if (!status.Ok())
        return status;
    // A second connection holds the writers' lock from the read through the
    // rename (the copy itself cannot be read by a connection that holds it):
    // a write begun before is waited for, none begins meanwhile.
    std::unique_ptr<DaoConnection> holder;
    status = OpenOwn(target, name, password, true, holder);
    if (!status.Ok())
        return status;
    const bool waits = ArmBusyWait(holder->Handle(), target);
    // The writers' lock keeps any write out until holder closes; closing it ends its open
    // transaction without a change.
    const int rc = sqlite3_exec(holder->Handle(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    NoteBusyResult(rc, target, waits, Access::Write);
    status = rc == SQLITE_OK ? JetStatus::Success()
        : IsBusy(rc)         ? InUse(name)
                             : MapError(holder->Handle(), rc, name);
    if (status.Ok()) {
        // Read again under the lock: another program may have done it meanwhile.
        if (!ReadSalt(old->Handle(), salt) || std::memcmp(salt, shared.data(), sizeof salt) != 0)
            return JetStatus::Success();
        std::string copyPath;
        // The temporary is made beside the file path resolves to, the folder target lies in.
        if (const int osError = MakeTemporaryFor(path, copyPath))
            return TemporaryFailed(osError, name);
        status = BackUp(*old, copyPath, name);
        if (status.Ok() && ::rename(copyPath.c_str(), target.c_str()) != 0)
            status = TemporaryFailed(errno, name);
        if (status.Ok()) {
            // changed is set once the rename happened, before the folder sync, whose failure is
            // still reported.
            changed = true;
            if (const int osError = SyncFolderOf(target))
                status = MapError(SQLITE_IOERR, std::strerror(osError), name);
        } else {
            RemoveTemporary(copyPath);
        }
    }
    return status;
}

void DaoInjectFault(DaoFault fault, int nthStatement)
{
    std::lock_guard<std::mutex> lock(g_faultLock);
    // An nth of 0 or less clears any pending fault.
    g_fault = nthStatement > 0 ? fault : DaoFault::None;
    g_faultCountdown = nthStatement;
}

DaoCounters DaoGetCounters()
{
    DaoCounters c;
    // Each counter is read on its own, so the three values are not taken at one instant.
    c.statements = g_statements.load();
    c.keyedOpens = g_keyedOpens.load();
    c.reusedOpens = g_reusedOpens.load();
    return c;
}

void DaoResetCounters()
{
    g_statements = 0;
    g_keyedOpens = 0;
    g_reusedOpens = 0;
}

void DaoDropIdleConnections()
{
    // Declared before the lock guard, so the swapped-out connections close after g_cacheLock is
    // released.
    std::deque<std::shared_ptr<DaoConnection>> dropped;
    std::lock_guard<std::mutex> lock(g_cacheLock);
    dropped.swap(g_idle);
}
