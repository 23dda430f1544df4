// Item_Option: the default-values dialog (214) with its settings files, and
// Information Change writing the stored values into the manager's items.

#include <map>

#include "db/db_messages.h"
#include "db/sql_text.h"
#include "platform/base/exception.h"
#include "platform/base/file_system.h"
#include "platform/wnd/controls/button.h"
#include "resources/calvorn_ids.h"
#include "shell/default_value_dlg.h"
#include "shell/dialog_helpers.h"
#include "shell/file_helpers.h"
#include "shell/manager_settings.h"
#include "shell/screen_table.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/command.h"
#include "tests/support/icon_check.h"
#include "tests/support/mailbox_probe.h"

namespace {

// Field edits by column.
int EditOf(const char* column)
{
    // Linear search of kItemValueColumns; the matching index picks the edit id from
    // kDefaultValueFields at the same index, so the two tables must stay parallel, entry for
    // entry.
    for (std::size_t i = 0; i < kItemValueCount; ++i)
        if (CString(kItemValueColumns[i]) == column)
            return kDefaultValueFields[i].edit;
    // An unknown column records a non-fatal gtest failure and returns 0, which names no control,
    // so the test keeps running but later dialog calls on that id reach nothing.
    ADD_FAILURE() << column;
    return 0;
}

// Same lookup as EditOf, but yields the check box of the field instead of its edit.
int BoxOf(const char* column)
{
    for (std::size_t i = 0; i < kItemValueCount; ++i)
        if (CString(kItemValueColumns[i]) == column)
            return kDefaultValueFields[i].box;
    ADD_FAILURE() << column;
    return 0;
}

// Only BM_SETCHECK is sent, so no BN_CLICKED reaches the dialog and handlers that enable or
// disable fields do not run; FillAndOk sends that notification itself for the master box.
void Tick(CDialog& dialog, int box, bool on = true)
{
    dialog.SendDlgItemMessage(box, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED);
}

// An indeterminate box counts as unticked, because only BST_CHECKED compares equal.
bool IsTicked(CDialog& dialog, int box)
{
    return dialog.SendDlgItemMessage(box, BM_GETCHECK) == BST_CHECKED;
}

// Ticks the master box and the given fields with their values, then OK.
// The focused control's id after OK goes to focus (when given).
std::function<void(CDialog&)> FillAndOk(
    std::map<CString, CString> values, bool master = true, int* focus = nullptr)
{
    // The lambda keeps its own copy of the values; focus is a raw pointer, so the int it points to
    // must outlive the Command call that runs the scripted dialog.
    return [values, master, focus](CDialog& dialog) {
        // The master box is touched only while visible; Information Change hides it, so the same
        // helper works there and leaves that box alone.
        if (CWnd* box = dialog.GetDlgItem(IDC_DEFAULT_MASTER); box && box->IsWindowVisible()) {
            Tick(dialog, IDC_DEFAULT_MASTER, master);
            // The click notification follows the check so the dialog's handler updates which
            // fields are enabled, as a real click would.
            dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_DEFAULT_MASTER, BN_CLICKED),
                reinterpret_cast<LPARAM>(box->GetSafeHwnd()));
        }
        // std::map visits columns alphabetically, not in table order; that is harmless because
        // every field is set before OK is pressed.
        for (const auto& [column, value] : values) {
            Tick(dialog, BoxOf(column));
            dialog.SetDlgItemText(EditOf(column), value);
        }
        // OK runs the dialog's checks; a refused value leaves the dialog open with the focus on an
        // edit, which is why the focus is read immediately afterwards.
        AfxClickDlgButton(dialog, IDOK);
        if (focus) {
            CWnd* focused = CWnd::GetFocus();
            *focus = focused ? focused->GetDlgCtrlID() : 0;
        }
    };
}

