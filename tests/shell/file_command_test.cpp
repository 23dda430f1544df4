// File > Open, Save As and New: which file becomes the current item
// database, what is written to disk, what the tree and the work screens see.

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "db/general_dao_helper.h"
#include "db/store_paths.h"
#include "platform/base/exception.h"
#include "platform/base/file_system.h"
#include "platform/base/path.h"
#include "platform/dao/dao_database.h"
#include "platform/wnd/core/input_seam.h"
#include "resources/calvorn_ids.h"
#include "shell/file_helpers.h"
#include "shell/screen_table.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/command.h"
#include "tests/support/db_lock.h"
#include "tests/support/killed_child.h"

namespace {

class FileCommandTest : public ShellTest {
protected:
    // StartUp must succeed before anything else. The store is then built but not opened, so the
    // current item path stays empty until a test opens it;
    // FailedSaveAsKeepsTheDestinationAndThePath relies on that.
    void SetUp() override
    {
        ASSERT_TRUE(StartUp());
        m_items = MakeItemDatabase("store.mdb");
        // Cleared so each test counts only the hints that its own commands send.
        WorkScreen()->m_hints.clear(); // the initial update's
    }

    // Opens path through the real File > Open command and asserts it became current. It then
    // clears the hints and the message-box record so the caller's checks see only what follows.
    // The dialog answer must be pushed before Command, because the command consumes it.
    void OpenItems(const CString& path)
    {
        FileDialogScript::PushPath(path);
        Command(*Frame(), ID_FILE_OPEN);
        ASSERT_EQ(LeftPane()->ItemDatabasePath(), path);
        WorkScreen()->m_hints.clear();
        MessageBoxScript::Reset();
    }

    // Inserts one item row; FALSE when the statement failed.
    static bool AddItem(const CString& path, const char* number)
    {
        CGeneralDaoHelper helper;
        try {
            helper.OpenDatabase(path);
        } catch (CException* e) {
            // Exceptions arrive as MFC CException pointers. Delete frees the object before the
            // failure is returned.
            e->Delete();
            return false;
        }
        CString sql;
        sql.Format(
            "INSERT INTO [Item] ([item_num], [item_name], [mg_id]) VALUES ('%s', 'Apple', 'vexo')", number);
        // Failure is read from the message-box count: Execute reports a bad statement with a box,
        // not with a return value, so a count that grew means the insert failed.
        const size_t boxes = MessageBoxScript::Count();
        helper.Execute(sql);
        helper.CloseDatabase();
        return MessageBoxScript::Count() == boxes;
    }

    // Returns the item numbers in order, as the helper's row text. If the open throws, it returns
    // "unopenable", so a failed comparison shows the cause instead of ending the test.
    static CString ItemNumbers(const CString& path)
    {
        CGeneralDaoHelper helper;
        try {
            helper.OpenDatabase(path);
        } catch (CException* e) {
            e->Delete();
            return "unopenable";
        }
        const CString rows = helper.GetRows("SELECT [item_num] FROM [Item] ORDER BY [item_num]");
        helper.CloseDatabase();
        return rows;
    }

    // Items "Apple 0" ... in the current store, in one transaction.
    void AddApples(int count)
    {
        // Opens the store directly through DAO, neither exclusive nor read-only, with the store's
        // connect string. For count 2000 the rows get numbers '0'..'1999' and names 'Apple
        // 0'..'Apple 1999', and all of them commit at once.
        CDaoDatabase db;
        db.Open(m_items, FALSE, FALSE, ";PWD=quendrav");
        db.BeginTrans();
        for (int i = 0; i < count; ++i)
            db.Execute(CString::Formatted(
                "INSERT INTO [Item]([item_num], [item_name], [mg_id]) VALUES('%d', 'Apple %d', 'vexo')", i,
                i));
        db.CommitTrans();
    }

    // Tests treat a nonzero count as a filled tree.
    UINT TreeCount() const { return CategoryTree().GetCount(); }

    // Maps a Windows-style path into the test's temporary data root and returns it as a CString.
    CString Native(const char* windowsPath) const { return m_root.Native(windowsPath).c_str(); }

