/*
 * Gives Win32-shaped file calls a POSIX implementation: each call maps its path with
 * MapWindowsPath, works on the native path and turns errno into the thread's last error. Saves
 * follow one path: FollowLinks finds the real file, MayPutFileAt checks it, CreateTemporaryBeside
 * removes dead leftovers and makes the temporary, then the caller's writer fills it and the data
 * is synced, put in place and the folder synced. Each temporary is also appended to a per-process
 * note in a folder set by SetTemporaryNotes; the folder is shared state behind g_notesLock, and
 * ClearDeadTemporaries uses the notes to remove what dead processes left. CFileFind reads and
 * sorts a whole folder listing in FindFile and then only steps through it. CFileLock polls an
 * exclusive flock until a deadline.
 */
#include "platform/base/file_system.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>

#include <dirent.h>

#include "platform/base/cp949.h"
#include "platform/base/last_error.h"
#include "platform/base/path.h"
#include "platform/base/posix_io.h"
#include "platform/base/process.h"

namespace {

// Only the owner's write bit decides read-only: mode 0444 on a regular file gives READONLY, 0644
// gives NORMAL, and a pipe with 0644 gives DEVICE.
DWORD AttributesOf(const struct stat& st)
{
    const bool readOnly = (st.st_mode & S_IWUSR) == 0;
    if (S_ISDIR(st.st_mode))
        return FILE_ATTRIBUTE_DIRECTORY | (readOnly ? FILE_ATTRIBUTE_READONLY : 0);
    if (!S_ISREG(st.st_mode))
        return FILE_ATTRIBUTE_DEVICE | (readOnly ? FILE_ATTRIBUTE_READONLY : 0);
    return readOnly ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL;
}

// A null path is mapped as the empty string, which callers treat as a missing entry.
std::string Native(LPCTSTR path)
{
    return MapWindowsPath(path ? path : "");
}

// Copies all of in to out; returns 0 or an errno value.
int CopyBytes(int in, int out)
{
    // A 64 KiB stack buffer; ReadFully returning 0 marks the end of the input, a negative value
    // leaves the cause in errno.
    char buffer[65536];
    for (;;) {
        const ssize_t n = ReadFully(in, buffer, sizeof buffer);
        if (n < 0)
            return errno;
        if (n == 0)
            return 0;
        if (const int osError = WriteFully(out, buffer, static_cast<std::size_t>(n)))
            return osError;
    }
}

// Worked case: pattern "a*c", name "abc". 'a' matches; '*' records star and resume at "bc"; 'c'
// against 'b' fails, so the pattern restarts after the star and name moves to "c"; 'c' matches and
// both ends are reached, giving true.
bool MatchNoCase(const char* pattern, const char* name)
{
    // Iterative wildcard match with back-tracking to the last '*'.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name) {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?'
            || (*pattern
                && std::tolower(static_cast<unsigned char>(*pattern))
                    == std::tolower(static_cast<unsigned char>(*name)))) {
            ++pattern;
            ++name;
        } else if (star) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    // Trailing stars match the empty rest of the name; any other leftover pattern character means
    // no match.
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

// For example "*.*" does not match "README" directly, since a dot is required, but the fallback
// pattern "*" does.
bool MatchesPattern(const std::string& pattern, const std::string& name)
{
    if (MatchNoCase(pattern.c_str(), name.c_str()))
        return true;
    // "name.*" also finds "name" with no extension.
    if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0)
        return MatchNoCase(pattern.substr(0, pattern.size() - 2).c_str(), name.c_str());
    return false;
}

} // namespace

DWORD GetFileAttributes(LPCTSTR path)
{
    const std::string native = Native(path);
    struct stat st { };
    // An empty mapping is reported as ENOENT instead of calling stat on "".
    if (native.empty() || ::stat(native.c_str(), &st) != 0) {
        SetLastErrorFromErrno(native.empty() ? ENOENT : errno);
        return INVALID_FILE_ATTRIBUTES;
    }
    return AttributesOf(st);
}