// Each test starts with the application running, a fresh item database opened through File Open,
// and the work screen's hint list emptied.
class ItemOptionTest : public ShellTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartUp());
        m_items = MakeItemDatabase("store.mdb");
        // The path is queued before the command because the command's file dialog takes the next
        // scripted answer.
        FileDialogScript::PushPath(m_items);
        Command(*Frame(), ID_FILE_OPEN);
        ASSERT_EQ(LeftPane()->ItemDatabasePath(), m_items);
        // Hints produced by opening the database are dropped so each test counts only the hints
        // its own commands cause.
        WorkScreen()->m_hints.clear();
    }

    // Reads a settings file of the given stem and manager id, mapped by m_root.Native into the
    // temporary data root.
    std::string File(const char* stem, const char* id = "vexo") const
    {
        return TempDataRoot::ReadAll(m_root.Native(ManagerSettingsPath(stem, id).GetString()));
    }
    bool FileExists(const char* stem, const char* id = "vexo") const
    {
        return TempDataRoot::Exists(m_root.Native(ManagerSettingsPath(stem, id).GetString()));
    }
    // The settings folder is created first so the write has a folder to go into.
    void WriteFile(const char* stem, std::string_view bytes, const char* id = "vexo") const
    {
        MakeDirectoryPath(kSettingsFolder);
        TempDataRoot::WriteAll(m_root.Native(ManagerSettingsPath(stem, id).GetString()), bytes);
    }

    // Opens a separate DAO connection to the item database, runs one statement and closes it
    // again; no error is checked here.
    void ExecuteOnItems(const CString& sql)
    {
        CGeneralDaoHelper helper;
        helper.OpenDatabase(m_items);
        helper.Execute(sql);
        helper.CloseDatabase();
    }
    // Returns the helper's row text, in which each value is followed by the separator seen in the
    // expected strings of the tests below.
    CString ReadItems(const char* sql)
    {
        CGeneralDaoHelper helper;
        helper.OpenDatabase(m_items);
        const CString rows = helper.GetRows(sql);
        helper.CloseDatabase();
        return rows;
    }

    // The first child of the tree root must be the "Item" entry; selecting it shows the item
    // screen, and its own hint is cleared so later assertions see only the hints of the command
    // under test.
    void ChooseItemEntry()
    {
        CTreeCtrl& tree = CategoryTree();
        HTREEITEM item = tree.GetChildItem(tree.GetRootItem());
        ASSERT_EQ(tree.GetItemText(item), "Item");
        tree.SelectItem(item);
        WorkScreen()->m_hints.clear();
    }

    // Native path of the item database that SetUp created and opened.
    CString m_items;
};

// ---- Default Value Setup

TEST_F(ItemOptionTest, DefaultValuesOnWriteTheThreeFilesInTableOrder)
{
    ModalDialogScript::Push(FillAndOk({ { "additem", "" }, { "item_name", "사과" }, { "unitprice", "1500" },
        { "pos_flg", "" }, { "item_name2", "" } }));
    // The command shows dialog template 214; exactly one dialog must run and close with IDOK.
    Command(*Frame(), ID_DEFAULT_VALUE_SETUP);
    ASSERT_EQ(ModalDialogScript::Records().size(), 1u);
    EXPECT_EQ(ModalDialogScript::Records()[0].templateId, 214u);
    EXPECT_EQ(ModalDialogScript::Records()[0].result, IDOK);
    // The first line is the manager id and the second TRUE, separated by CRLF with nothing after
    // it.
    EXPECT_EQ(File(kDefaultValueFile), "vexo\r\nTRUE");
    // CP949 on disk; an empty digits field is written as "0", an empty text as an empty line.
    EXPECT_EQ(File(kDefaultCheckValueFile),
        "item_name\r\n\xBB\xE7\xB0\xFA\r\nitem_name2\r\n\r\nunitprice\r\n1500\r\npos_"
        "flg\r\n0\r\nadditem\r\n0\r\n");
    // One line per unticked column in table order; item_num and pos_code appear because FillAndOk
    // never ticks them.
    EXPECT_EQ(File(kDefaultUncheckIndexFile),
        "item_num\r\nfix_price\r\nland\r\npos_code\r\npiece\r\nweight\r\nfmark\r\npos_kind\r\ndateprint\r\n"
        "limit_day\r\n");
    // Reads back the file that was just written, so it checks the writer and the reader together.
    EXPECT_TRUE(IsDefaultValueOn("vexo"));
    EXPECT_EQ(MessageBoxScript::Count(), 0u);
}