    CString m_items;
};

// ---- Open

struct OpenCase {
    // File name created under the items folder; it also labels the trace.
    const char* name;
    const char* content; // nullptr: an item database; "manager": Manager.mdb's bytes
    const char* message; // expected box, "" for none
    // True only for the file that should become current. It also decides which path and hint the
    // case expects.
    bool treeFilled;
};

TEST_F(FileCommandTest, OpenMakesOnlyAnItemDatabaseCurrentAndFillsTheTree)
{
    // A real item store, the manager store's bytes under another name, a text file and an empty
    // file. Only the first may become current.
    const OpenCase cases[] = {
        { "items.mdb", nullptr, "", true },
        { "manager.mdb", "manager", "File Open Error.", false },
        { "notes.mdb", "plain text, no database", "", false },
        { "empty.mdb", "", "", false },
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Tree, hints and boxes are reset per case so the previous case's fill or box does not
        // carry over.
        CategoryTree().DeleteAllItems();
        WorkScreen()->m_hints.clear();
        MessageBoxScript::Reset();
        const std::string path = m_root.Native(std::string("C:\\items\\") + c.name);
        if (!c.content)
            ASSERT_TRUE(WriteResourceFile(150, path.c_str()));
        else if (std::string(c.content) == "manager")
            TempDataRoot::WriteAll(path, TempDataRoot::ReadAll(m_root.Native(kManagerDatabase)));
        else
            TempDataRoot::WriteAll(path, c.content);
        // A byte snapshot that proves Open never writes the chosen file, even when it refuses it.
        const std::string before = TempDataRoot::ReadAll(path);
        // Before the first case this path is empty. For manager.mdb it is the items.mdb path that
        // the first case opened, and a refused file must leave it in place.
        const CString current = LeftPane()->ItemDatabasePath();
        FileDialogScript::PushPath(path.c_str());
        Command(*Frame(), ID_FILE_OPEN);
        // A file that is no item database leaves the open one current.
        const CString expected = c.treeFilled ? CString(path.c_str()) : current;
        EXPECT_EQ(LeftPane()->ItemDatabasePath(), expected);
        EXPECT_EQ(TreeCount() > 0, c.treeFilled);
        // A non-empty expected text means exactly one box, with exactly that text.
        if (*c.message) {
            ASSERT_EQ(MessageBoxScript::Count(), 1u);
            EXPECT_EQ(MessageBoxScript::Records()[0].text, c.message);
        } else if (!c.treeFilled) {
            // A file that is no database at all is reported by the engine.
            EXPECT_EQ(MessageBoxScript::Count(), 1u);
        } else {
            EXPECT_EQ(MessageBoxScript::Count(), 0u);
        }
        // Hint 11 with the new path; a refused file leaves the work screen as
        // it is. The file is not touched.
        if (c.treeFilled) {
            ASSERT_EQ(WorkScreen()->m_hints.size(), 1u);
            EXPECT_EQ(WorkScreen()->m_hints[0].hint, HintOf(Screen::DatabaseChanged));
            EXPECT_EQ(WorkScreen()->m_hints[0].text, expected);
        } else {
            EXPECT_TRUE(WorkScreen()->m_hints.empty());
        }
        EXPECT_EQ(TempDataRoot::ReadAll(path), before);
    }
    // Dialog records pile up across all cases. The last one is checked for the open dialog's
    // title, filter and flags.
    const std::vector<FileDialogRecord> dialogs = FileDialogScript::Records();
    ASSERT_FALSE(dialogs.empty());
    EXPECT_TRUE(dialogs.back().open);
    EXPECT_EQ(dialogs.back().title, "ItemDB File Open");
    EXPECT_EQ(dialogs.back().filter, "mdb File(*.mdb)|*.mdb||");
    EXPECT_EQ(dialogs.back().flags, static_cast<DWORD>(OFN_HIDEREADONLY));
}

TEST_F(FileCommandTest, AFileHeldByAnotherProgramIsToldInUseOnceAndKeepsTheScreen)
{
    // A second item store, which the test tries to open while another process holds it
    // exclusively.
    const CString other = Native("C:\\items\\other.mdb");
    ASSERT_TRUE(WriteResourceFile(150, other));
    OpenItems(m_items);
    // A first open of the file, then one through the connection kept from an earlier open.
    for (const bool kept : { false, true }) {
        SCOPED_TRACE(kept ? "kept connection" : "first open");
        // Opening other and then going back to m_items leaves a cached connection to other, so the
        // locked open goes through that connection.
        if (kept) {
            OpenItems(other);
            OpenItems(m_items);
        } else {
            // Dropping the cache makes this pass open other with no earlier connection to fall
            // back on.
            CDaoDatabase::TEST_DropConnectionCache();
        }
        // The lock lasts until the holder leaves scope at the end of each pass.
        DbLockHolder lock;
        ASSERT_TRUE(lock.Hold(other.Str(), DbLockHolder::Kind::Exclusive));
        WorkScreen()->m_hints.clear();
        MessageBoxScript::Reset();
        FileDialogScript::PushPath(other);
        Command(*Frame(), ID_FILE_OPEN);
        // Either route must produce exactly one box, and the current path and the work screen must
        // stay as they were.
        ASSERT_EQ(MessageBoxScript::Count(), 1u);
        EXPECT_NE(MessageBoxScript::Records()[0].text.Find("the file is in use by another program."), -1);
        EXPECT_EQ(LeftPane()->ItemDatabasePath(), m_items);
        EXPECT_TRUE(WorkScreen()->m_hints.empty());
    }
}

// Unlike a cancelled Save As or New, a cancelled Open still sends DatabaseChanged, carrying the
// unchanged path.
TEST_F(FileCommandTest, CancelledOpenKeepsThePathAndStillSendsHintEleven)
{
    OpenItems(m_items);
    FileDialogScript::PushCancel();
    Command(*Frame(), ID_FILE_OPEN);
    EXPECT_EQ(LeftPane()->ItemDatabasePath(), m_items);
    ASSERT_EQ(WorkScreen()->m_hints.size(), 1u);
    EXPECT_EQ(WorkScreen()->m_hints[0].hint, HintOf(Screen::DatabaseChanged));
    EXPECT_EQ(WorkScreen()->m_hints[0].text, m_items);
}

TEST_F(FileCommandTest, OpenWhileLoggedOutDoesNothing)
{
    LogOut();
    WorkScreen()->m_hints.clear();
    FileDialogScript::PushPath(m_items);
    // Straight to the handler: the menu would be grey.
    LeftPane()->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_OPEN, 0), 0);
    // No dialog record proves that the handler returned before it asked for a file.
    EXPECT_TRUE(FileDialogScript::Records().empty());
    EXPECT_TRUE(LeftPane()->ItemDatabasePath().IsEmpty());
    EXPECT_TRUE(WorkScreen()->m_hints.empty());
}

