#pragma once
// Folder and file-entry calls in their Win32 shapes, and a folder search
// (CFileFind). Paths are Windows paths (mapped by MapWindowsPath,
// platform/base/path.h) or native paths. The BOOL calls set the thread's last
// error (platform/base/last_error.h) when they fail.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/base/cstring.h"
#include "platform/base/exception.h"
#include "platform/base/types.h"

inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
inline constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x02;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr DWORD FILE_ATTRIBUTE_DEVICE = 0x40;
inline constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

// Attributes of the entry: a folder is FILE_ATTRIBUTE_DIRECTORY, a file
// FILE_ATTRIBUTE_NORMAL, anything else (a pipe, a device, a socket)
// FILE_ATTRIBUTE_DEVICE; FILE_ATTRIBUTE_READONLY replaces NORMAL (or joins the
// others) when the owner may not write it. INVALID_FILE_ATTRIBUTES when the
// entry does not exist.
DWORD GetFileAttributes(LPCTSTR path);

// FILE_ATTRIBUTE_READONLY clears the owner's write permission, its absence
// restores it; the other bits have no counterpart here and are ignored.
BOOL SetFileAttributes(LPCTSTR path, DWORD attributes);

// Creates one folder; fails when it exists (ERROR_ALREADY_EXISTS) or its parent
// does not (ERROR_PATH_NOT_FOUND). security is ignored.
BOOL CreateDirectory(LPCTSTR path, void* security);
// Removes an empty folder.
BOOL RemoveDirectory(LPCTSTR path);

// Removes a file (not a folder).
BOOL DeleteFile(LPCTSTR path);

// Copies a file's bytes; with failIfExists an existing target fails
// (ERROR_FILE_EXISTS), else it is replaced as WriteFileAtomically replaces a
// file: whole or not there, through a link, never what it may not replace.
BOOL CopyFile(LPCTSTR existingPath, LPCTSTR newPath, BOOL failIfExists);

// Renames a file or folder; fails when the target exists.
BOOL MoveFile(LPCTSTR existingPath, LPCTSTR newPath);

inline constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x01;
inline constexpr DWORD MOVEFILE_WRITE_THROUGH = 0x08;

// Renames a file; with MOVEFILE_REPLACE_EXISTING an existing target file is
// replaced in one step (readers see the old file or the new one), and with
// MOVEFILE_WRITE_THROUGH the folder reaches the disk before the call returns
// (a failed sync fails the call, the file renamed). Without flags it is
// MoveFile.
BOOL MoveFileEx(LPCTSTR existingPath, LPCTSTR newPath, DWORD flags);

// Creates an empty file of a new name in folder pathName: the first three
// letters of prefix, six unique letters, ".tmp"; tempFileName receives its
// path (in pathName's form). unique must be 0. Nonzero when the file was
// created, else 0 with the last error set.
UINT GetTempFileName(LPCTSTR pathName, LPCTSTR prefix, UINT unique, CString& tempFileName);

// TRUE when both paths name one file: the same entry on disk when both
// exist (links and "." or ".." steps included), else the same name, ASCII case
// ignored, in one existing folder. FALSE when either cannot be mapped.
BOOL IsSameFile(LPCTSTR first, LPCTSTR second);

// Replaces path's content with bytes so that readers see the old file or the
// new one, never a part: writes a temporary file beside it
// ("<path>.tmp-<process id>-XXXXXX") and renames it over the path. A link at
// path stays: the file it names is written, beside which the temporary goes.
// On failure the old file is untouched, the temporary file is removed, FALSE
// is returned and error (when given) is filled; a folder that could not be
// put on disk after the rename fails too, with the new file in place. What
// saves of path killed before their rename left beside it is removed first.
// A file at path that its user may not write, a folder, and a device, pipe or
// socket, is never replaced: access denied.
BOOL WriteFileAtomically(LPCTSTR path, std::span<const std::uint8_t> bytes, CFileException* error = nullptr);

// Removes the temporaries that saves of path (WriteFileAtomically) left beside
// it when killed: only files of that form whose process is no longer running.
void RemoveLeftoverTemporaries(LPCTSTR path);