// Every column except the two fixed ones gets the value "1", so the index file can name only those
// two.
TEST_F(ItemOptionTest, EveryFieldTickedLeavesOnlyTheTwoFixedNamesInTheIndex)
{
    std::map<CString, CString> all;
    for (const char* column : kItemValueColumns)
        if (CString(column) != "item_num" && CString(column) != "pos_code")
            all[column] = "1";
    ModalDialogScript::Push(FillAndOk(all));
    Command(*Frame(), ID_DEFAULT_VALUE_SETUP);
    EXPECT_EQ(File(kDefaultUncheckIndexFile), "item_num\r\npos_code\r\n");
    // The second opening presses OK with the master on and nothing else changed, so the stored
    // values stay as they were.
    ModalDialogScript::Push(FillAndOk({}));
    Command(*Frame(), ID_DEFAULT_VALUE_SETUP);
    // Reopened, every box comes back ticked; untick them all.
    ModalDialogScript::Push([](CDialog& dialog) {
        EXPECT_TRUE(IsTicked(dialog, IDC_DEFAULT_MASTER));
        // Every box is unticked, the fixed ones included; BM_SETCHECK changes a box's state
        // whether or not it is enabled.
        for (const DefaultValueField& field : kDefaultValueFields)
            Tick(dialog, field.box, false);
        AfxClickDlgButton(dialog, IDOK);
    });
    Command(*Frame(), ID_DEFAULT_VALUE_SETUP);
    // With nothing ticked the value file still exists but is empty, and the index lists all
    // fifteen columns in table order.
    EXPECT_EQ(File(kDefaultCheckValueFile), "");
    EXPECT_EQ(File(kDefaultUncheckIndexFile),
        "item_num\r\nitem_name\r\nitem_name2\r\nunitprice\r\nfix_price\r\nland\r\npos_flg\r\npos_code\r\n"
        "piece\r\nweight\r\nfmark\r\npos_kind\r\ndateprint\r\nlimit_day\r\nadditem\r\n");
}

TEST_F(ItemOptionTest, DefaultValuesOffWritesOnlyFalseAndKeepsTheValues)
{
    // The land value is stored while the master switch is on, to be compared after switching it
    // off.
    ModalDialogScript::Push(FillAndOk({ { "land", "12" } }));
    Command(*Frame(), ID_DEFAULT_VALUE_SETUP);
    const std::string values = File(kDefaultCheckValueFile);
    // Off: any content is accepted, only "FALSE" is written.
    ModalDialogScript::Push(FillAndOk({ { "unitprice", "99999999" } }, false));
    Command(*Frame(), ID_DEFAULT_VALUE_SETUP);
    EXPECT_EQ(ModalDialogScript::Records().back().result, IDOK);
    EXPECT_EQ(File(kDefaultValueFile), "FALSE");
    // The value file is not rewritten when switching off, so its bytes match the earlier copy.
    EXPECT_EQ(File(kDefaultCheckValueFile), values);
    EXPECT_FALSE(IsDefaultValueOn("vexo"));
    // Switched on again, the kept values come back into the dialog.
    CString land;
    // Reopened with the master off: the land edit is disabled, yet its box stays ticked and its
    // text is kept.
    ModalDialogScript::Push([&](CDialog& dialog) {
        EXPECT_FALSE(IsTicked(dialog, IDC_DEFAULT_MASTER));
        EXPECT_FALSE(dialog.GetDlgItem(EditOf("land"))->IsWindowEnabled());
        EXPECT_TRUE(IsTicked(dialog, BoxOf("land")));
        dialog.GetDlgItemText(EditOf("land"), land);
    });
    Command(*Frame(), ID_DEFAULT_VALUE_SETUP);
    EXPECT_EQ(land, "12");
}

// One input to the OK check: a column, the text typed into it, and the message box text expected;
// a null message means the value is accepted.
struct RefusedCase {
    const char* column;
    const char* value;
    const char* message; // nullptr: accepted
};