// ---- Save As

TEST_F(FileCommandTest, SaveAsCopiesTheStoreAndSwitchesToTheCopy)
{
    OpenItems(m_items);
    ASSERT_TRUE(AddItem(m_items, "7"));
    const UINT tree = TreeCount();
    const CString copy = Native("C:\\items\\copy.mdb");
    // The destination already exists, so Save As asks whether to replace it; the IDYES pushed next
    // answers that question.
    TempDataRoot::WriteAll(copy.GetString(), "an older file of that name");
    FileDialogScript::PushPath(copy);
    MessageBoxScript::PushAnswer(IDYES); // replace it
    Command(*Frame(), ID_FILE_SAVE_AS_DB);
    // The text file was replaced by a real copy of the store that holds item 7.
    EXPECT_EQ(ItemNumbers(copy), "7\tjo/");
    EXPECT_EQ(LeftPane()->ItemDatabasePath(), copy);
    // The tree count is unchanged because the copy has the same contents.
    EXPECT_EQ(TreeCount(), tree);
    ASSERT_EQ(WorkScreen()->m_hints.size(), 1u);
    EXPECT_EQ(WorkScreen()->m_hints[0].hint, HintOf(Screen::DatabaseChanged));
    EXPECT_EQ(WorkScreen()->m_hints[0].text, copy);
    // The single box is the replace question.
    EXPECT_EQ(MessageBoxScript::Count(), 1u);
    // Later edits go to the copy only.
    ASSERT_TRUE(AddItem(copy, "8"));
    EXPECT_EQ(ItemNumbers(copy), "7\tjo/8\tjo/");
    // The source store keeps only item 7.
    EXPECT_EQ(ItemNumbers(m_items), "7\tjo/");
    const FileDialogRecord dialog = FileDialogScript::Records().back();
    EXPECT_FALSE(dialog.open);
    EXPECT_EQ(dialog.title, "ItemDB File Save As");
}