BOOL SetFileAttributes(LPCTSTR path, DWORD attributes)
{
    const std::string native = Native(path);
    struct stat st { };
    if (native.empty() || ::stat(native.c_str(), &st) != 0)
        return SetLastErrorFromErrno(native.empty() ? ENOENT : errno);
    // 07777 keeps only the permission, set-id and sticky bits, so the comparison below ignores the
    // file-type bits.
    mode_t mode = st.st_mode & 07777;
    // Read-only removes write for owner, group and others, but clearing it restores only the
    // owner's bit.
    if (attributes & FILE_ATTRIBUTE_READONLY)
        mode &= static_cast<mode_t>(~(S_IWUSR | S_IWGRP | S_IWOTH));
    else
        mode |= S_IWUSR;
    // chmod is skipped when the mode would not change, so an unchanged file needs no permission to
    // change its mode.
    if (mode != (st.st_mode & 07777) && ::chmod(native.c_str(), mode) != 0)
        return SetLastErrorFromErrno(errno);
    return TRUE;
}

BOOL CreateDirectory(LPCTSTR path, void*)
{
    const std::string native = Native(path);
    if (native.empty())
        return SetLastErrorFromErrno(ENOENT);
    if (::mkdir(native.c_str(), 0777) != 0) {
        // mkdir reports a missing parent as ENOENT; it is given its own Win32 code rather than the
        // generic errno mapping.
        if (errno == ENOENT) {
            SetLastError(ERROR_PATH_NOT_FOUND);
            return FALSE;
        }
        return SetLastErrorFromErrno(errno);
    }
    return TRUE;
}

BOOL RemoveDirectory(LPCTSTR path)
{
    const std::string native = Native(path);
    if (native.empty())
        return SetLastErrorFromErrno(ENOENT);
    if (::rmdir(native.c_str()) != 0)
        return SetLastErrorFromErrno(errno);
    return TRUE;
}

BOOL DeleteFile(LPCTSTR path)
{
    const std::string native = Native(path);
    struct stat st { };
    // lstat is used so that a symbolic link is removed itself and the file it names stays.
    if (native.empty() || ::lstat(native.c_str(), &st) != 0)
        return SetLastErrorFromErrno(native.empty() ? ENOENT : errno);
    // Folders are refused with access denied; RemoveDirectory is the call for them.
    if (S_ISDIR(st.st_mode))
        return SetLastErrorFromErrno(EACCES);
    if (::unlink(native.c_str()) != 0)
        return SetLastErrorFromErrno(errno);
    return TRUE;
}

namespace {

bool SameEntry(const std::string& first, const std::string& second)
{
    // stat follows links, so a link and its target compare equal; a missing entry on either side
    // gives false.
    struct stat a { };
    struct stat b { };
    return ::stat(first.c_str(), &a) == 0 && ::stat(second.c_str(), &b) == 0 && a.st_dev == b.st_dev
        && a.st_ino == b.st_ino;
}

// Folder and name of a native path ("." for a bare name).
std::pair<std::string, std::string> SplitNative(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return { ".", path };
    // "/a" gives {"/", "a"} so that the root keeps a folder part; "x/y/z" gives {"x/y", "z"}.
    return { slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1) };
}

// A save writes "<file>.tmp-<process id>-XXXXXX" beside the file: a save
// killed before its rename leaves one, which tells whose it was. A store
// written there may leave that name's journal too.
constexpr const char* kTemporaryMark = ".tmp-";
// The number of X characters that mkostemp replaces in the temporary's name.
constexpr std::size_t kTemporaryUnique = 6;
constexpr std::string_view kJournal = "-journal";
// Each process's note of the temporaries it made: "<prefix><process id><suffix>".
constexpr const char* kNotesPrefix = "Temporaries_";
constexpr const char* kNotesSuffix = ".txt";

