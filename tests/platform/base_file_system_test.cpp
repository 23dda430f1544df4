#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/base/file_system.h"
#include "platform/base/last_error.h"
#include "tests/support/store_fault.h"
#include "tests/support/temp_data_root.h"
#include "tests/support/temp_folder.h"

namespace {

// The left pane's folder maker, written over these calls as the shell does:
// true when the path ends up naming a plain folder (attributes exactly 0x10).
bool MakeDirectoryPath(const std::string& path)
{
    // Only an exact FILE_ATTRIBUTE_DIRECTORY counts, so a folder with extra bits such as READONLY
    // falls through to the creation loop and then fails the final check too.
    if (GetFileAttributes(path.c_str()) == FILE_ATTRIBUTE_DIRECTORY)
        return true;
    // Each backslash records the text before it as a prefix, and the whole path is added last:
    // "C:\\a\\b" gives "C:", "C:\\a", "C:\\a\\b".
    std::string prefix;
    std::vector<std::string> prefixes;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '\\')
            prefixes.push_back(prefix);
        prefix += path[i];
    }
    prefixes.push_back(prefix);
    // Index 0 is the bare drive and is skipped. Levels are made outermost first so each parent
    // exists before its child, and a CreateDirectory that fails on an existing level is simply
    // ignored.
    for (std::size_t i = 1; i < prefixes.size(); ++i)
        if (CreateDirectory(prefixes[i].c_str(), nullptr))
            SetFileAttributes(prefixes[i].c_str(), FILE_ATTRIBUTE_NORMAL);
    return GetFileAttributes(path.c_str()) == FILE_ATTRIBUTE_DIRECTORY;
}

// Returns the names of every match, or with paths set their full paths. The result is ordered, so
// tests comparing it to a vector also fix the listing order.
std::vector<std::string> FindAll(const char* pattern, bool paths = false)
{
    std::vector<std::string> found;
    CFileFind find;
    BOOL more = find.FindFile(pattern);
    while (more) {
        // FindNextFile moves to the next entry and reports whether another follows, so the entry
        // is read after each advance and the last one is still pushed when more turns false.
        more = find.FindNextFile();
        found.push_back((paths ? find.GetFilePath() : find.GetFileName()).Str());
    }
    return found;
}

} // namespace