TEST_F(FileCommandTest, SaveAsOntoItselfLosesNothing)
{
    OpenItems(m_items);
    ASSERT_TRUE(AddItem(m_items, "42"));
    // Saving onto the current file must neither truncate nor rewrite it, and it asks no replace
    // question.
    const std::string before = TempDataRoot::ReadAll(m_items.GetString());
    FileDialogScript::PushPath(m_items);
    Command(*Frame(), ID_FILE_SAVE_AS_DB);
    EXPECT_EQ(TempDataRoot::ReadAll(m_items.GetString()), before);
    EXPECT_EQ(ItemNumbers(m_items), "42\tjo/");
    EXPECT_EQ(LeftPane()->ItemDatabasePath(), m_items);
    EXPECT_EQ(MessageBoxScript::Count(), 0u);
}

TEST_F(FileCommandTest, FailedSaveAsKeepsTheDestinationAndThePath)
{
    // No current item database: the source cannot be read.
    const CString copy = Native("C:\\items\\keep.mdb");
    TempDataRoot::WriteAll(copy.GetString(), "keep me");
    FileDialogScript::PushPath(copy);
    Command(*Frame(), ID_FILE_SAVE_AS_DB);
    EXPECT_EQ(TempDataRoot::ReadAll(copy.GetString()), "keep me");
    EXPECT_TRUE(LeftPane()->ItemDatabasePath().IsEmpty());
    // One box reports that the source cannot be read, while the destination still reads "keep me".
    EXPECT_EQ(MessageBoxScript::Count(), 1u);
    EXPECT_TRUE(WorkScreen()->m_hints.empty());
    // A destination in a missing folder: reported, the current path kept.
    OpenItems(m_items);
    // This folder is never created, so writing the copy fails.
    FileDialogScript::PushPath(Native("C:\\missing") + "/x.mdb");
    Command(*Frame(), ID_FILE_SAVE_AS_DB);
    EXPECT_EQ(LeftPane()->ItemDatabasePath(), m_items);
    EXPECT_EQ(MessageBoxScript::Count(), 1u);
    EXPECT_TRUE(WorkScreen()->m_hints.empty());
}

// Save As while another program writes the store (its changes spilled into
// the file, not committed) and after such a writer was killed (its journal
// left hot): the copy is a whole store holding the committed rows only, or
// it is not made and that is said.
TEST_F(FileCommandTest, SaveAsCopiesWhatIsCommittedNotAWriteInProgress)
{
    // 2000 committed rows, to be compared later with what the writer's update leaves behind.
    AddApples(2000);
    OpenItems(m_items);
    const CString copy = Native("C:\\items\\copy.mdb");
    // Counts names that start with name: '%s%%' formats to LIKE 'Apple%'. So "Apple" matches every
    // committed row, and "uncommitted" matches only rows changed by the writer's update.
    const auto names = [](const CString& path, const char* name) {
        CGeneralDaoHelper helper;
        helper.OpenDatabase(path);
        return helper.GetFirstRow(
            CString::Formatted("SELECT COUNT(*) FROM [Item] WHERE [item_name] LIKE '%s%%'", name));
    };
    DbLockHolder writer;
    // A cache of 8 pages is too small to hold the update of all rows, so the writer must spill
    // changed pages into the file before it commits.
    const char* update = "PRAGMA cache_size = 8; UPDATE [Item] SET [item_name] = 'uncommitted'";
    ASSERT_TRUE(writer.Hold(m_items.Str(), DbLockHolder::Kind::Write, 5000, update));
    FileDialogScript::PushPath(copy);
    Command(*Frame(), ID_FILE_SAVE_AS_DB);
    ASSERT_EQ(MessageBoxScript::Count(), 1u);
    EXPECT_NE(MessageBoxScript::Records()[0].text.Find("in use by another program"), -1);
    EXPECT_NE(MessageBoxScript::Records()[0].text.Find("was not made"), -1);
    // A refused copy leaves no file at all at the destination.
    EXPECT_FALSE(TempDataRoot::Exists(copy.Str()));
    EXPECT_EQ(LeftPane()->ItemDatabasePath(), m_items);
    // The writer killed mid-write: its journal is hot, its pages in the file.
    writer.Kill();
    // The killed writer leaves its rollback journal beside the store under the name m_items plus
    // "-journal".
    ASSERT_TRUE(TempDataRoot::Exists(m_items.Str() + "-journal"));
    MessageBoxScript::Reset();
    FileDialogScript::PushPath(copy);
    Command(*Frame(), ID_FILE_SAVE_AS_DB);
    // Now Save As succeeds silently. The copy shows all 2000 names as Apple and none as
    // uncommitted, and the source reads the same.
    EXPECT_EQ(MessageBoxScript::Count(), 0u);
    EXPECT_EQ(LeftPane()->ItemDatabasePath(), copy);
    EXPECT_EQ(names(copy, "Apple"), "2000\tjo/");
    EXPECT_EQ(names(copy, "uncommitted"), "0\tjo/");
    EXPECT_EQ(names(m_items, "Apple"), "2000\tjo/");
    EXPECT_EQ(MessageBoxScript::Count(), 0u);
}

