// The left pane's file helpers and the Windows version names.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <span>

#include "platform/base/file_system.h"
#include "platform/base/resource.h"
#include "shell/file_helpers.h"
#include "shell/windows_version.h"
#include "tests/shell/template_store.h"
#include "tests/support/temp_data_root.h"
#include "tests/support/ui_pump.h"

namespace {

class FileHelpersTest : public testing::Test {
protected:
    TempDataRoot m_root;
    ScopedMessageBoxScript m_boxes;
};

// A store written from template id, told from every other one made.
void ExpectMadeFrom(UINT id, const std::string& native, std::set<std::string>& salts)
{
    EXPECT_TRUE(MadeFromTemplate(native, id));
    // Records the file's first 16 bytes. insert().second is false when the set already holds them,
    // so two stores that begin alike fail this check.
    EXPECT_TRUE(salts.insert(TempDataRoot::ReadAll(native).substr(0, 16)).second) << native;
}

// Builds a version record from the given platform, version and service-pack text. snprintf
// truncates the text to the buffer and always ends it with a terminator. No other field of the
// record is set.
OSVERSIONINFO Version(DWORD platform, DWORD major, DWORD minor, const char* servicePack = "")
{
    OSVERSIONINFO info;
    info.dwPlatformId = platform;
    info.dwMajorVersion = major;
    info.dwMinorVersion = minor;
    std::snprintf(info.szCSDVersion, sizeof(info.szCSDVersion), "%s", servicePack);
    return info;
}

} // namespace

// MakeDirectoryPath creates each missing level of the path in turn. Each level is then checked to
// be a folder with no other attribute bit set. Calling it again on a path that already exists,
// spelled in other letter case, still succeeds.
TEST_F(FileHelpersTest, MakeDirectoryPathCreatesEveryMissingFolder)
{
    EXPECT_TRUE(MakeDirectoryPath("C:\\One\\Two\\Three"));
    EXPECT_EQ(GetFileAttributes("C:\\One"), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributes("C:\\One\\Two"), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributes("C:\\One\\Two\\Three"), FILE_ATTRIBUTE_DIRECTORY);
    // An existing folder, also named in another case.
    EXPECT_TRUE(MakeDirectoryPath("C:\\one\\two"));
}

TEST_F(FileHelpersTest, MakeDirectoryPathAcceptsAReadOnlyFolder)
{
    // Creates the folder and then sets only its read-only bit.
    ASSERT_TRUE(MakeDirectoryPath("C:\\Locked"));
    ASSERT_TRUE(SetFileAttributes("C:\\Locked", FILE_ATTRIBUTE_READONLY));
    // Proves the read-only bit actually took effect, so the next call really meets a folder that
    // is not a plain directory.
    ASSERT_NE(GetFileAttributes("C:\\Locked"), FILE_ATTRIBUTE_DIRECTORY);
    // An existing folder is accepted whatever its other attribute bits are.
    EXPECT_TRUE(MakeDirectoryPath("C:\\Locked"));
}

TEST_F(FileHelpersTest, MakeDirectoryPathFailsOnAFileOfThatName)
{
    // A plain file now holds the name, so neither that path nor any path below it can become a
    // folder. The empty path fails as well.
    TempDataRoot::WriteAll(m_root.Native("C:\\plain"), "x");
    EXPECT_FALSE(MakeDirectoryPath("C:\\plain"));
    EXPECT_FALSE(MakeDirectoryPath("C:\\plain\\below"));
    EXPECT_FALSE(MakeDirectoryPath(""));
}

TEST_F(FileHelpersTest, WriteResourceFileReplacesTheFileWithTheTemplate)
{
    TempDataRoot::WriteAll(m_root.Native("C:\\a.mdb"), "old content");
    std::set<std::string> salts;
    // The old content is overwritten by template 150.
    EXPECT_TRUE(WriteResourceFile(150, "C:\\a.mdb"));
    ExpectMadeFrom(150, m_root.Native("C:\\a.mdb"), salts);
    // The id counts as 16 bits.
    EXPECT_TRUE(WriteResourceFile(0x10000 + 152, "C:\\b.mdb"));
    // 0x10000 + 152 is 65688, whose low 16 bits are 152, so the file must match template 152.
    ExpectMadeFrom(152, m_root.Native("C:\\b.mdb"), salts);
    // Every store made from one template is told from the others.
    for (const char* name : { "C:\\c.mdb", "C:\\d.mdb", "C:\\a.mdb" }) {
        // Three more stores come from template 150, and a.mdb is written a second time. All five
        // stores in the set must still differ in their first 16 bytes.
        EXPECT_TRUE(WriteResourceFile(150, name));
        ExpectMadeFrom(150, m_root.Native(name), salts);
    }
    // Successful writes show no message box.
    EXPECT_EQ(MessageBoxScript::Count(), 0u);
}