TEST_F(ItemOptionTest, EachTestRefusesAboveItsLimit)
{
    // Name limits count CP949 bytes, so fourteen Hangul syllables (28 bytes) fit while one extra
    // ASCII letter fails. "003" fails for pos_kind even though its number lies within 0 to 3, so
    // the text length is limited as well as the value. An empty unit price passes.
    const RefusedCase cases[] = {
        { "item_name", "1234567890123456789012345678", nullptr },
        { "item_name", "12345678901234567890123456789", " Item Name is a 28 character." },
        { "item_name", "가나다라마바사아자차카타파하", nullptr }, // 28 bytes in CP949
        { "item_name", "가나다라마바사아자차카타파하a", " Item Name is a 28 character." },
        { "item_name2", "12345678901234567890123456789", " Item Name2 is a 28 character." },
        { "unitprice", "999999", nullptr },
        { "unitprice", "", nullptr },
        { "unitprice", "1234567", "Unit price is a 1 - 999999." },
        { "fix_price", "99999", nullptr },
        { "fix_price", "123456", "Fix_price is a 1 - 99999." },
        { "land", "300", nullptr },
        { "land", "301", "Land is a 0 - 300." },
        { "land", "0301", "Land is a 0 - 300." },
        { "pos_flg", "999", nullptr },
        { "pos_flg", "1000", "Pos flag is a 1 - 999." },
        { "pos_kind", "3", nullptr },
        { "pos_kind", "4", "Pos Kind is a 0 - 3." },
        { "pos_kind", "003", "Pos Kind is a 0 - 3." },
        { "dateprint", "7", nullptr },
        { "dateprint", "8", "DatePrinting is a 0 - 7." },
        { "piece", "123456789", nullptr },
        { "limit_day", "99999", nullptr },
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(CString(c.column) + "=" + c.value);
        // The TRUE/FALSE file is removed before each case so FileExists shows whether this case
        // wrote it.
        DeleteFile(ManagerSettingsPath(kDefaultValueFile, "vexo"));
        // Reset makes Count and Records()[0] refer to this case alone.
        MessageBoxScript::Reset();
        int focus = 0;
        ModalDialogScript::Push(FillAndOk({ { c.column, c.value } }, true, &focus));
        Command(*Frame(), ID_DEFAULT_VALUE_SETUP);
        // A refusal keeps the dialog open, shows exactly one box, puts the focus on the failing
        // edit and writes nothing.
        if (c.message) {
            EXPECT_TRUE(ModalDialogScript::Records().back().leftOpen);
            ASSERT_EQ(MessageBoxScript::Count(), 1u);
            EXPECT_EQ(MessageBoxScript::Records()[0].text, c.message);
            EXPECT_EQ(focus, EditOf(c.column));
            EXPECT_FALSE(FileExists(kDefaultValueFile));
        } else {
            // An accepted value closes the dialog with IDOK and writes the id and TRUE.
            EXPECT_EQ(ModalDialogScript::Records().back().result, IDOK);
            EXPECT_EQ(MessageBoxScript::Count(), 0u);
            EXPECT_EQ(File(kDefaultValueFile), "vexo\r\nTRUE");
        }
    }
}

TEST_F(ItemOptionTest, EveryFailingFieldIsReportedInTableOrderAndTheLastKeepsTheFocus)
{
    int focus = 0;
    // Three fields fail, and each gets its own box in table order; piece "5" passes. The focus
    // ends on dateprint, the last failure, and nothing is written.
    ModalDialogScript::Push(
        FillAndOk({ { "dateprint", "9" }, { "unitprice", "1234567" }, { "land", "999" }, { "piece", "5" } },
            true, &focus));
    Command(*Frame(), ID_DEFAULT_VALUE_SETUP);
    ASSERT_EQ(MessageBoxScript::Count(), 3u);
    EXPECT_EQ(MessageBoxScript::Records()[0].text, "Unit price is a 1 - 999999.");
    EXPECT_EQ(MessageBoxScript::Records()[1].text, "Land is a 0 - 300.");
    EXPECT_EQ(MessageBoxScript::Records()[2].text, "DatePrinting is a 0 - 7.");
    EXPECT_EQ(focus, EditOf("dateprint"));
    EXPECT_FALSE(FileExists(kDefaultValueFile));
    EXPECT_FALSE(FileExists(kDefaultCheckValueFile));
    // An unticked field is not tested.
    MessageBoxScript::Reset();
    // The land text is set but its box is never ticked, so land is not checked and OK succeeds
    // with no box.
    ModalDialogScript::Push([](CDialog& dialog) {
        Tick(dialog, IDC_DEFAULT_MASTER);
        dialog.SetDlgItemText(EditOf("land"), "999");
        AfxClickDlgButton(dialog, IDOK);
    });
    Command(*Frame(), ID_DEFAULT_VALUE_SETUP);
    EXPECT_EQ(MessageBoxScript::Count(), 0u);
    EXPECT_EQ(ModalDialogScript::Records().back().result, IDOK);
}