// The tree marks what the work area shows: after Save As over a file the
// start screen shows with nothing marked, so one click on Item opens the copy.
TEST_F(FileCommandTest, SaveAsOverAFileThenOneClickOnItemShowsTheCopy)
{
    OpenItems(m_items);
    CTreeCtrl& tree = CategoryTree();
    // Opens the entry's group with a double click when it is closed, then clicks the entry.
    const auto clickItem = [&] {
        const HTREEITEM group = tree.GetRootItem();
        CRect place;
        // The group is opened first, so that its Item child has a rectangle to click.
        if (!tree.IsExpanded(group)) {
            ASSERT_TRUE(tree.GetItemRect(group, &place, TRUE));
            ASSERT_TRUE(
                AfxSimulateMouse(tree.GetSafeHwnd(), WM_LBUTTONDBLCLK, place.CenterPoint(), MK_LBUTTON));
            // Pumps the queued messages so the expand is processed before the child is read.
            AfxPumpUntil([] { return false; }, 0);
        }
        const HTREEITEM item = tree.GetChildItem(group);
        ASSERT_EQ(tree.GetItemText(item), "Item");
        ASSERT_TRUE(tree.GetItemRect(item, &place, TRUE));
        ASSERT_TRUE(AfxSimulateClickAt(tree.GetSafeHwnd(), place.CenterPoint()));
        AfxPumpUntil([] { return false; }, 0);
    };
    // The first click selects Item and sends exactly one hint.
    clickItem();
    ASSERT_EQ(WorkScreen()->m_hints.size(), 1u);
    // The copy is made a real store so that Save As needs the IDYES replace answer.
    const CString copy = MakeItemDatabase("copy.mdb");
    WorkScreen()->m_hints.clear();
    FileDialogScript::PushPath(copy);
    MessageBoxScript::PushAnswer(IDYES);
    Command(*Frame(), ID_FILE_SAVE_AS_DB);
    // Nothing is marked after Save As, so the next click on Item changes the selection and sends
    // the Item hint with the copy's path.
    EXPECT_EQ(tree.GetSelectedItem(), nullptr);
    clickItem();
    ASSERT_EQ(WorkScreen()->m_hints.size(), 2u);
    EXPECT_EQ(WorkScreen()->m_hints[0].hint, HintOf(Screen::DatabaseChanged));
    EXPECT_EQ(WorkScreen()->m_hints[1].hint, HintOf(Screen::Item));
    EXPECT_EQ(WorkScreen()->m_hints[1].text, copy);
}