// Where this process notes each temporary its saves create
// ("Temporaries_<process id>.txt" in folder, a line each), so that what a
// killed process left is found wherever it saved; empty: not noted.
void SetTemporaryNotes(LPCTSTR folder);
// Removes the temporaries (with their "-journal") that the notes of
// processes no longer running name, then those notes. Only names of a
// temporary of that process are removed. Run at start.
void ClearDeadTemporaries();

// For the platform's own saves of the file at native (a native path): creates
// the new, empty "<native>.tmp-<process id>-XXXXXX" beside it (rw-------,
// close-on-exec), after removing what saves of native killed before their
// rename left there (as RemoveLeftoverTemporaries; a temporary's "-journal"
// too). Its descriptor, temp filled with its path; -1 with errno set.
[[nodiscard]] int CreateTemporaryBeside(const std::string& native, std::string& temp);

// Where a save of native (a native path) puts its file: native, or when
// native is a link the file it names (followed to the end; one not made yet
// included), so that the link stays and the file keeps its permissions. 0 or
// an errno value.
[[nodiscard]] int FollowLinks(const std::string& native, std::string& target);

// Puts the folder of native (a native path) on disk, so that a rename into it
// outlasts a power cut. 0, or the errno value of a failed sync; a folder that
// cannot be opened, or kept on disk by its file system, is passed over.
[[nodiscard]] int SyncFolderOf(const std::string& native);

// The same for a text file: text is UTF-8, each '\n' is written as CR LF and
// the whole as CP949. FALSE with error (when given) filled with the failure's
// text, or with the failure itself, when it could not be written.
BOOL WriteTextFileAtomically(LPCTSTR path, const CString& text, CString* error = nullptr);
BOOL WriteTextFileAtomically(LPCTSTR path, const CString& text, CFileException& error);

// Entries of one folder whose names match a pattern: "*" any run of
// characters, "?" one character, ASCII case ignored; a pattern ending in ".*"
// also matches names without an extension, as on Windows. Without wildcards
// the pattern finds the entry itself. Usage: FindFile, then FindNextFile before
// each entry; FindNextFile returns FALSE when the entry it moved to is the last.
class CFileFind {
public:
    CFileFind() = default;
    virtual ~CFileFind() = default;
    CFileFind(const CFileFind&) = delete;
    CFileFind& operator=(const CFileFind&) = delete;

    // Starts a search; FALSE when nothing matches. name defaults to "*.*" in
    // the current folder.
    virtual BOOL FindFile(LPCTSTR name = nullptr, DWORD unused = 0);
    // Moves to the next entry; FALSE when it is the last one (or there is none).
    virtual BOOL FindNextFile();
    void Close();

    // The current entry: its on-disk name, the search folder as given joined
    // with the name (so it can be passed to other calls), the name without
    // extension, and the folder as given.
    CString GetFileName() const;
    CString GetFilePath() const;
    CString GetFileTitle() const;
    CString GetRoot() const { return m_root; }
    ULONGLONG GetLength() const;
    BOOL IsDirectory() const;
    BOOL IsReadOnly() const;
    BOOL IsDots() const;
    // TRUE when the entry has any of the attribute bits in mask.
    BOOL MatchesMask(DWORD mask) const;

private:
    struct Entry {
        CString name;
        DWORD attributes = 0;
        ULONGLONG length = 0;
    };
    const Entry* Current() const;

    CString m_root; // folder part of the pattern, as given
    char m_separator = '\\';
    std::vector<Entry> m_entries;
    std::size_t m_next = 0; // index of the entry FindNextFile moves to
};

// Holds the lock of the file at path (made empty when missing, never
// removed), for saves that read a file back and replace it: whoever holds
// it, in this process or another, is waited for up to timeoutMs. A lock file
// beside the saved one serves, since the saved file is replaced by a rename.
class CFileLock {
public:
    CFileLock(LPCTSTR path, DWORD timeoutMs);
    ~CFileLock();
    CFileLock(const CFileLock&) = delete;
    CFileLock& operator=(const CFileLock&) = delete;

    // TRUE when the lock was had within the wait.
    [[nodiscard]] BOOL IsHeld() const { return m_fd >= 0 ? TRUE : FALSE; }

private:
    int m_fd = -1;
};