TEST_F(FileHelpersTest, WriteResourceFileWithoutTemplateLeavesTheFile)
{
    TempDataRoot::WriteAll(m_root.Native("C:\\a.mdb"), "old content");
    // No template 151 can be loaded, so the call fails before touching the existing file. One box
    // with the resource error is shown.
    EXPECT_FALSE(WriteResourceFile(151, "C:\\a.mdb"));
    EXPECT_EQ(TempDataRoot::ReadAll(m_root.Native("C:\\a.mdb")), "old content");
    ASSERT_EQ(MessageBoxScript::Count(), 1u);
    EXPECT_EQ(MessageBoxScript::Records()[0].text, "리소스를 찾을 수 없거나 불러올수 없습니다.");
}

TEST_F(FileHelpersTest, FailedWriteLeavesWhatWasThere)
{
    // The target cannot be replaced (it is a folder with content): nothing of
    // it is lost and the failure is reported.
    ASSERT_TRUE(MakeDirectoryPath("C:\\Busy.mdb"));
    TempDataRoot::WriteAll(m_root.Native("C:\\Busy.mdb\\inside"), "old content");
    // Writing over a folder that has content fails. The folder's content survives, and the box
    // names the path followed by " =>DB File not making".
    EXPECT_FALSE(WriteResourceFile(150, "C:\\Busy.mdb"));
    EXPECT_EQ(TempDataRoot::ReadAll(m_root.Native("C:\\Busy.mdb\\inside")), "old content");
    ASSERT_EQ(MessageBoxScript::Count(), 1u);
    EXPECT_EQ(MessageBoxScript::Records()[0].text, "C:\\Busy.mdb =>DB File not making");
}

TEST_F(FileHelpersTest, FailedWriteIntoAMissingFolderSaysSo)
{
    // The parent folder does not exist and is not created by the write.
    EXPECT_FALSE(WriteResourceFile(150, "C:\\Nowhere\\a.mdb"));
    ASSERT_EQ(MessageBoxScript::Count(), 1u);
    EXPECT_EQ(MessageBoxScript::Records()[0].text, "C:\\Nowhere\\a.mdb =>DB File not making");
    // A file that cannot even be created is not taken as provisioned.
    EXPECT_FALSE(ProvisionDatabaseFile(208, "C:\\Nowhere\\b.mdb"));
    ASSERT_EQ(MessageBoxScript::Count(), 2u);
    EXPECT_EQ(MessageBoxScript::Records()[1].text, "C:\\Nowhere\\b.mdb =>DB File not making");
}

TEST_F(FileHelpersTest, ProvisionWritesOnlyMissingOrEmptyFiles)
{
    std::set<std::string> salts;
    // A missing file and a zero-length file are both filled from template 208.
    EXPECT_TRUE(ProvisionDatabaseFile(208, "C:\\new.mdb"));
    ExpectMadeFrom(208, m_root.Native("C:\\new.mdb"), salts);
    TempDataRoot::WriteAll(m_root.Native("C:\\empty.mdb"), "");
    EXPECT_TRUE(ProvisionDatabaseFile(208, "C:\\empty.mdb"));
    ExpectMadeFrom(208, m_root.Native("C:\\empty.mdb"), salts);
    TempDataRoot::WriteAll(m_root.Native("C:\\full.mdb"), "mine");
    // A non-empty file still counts as provisioned (TRUE) but is left exactly as it was.
    EXPECT_TRUE(ProvisionDatabaseFile(208, "C:\\full.mdb"));
    EXPECT_EQ(TempDataRoot::ReadAll(m_root.Native("C:\\full.mdb")), "mine");
}