// Every box of a refused Save As names the stores as the program names them.
TEST_F(FileCommandTest, SaveAsRefusalsNameTheStoresInTheProgramsForm)
{
    OpenItems(m_items);
    const CString copy = MakeItemDatabase("copy.mdb");
    DbLockHolder writer;
    // The writer's lock on copy makes the IDYES case fail as held by another program.
    ASSERT_TRUE(writer.Hold(copy.Str(), DbLockHolder::Kind::Write));
    struct Case {
        const char* what;
        CString path;
        std::vector<int> answers;
        const char* named;
    };
    const Case cases[] = {
        { "replace asked", copy, { IDNO }, "C:\\items\\copy.mdb" },
        { "held by another program", copy, { IDYES }, "C:\\items\\copy.mdb" },
        { "missing folder", Native("C:\\missing") + "/x.mdb", {}, "C:\\missing\\x.mdb" },
        { "the program's own", Native(kManagerDatabase), {}, kManagerDatabase },
    };
    // The native form of the temporary root must never appear in a box; only the Windows-style
    // name in c.named may.
    const std::string root = m_root.Native("C:\\");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MessageBoxScript::Reset();
        for (const int answer : c.answers)
            MessageBoxScript::PushAnswer(answer);
        FileDialogScript::PushPath(c.path);
        Command(*Frame(), ID_FILE_SAVE_AS_DB);
        for (const auto& box : MessageBoxScript::Records()) {
            EXPECT_EQ(box.text.Find(root.c_str()), -1) << box.text.GetString();
            EXPECT_NE(box.text.Find(c.named), -1) << box.text.GetString();
        }
        // Every case shows at least one box. In the "replace asked" case that box is the question
        // answered IDNO.
        EXPECT_GE(MessageBoxScript::Count(), 1u);
        EXPECT_EQ(LeftPane()->ItemDatabasePath(), m_items);
    }
}

// Run in a child process by the next test, which kills it while it saves.
TEST_F(FileCommandTest, DISABLED_SaveInChild)
{
    // Set by the parent test. If any is missing the test returns, so a direct run does nothing.
    const char* command = std::getenv("CALVORN_SAVE_COMMAND");
    const char* source = std::getenv("CALVORN_SAVE_SOURCE");
    const char* target = std::getenv("CALVORN_SAVE_TARGET");
    const char* root = std::getenv("CALVORN_SAVE_ROOT");
    if (!command || !source || !target || !root)
        return;
    // The child works in the parent's data root, so the temporary appears in the folder the parent
    // watches.
    AfxSetDataRoot(root);
    SetTemporaryNotes(kManagerFolder);
    const bool saveAs = std::string(command) == "save as";
    // Save As needs a current store. Export takes its source from a first file dialog and its
    // target from the second one.
    if (saveAs)
        OpenItems(source);
    else
        FileDialogScript::PushPath(source);
    FileDialogScript::PushPath(target);
    MessageBoxScript::PushAnswer(IDYES); // replace the older file
    Command(*Frame(), saveAs ? ID_FILE_SAVE_AS_DB : ID_ACCESS_TO_EXCEL);
}

// Save As and Access To Excel killed while they write their temporary: the
// file saved to is as it was or whole, and the next start removes what the
// killed process left beside it.
TEST_F(FileCommandTest, ASaveKilledMidwayLeavesNothingAfterTheNextStart)
{
    // 20000 rows make the store large, so the temporary takes more than an instant to write.
    AddApples(20000);
    const std::string folder = m_root.Native("C:\\out");
    ASSERT_TRUE(MakeDirectoryPath(folder.c_str()));
    // Sorted file names in the output folder, compared after restart with just the target's name.
    const auto listing = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    for (const char* command : { "save as", "export" }) {
        SCOPED_TRACE(command);
        const std::string name = std::string(command) == "save as" ? "copy.mdb" : "out.xls";
        const std::string target = folder + "/" + name;
        // Older contents let the test tell an untouched target from a replaced one.
        TempDataRoot::WriteAll(target, "older");
        const std::vector<std::string> env = { std::string("CALVORN_SAVE_COMMAND=") + command,
            std::string("CALVORN_SAVE_SOURCE=") + m_items.Str(), "CALVORN_SAVE_TARGET=" + target,
            "CALVORN_SAVE_ROOT=" + AfxGetDataRoot() };
        // The child is killed when a file whose name starts with the target name plus ".tmp-"
        // appears in folder.
        const KilledChild child = RunChildKilledAt("FileCommandTest.DISABLED_SaveInChild", env, folder,
            [&](const std::string& file) { return file.starts_with(name + ".tmp-"); });
        ASSERT_TRUE(child.killedAtEvent);
        // Killed before its rename (the older file) or just after it (a whole new one).
        const std::string saved = TempDataRoot::ReadAll(target);
        // "older" is 5 bytes, and a whole new file must exceed 4096 bytes. Any other size means a
        // partly written target.
        EXPECT_TRUE(saved == "older" || saved.size() > 4096) << saved.size();
        // A full shutdown and a new application object make StartUp run its start-time cleanup
        // again.
        ShutDown();
        m_app.reset();
        m_app = std::make_unique<CCalvornApp>();
        ASSERT_TRUE(StartUp());
        // Only the target may remain; no temporary from the killed child.
        EXPECT_EQ(listing(), std::vector<std::string> { name });
        // Removed so that the next command starts from an empty folder.
        std::filesystem::remove(target);
    }
}