TEST(FileSystemTest, AttributesOfFoldersFilesAndMissingEntries)
{
    TempDataRoot root;
    // A missing entry gives INVALID_FILE_ATTRIBUTES and sets the last error, so GetLastError must
    // be read straight after.
    EXPECT_EQ(GetFileAttributes("C:\\Nothing"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    ASSERT_TRUE(CreateDirectory("C:\\Zuvar", nullptr));
    // The folder was made as "Zuvar" and is found as "ZUVAR": lookup ignores case.
    EXPECT_EQ(GetFileAttributes("C:\\ZUVAR"), FILE_ATTRIBUTE_DIRECTORY);
    TempDataRoot::WriteAll("C:\\Zuvar\\f.txt", "x");
    EXPECT_EQ(GetFileAttributes("C:\\zuvar\\F.TXT"), FILE_ATTRIBUTE_NORMAL);
    // A native absolute path is accepted as well; a device reports FILE_ATTRIBUTE_DEVICE rather
    // than NORMAL or DIRECTORY.
    EXPECT_EQ(GetFileAttributes("/dev/null"), FILE_ATTRIBUTE_DEVICE) << "neither a file nor a folder";

    ASSERT_TRUE(SetFileAttributes("C:\\Zuvar\\f.txt", FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(GetFileAttributes("C:\\Zuvar\\f.txt"), FILE_ATTRIBUTE_READONLY);
    // Setting NORMAL clears READONLY again.
    ASSERT_TRUE(SetFileAttributes("C:\\Zuvar\\f.txt", FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetFileAttributes("C:\\Zuvar\\f.txt"), FILE_ATTRIBUTE_NORMAL);
    // NORMAL on a folder leaves it a plain folder.
    ASSERT_TRUE(SetFileAttributes("C:\\Zuvar", FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetFileAttributes("C:\\Zuvar"), FILE_ATTRIBUTE_DIRECTORY);
    // Setting attributes on a missing path fails rather than creating anything.
    EXPECT_FALSE(SetFileAttributes("C:\\Nothing", FILE_ATTRIBUTE_NORMAL));
}

TEST(FileSystemTest, CreateDirectoryReportsExistingAndMissingParent)
{
    TempDataRoot root;
    EXPECT_TRUE(CreateDirectory("C:\\Windows", nullptr));
    // The second spelling differs only in case, so it names the existing folder and fails with
    // ERROR_ALREADY_EXISTS.
    EXPECT_FALSE(CreateDirectory("C:\\WINDOWS", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // CreateDirectory makes one level only; a missing parent gives ERROR_PATH_NOT_FOUND.
    EXPECT_FALSE(CreateDirectory("C:\\a\\b", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_TRUE(RemoveDirectory("C:\\windows"));
    EXPECT_EQ(GetFileAttributes("C:\\Windows"), INVALID_FILE_ATTRIBUTES);
}

TEST(FileSystemTest, FolderMakerCreatesEveryLevelOutermostFirst)
{
    TempDataRoot root;
    // None of the three levels exists beforehand, and the middle one is checked below.
    EXPECT_TRUE(MakeDirectoryPath("C:\\Windows\\system\\Manager"));
    EXPECT_EQ(GetFileAttributes("C:\\Windows\\system"), FILE_ATTRIBUTE_DIRECTORY);
    // Again: an existing plain folder returns at once.
    EXPECT_TRUE(MakeDirectoryPath("C:\\windows\\SYSTEM\\manager"));
    // A trailing backslash makes the same folders.
    EXPECT_TRUE(MakeDirectoryPath("C:\\Zuvar\\ResultData\\"));
    // With the trailing backslash the last prefix is "C:\\Zuvar\\ResultData\\", and the level
    // without it has already been made.
    EXPECT_EQ(GetFileAttributes("C:\\Zuvar\\ResultData"), FILE_ATTRIBUTE_DIRECTORY);
}

TEST(FileSystemTest, ReadOnlyFolderIsNotAPlainFolder)
{
    TempDataRoot root;
    ASSERT_TRUE(CreateDirectory("C:\\Locked", nullptr));
    ASSERT_TRUE(SetFileAttributes("C:\\Locked", FILE_ATTRIBUTE_READONLY));
    // The folder reports DIRECTORY | READONLY, so the folder maker's equality test fails and it
    // returns false though the folder exists.
    EXPECT_EQ(GetFileAttributes("C:\\Locked"), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(MakeDirectoryPath("C:\\Locked"));
}

TEST(FileSystemTest, DeleteCopyAndMove)
{
    TempDataRoot root;
    TempDataRoot::WriteAll("C:\\Zuvinf.ini", "[SCALE]\r\nCOUNT=0\r\n");
    // The source is found in another case, and FALSE allows the target to be replaced.
    EXPECT_TRUE(CopyFile("C:\\zuvinf.ini", "C:\\Zuvinf.ini.001", FALSE));
    EXPECT_EQ(TempDataRoot::ReadAll("C:\\Zuvinf.ini.001"), "[SCALE]\r\nCOUNT=0\r\n");
    // With TRUE an existing target makes the copy fail with ERROR_FILE_EXISTS.
    EXPECT_FALSE(CopyFile("C:\\Zuvinf.ini", "C:\\Zuvinf.ini.001", TRUE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    TempDataRoot::WriteAll("C:\\Zuvinf.ini", "new");
    EXPECT_TRUE(CopyFile("C:\\Zuvinf.ini", "C:\\Zuvinf.ini.001", FALSE));
    EXPECT_EQ(TempDataRoot::ReadAll("C:\\Zuvinf.ini.001"), "new");
    EXPECT_FALSE(CopyFile("C:\\none", "C:\\x", FALSE));

    // MoveFile never replaces its target and reports ERROR_ALREADY_EXISTS, unlike CopyFile's
    // ERROR_FILE_EXISTS.
    EXPECT_FALSE(MoveFile("C:\\Zuvinf.ini", "C:\\Zuvinf.ini.001"));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_TRUE(MoveFile("C:\\Zuvinf.ini", "C:\\moved.ini"));
    EXPECT_FALSE(TempDataRoot::Exists("C:\\Zuvinf.ini"));

    EXPECT_TRUE(DeleteFile("C:\\MOVED.INI"));
    EXPECT_FALSE(DeleteFile("C:\\moved.ini"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    ASSERT_TRUE(CreateDirectory("C:\\dir", nullptr));
    // DeleteFile refuses a folder.
    EXPECT_FALSE(DeleteFile("C:\\dir"));
}

TEST(FileSystemTest, AtomicWriteReplacesWholeFileAndLeavesNoTemporary)
{
    TempDataRoot root;
    ASSERT_TRUE(CreateDirectory("C:\\t", nullptr));
    TempDataRoot::WriteAll("C:\\t\\template.bin", "old");
    // A mode no new file would get, so the stat below shows it was carried over to the
    // replacement.
    ASSERT_EQ(::chmod(root.Native("C:\\t\\template.bin").c_str(), 0751), 0);
    const std::vector<std::uint8_t> bytes = { 1, 2, 3, 4 };
    ASSERT_TRUE(WriteFileAtomically("C:\\t\\template.bin", bytes));
    EXPECT_EQ(TempDataRoot::ReadAll("C:\\t\\template.bin"), std::string("\1\2\3\4", 4));
    // Only the dot entries and the target remain: the temporary was renamed over the target, not
    // left beside it.
    EXPECT_EQ(FindAll("C:\\t\\*.*"), (std::vector<std::string> { ".", "..", "template.bin" }));
    ASSERT_TRUE(WriteFileAtomically("C:\\t\\new.bin", bytes));
    struct stat st { };
    ASSERT_EQ(::stat(root.Native("C:\\t\\new.bin").c_str(), &st), 0);
    // A file that did not exist before is created with mode 0644.
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    // A replaced file keeps its permissions.
    ASSERT_EQ(::stat(root.Native("C:\\t\\template.bin").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0751u);

    CFileException error;
    // The optional CFileException receives the cause; a missing folder maps to fileNotFound.
    EXPECT_FALSE(WriteFileAtomically("C:\\missing\\x.bin", bytes, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
}

// A save killed mid-write (the file size limit ends the child in its second
// write) leaves its temporary; the next save of that file removes it, and
// nothing else: not a running save's temporary, not a file of another name.
TEST(FileSystemTest, TheTemporaryOfAKilledSaveGoesAtTheNextSave)
{
    TempDataRoot root;
    ASSERT_TRUE(CreateDirectory("C:\\t", nullptr));
    TempDataRoot::WriteAll("C:\\t\\label.ubl", "old");
    // The child writes 1 MiB under a 4096-byte file-size limit and dies during the write;
    // RunKilledMidWrite returns its pid, nonzero here.
    const pid_t child = RunKilledMidWrite(
        [] { (void)WriteFileAtomically("C:\\t\\label.ubl", std::vector<std::uint8_t>(1 << 20, 7)); }, 4096);
    ASSERT_NE(child, 0);
    ASSERT_EQ(FindAll("C:\\t\\label.ubl.tmp-*").size(), 1u);
    // The rename never happened, so the target still holds its old bytes.
    EXPECT_EQ(TempDataRoot::ReadAll("C:\\t\\label.ubl"), "old");

    const std::string dead = std::to_string(child);
    // Each kept name differs from a dead save's temporary, "label.ubl.tmp-<dead pid>-<six
    // characters>", in one way: the pid of the test's parent process, which is alive, no pid, a
    // seven-character suffix, a non-digit after the pid, an empty pid, another file's name, or no
    // temporary marker at all.
    const std::vector<std::string> kept = { "label.ubl.tmp-" + std::to_string(::getppid()) + "-abcdef",
        "label.ubl.tmp-abcdef", "label.ubl.tmp-" + dead + "-abcdefg", "label.ubl.tmp-" + dead + "x-abcdef",
        "label.ubl.tmp--abcdef", "other.ubl.tmp-" + dead + "-abcdef", "label.ubl.bak" };
    for (const std::string& name : kept)
        TempDataRoot::WriteAll("C:\\t\\" + name, "mine");
    // A second leftover in the removable form, next to the one the killed child left.
    TempDataRoot::WriteAll("C:\\t\\label.ubl.tmp-" + dead + "-Zq81aB", "left");
    ASSERT_TRUE(WriteFileAtomically("C:\\t\\label.ubl", std::vector<std::uint8_t> { 'n', 'e', 'w' }));
    EXPECT_EQ(TempDataRoot::ReadAll("C:\\t\\label.ubl"), "new");
    // Three entries are ".", "..", and "label.ubl"; both dead-pid temporaries are gone and every
    // kept name remains.
    EXPECT_EQ(FindAll("C:\\t\\*.*").size(), 3 + kept.size());
    for (const std::string& name : kept)
        EXPECT_EQ(TempDataRoot::ReadAll("C:\\t\\" + name), "mine") << name;
    // The same without a save.
    TempDataRoot::WriteAll("C:\\t\\label.ubl.tmp-" + dead + "-Zq81aB", "left");
    // RemoveLeftoverTemporaries alone removes the same leftover and keeps the same names.
    RemoveLeftoverTemporaries("C:\\t\\label.ubl");
    EXPECT_EQ(FindAll("C:\\t\\*.*").size(), 3 + kept.size());
}

// A backup copy is made as a save: one killed midway leaves the earlier
// backup whole and a temporary the next copy removes; a copy that may not
// replace leaves only the new file; a replaced backup keeps its permissions.
TEST(FileSystemTest, ABackupCopyKilledMidWriteLeavesTheOldBackup)
{
    TempDataRoot root;
    ASSERT_TRUE(CreateDirectory("C:\\t", nullptr));
    const std::string source(1 << 20, 'n');
    TempDataRoot::WriteAll("C:\\t\\Zuvinf.ini", source);
    TempDataRoot::WriteAll("C:\\t\\Zuvinf.ini.001", "old");
    ASSERT_EQ(::chmod(root.Native("C:\\t\\Zuvinf.ini.001").c_str(), 0640), 0);
    // The 1 MiB copy dies after 4096 bytes of its temporary, before any rename.
    const pid_t child = RunKilledMidWrite(
        [] { (void)CopyFile("C:\\t\\Zuvinf.ini", "C:\\t\\Zuvinf.ini.001", FALSE); }, 4096);
    ASSERT_NE(child, 0);
    EXPECT_EQ(TempDataRoot::ReadAll("C:\\t\\Zuvinf.ini.001"), "old");
    EXPECT_EQ(FindAll("C:\\t\\Zuvinf.ini.001.tmp-*").size(), 1u);

    // TRUE with a target that does not exist yet succeeds and makes a new file.
    EXPECT_TRUE(CopyFile("C:\\t\\Zuvinf.ini", "C:\\t\\Zuvinf.ini.002", TRUE));
    // The replacing copy finishes the backup and removes the dead copy's temporary, as the exact
    // listing below shows.
    EXPECT_TRUE(CopyFile("C:\\t\\Zuvinf.ini", "C:\\t\\Zuvinf.ini.001", FALSE));
    EXPECT_EQ(TempDataRoot::ReadAll("C:\\t\\Zuvinf.ini.001"), source);
    EXPECT_EQ(TempDataRoot::ReadAll("C:\\t\\Zuvinf.ini.002"), source);
    EXPECT_EQ(FindAll("C:\\t\\*.*"),
        (std::vector<std::string> { ".", "..", "Zuvinf.ini", "Zuvinf.ini.001", "Zuvinf.ini.002" }));
    struct stat st { };
    ASSERT_EQ(::stat(root.Native("C:\\t\\Zuvinf.ini.001").c_str(), &st), 0);
    // The replaced backup keeps the 0640 set before the killed copy; the new .002 gets 0644.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    ASSERT_EQ(::stat(root.Native("C:\\t\\Zuvinf.ini.002").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// One file under two spellings is the same file; two files whose names differ
// only in case are not; a name not yet made is compared without case.
TEST(FileSystemTest, IsSameFileTellsSpellingsFromFiles)
{
    TempDataRoot root;
    ASSERT_TRUE(CreateDirectory("C:\\t", nullptr));
    TempDataRoot::WriteAll("C:\\t\\a.ini", "a");
    // Both spellings name an existing file, so ".." is resolved and they compare equal.
    EXPECT_TRUE(IsSameFile("C:\\t\\a.ini", "C:\\t\\..\\t\\a.ini"));
    // Neither file exists, so the names are compared without case.
    EXPECT_TRUE(IsSameFile("C:\\t\\b.ini", "C:\\t\\B.INI"));
    EXPECT_FALSE(IsSameFile("C:\\t\\b.ini", "C:\\t\\c.ini"));
    // A native path bypasses case folding, so "A.ini" becomes a second real file beside "a.ini".
    TempDataRoot::WriteAll(root.Native("C:\\t") + "/A.ini", "A");
    EXPECT_FALSE(IsSameFile("C:\\t\\a.ini", (root.Native("C:\\t") + "/A.ini").c_str()));
}

// A save leaves a file its user may not write, though the folder would let a
// new file be renamed over it. Root may write any file: the save then runs as
// another user.
TEST(FileSystemTest, ASaveLeavesAFileItsUserMayNotWrite)
{
    TempFolder folder;
    // The folder lets anyone create and rename files in it, so only the file's own 0444 mode can
    // stop the save.
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0777), 0);
    const std::string file = folder.File("label.ubl");
    TempDataRoot::WriteAll(file, "old");
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        // A root child drops to uid and gid 65534 so the file's mode applies; exit 2 means the
        // drop failed.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(2);
        const BOOL saved = WriteFileAtomically(file.c_str(), std::vector<std::uint8_t> { 'n', 'e', 'w' });
        ::_exit(saved ? 1 : GetLastError() == ERROR_ACCESS_DENIED ? 0 : 3);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(TempDataRoot::ReadAll(file), "old");
    // One entry left: the file itself, with no temporary beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(FileSystemTest, AtomicTextWriteEndsLinesWithCrLfInCp949)
{
    TempDataRoot root;
    ASSERT_TRUE(CreateDirectory("C:\\t", nullptr));
    // The multibyte input is converted to its CP949 bytes and the bare LF becomes CRLF.
    ASSERT_TRUE(WriteTextFileAtomically("C:\\t\\a.bin", "\xEA\xB0\x80\nb"));
    EXPECT_EQ(TempDataRoot::ReadAll("C:\\t\\a.bin"), "\xB0\xA1\r\nb");

    CString error;
    // On failure the optional CString receives a message.
    EXPECT_FALSE(WriteTextFileAtomically("C:\\missing\\a.bin", "x", &error));
    EXPECT_FALSE(error.IsEmpty());
}

TEST(FileSystemTest, TempFileNameAndReplacingMove)
{
    TempDataRoot root;
    ASSERT_TRUE(CreateDirectory("C:\\t", nullptr));
    CString temp;
    // A nonzero result means success. The prefix is cut to three characters, and the length works
    // out as 5 for "C:\\t\\", 3 for "cal", 6 in between and 4 for ".tmp", 18 in all.
    ASSERT_NE(GetTempFileName("C:\\t", "calvorn", 0, temp), 0u);
    EXPECT_EQ(temp.Left(8), "C:\\t\\cal");
    EXPECT_EQ(temp.Right(4), ".tmp");
    EXPECT_EQ(temp.GetLength(), 18);
    // The name is also created on disk as an empty plain file.
    EXPECT_EQ(GetFileAttributes(temp), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(GetTempFileName("C:\\missing", "cal", 0, temp), 0u);

    TempDataRoot::WriteAll("C:\\t\\a.mdb", "new");
    TempDataRoot::WriteAll("C:\\t\\b.mdb", "old");
    // Without MOVEFILE_REPLACE_EXISTING an existing target makes the move fail.
    EXPECT_FALSE(MoveFileEx("C:\\t\\a.mdb", "C:\\t\\b.mdb", 0));
    ASSERT_TRUE(
        MoveFileEx("C:\\t\\a.mdb", "C:\\t\\b.mdb", MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
    EXPECT_EQ(TempDataRoot::ReadAll("C:\\t\\b.mdb"), "new");
    EXPECT_FALSE(TempDataRoot::Exists("C:\\t\\a.mdb"));
    // Even with the replace flag a folder is not a target a file may replace.
    EXPECT_FALSE(MoveFileEx("C:\\t\\b.mdb", "C:\\t", MOVEFILE_REPLACE_EXISTING));
}

TEST(FileSystemTest, FindMatchesWildcardsWithoutCase)
{
    TempDataRoot root;
    TempDataRoot::WriteAll("C:\\Zuvinf.ini", "a");
    TempDataRoot::WriteAll("C:\\Zuvinf.ini.001", "b");
    TempDataRoot::WriteAll("C:\\ZUVINF.INI.007", "c");
    TempDataRoot::WriteAll("C:\\Zuvinf", "d");
    TempDataRoot::WriteAll("C:\\other.txt", "e");

    // The backup search: the path without extension plus "*.*".
    EXPECT_EQ(FindAll("C:\\Zuvinf*.*"),
        (std::vector<std::string> { "Zuvinf", "Zuvinf.ini", "Zuvinf.ini.001", "ZUVINF.INI.007" }));
    // With paths set the full path is returned; "?" matches one character.
    EXPECT_EQ(FindAll("C:\\*.tx?", true), (std::vector<std::string> { "C:\\other.txt" }));
    // An exact name found in another case comes back in its stored spelling.
    EXPECT_EQ(FindAll("c:\\zuvinf.ini"), (std::vector<std::string> { "Zuvinf.ini" }));
    EXPECT_TRUE(FindAll("C:\\none*.*").empty());
    // A missing folder gives no matches rather than an error the helper would see.
    EXPECT_TRUE(FindAll("C:\\nofolder\\*.*").empty());
}

TEST(FileSystemTest, FindReportsFolderEntries)
{
    TempDataRoot root;
    ASSERT_TRUE(CreateDirectory("C:\\Windows", nullptr));
    TempDataRoot::WriteAll("C:\\Windows\\f.bin", "12345");
    CFileFind find;
    // Finding a folder by name yields the folder itself as the one entry, not its contents,
    // reported in its stored case.
    ASSERT_TRUE(find.FindFile("C:\\windows"));
    EXPECT_FALSE(find.FindNextFile());
    EXPECT_TRUE(find.IsDirectory());
    EXPECT_FALSE(find.IsDots());
    EXPECT_EQ(find.GetFilePath(), "C:\\Windows");

    ASSERT_TRUE(find.FindFile("C:\\Windows\\*.bin"));
    EXPECT_FALSE(find.FindNextFile());
    EXPECT_FALSE(find.IsDirectory());
    EXPECT_EQ(find.GetLength(), 5u);
    EXPECT_EQ(find.GetFileTitle(), "f");
    TempDataRoot::WriteAll("C:\\Windows\\.hidden", "");
    ASSERT_TRUE(find.FindFile("C:\\Windows\\.hidden"));
    EXPECT_FALSE(find.FindNextFile());
    // A leading dot does not start an extension, so the title is the whole name.
    EXPECT_EQ(find.GetFileTitle(), ".hidden");
    EXPECT_TRUE(find.MatchesMask(FILE_ATTRIBUTE_NORMAL));

    // Before the first FindNextFile there is no current entry.
    ASSERT_TRUE(find.FindFile("C:\\Windows\\*"));
    // FindFile alone sets no entry, so the name is still empty.
    EXPECT_TRUE(find.GetFileName().IsEmpty());
}

namespace {

// The two saves of a whole file, each of the bytes "new": a write and a copy.
struct Saver {
    const char* name;
    // Saves "new" to the given path and returns the save's own result.
    std::function<BOOL(const std::string&)> save;
};

// The copy saver needs a source, so "source.ini" holding "new" is written first; both savers then
// leave the same bytes.
std::vector<Saver> Savers(const TempFolder& folder)
{
    const std::string source = folder.File("source.ini");
    TempDataRoot::WriteAll(source, "new");
    return { { "write",
                 [](const std::string& path) {
                     return WriteFileAtomically(path.c_str(), std::vector<std::uint8_t> { 'n', 'e', 'w' });
                 } },
        { "copy",
            [source](const std::string& path) { return CopyFile(source.c_str(), path.c_str(), FALSE); } } };
}

bool HoldsTemporary(const std::filesystem::path& folder)
{
    // Any name containing ".tmp-" counts, so a save's own temporary left in the folder is caught.
    return !FindAll((folder / "*.tmp-*").c_str()).empty();
}

} // namespace

// A save through a link writes the file the link names and keeps that file's
// permissions; the link stays a link. A link to a missing file makes it.
TEST(FileSystemTest, ASaveThroughALinkWritesTheFileItNames)
{
    namespace fs = std::filesystem;
    const struct {
        const char* name;
        // Relative to folder a, so "../b/x.ini" points into folder b.
        const char* link; // its text, in folder a
        const char* file; // what it names, in the temp folder
        bool exists;
    } cases[]
        = { { "to another folder", "../b/x.ini", "b/x.ini", true }, { "to a link", "chain", "b/x.ini", true },
              { "to a missing file", "../b/new.ini", "b/new.ini", false } };
    // Each case gets a fresh TempFolder.
    for (const auto& c : cases) {
        TempFolder folder;
        for (const Saver& saver : Savers(folder)) {
            SCOPED_TRACE(std::string(c.name) + ", " + saver.name);
            // Folders a and b are rebuilt for each saver because the previous save replaced their
            // files.
            fs::remove_all(folder.Path() / "a");
            fs::remove_all(folder.Path() / "b");
            fs::create_directories(folder.Path() / "a");
            fs::create_directories(folder.Path() / "b");
            const std::string file = folder.File(c.file);
            if (c.exists) {
                TempDataRoot::WriteAll(file, "old");
                ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
            }
            // "chain" itself links to b/x.ini, so the "to a link" case saves through two links.
            fs::create_symlink("../b/x.ini", folder.Path() / "a/chain");
            const fs::path link = folder.Path() / "a/link";
            fs::create_symlink(c.link, link);
            ASSERT_TRUE(saver.save(link.string()));
            // The save wrote through the link and did not replace the link with a regular file.
            EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
            EXPECT_EQ(TempDataRoot::ReadAll(file), "new");
            struct stat st { };
            ASSERT_EQ(::lstat(file.c_str(), &st), 0);
            // 07777 also takes in the setuid, setgid and sticky bits: an existing file keeps 0640
            // and a new one gets 0644.
            EXPECT_EQ(st.st_mode & 07777, c.exists ? 0640u : 0644u);
            EXPECT_FALSE(HoldsTemporary(folder.Path() / "a") || HoldsTemporary(folder.Path() / "b"));
        }
    }
}

// No save puts a file in place of a pipe, a device (through a link) or a
// folder: access denied, the entry left as it was.
TEST(FileSystemTest, ASaveLeavesWhatIsNoFile)
{
    namespace fs = std::filesystem;
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
        fs::file_type type;
    } cases[] = { { "pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0666), 0); },
                      fs::file_type::fifo },
        { "link to a device", [](const fs::path& p) { fs::create_symlink("/dev/null", p); },
            fs::file_type::symlink },
        { "folder", [](const fs::path& p) { fs::create_directory(p); }, fs::file_type::directory } };
    for (const auto& c : cases) {
        TempFolder folder;
        const fs::path entry = folder.Path() / "entry";
        // Made once per case, so the second saver meets the same entry the first one refused.
        c.make(entry);
        for (const Saver& saver : Savers(folder)) {
            SCOPED_TRACE(std::string(c.name) + ", " + saver.name);
            EXPECT_FALSE(saver.save(entry.string()));
            EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
            // symlink_status does not follow the link, so the device case checks that the link
            // itself is still there.
            EXPECT_EQ(fs::symlink_status(entry).type(), c.type);
            // A refused save leaves no temporary; source.ini does not match the pattern.
            EXPECT_FALSE(HoldsTemporary(folder.Path()));
        }
    }
}