TEST_F(FileHelpersTest, LogTimeTextHasTheFixedFields)
{
    // Only the length and the fixed separators are checked. These are '/' at 4 and 7, ':' at 10,
    // "H-" at 13–14 and 'M' as the 18th character. The digit positions in between are not checked.
    const CString text = GetLogTimeText();
    ASSERT_EQ(text.GetLength(), 18);
    EXPECT_EQ(text[4], '/');
    EXPECT_EQ(text[7], '/');
    EXPECT_EQ(text[10], ':');
    EXPECT_EQ(text.Mid(13, 2), "H-");
    EXPECT_EQ(text.Right(1), "M");
}

TEST(WindowsVersionTest, NamesFollowThePlatformAndVersion)
{
    // Platform 1 needs a matching service-pack text. For 4.0 only " C" names 95, and for 4.10 only
    // " A" names 98. Version 4.3 has no name, while 4.90 is Me with no service-pack text at all.
    EXPECT_EQ(WindowsVersionName(Version(0, 3, 1)), "Microsoft Win32s");
    EXPECT_EQ(WindowsVersionName(Version(1, 4, 0, " C")), "Microsoft Windows 95");
    EXPECT_EQ(WindowsVersionName(Version(1, 4, 0, " B")), "");
    EXPECT_EQ(WindowsVersionName(Version(1, 4, 10, " A")), "Microsoft Windows 98");
    EXPECT_EQ(WindowsVersionName(Version(1, 4, 10, " B")), "");
    EXPECT_EQ(WindowsVersionName(Version(1, 4, 3, " A")), "");
    EXPECT_EQ(WindowsVersionName(Version(1, 4, 90)), "Microsoft Windows Me");
    EXPECT_EQ(WindowsVersionName(Version(2, 4, 0)), "Microsoft Windows NT");
    EXPECT_EQ(WindowsVersionName(Version(2, 5, 0)), "Microsoft Windows 2000");
    EXPECT_EQ(WindowsVersionName(Version(2, 5, 1)), "Whistler");
    // NT versions other than 4.0, 5.0 and 5.1, and any platform id above 2, give an empty name.
    EXPECT_EQ(WindowsVersionName(Version(2, 5, 2)), "");
    EXPECT_EQ(WindowsVersionName(Version(2, 6, 0)), "");
    EXPECT_EQ(WindowsVersionName(Version(3, 5, 1)), "");
    // The test environment reports NT 5.1 for the running system.
    EXPECT_EQ(GetWindowsVersionName(), "Whistler");
}