TEST_F(FileCommandTest, CancelledSaveAsChangesNothing)
{
    OpenItems(m_items);
    FileDialogScript::PushCancel();
    Command(*Frame(), ID_FILE_SAVE_AS_DB);
    EXPECT_EQ(LeftPane()->ItemDatabasePath(), m_items);
    // Unlike a cancelled Open, a cancelled Save As sends no hint at all.
    EXPECT_TRUE(WorkScreen()->m_hints.empty());
}

// ---- New

TEST_F(FileCommandTest, NewWritesTheEmptyTemplateSendsHintElevenAndFillsTheTree)
{
    const CString fresh = Native("C:\\items\\fresh.mdb");
    FileDialogScript::PushPath(fresh);
    Command(*Frame(), ID_FILE_NEW);
    // The empty item store, with a salt (first 16 bytes) of its own.
    EXPECT_NE(TempDataRoot::ReadAll(fresh.GetString()).substr(0, 16),
        TempDataRoot::ReadAll(m_items.GetString()).substr(0, 16));
    CGeneralDaoHelper helper;
    helper.OpenDatabase(fresh);
    // The new store's Item table is empty.
    EXPECT_EQ(helper.GetFirstRow("SELECT count(*) FROM [Item]"), "0\tjo/");
    helper.CloseDatabase();
    EXPECT_EQ(LeftPane()->ItemDatabasePath(), fresh);
    EXPECT_GT(TreeCount(), 0u);
    ASSERT_EQ(WorkScreen()->m_hints.size(), 1u);
    EXPECT_EQ(WorkScreen()->m_hints[0].hint, HintOf(Screen::DatabaseChanged));
    EXPECT_EQ(WorkScreen()->m_hints[0].text, fresh);
    const FileDialogRecord dialog = FileDialogScript::Records().back();
    EXPECT_TRUE(dialog.open);
    EXPECT_EQ(dialog.title, "New ItemDB File");
    // New uses an open-style dialog without OFN_FILEMUSTEXIST, so a name that does not exist yet
    // can be typed.
    EXPECT_FALSE(dialog.flags & OFN_FILEMUSTEXIST);
}