// The process whose save of file left name, 0 when name is no temporary of file.
DWORD TemporaryOwner(const std::string& file, const std::string& name)
{
    // file is a bare name from SplitNative. Example: for file "a.db" and name
    // "a.db.tmp-123-abcdef", rest is "123-abcdef", dash is 3, the size is 3+1+6 and the owner is
    // 123.
    const std::string mark = file + kTemporaryMark;
    if (name.size() <= mark.size() || name.compare(0, mark.size(), mark) != 0)
        return 0;
    std::string rest = name.substr(mark.size());
    // A journal beside a temporary belongs to the same owner, so its suffix is removed before
    // parsing.
    if (rest.ends_with(kJournal))
        rest.resize(rest.size() - kJournal.size());
    const std::size_t dash = rest.find('-');
    // At most nine digits keeps the value below 1,000,000,000, inside a DWORD; the rest must be
    // exactly the six unique characters.
    if (dash == 0 || dash == std::string::npos || dash > 9 || rest.size() != dash + 1 + kTemporaryUnique)
        return 0;
    DWORD owner = 0;
    for (std::size_t i = 0; i < dash; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(rest[i])))
            return 0;
        owner = owner * 10 + static_cast<DWORD>(rest[i] - '0');
    }
    return owner;
}

void RemoveLeftTemporaries(const std::string& native)
{
    const auto [folder, file] = SplitNative(native);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    // Names are collected first and removed only after closedir, so the listing is not read while
    // entries are being deleted.
    std::vector<std::string> left;
    while (const dirent* d = ::readdir(dir)) {
        const DWORD owner = TemporaryOwner(file, d->d_name);
        if (owner != 0 && !IsProcessRunning(owner))
            left.push_back(folder + "/" + d->d_name);
    }
    ::closedir(dir);
    for (const std::string& path : left) {
        struct stat st { };
        // lstat and the regular-file check leave alone a link or folder that happens to have a
        // temporary's name.
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            ::unlink(path.c_str());
    }
}

// Puts the finished temporary at native: renamed over it with replace, else
// only where native does not exist (a rename that never replaces; where the
// file system has none a link, and where it has no links either a rename
// after a look). 0 or an errno value.
int PutInPlace(const std::string& temp, const std::string& native, bool replace)
{
    if (!replace) {
        // RENAME_NOREPLACE fails with EEXIST when the target exists; EINVAL or ENOSYS mean that
        // the file system or kernel does not support the flag, and only then is the fallback
        // tried.
        if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, native.c_str(), RENAME_NOREPLACE) == 0)
            return 0;
        if (errno != EINVAL && errno != ENOSYS)
            return errno;
        // link never replaces an existing name; on success the temporary keeps a second name,
        // which the caller unlinks.
        if (::link(temp.c_str(), native.c_str()) == 0)
            return 0;
        struct stat st { };
        // A link that failed for a reason other than EEXIST still counts as "exists" when the
        // target is there; otherwise the rename below is used as the last resort.
        if (errno == EEXIST || ::lstat(native.c_str(), &st) == 0)
            return EEXIST;
    }
    return ::rename(temp.c_str(), native.c_str()) == 0 ? 0 : errno;
}

// Whether a save may put a new file at native: EEXIST where it may not replace
// what is there; with replace EISDIR for a folder and EACCES for a file its
// user may not write or a device, pipe or socket (as opening it for writing
// would leave them). mode receives the replaced file's permissions, rw-r--r--
// for a first one.
int MayPutFileAt(const std::string& native, bool replace, mode_t& mode)
{
    // The default that a first save gets: rw-r--r--.
    mode = 0644;
    struct stat st { };
    // Without replace even a dangling link counts as present, since lstat does not follow it.
    if (!replace)
        return ::lstat(native.c_str(), &st) == 0 ? EEXIST : 0;
    if (::stat(native.c_str(), &st) != 0)
        return 0;
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    // Requiring write access here makes a save behave as writing the file in place would: a file
    // its user cannot write is refused even though the folder may allow the rename.
    if (!S_ISREG(st.st_mode) || ::access(native.c_str(), W_OK) != 0)
        return EACCES;
    mode = st.st_mode & 07777;
    return 0;
}