TEST_F(FileHelpersTest, ProgramDatabasesAreRecognisedHoweverTheyAreSpelled)
{
    ASSERT_TRUE(MakeDirectoryPath("C:\\Windows\\system\\Manager"));
    ASSERT_TRUE(MakeDirectoryPath("C:\\Zuvar\\ResultData"));
    TempDataRoot::WriteAll(m_root.Native("C:\\Windows\\system\\Manager\\Manager.mdb"), "m");
    // Only Manager.mdb is created. Its native path and folder let the cases reach the same file
    // through the test root.
    const std::string manager = m_root.Native("C:\\Windows\\system\\Manager\\Manager.mdb");
    const std::string folder = m_root.Native("C:\\Windows\\system\\Manager");
    struct Case {
        std::string path;
        bool program;
    };
    // Drive paths and native paths both count. Letter case and "." or ".." steps make no
    // difference. The fixed program names match even when the file is missing. A path matches only
    // in its own folder, with the exact name, and an empty path is rejected.
    const Case cases[] = {
        { "C:\\Windows\\system\\Manager\\Manager.mdb", true },
        { "c:\\WINDOWS\\System\\manager\\MANAGER.MDB", true },
        { manager, true },
        { folder + "/../Manager/./Manager.mdb", true },
        // Missing files, named in any case.
        { folder + "/Manager_ScaleInfo.mdb", true },
        { folder + "/reservation_store.MDB", true },
        { folder + "/Server_Store.mdb", true },
        { m_root.Native("C:\\zuvar\\resultdata") + "/Result_Sum.mdb", true },
        { "C:\\Zuvar\\ResultData\\RESULT_SUM.mdb", true },
        // Other files of the same folders, and item databases elsewhere.
        { folder + "/Manager.mdb.bak", false },
        { folder + "/Default_Value_vexo.bin", false },
        { "C:\\Manager.mdb", false },
        { "C:\\Zuvar\\Result_Sum.mdb", false },
        { "", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(IsProgramDatabase(c.path.c_str()), c.program ? TRUE : FALSE);
    }
}

TEST_F(FileHelpersTest, ReceivedDataIsRecognisedHoweverItIsSpelled)
{
    ASSERT_TRUE(MakeDirectoryPath("C:\\ZUVAR\\ScaleData\\2024-03-09\\14Hour"));
    const std::string received = m_root.Native("C:\\ZUVAR\\ScaleData");
    const std::filesystem::path link = std::filesystem::path(m_root.Root()) / "link";
    // The link points at the dated folder, so a path through the link must be resolved before it
    // is tested.
    std::filesystem::create_directory_symlink(received + "/2024-03-09", link);
    struct Case {
        std::string path;
        bool received;
    };
    // Any depth below ScaleData counts, though the folder itself does not. A sibling named
    // ScaleData2 does not count, and neither does a ".." that leaves the folder.
    const Case cases[] = {
        { "C:\\ZUVAR\\ScaleData\\2024-03-09\\14Hour\\192.168.0.7.mdb", true },
        { "c:\\zuvar\\scaledata\\new.mdb", true },
        { received + "/2024-03-09/14Hour/../../x.mdb", true },
        { link.string() + "/14Hour/01.mdb", true },
        { "C:\\ZUVAR\\ScaleData", false },
        { "C:\\ZUVAR\\ScaleData2\\x.mdb", false },
        { received + "/../items.mdb", false },
        { "C:\\items.mdb", false },
        { "", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(IsReceivedDataPath(c.path.c_str()), c.received ? TRUE : FALSE);
    }
}

TEST_F(FileHelpersTest, WritingAFileIsRefusedOrAskedFirst)
{
    ASSERT_TRUE(MakeDirectoryPath("C:\\Windows\\system\\Manager"));
    ASSERT_TRUE(MakeDirectoryPath("C:\\ZUVAR\\ScaleData"));
    TempDataRoot::WriteAll(m_root.Native("C:\\store.mdb"), "items");
    struct Case {
        const char* path;
        int answer; // the user's answer to the box, 0 for no box
        UINT type;
        BOOL write;
    };
    // The question box uses Yes/No buttons with an exclamation icon, and No is the default button.
    const UINT ask = MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2;
    // A new file needs no box. An existing file asks and follows the answer. Program databases and
    // received data are refused with a stop box, whatever the user presses.
    const Case cases[] = {
        { "C:\\new.mdb", 0, 0, TRUE },
        { "C:\\store.mdb", IDNO, ask, FALSE },
        { "C:\\store.mdb", IDYES, ask, TRUE },
        { "C:\\Windows\\system\\Manager\\Manager.mdb", IDOK, MB_OK | MB_ICONSTOP, FALSE },
        { "C:\\ZUVAR\\ScaleData\\01.mdb", IDOK, MB_OK | MB_ICONSTOP, FALSE },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Clears the record and queues the answer for this case alone, so Count and Records()[0]
        // describe just this call.
        MessageBoxScript::Reset();
        if (c.answer)
            MessageBoxScript::PushAnswer(c.answer);
        EXPECT_EQ(ConfirmFileWrite(c.path), c.write);
        ASSERT_EQ(MessageBoxScript::Count(), c.answer ? 1u : 0u);
        if (c.answer) {
            EXPECT_EQ(MessageBoxScript::Records()[0].type, c.type);
        }
    }
    // After the loop the record holds the box from the last case, the refused received-data path.
    EXPECT_EQ(MessageBoxScript::Records()[0].text,
        "C:\\ZUVAR\\ScaleData\\01.mdb\nis a database of the program itself and cannot be "
        "replaced.\nChoose another file name.");
    MessageBoxScript::Reset();
    // Only the wording of the replace question is checked here. The return value is not used.
    ConfirmFileWrite("C:\\store.mdb");
    EXPECT_EQ(
        MessageBoxScript::Records()[0].text, "C:\\store.mdb already exists.\nDo you want to replace it?");
}