TEST_F(FileCommandTest, ANameTypedWithoutExtensionGetsTheFiltersOne)
{
    OpenItems(m_items);
    struct Case {
        UINT command;
        const char* typed;
        const char* written;
    };
    // A name without an extension gets .mdb or .xls from the command's filter. A typed extension
    // is kept even when it differs, as .db and .xlsx show.
    const Case cases[] = {
        { ID_FILE_NEW, "store1", "store1.mdb" },
        { ID_FILE_SAVE_AS_DB, "store2", "store2.mdb" },
        { ID_FILE_NEW, "store3.db", "store3.db" },
        { ID_EXCEL_NEW_FILE, "book", "book.xls" },
        { ID_EXCEL_NEW_FILE, "book2.xlsx", "book2.xlsx" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        FileDialogScript::PushPath(Native("C:\\items\\") + "/" + c.typed);
        Command(*Frame(), c.command);
        EXPECT_TRUE(TempDataRoot::Exists((Native("C:\\items\\") + "/" + c.written).GetString()));
        // Fails only when a file under the typed name exists and that name differs from the
        // written one.
        EXPECT_FALSE(TempDataRoot::Exists((Native("C:\\items\\") + "/" + c.typed).GetString())
            && CString(c.typed) != c.written);
    }
    // The program's own Open lists it, and takes it.
    OpenItems(Native("C:\\items\\") + "/store1.mdb");
    EXPECT_EQ(MessageBoxScript::Count(), 0u);
}

TEST_F(FileCommandTest, NewAndSaveAsReplaceAnExistingFileOnlyWhenTheUserSaysYes)
{
    OpenItems(m_items);
    const CString other = MakeItemDatabase("other.mdb");
    for (UINT command : { ID_FILE_NEW, ID_FILE_SAVE_AS_DB }) {
        // Each pass adds item 5 to other first, so the IDNO answer can be seen to keep it.
        ASSERT_TRUE(AddItem(other, "5"));
        FileDialogScript::PushPath(other);
        MessageBoxScript::PushAnswer(IDNO);
        Command(*Frame(), command);
        EXPECT_EQ(ItemNumbers(other), "5\tjo/");
        EXPECT_EQ(LeftPane()->ItemDatabasePath(), m_items);
        EXPECT_TRUE(WorkScreen()->m_hints.empty());
        ASSERT_EQ(MessageBoxScript::Count(), 1u);
        // The question has Yes and No buttons, and No is the default button.
        EXPECT_EQ(MessageBoxScript::Records()[0].type,
            static_cast<UINT>(MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2));

        FileDialogScript::PushPath(other);
        MessageBoxScript::PushAnswer(IDYES);
        Command(*Frame(), command);
        // The empty template, or a copy of the empty current database.
        EXPECT_EQ(ItemNumbers(other), "FALSE");
        EXPECT_EQ(LeftPane()->ItemDatabasePath(), other);
        // Reopens m_items so the next command starts from the same current path.
        OpenItems(m_items);
    }
}

TEST_F(FileCommandTest, NewAndSaveAsNeverWriteTheProgramsOwnDatabasesOrTheReceivedData)
{
    OpenItems(m_items);
    ASSERT_TRUE(MakeDirectoryPath(Native("C:\\Zuvar\\ResultData")));
    ASSERT_TRUE(MakeDirectoryPath(Native("C:\\ZUVAR\\ScaleData\\2024-03-09\\14Hour")));
    const std::string received = m_root.Native("C:\\ZUVAR\\ScaleData\\2024-03-09\\14Hour\\10.0.0.7.mdb");
    TempDataRoot::WriteAll(received, "received");
    TempDataRoot::WriteAll(m_root.Native("C:\\Zuvar\\ResultData\\Result_Sum.mdb"), "sums");
    // The program's own stores and the received data, given in differing letter case and
    // separators and with a ".." segment, plus a new file inside the received data folder. Every
    // one of them must be refused.
    const std::string own[] = {
        m_root.Native(kManagerDatabase),
        "c:\\windows\\SYSTEM\\manager\\Manager_ScaleInfo.MDB",
        m_root.Native("C:\\Windows\\system") + "/../system/Manager/Reservation_Store.mdb",
        "C:\\zuvar\\resultdata\\Result_Sum.mdb",
        received,
        m_root.Native("C:\\ZUVAR\\ScaleData") + "/new.mdb",
    };
    for (UINT command : { ID_FILE_NEW, ID_FILE_SAVE_AS_DB }) {
        for (const std::string& path : own) {
            SCOPED_TRACE(path);
            MessageBoxScript::Reset();
            const bool existed = TempDataRoot::Exists(path);
            const std::string before = existed ? TempDataRoot::ReadAll(path) : std::string();
            FileDialogScript::PushPath(path.c_str());
            Command(*Frame(), command);
            // Existence is unchanged, so a path that did not exist is not created either.
            EXPECT_EQ(TempDataRoot::Exists(path), existed);
            if (existed) {
                EXPECT_EQ(TempDataRoot::ReadAll(path), before);
            }
            ASSERT_EQ(MessageBoxScript::Count(), 1u);
            // One box says the file cannot be replaced, and the current path and the work screen
            // stay untouched.
            EXPECT_NE(MessageBoxScript::Records()[0].text.Find("cannot be replaced"), -1);
            EXPECT_EQ(LeftPane()->ItemDatabasePath(), m_items);
            EXPECT_TRUE(WorkScreen()->m_hints.empty());
        }
    }
}

TEST_F(FileCommandTest, CancelledNewChangesNothing)
{
    OpenItems(m_items);
    FileDialogScript::PushCancel();
    Command(*Frame(), ID_FILE_NEW);
    EXPECT_EQ(LeftPane()->ItemDatabasePath(), m_items);
    // As with Save As, a cancelled New sends no hint.
    EXPECT_TRUE(WorkScreen()->m_hints.empty());
}

} // namespace