TEST_F(ItemOptionTest, OpeningReadsTheFilesOfThisManagerOnly)
{
    // The TRUE/FALSE file names a different manager, so the master switch must come up unticked.
    WriteFile(kDefaultValueFile, "kim\r\nTRUE");
    // An unknown column is skipped, land appears twice and the later value 2 wins, and the fixed
    // columns still load their values.
    WriteFile(kDefaultCheckValueFile,
        "item_num\r\n77\r\nbogus\r\nx\r\npos_code\r\n5\r\nland\r\n1\r\nland\r\n2\r\n");
    std::map<int, CString> texts;
    bool master = true;
    bool itemNumberEnabled = true;
    ModalDialogScript::Push([&](CDialog& dialog) {
        master = IsTicked(dialog, IDC_DEFAULT_MASTER);
        for (const char* column : { "item_num", "pos_code", "land", "piece" }) {
            CString text;
            dialog.GetDlgItemText(EditOf(column), text);
            texts[EditOf(column)] = IsTicked(dialog, BoxOf(column)) ? text : CString("unticked");
        }
        // The notification is sent with a null control handle; the handler works without it.
        // Afterwards land is enabled, while the item number edit and the POS code box stay
        // disabled.
        Tick(dialog, IDC_DEFAULT_MASTER);
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_DEFAULT_MASTER, BN_CLICKED), 0);
        itemNumberEnabled = dialog.GetDlgItem(EditOf("item_num"))->IsWindowEnabled();
        EXPECT_TRUE(dialog.GetDlgItem(EditOf("land"))->IsWindowEnabled());
        EXPECT_FALSE(dialog.GetDlgItem(BoxOf("pos_code"))->IsWindowEnabled());
    });
    Command(*Frame(), ID_DEFAULT_VALUE_SETUP);
    EXPECT_FALSE(master); // another manager's file
    EXPECT_EQ(texts[EditOf("item_num")], "77");
    EXPECT_EQ(texts[EditOf("pos_code")], "5");
    EXPECT_EQ(texts[EditOf("land")], "2");
    // piece has no pair in the file, so its box stays unticked.
    EXPECT_EQ(texts[EditOf("piece")], "unticked");
    EXPECT_FALSE(itemNumberEnabled);
}