// Saves a new file at native through a temporary beside the file it names,
// so that readers see the old file or the new one and a killed save leaves
// only a temporary the next save removes: write fills the temporary (0 or an
// errno value), which reaches the disk before it is put in place. 0 or the
// errno value of the failure, that of the folder's sync with the file in
// place; the temporary never stays.
int SaveThroughTemporary(const std::string& native, bool replace, const std::function<int(int)>& write)
{
    // target starts as native so that the no-replace path, which does not follow links, uses the
    // given path itself.
    std::string target = native;
    mode_t mode = 0644;
    // Only replacing saves follow links; the new file then goes beside the real file, and the link
    // keeps pointing at it.
    int osError = replace ? FollowLinks(native, target) : 0;
    if (osError == 0)
        osError = MayPutFileAt(target, replace, mode);
    if (osError != 0)
        return osError;
    std::string temp;
    const int fd = CreateTemporaryBeside(target, temp);
    if (fd < 0)
        return errno;
    osError = write(fd);
    // mkostemp creates the file as rw-------; the replaced file's mode, or 0644, is applied before
    // the file is visible under its final name.
    if (osError == 0 && ::fchmod(fd, mode) != 0)
        osError = errno;
    // The data is synced before the rename, so that after a power cut the name does not point to a
    // file whose contents were never written.
    if (osError == 0 && ::fsync(fd) != 0)
        osError = errno;
    // An error from close counts only when nothing failed before, so the first error is the one
    // reported.
    if (::close(fd) != 0 && osError == 0)
        osError = errno;
    if (osError == 0)
        osError = PutInPlace(temp, target, replace);
    // After a successful replacing rename the temporary name no longer exists, so there is nothing
    // to unlink.
    if (osError != 0 || !replace)
        ::unlink(temp.c_str()); // a link's second name, or what failed
    // The folder is synced only after a successful put; its error is returned with the new file
    // already in place.
    return osError == 0 ? SyncFolderOf(target) : osError;
}

} // namespace

int FollowLinks(const std::string& native, std::string& target)
{
    target = native;
    // At most 40 links are followed before ELOOP is returned.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st { };
        // A missing entry ends the walk too, so a link to a file not yet made yields that file's
        // path with 0.
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return 0;
        std::error_code error;
        const std::filesystem::path next = std::filesystem::read_symlink(target, error);
        if (error)
            return error.value();
        // A relative link target is resolved against the folder of the link that holds it, not
        // against the current directory.
        target = next.is_absolute() ? next.string() : SplitNative(target).first + "/" + next.string();
    }
    return ELOOP;
}