TEST_F(ItemOptionTest, DefaultValueReaderFollowsTheFirstAndLastLine)
{
    const struct {
        const char* bytes;
        bool on;
    } cases[] = {
        { "vexo\r\nTRUE", true },
        { "vexo\r\nTRUE\r\n", true },
        { "vexo\r\nanything", true },
        { "vexo\r\nFALSE", false },
        { "vexo\r\n", false },
        { "vexo", false },
        { "FALSE", false },
        { "VEXO\r\nTRUE", false },
        { "", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        WriteFile(kDefaultValueFile, c.bytes);
        // IsDefaultValueOn returns BOOL, so it is compared with TRUE or FALSE rather than with the
        // bool.
        EXPECT_EQ(IsDefaultValueOn("vexo"), c.on ? TRUE : FALSE);
    }
    // No file exists for this id, which reads as off.
    EXPECT_FALSE(IsDefaultValueOn("nobody"));
}

TEST_F(ItemOptionTest, ReloadOnlyWhenTheItemScreenIsShown)
{
    // The item screen is not shown, so OK sends no reload hint.
    ModalDialogScript::Push(FillAndOk({}));
    Command(*Frame(), ID_DEFAULT_VALUE_SETUP);
    EXPECT_TRUE(WorkScreen()->m_hints.empty());
    ChooseItemEntry();
    // Cancel sends no hint even while the item screen is shown.
    ModalDialogScript::Push([](CDialog& dialog) { AfxClickDlgButton(dialog, IDCANCEL); });
    Command(*Frame(), ID_DEFAULT_VALUE_SETUP);
    EXPECT_TRUE(WorkScreen()->m_hints.empty());
    ModalDialogScript::Push(FillAndOk({}));
    Command(*Frame(), ID_DEFAULT_VALUE_SETUP);
    // OK with the item screen shown sends one hint: the item screen's hint, with "Item_Read" and
    // the user id in the pane's mailbox and the item database path as the hint text.
    ASSERT_EQ(WorkScreen()->m_hints.size(), 1u);
    EXPECT_EQ(WorkScreen()->m_hints[0].hint, HintOf(Screen::Item));
    EXPECT_EQ(WorkScreen()->m_hints[0].queryName, "Item_Read");
    EXPECT_EQ(WorkScreen()->m_hints[0].userId, "vexo");
    EXPECT_EQ(WorkScreen()->m_hints[0].text, m_items);
}

TEST_F(ItemOptionTest, WriteFailureIsReportedAndKeepsTheDialogOpen)
{
    // A folder where the file should be cannot be replaced.
    MakeDirectoryPath(ManagerSettingsPath(kDefaultValueFile, "vexo"));
    TempDataRoot::WriteAll(
        m_root.Native(ManagerSettingsPath(kDefaultValueFile, "vexo").GetString()) + "/x", "x");
    // With the master off, only the FALSE write is attempted, and that is the write that fails.
    ModalDialogScript::Push(FillAndOk({}, false));
    Command(*Frame(), ID_DEFAULT_VALUE_SETUP);
    EXPECT_TRUE(ModalDialogScript::Records().back().leftOpen);
    ASSERT_EQ(MessageBoxScript::Count(), 1u);
    // A failed write leaves the dialog open and shows a box containing "could not be written".
    EXPECT_NE(MessageBoxScript::Records()[0].text.Find("could not be written"), -1);
}

TEST(ManagerSettingsPathTest, TheIdStaysOneFileNameComponent)
{
    // The name is the stem, "_", the id and ".bin" in the Manager folder. Spaces and Hangul stay
    // as they are; backslash becomes %5C and slash %2F, and % itself becomes %25, so "a%2Fb"
    // cannot give the same name as "a/b".
    EXPECT_EQ(
        ManagerSettingsPath("Default_Value", "vexo"), "C:\\Windows\\system\\Manager\\Default_Value_vexo.bin");
    EXPECT_EQ(ManagerSettingsPath("Total_Value", "김 매니저"),
        "C:\\Windows\\system\\Manager\\Total_Value_김 매니저.bin");
    EXPECT_EQ(ManagerSettingsPath("Total_Value", "..\\..\\x"),
        "C:\\Windows\\system\\Manager\\Total_Value_..%5C..%5Cx.bin");
    EXPECT_EQ(
        ManagerSettingsPath("Total_Value", "a/b"), "C:\\Windows\\system\\Manager\\Total_Value_a%2Fb.bin");
    EXPECT_EQ(
        ManagerSettingsPath("Total_Value", "a%2Fb"), "C:\\Windows\\system\\Manager\\Total_Value_a%252Fb.bin");
}

TEST_F(ItemOptionTest, ManagerIdWithSeparatorsWritesInsideTheDataFolder)
{
    // The slash in this id is escaped, so its FALSE file lands in the Manager folder under one
    // file name.
    LeftPane()->LogIn("../evil", "");
    ModalDialogScript::Push(FillAndOk({}, false));
    Command(*Frame(), ID_DEFAULT_VALUE_SETUP);
    EXPECT_EQ(File(kDefaultValueFile, "../evil"), "FALSE");
    // These two paths are the names the id would produce if its separators were not escaped;
    // neither may exist.
    EXPECT_FALSE(TempDataRoot::Exists(m_root.Native("C:\\Windows\\system\\Default_Value_..")));
    EXPECT_FALSE(TempDataRoot::Exists(m_root.Native("C:\\Windows\\system\\evil.bin")));
}

// ---- Information Change

class InfoChangeTest : public ItemOptionTest {
protected:
    // Inserts two items of the manager that File() uses by default and one item of another
    // manager, so the update can be seen to touch only the first two.
    void SetUp() override
    {
        ItemOptionTest::SetUp();
        ExecuteOnItems(
            "INSERT INTO [Item] ([item_num], [item_name], [unitprice], [mg_id]) VALUES ('1', 'A', '10', "
            "'vexo')");
        ExecuteOnItems(
            "INSERT INTO [Item] ([item_num], [item_name], [unitprice], [mg_id]) VALUES ('2', 'B', '20', "
            "'vexo')");
        ExecuteOnItems(
            "INSERT INTO [Item] ([item_num], [item_name], [unitprice], [mg_id]) VALUES ('3', 'C', '30', "
            "'kim')");
    }
};

TEST_F(InfoChangeTest, DialogValuesGoIntoEveryItemOfTheManager)
{
    bool icons = false;
    // The same dialog is reused: icon buttons, a changed title, and a hidden master box.
    ModalDialogScript::Push([&icons](CDialog& dialog) {
        icons = ShowsIcon(dialog, IDOK, kOkIcon) && ShowsIcon(dialog, IDCANCEL, kCancelIcon);
        EXPECT_FALSE(dialog.GetDlgItem(IDC_DEFAULT_MASTER)->IsWindowVisible());
        CString title;
        dialog.GetWindowText(title);
        EXPECT_EQ(title, "Information Change");
        EXPECT_TRUE(dialog.GetDlgItem(EditOf("unitprice"))->IsWindowEnabled());
        EXPECT_TRUE(dialog.GetDlgItem(BoxOf("unitprice"))->IsWindowEnabled());
        // The item number and the POS code are never changed for every item.
        for (const char* fixed : { "item_num", "pos_code" }) {
            EXPECT_FALSE(dialog.GetDlgItem(BoxOf(fixed))->IsWindowEnabled()) << fixed;
            EXPECT_FALSE(dialog.GetDlgItem(EditOf(fixed))->IsWindowEnabled()) << fixed;
        }
        Tick(dialog, BoxOf("unitprice"));
        // This dialog applies no limits, so a value the default dialog refuses is accepted here.
        dialog.SetDlgItemText(EditOf("unitprice"), "99999999"); // no limits here
        Tick(dialog, BoxOf("item_name"));
        // Both kinds of quote must come back unchanged in the stored item name.
        dialog.SetDlgItemText(EditOf("item_name"), "O'Brien's \"best\"");
        AfxClickDlgButton(dialog, IDOK);
    });
    Command(*Frame(), ID_ITEM_INFO_CHANGE);
    EXPECT_EQ(ModalDialogScript::Records().back().result, IDOK);
    EXPECT_TRUE(icons);
    // Ticked pairs are written in table order, and the index lists every unticked column, the two
    // fixed ones included.
    EXPECT_EQ(File(kTotalValueFile), "item_name\r\nO'Brien's \"best\"\r\nunitprice\r\n99999999\r\n");
    EXPECT_EQ(File(kTotalValueUncheckIndexFile),
        "item_num\r\nitem_name2\r\nfix_price\r\nland\r\npos_flg\r\npos_code\r\npiece\r\nweight\r\nfmark\r\n"
        "pos_kind\r\ndateprint\r\nlimit_day\r\nadditem\r\n");
    // Items 1 and 2 take both new values, while item 3 of the other manager keeps C and 30.
    EXPECT_EQ(ReadItems("SELECT [item_num], [item_name], [unitprice] FROM [Item] ORDER BY [item_num]"),
        "1\tjo/O'Brien's \"best\"\tjo/99999999\tjo/2\tjo/O'Brien's "
        "\"best\"\tjo/99999999\tjo/3\tjo/C\tjo/30\tjo/");
    EXPECT_EQ(MessageBoxScript::Count(), 0u);
    // The worker's database is closed after the update, and no hint is sent because the item
    // screen is not shown.
    EXPECT_FALSE(WorkScreen()->m_pWorker->IsDatabaseOpen());
    EXPECT_TRUE(WorkScreen()->m_hints.empty());
}

TEST_F(InfoChangeTest, PairsGoInSlotOrderAndTheLaterOfTwoWins)
{
    // Slots follow table order, so item_name comes before land whatever order the file uses; the
    // unknown column is dropped, and the later land value 7 replaces 5.
    WriteFile(kTotalValueFile, "land\r\n5\r\nitem_name\r\nX\r\nnobody\r\n9\r\nland\r\n7\r\n");
    LeftPane()->ReadTotalValueFile();
    // Each value is quoted as text, digits included, and the pairs are joined by " , ".
    EXPECT_EQ(LeftPane()->BuildInfoChangeSetList(), "[item_name] = 'X' , [land] = '7'");
    WriteFile(kTotalValueFile, "");
    LeftPane()->ReadTotalValueFile();
    // An empty file produces an empty set list.
    EXPECT_EQ(LeftPane()->BuildInfoChangeSetList(), "");
}

TEST_F(InfoChangeTest, NothingTickedRunsNoStatementButReloadsTheItemScreen)
{
    ChooseItemEntry();
    const CString before = ReadItems("SELECT [item_name] FROM [Item] ORDER BY [item_num]");
    // With nothing ticked the set list is empty, so no UPDATE runs and no database error can
    // appear, yet the item screen is still reloaded.
    ModalDialogScript::Push([](CDialog& dialog) { AfxClickDlgButton(dialog, IDOK); });
    Command(*Frame(), ID_ITEM_INFO_CHANGE);
    EXPECT_EQ(ReadItems("SELECT [item_name] FROM [Item] ORDER BY [item_num]"), before);
    EXPECT_EQ(MessageBoxScript::Count(), 0u); // no statement, so no error
    ASSERT_EQ(WorkScreen()->m_hints.size(), 1u);
    EXPECT_EQ(WorkScreen()->m_hints[0].hint, HintOf(Screen::Item));
    // Cancelled: nothing at all.
    WorkScreen()->m_hints.clear();
    ModalDialogScript::Push([](CDialog& dialog) { AfxClickDlgButton(dialog, IDCANCEL); });
    Command(*Frame(), ID_ITEM_INFO_CHANGE);
    EXPECT_TRUE(WorkScreen()->m_hints.empty());
    // After Cancel the total value file must be missing or empty.
    EXPECT_FALSE(FileExists(kTotalValueFile) && File(kTotalValueFile) != "");
}

TEST_F(InfoChangeTest, RefusedWhileTheWorkScreenStreamsRows)
{
    FakeKindOfView* screen = WorkScreen();
    // The worker opens the item database and receives an Item_Read request through the mailbox, so
    // a request is in flight.
    screen->m_pWorker->OpenDatabase(m_items);
    MailboxProbe::SetText(screen->m_mailbox, IDC_MAILBOX_NAME, "Item_Read");
    MailboxProbe::SetText(screen->m_mailbox, IDC_MAILBOX_TEXT, "SELECT [item_num] FROM [Item]");
    MailboxProbe::Wake(*screen->m_pWorker);
    ASSERT_TRUE(screen->m_pWorker->IsRequestInFlight());
    // While rows are still coming, the command opens no dialog and shows a "still reading" box
    // instead.
    Command(*Frame(), ID_ITEM_INFO_CHANGE);
    EXPECT_TRUE(ModalDialogScript::Records().empty());
    ASSERT_EQ(MessageBoxScript::Count(), 1u);
    EXPECT_NE(MessageBoxScript::Records()[0].text.Find("still reading"), -1);
    // Answer every row until the request is over; then the command works.
    ASSERT_TRUE(PumpUntil([&] {
        // Each row the worker posts replaces the mailbox name; the test writes kMailboxReport back
        // and wakes the worker as the answer, until the request ends.
        if (MailboxProbe::Text(screen->m_mailbox, IDC_MAILBOX_NAME) != kMailboxReport) {
            MailboxProbe::SetText(screen->m_mailbox, IDC_MAILBOX_NAME, kMailboxReport);
            MailboxProbe::Wake(*screen->m_pWorker);
        }
        return !screen->m_pWorker->IsRequestInFlight();
    }));
    ModalDialogScript::Push([](CDialog& dialog) {
        Tick(dialog, BoxOf("land"));
        dialog.SetDlgItemText(EditOf("land"), "8");
        AfxClickDlgButton(dialog, IDOK);
    });
    Command(*Frame(), ID_ITEM_INFO_CHANGE);
    // Once the request is over, land is updated in both rows of the current manager.
    EXPECT_EQ(ReadItems("SELECT [land] FROM [Item] WHERE [mg_id] = 'vexo'"), "8\tjo/8\tjo/");
}

TEST_F(InfoChangeTest, FailingUpdateShowsTheDatabaseError)
{
    // The item database file is overwritten with bytes that are not a database, so the UPDATE
    // fails.
    TempDataRoot::WriteAll(m_items.GetString(), "no longer a database");
    ModalDialogScript::Push([](CDialog& dialog) {
        // Land is ticked with empty text, which is enough to build a statement.
        Tick(dialog, BoxOf("land"));
        AfxClickDlgButton(dialog, IDOK);
    });
    Command(*Frame(), ID_ITEM_INFO_CHANGE);
    // Exactly one box reports the failure, and the worker's database is left closed.
    EXPECT_EQ(MessageBoxScript::Count(), 1u);
    EXPECT_FALSE(WorkScreen()->m_pWorker->IsDatabaseOpen());
}

} // namespace