namespace {

// g_notesLock guards g_notesFolder and serializes the appends to this process's note.
std::mutex g_notesLock;
std::string g_notesFolder; // native; empty: temporaries are not noted

std::string NotesOf(const std::string& folder, DWORD process)
{
    return folder + "/" + kNotesPrefix + std::to_string(process) + kNotesSuffix;
}

// Each temporary is appended as one line to the note named after the current process; any failure
// to open or write the note is ignored and does not fail the save.
void NoteTemporary(const std::string& temp)
{
    std::lock_guard<std::mutex> lock(g_notesLock);
    if (g_notesFolder.empty())
        return;
    const int fd = ::open(NotesOf(g_notesFolder, GetCurrentProcessId()).c_str(),
        O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    const std::string line = temp + "\n";
    (void)WriteFully(fd, line.data(), line.size());
    ::close(fd);
}

// Removes the temporaries of process (and their journals) that the note
// names: only names of that process's temporaries.
void RemoveNoted(const std::string& note, DWORD process)
{
    // The whole note is read into memory before any line is acted on.
    std::string text;
    const int fd = ::open(note.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    char buffer[4096];
    for (ssize_t n; (n = ReadFully(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    // For process 42 the mark is ".tmp-42-": the line "/d/a.db.tmp-42-abcdef" is accepted, while
    // "/d/a.db.tmp-42-abc" or a line naming another process is skipped.
    const std::string mark = kTemporaryMark + std::to_string(process) + "-";
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string temp = text.substr(at, end - at);
        at = end + 1;
        const std::size_t found = temp.rfind(mark);
        if (found == std::string::npos || found + mark.size() + kTemporaryUnique != temp.size())
            continue;
        // Both the temporary and its journal are removed, and only when each is a regular file.
        for (const std::string& path : { temp, temp + std::string(kJournal) }) {
            struct stat st { };
            if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
                ::unlink(path.c_str());
        }
    }
    ::unlink(note.c_str());
}

} // namespace

void SetTemporaryNotes(LPCTSTR folder)
{
    std::lock_guard<std::mutex> lock(g_notesLock);
    // A null or empty folder turns noting off.
    g_notesFolder = folder && *folder ? Native(folder) : std::string();
}

void ClearDeadTemporaries()
{
    std::string folder;
    {
        std::lock_guard<std::mutex> lock(g_notesLock);
        // The folder is copied under the lock and the lock released, so the folder scan and
        // removals run without holding it.
        folder = g_notesFolder;
    }
    DIR* dir = folder.empty() ? nullptr : ::opendir(folder.c_str());
    if (!dir)
        return;
    std::vector<std::pair<std::string, DWORD>> dead;
    while (const dirent* d = ::readdir(dir)) {
        const std::string_view name = d->d_name;
        if (!name.starts_with(kNotesPrefix) || !name.ends_with(kNotesSuffix))
            continue;
        const std::string digits(name.substr(
            std::strlen(kNotesPrefix), name.size() - std::strlen(kNotesPrefix) - std::strlen(kNotesSuffix)));
        // Only one to nine decimal digits are accepted, which keeps std::stoul from throwing and
        // the result within a DWORD.
        if (digits.empty() || digits.size() > 9
            || digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const DWORD process = static_cast<DWORD>(std::stoul(digits));
        // The current process's own note is never treated as dead.
        if (process != GetCurrentProcessId() && !IsProcessRunning(process))
            dead.emplace_back(folder + "/" + std::string(name), process);
    }
    ::closedir(dir);
    for (const auto& [note, process] : dead)
        RemoveNoted(note, process);
}

// Dead processes' leftovers beside native are removed before the new temporary is made.
int CreateTemporaryBeside(const std::string& native, std::string& temp)
{
    RemoveLeftTemporaries(native);
    // Example: "/d/a.db" in process 123 gives "/d/a.db.tmp-123-XXXXXX" before mkostemp.
    temp = native + kTemporaryMark + std::to_string(GetCurrentProcessId()) + "-"
        + std::string(kTemporaryUnique, 'X');
    // mkostemp replaces the six X characters in place inside temp's buffer, so temp holds the
    // final name without changing size.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    // Only a temporary that was actually created is noted.
    if (fd >= 0)
        NoteTemporary(temp);
    return fd;
}

// A rename lives in the folder: until the folder is on disk a power cut may
// leave neither file. A folder that cannot be opened (one without read
// permission) or whose file system keeps no folder on disk (EINVAL) is passed
// over; a failed sync is not.
int SyncFolderOf(const std::string& native)
{
    // SplitNative gives "." for a bare name, so the current folder is synced in that case.
    const int folder = ::open(SplitNative(native).first.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return 0;
    // errno is read only when fsync failed, because of the short-circuit.
    const int osError = ::fsync(folder) == 0 || errno == EINVAL ? 0 : errno;
    ::close(folder);
    return osError;
}

// failIfExists is inverted into SaveThroughTemporary's replace flag.
BOOL CopyFile(LPCTSTR existingPath, LPCTSTR newPath, BOOL failIfExists)
{
    const std::string from = Native(existingPath);
    const std::string to = Native(newPath);
    if (from.empty() || to.empty())
        return SetLastErrorFromErrno(ENOENT);
    // The source is opened before anything is created, so a missing source fails without touching
    // the target.
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return SetLastErrorFromErrno(errno);
    struct stat st { };
    // A folder source, or one that fstat rejects, is reported as access denied.
    if (::fstat(in, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(in);
        return SetLastErrorFromErrno(EACCES);
    }
    // The copy is whole or not there: a copy killed midway leaves the old
    // target and a temporary the next save removes.
    const int osError = SaveThroughTemporary(to, !failIfExists, [in](int out) { return CopyBytes(in, out); });
    ::close(in);
    // EEXIST becomes ERROR_FILE_EXISTS rather than the generic errno mapping, as the header
    // promises for failIfExists.
    if (osError == EEXIST) {
        SetLastError(ERROR_FILE_EXISTS);
        return FALSE;
    }
    return osError == 0 ? TRUE : SetLastErrorFromErrno(osError);
}

// An unmappable path is simply ignored; the call has no result.
void RemoveLeftoverTemporaries(LPCTSTR path)
{
    const std::string native = Native(path);
    if (!native.empty())
        RemoveLeftTemporaries(native);
}

BOOL IsSameFile(LPCTSTR first, LPCTSTR second)
{
    const std::string a = Native(first);
    const std::string b = Native(second);
    if (a.empty() || b.empty())
        return FALSE;
    if (SameEntry(a, b))
        return TRUE;
    struct stat st { };
    // When both paths exist but are not one entry, the name comparison below must not run.
    if (::stat(a.c_str(), &st) == 0 && ::stat(b.c_str(), &st) == 0)
        return FALSE; // two existing, different entries
    const auto [folderA, nameA] = SplitNative(a);
    const auto [folderB, nameB] = SplitNative(b);
    // Only reached when at least one path is missing: for example "/d/Report.txt" (missing) and
    // "/d/report.txt" give TRUE when their folders are one entry.
    if (nameA.empty() || nameA.size() != nameB.size() || !SameEntry(folderA, folderB))
        return FALSE;
    return std::equal(nameA.begin(), nameA.end(), nameB.begin(),
               [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x))
                       == std::tolower(static_cast<unsigned char>(y));
               })
        ? TRUE
        : FALSE;
}

BOOL MoveFile(LPCTSTR existingPath, LPCTSTR newPath)
{
    const std::string from = Native(existingPath);
    const std::string to = Native(newPath);
    if (from.empty() || to.empty())
        return SetLastErrorFromErrno(ENOENT);
    struct stat st { };
    // lstat makes even a dangling link at the target count as existing.
    if (::lstat(to.c_str(), &st) == 0) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return FALSE;
    }
    if (::rename(from.c_str(), to.c_str()) != 0)
        return SetLastErrorFromErrno(errno);
    return TRUE;
}

BOOL MoveFileEx(LPCTSTR existingPath, LPCTSTR newPath, DWORD flags)
{
    if (!(flags & MOVEFILE_REPLACE_EXISTING))
        return MoveFile(existingPath, newPath);
    const std::string from = Native(existingPath);
    const std::string to = Native(newPath);
    if (from.empty() || to.empty())
        return SetLastErrorFromErrno(ENOENT);
    struct stat st { };
    // Only a folder target is refused; stat follows a link here, so a link to a folder is refused
    // as well.
    if (::stat(to.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (::rename(from.c_str(), to.c_str()) != 0)
        return SetLastErrorFromErrno(errno);
    // The rename has already happened when a sync failure is reported.
    if (flags & MOVEFILE_WRITE_THROUGH)
        if (const int osError = SyncFolderOf(to))
            return SetLastErrorFromErrno(osError);
    return TRUE;
}

UINT GetTempFileName(LPCTSTR pathName, LPCTSTR prefix, UINT unique, CString& tempFileName)
{
    const std::string folder = pathName ? pathName : "";
    const std::string nativeFolder = Native(folder.c_str());
    // Only unique 0 is supported; a nonzero value fails with EINVAL and nothing is created.
    if (nativeFolder.empty() || unique != 0) {
        SetLastErrorFromErrno(unique != 0 ? EINVAL : ENOENT);
        return 0;
    }
    // Example: prefix "abcd" and folder "C:\Temp" give "abcXXXXXX.tmp", and the result is
    // "C:\Temp\abc" plus six unique characters plus ".tmp".
    const std::string start = std::string(prefix ? prefix : "").substr(0, 3);
    std::string name = nativeFolder + "/" + start + "XXXXXX.tmp";
    // The suffix length of 4 keeps ".tmp" out of the characters mkostemps replaces.
    const int fd = ::mkostemps(name.data(), 4, O_CLOEXEC);
    if (fd < 0) {
        SetLastErrorFromErrno(errno);
        return 0;
    }
    ::fchmod(fd, 0644);
    ::close(fd);
    // The bare file name is cut from the native path and then rejoined to pathName as given, so
    // the caller gets back its own form of path.
    const std::string file = name.substr(nativeFolder.size() + 1);
    const bool windows = !IsNativePath(folder);
    const char separator = windows ? '\\' : '/';
    tempFileName = folder.back() == separator ? folder + file : folder + separator + file;
    return 1;
}

BOOL WriteFileAtomically(LPCTSTR path, std::span<const std::uint8_t> bytes, CFileException* error)
{
    // Fills the exception, when given, with the cause, errno and path, then returns what
    // SetLastErrorFromErrno returns for the failure.
    auto fail = [&](int osError) {
        if (error) {
            error->m_cause = CFileException::OsErrorToException(osError);
            error->m_lOsError = osError;
            error->m_strFileName = path;
        }
        return SetLastErrorFromErrno(osError);
    };
    const std::string native = Native(path);
    if (native.empty())
        return fail(ENOENT);
    // Saves here always replace; the writer copies the whole span into the temporary.
    const int osError = SaveThroughTemporary(
        native, true, [&bytes](int fd) { return WriteFully(fd, bytes.data(), bytes.size()); });
    return osError == 0 ? TRUE : fail(osError);
}

BOOL WriteTextFileAtomically(LPCTSTR path, const CString& text, CFileException& error)
{
    std::string utf8;
    for (int i = 0; i < text.GetLength(); ++i) {
        // Each '\n' gets a '\r' before it; the text is built in UTF-8 and converted to CP949 only
        // once.
        if (text[i] == '\n')
            utf8 += '\r';
        utf8 += text[i];
    }
    const std::string bytes = Utf8ToCp949(utf8);
    return WriteFileAtomically(path,
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
        &error);
}

BOOL WriteTextFileAtomically(LPCTSTR path, const CString& text, CString* error)
{
    // The exception form does the work; only its text is handed back here.
    CFileException failure;
    if (WriteTextFileAtomically(path, text, failure))
        return TRUE;
    if (error)
        *error = failure.GetErrorText();
    return FALSE;
}

// CFileFind

BOOL CFileFind::FindFile(LPCTSTR name, DWORD)
{
    // Close discards the previous search, so a CFileFind can be reused.
    Close();
    const std::string given = name && *name ? name : "*.*";
    // Native paths split only at '/'; Windows paths also at '\' and at a drive's ':'.
    const std::size_t cut = given.find_last_of(IsNativePath(given) ? "/" : "\\/:");
    std::string folder;
    std::string pattern = given;
    if (cut != std::string::npos) {
        // Keep "C:" and "C:\" whole so they still name the drive's root.
        folder = given.substr(0, given[cut] == ':' ? cut + 1 : cut);
        // Examples: "C:\*.txt" cuts at '\' giving "C:" and is widened back to "C:\"; "/x" gives ""
        // and becomes "/".
        if (folder.empty() || (folder.size() == 2 && folder[1] == ':'))
            folder = given.substr(0, cut + 1);
        pattern = given.substr(cut + 1);
    }
    m_root = folder;
    m_separator = IsNativePath(given) ? '/' : '\\';
    // The trailing separator is dropped so that GetFilePath adds exactly one: "C:\" becomes "C:".
    if (!m_root.IsEmpty()) {
        const char last = m_root[m_root.GetLength() - 1];
        if (last == '\\' || last == '/')
            m_root = m_root.Left(m_root.GetLength() - 1);
    }
    // Without a folder part the current folder is listed.
    const std::string nativeFolder = folder.empty() ? std::string(".") : MapWindowsPath(folder);
    // A name ending in a separator leaves an empty pattern and finds nothing.
    if (nativeFolder.empty() || pattern.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }

    DIR* dir = ::opendir(nativeFolder.c_str());
    if (!dir) {
        // A missing folder is reported as ENOTDIR rather than ENOENT.
        SetLastErrorFromErrno(errno == ENOENT ? ENOTDIR : errno);
        return FALSE;
    }
    const bool wild = pattern.find_first_of("*?") != std::string::npos;
    while (const dirent* d = ::readdir(dir)) {
        const std::string entryName = d->d_name;
        if (!MatchesPattern(pattern, entryName))
            continue;
        // "." and ".." are listed only by a wildcard pattern, such as "*".
        if (!wild && (entryName == "." || entryName == ".."))
            continue;
        struct stat st { };
        // stat follows links, so a link shows its target's attributes and size; entries that
        // cannot be stat'ed, such as dangling links, are skipped.
        if (::stat((nativeFolder + "/" + entryName).c_str(), &st) != 0)
            continue;
        // A folder's length is recorded as 0.
        m_entries.push_back({ CString(entryName), AttributesOf(st),
            S_ISDIR(st.st_mode) ? 0 : static_cast<ULONGLONG>(st.st_size) });
    }
    ::closedir(dir);
    // The order is case-insensitive, with ties broken case-sensitively, so "A" and "a" come in a
    // fixed order whatever order readdir gives.
    std::sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
        const int c = a.name.CompareNoCase(b.name);
        return c != 0 ? c < 0 : a.name < b.name;
    });
    if (m_entries.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    return TRUE;
}

// With three entries, the calls return TRUE, TRUE, then FALSE with the last entry current; a
// fourth call returns FALSE and does not move.
BOOL CFileFind::FindNextFile()
{
    if (m_next >= m_entries.size())
        return FALSE;
    ++m_next;
    return m_next < m_entries.size();
}

void CFileFind::Close()
{
    m_entries.clear();
    m_next = 0;
    m_root.Empty();
}

// Before the first FindNextFile m_next is 0, so no entry is current and the getters return empty
// values.
const CFileFind::Entry* CFileFind::Current() const
{
    return m_next == 0 || m_next > m_entries.size() ? nullptr : &m_entries[m_next - 1];
}

CString CFileFind::GetFileName() const
{
    const Entry* e = Current();
    return e ? e->name : CString();
}

CString CFileFind::GetFilePath() const
{
    const Entry* e = Current();
    if (!e)
        return CString();
    if (m_root.IsEmpty())
        return e->name;
    return m_root + m_separator + e->name;
}

CString CFileFind::GetFileTitle() const
{
    const CString name = GetFileName();
    const int dot = name.ReverseFind('.');
    // A dot at index 0 keeps the name whole: ".profile" stays ".profile", while "a.b.txt" gives
    // "a.b".
    return dot <= 0 ? name : name.Left(dot);
}

ULONGLONG CFileFind::GetLength() const
{
    const Entry* e = Current();
    return e ? e->length : 0;
}

BOOL CFileFind::IsDirectory() const
{
    return MatchesMask(FILE_ATTRIBUTE_DIRECTORY);
}
BOOL CFileFind::IsReadOnly() const
{
    return MatchesMask(FILE_ATTRIBUTE_READONLY);
}

// Needs the folder attribute, so a file named "." or ".." does not count.
BOOL CFileFind::IsDots() const
{
    const CString name = GetFileName();
    return IsDirectory() && (name == "." || name == "..");
}

BOOL CFileFind::MatchesMask(DWORD mask) const
{
    const Entry* e = Current();
    return e && (e->attributes & mask) != 0;
}

CFileLock::CFileLock(LPCTSTR path, DWORD timeoutMs)
{
    // The lock file is created when missing; when it cannot be opened m_fd stays -1 and IsHeld is
    // FALSE.
    const int fd = ::open(Native(path).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    // With timeoutMs 0 the deadline has already passed after one try, so the lock is tried exactly
    // once.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            m_fd = fd;
            return;
        }
        // Only contention or an interrupt is retried; any other flock error gives up at once.
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline)
            break;
        // The lock is polled every 5 ms until the deadline.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::close(fd);
}

CFileLock::~CFileLock()
{
    // Closing the descriptor releases the flock, so the lock lasts exactly as long as the object.
    if (m_fd >= 0)
        ::close(m_fd); // the lock goes with the descriptor
}
