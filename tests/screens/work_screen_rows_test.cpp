/*
 * Drives the table screens through the real item database worker with mouse clicks, command
 * buttons and scripted modal dialogs, then checks the grid and the stored rows against each other.
 * LoadItems builds the database, fills it and switches the screen to it. The grid helpers read the
 * screen back: GridIds reads the key column and GridHeadings reads column 0. Stored queries the
 * same database file. Each test sets up a pick, presses Insert or Delete, and compares both sides.
 * AnswerLines must be pushed before the command that opens the line-count dialog, because the
 * dialog script is consumed when the dialog appears.
 */
#include <algorithm>
#include <functional>
#include <set>
// Row insertion and deletion on a real item database: placeholders with the
// key "-1" whose IDs come back into the grid, the rows chosen by Ctrl picks,
// Shift ranges, dragged ranges or dialog 153, and picks that touch the
// heading or trailing row.

#include "db/dao_helper.h"
#include "db/db_messages.h"
#include "db/item_db_worker.h"
#include "platform/base/exception.h"
#include "resources/calvorn_ids.h"
#include "screens/row_dialogs.h"
#include "shell/manager_settings.h"
#include "shell/screen_table.h"
#include "tests/screens/work_screen_fixture.h"
#include "tests/support/command.h"
#include "tests/support/icon_check.h"

namespace {

// Fixture for one work screen bound to a fresh item database held in m_db; the helpers use the
// grid layout of a heading row 0, data rows, then one trailing row.
class WorkScreenRowsTest : public WorkScreenFixture {
protected:
    // An item screen with items 1..count (IDs 1..count).
    void LoadItems(int count, const char* user = "vexo")
    {
        // Every call starts from a new database, so the IDs handed out restart at 1 and the test's
        // expected IDs match the item numbers.
        m_db = MakeItemDatabase();
        std::vector<CString> sql;
        for (int i = 1; i <= count; ++i)
            sql.push_back(CString::Formatted(
                "INSERT INTO [Item]([item_num], [item_name], [mg_id]) VALUES('%d', 'Item %d', '%s')", i, i,
                user));
        // All inserts run before the screen switch, so the first load already shows them.
        Execute(m_db, sql);
        Switch(Screen::Item, "Item_Read", user, m_db);
        // Two rows beyond the items: the heading row 0 and the trailing row. For example, 2 items
        // give 4 rows.
        ASSERT_EQ(Grid().GetRowCount(), count + 2);
    }
    // ColumnOf looks up the column headed "ID", passing 1 as its second argument; the tests use
    // the result wherever a row's key is read or overwritten.
    int IdColumn() const { return ColumnOf("ID", 1); }
    // The ID column of the grid's data rows, top down.
    std::vector<CString> GridIds() const
    {
        std::vector<CString> ids;
        // Stops one short of the row count so the trailing row's ID cell is never read; with only
        // the heading and the trailing row the result is empty.
        for (int r = 1; r < Grid().GetRowCount() - 1; ++r)
            ids.push_back(Grid().GetItemText(r, IdColumn()));
        return ids;
    }
    std::vector<CString> GridHeadings() const
    {
        std::vector<CString> headings;
        // Includes the trailing row, so the last entry of a full list is its "-->" heading.
        for (int r = 1; r < Grid().GetRowCount(); ++r)
            headings.push_back(Grid().GetItemText(r, 0));
        return headings;
    }
    // Reads the first column of the query's rows from m_db, bypassing the screen.
    std::vector<CString> Stored(const char* sql) { return Column(m_db, sql); }
    // A mouse click on cell (row, 2) with the given keys held.
    void Click(int row, UINT keys = 0) { ClickCell(row, 2, keys); }
    // Answers dialog 153 with a count (nullptr: Cancel).
    static void AnswerLines(const char* count)
    {
        // Pushed before the command that opens the dialog; the lambda keeps only the pointer, so
        // the count must be a literal or outlive the dialog.
        ModalDialogScript::Push([count](CDialog& dialog) {
            if (!count) {
                AfxClickDlgButton(dialog, IDCANCEL);
                return;
            }
            dialog.SetDlgItemText(IDC_GRID_LINE_COUNT, count);
            AfxClickDlgButton(dialog, IDOK);
        });
    }

    // Path of the database the screen was switched to; Stored, Execute and FirstRow all read this
    // file.
    CString m_db;
};

TEST_F(WorkScreenRowsTest, DialogCountInsertsPlaceholdersInFrontOfTheTrailingRow)
{
    // Two items plus three inserted rows give 2 + 3 + 2 = 7 grid rows, and the new keys continue
    // the counter at 3, 4 and 5.
    LoadItems(2);
    AnswerLines("3");
    ClickControl(IDC_WORK_INSERT);
    ASSERT_EQ(ModalDialogScript::Records().size(), 1u);
    EXPECT_EQ(ModalDialogScript::Records()[0].templateId, IDD_GRID_LINE);
    EXPECT_EQ(Grid().GetRowCount(), 7);
    EXPECT_EQ(
        GridHeadings(), (std::vector<CString> { "List 1", "List 2", "List 3", "List 4", "List 5", "-->" }));
    EXPECT_EQ(GridIds(), (std::vector<CString> { "1", "2", "3", "4", "5" }));
    // The placeholders hold "-1" as their item_num and the logged-in manager as mg_id, which is
    // how they are told apart from real items.
    EXPECT_EQ(Stored("SELECT [ID] FROM [Item] WHERE [item_num] = '-1' AND [mg_id] = 'vexo' ORDER BY [ID]"),
        (std::vector<CString> { "3", "4", "5" }));
    // The new rows show only their heading and ID, and take edits by ID.
    EXPECT_EQ(Grid().GetItemText(4, 1), "");
    // Row 4 holds ID 4, so the edit is written to that row and its item_num becomes 44.
    EditCell(4, 1, "44");
    EXPECT_EQ(FirstRow(m_db, "SELECT [item_num] FROM [Item] WHERE [ID] = 4"), "44\tjo/");
    EXPECT_TRUE(m_boxes.Records().empty());
    // The worker's database is closed again once the insert is done, and no message box was raised
    // along the way.
    EXPECT_FALSE(m_screen->GetItemWorker()->IsDatabaseOpen());
    EXPECT_TRUE(Enabled(IDC_WORK_INSERT));
    EXPECT_TRUE(Enabled(IDC_WORK_TRANS_ALL));
}

TEST_F(WorkScreenRowsTest, AnotherProgramsPlaceholdersInsertedMeanwhileAreNeverTaken)
{
    LoadItems(2);
    // Kept as a std::string so the hook below can open the same file on a connection of its own.
    const std::string native = m_db.Str();
    // Another program inserts its own placeholder right after each statement
    // of this one (its Returns pressed together with this manager's), on a
    // connection of its own.
    int theirs = 0;
    // The hook runs after each statement this program executes. Its rows carry item_name 'B',
    // while this screen's placeholders leave item_name NULL, so the query below separates the two.
    CDaoDatabase::TEST_AfterExecute([&] {
        CDaoDatabase db;
        db.Open(native.c_str(), FALSE, FALSE, kStoreDatabaseConnect);
        db.Execute("INSERT INTO [Item]([item_num], [item_name], [mg_id]) VALUES('-1', 'B', 'vexo')");
        ++theirs;
    });
    // Three rounds of 100 rows each; the count of this screen's rows grows by 100 per round while
    // the shown rows must never include the other program's.
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        const int before = Grid().GetRowCount();
        AnswerLines("100");
        ClickControl(IDC_WORK_INSERT);
        ASSERT_EQ(Grid().GetRowCount(), before + 100);
        // The new rows show exactly the rows this screen inserted, each once.
        std::set<CString> shown;
        // before - 1 is the index the old trailing row had, where the first new row now sits. For
        // example, the first round has before = 4, so rows 3 to 102 are read and row 103 is the
        // new trailing row.
        for (int r = before - 1; r < Grid().GetRowCount() - 1; ++r)
            shown.insert(Grid().GetItemText(r, IdColumn()));
        const std::vector<CString> mine
            = Stored("SELECT [ID] FROM [Item] WHERE [item_num] = '-1' AND [item_name] IS NULL ORDER BY [ID]");
        // A set, so a duplicated ID would make the count fall short of 100.
        EXPECT_EQ(shown.size(), 100u);
        EXPECT_EQ(mine.size(), 100u * static_cast<std::size_t>(round));
        for (const CString& id : shown)
            EXPECT_TRUE(std::find(mine.begin(), mine.end(), id) != mine.end()) << id.GetString();
    }
    CDaoDatabase::TEST_AfterExecute(nullptr);
    // At least one foreign row per statement of 300 inserted rows.
    EXPECT_GE(theirs, 300);
    EXPECT_TRUE(m_boxes.Records().empty());
}

TEST_F(WorkScreenRowsTest, DialogRefusesCountsBelowOneAndCancelInsertsNothing)
{
    LoadItems(1);
    // Set inside the script because the dialog is gone once ClickControl returns.
    bool icons = false;
    ModalDialogScript::Push([&icons](CDialog& dialog) {
        // Checks which icons resource IDs 181 and 162 show on the OK and Cancel buttons.
        icons = ShowsIcon(dialog, IDOK, 181) && ShowsIcon(dialog, IDCANCEL, 162);
        dialog.SetDlgItemText(IDC_GRID_LINE_COUNT, "0");
        AfxClickDlgButton(dialog, IDOK);
        dialog.SetDlgItemText(IDC_GRID_LINE_COUNT, "x");
        AfxClickDlgButton(dialog, IDOK);
        // After the two refused counts the dialog is still open, so Cancel closes it with nothing
        // inserted.
        AfxClickDlgButton(dialog, IDCANCEL);
    });
    ClickControl(IDC_WORK_INSERT);
    const auto boxes = m_boxes.Records();
    // One box for "0" and one for "x"; the first has the text checked below.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Input Grid lines.");
    EXPECT_TRUE(icons);
    // One item plus the heading and trailing rows: nothing was added.
    EXPECT_EQ(Grid().GetRowCount(), 3);
    EXPECT_EQ(Stored("SELECT [ID] FROM [Item]"), (std::vector<CString> { "1" }));
}

TEST_F(WorkScreenRowsTest, DialogRefusesACountAboveWhatTheTableHolds)
{
    // A single database serves every case; each case switches to another table in it.
    m_db = MakeItemDatabase();
    struct Case {
        Screen hint;
        const char* query;
        const char* count;
        const char* refusal;
    };
    // Each screen's table has its own ceiling named in the refusal. 2147483648 is one past the
    // largest signed 32-bit value and gets the same refusal as 9001.
    const Case cases[] = {
        { Screen::Item, "Item_Read", "9001", "Grid lines is a 1 - 9000." },
        { Screen::Item, "Item_Read", "2147483648", "Grid lines is a 1 - 9000." },
        { Screen::Ingredient, "Add_Read", "601", "Grid lines is a 1 - 600." },
        { Screen::Advertisement, "Adv_Read", "211", "Grid lines is a 1 - 210." },
        { Screen::LandAddition, "Land_Add_Read", "301", "Grid lines is a 1 - 300." },
    };
    for (const Case& c : cases) {
        Switch(c.hint, c.query, "vexo", m_db);
        // Cleared per case so each case sees exactly its own one refusal.
        MessageBoxScript::Reset();
        ModalDialogScript::Push([&c](CDialog& dialog) {
            dialog.SetDlgItemText(IDC_GRID_LINE_COUNT, c.count);
            AfxClickDlgButton(dialog, IDOK);
            // OK is refused and leaves the dialog open, so Cancel ends it.
            AfxClickDlgButton(dialog, IDCANCEL);
        });
        ClickControl(IDC_WORK_INSERT);
        ASSERT_EQ(m_boxes.Records().size(), 1u) << c.count;
        EXPECT_EQ(m_boxes.Records()[0].text, c.refusal) << c.count;
        // Empty tables show only the heading and trailing rows, and stay so.
        EXPECT_EQ(Grid().GetRowCount(), 2) << c.count;
    }
    // The union over all four tables proves no case stored a row anywhere.
    EXPECT_TRUE(Stored("SELECT [ID] FROM [Item] UNION ALL SELECT [ID] FROM [Add] UNION ALL SELECT [ID] FROM "
                       "[AdvT] UNION ALL SELECT [ID] FROM [Land_Add]")
                    .empty());
}

TEST_F(WorkScreenRowsTest, CtrlPicksInsertAtEachPickedRowHighestFirst)
{
    // Six items take grid rows 1 to 6; Ctrl picks rows 2 and 5.
    LoadItems(6);
    Click(2, MK_CONTROL);
    Click(5, MK_CONTROL);
    // listFlag marks a set of Ctrl picks, and rangeA is the range start that is reset afterwards.
    ASSERT_EQ(Grid().Picks().listFlag, 1);
    ClickControl(IDC_WORK_INSERT);
    // Picked rows decide the count, so the line-count dialog is not shown.
    EXPECT_TRUE(ModalDialogScript::Records().empty());
    // Row 5 first (ID 7), then row 2 (ID 8): the old row 5 moved to 7.
    EXPECT_EQ(GridIds(), (std::vector<CString> { "1", "8", "2", "3", "4", "7", "5", "6" }));
    // Headings count the rows before each insertion.
    EXPECT_EQ(Grid().GetItemText(6, 0), "List 7");
    EXPECT_EQ(Grid().GetItemText(2, 0), "List 8");
    EXPECT_EQ(Grid().Picks().listFlag, 0);
    EXPECT_EQ(Grid().Picks().rangeA, 0);
}

TEST_F(WorkScreenRowsTest, ShiftRangeInsertsOneRowPerRangeRow)
{
    // Clicking 4 and then Shift-clicking 2 gives the range of rows 2 to 4, three rows. The three
    // new rows (IDs 6, 7 and 8) land together in front of row 2, in ID order.
    LoadItems(5);
    Click(4);
    Click(2, MK_SHIFT);
    ASSERT_EQ(Grid().Picks().rangeFlag, 1);
    ClickControl(IDC_WORK_INSERT);
    EXPECT_EQ(GridIds(), (std::vector<CString> { "1", "6", "7", "8", "2", "3", "4", "5" }));
}

TEST_F(WorkScreenRowsTest, ShiftRangeDeletesFromTheHighestRowDown)
{
    // Range rows 2 to 4 hold IDs 2, 3 and 4; going from the highest row down keeps the lower row
    // numbers valid while rows vanish.
    LoadItems(5);
    Click(2);
    Click(4, MK_SHIFT);
    ClickControl(IDC_WORK_DELETE);
    EXPECT_EQ(GridIds(), (std::vector<CString> { "1", "5" }));
    EXPECT_EQ(Stored("SELECT [ID] FROM [Item] ORDER BY [ID]"), (std::vector<CString> { "1", "5" }));
    EXPECT_EQ(Grid().Picks().rangeFlag, 0);
}

TEST_F(WorkScreenRowsTest, CtrlPicksDeleteTheirRowsOnly)
{
    // Picks on rows 1, 3 and 5 take IDs 1, 3 and 5 from both the grid and the table.
    LoadItems(5);
    Click(1, MK_CONTROL);
    Click(3, MK_CONTROL);
    Click(5, MK_CONTROL);
    ClickControl(IDC_WORK_DELETE);
    EXPECT_EQ(GridIds(), (std::vector<CString> { "2", "4" }));
    EXPECT_EQ(Stored("SELECT [ID] FROM [Item] ORDER BY [ID]"), (std::vector<CString> { "2", "4" }));
}

TEST_F(WorkScreenRowsTest, DeleteTakesTheClickedRowElseTheLastDataRow)
{
    // Three items; the first delete takes clicked row 2, which is ID 2.
    LoadItems(3);
    Click(2);
    ClickControl(IDC_WORK_DELETE);
    EXPECT_EQ(GridIds(), (std::vector<CString> { "1", "3" }));
    // Nothing clicked (a click on the heading corner): the last data row.
    ClickCell(0, 0);
    ClickControl(IDC_WORK_DELETE);
    EXPECT_EQ(GridIds(), (std::vector<CString> { "1" }));
    ClickCell(0, 0);
    ClickControl(IDC_WORK_DELETE);
    EXPECT_TRUE(GridIds().empty());
    // Only the trailing row is left: nothing to delete.
    ClickControl(IDC_WORK_DELETE);
    // Two rows are left, the heading and the trailing row, and the third delete changes nothing
    // and shows no box.
    EXPECT_EQ(Grid().GetRowCount(), 2);
    EXPECT_EQ(Grid().GetItemText(1, 0), "-->");
    EXPECT_TRUE(Stored("SELECT [ID] FROM [Item]").empty());
    EXPECT_TRUE(m_boxes.Records().empty());
}

TEST_F(WorkScreenRowsTest, PicksOfTheHeadingAndTrailingRowsNeitherDeleteNorInsertThere)
{
    LoadItems(3);
    // The heading row is clicked at its corner cell, which selects every cell:
    // a press on a selected cell only clears the selection, so each case
    // starts with one. Rows 1-3 hold data, then the trailing row (row 4, row
    // 3 once a row is deleted).
    struct Case {
        // Label printed with any failing check of the case.
        const char* name;
        std::function<void()> pick;
        // The IDs that should remain after this case's delete; the cases run in order on the same
        // grid, so each starts from the previous one's result.
        std::vector<CString> idsLeft;
    };
    const Case cases[] = {
        { "heading only", [this] { ClickCell(0, 0), ClickCell(0, 0, MK_SHIFT); }, { "1", "2", "3" } },
        { "heading to row 1", [this] { Click(2), Click(1), ClickCell(0, 0, MK_SHIFT); }, { "2", "3" } },
        { "trailing row", [this] { Click(2), Click(3), ClickCell(3, 3, MK_SHIFT); }, { "2", "3" } },
        { "picked trailing row", [this] { Click(2), Click(3), ClickCell(3, 3, MK_CONTROL); }, { "2", "3" } },
    };
    // The "heading to row 1" case removes ID 1, so the later cases run on IDs 2 and 3, with the
    // trailing row at row 3.
    for (const Case& c : cases) {
        c.pick();
        ClickControl(IDC_WORK_DELETE);
        EXPECT_EQ(GridIds(), c.idsLeft) << c.name;
        EXPECT_EQ(Stored("SELECT [ID] FROM [Item] ORDER BY [ID]"), c.idsLeft) << c.name;
        // The heading row's ID caption must survive every pick that touched row 0.
        EXPECT_EQ(Grid().GetItemText(0, IdColumn()), "ID") << c.name;
    }
    // A Shift range from the heading inserts at data rows only.
    Click(2);
    Click(1);
    ClickCell(0, 0, MK_SHIFT);
    ClickControl(IDC_WORK_INSERT);
    EXPECT_EQ(GridIds(), (std::vector<CString> { "4", "2", "3" }));
    // The heading row keeps its column caption, so nothing was inserted at row 0.
    EXPECT_EQ(Grid().GetItemText(0, 1), "ITEM_NUM");
}

TEST_F(WorkScreenRowsTest, RowsWithoutAnIntegerKeyAreNotDeleted)
{
    LoadItems(2);
    // Only the grid text changes, while the stored ID stays 1. The delete is refused because the
    // text does not parse as an integer key.
    Grid().SetItemText(1, IdColumn(), "1 OR 1=1");
    Click(1);
    ClickControl(IDC_WORK_DELETE);
    // All four rows remain, and both items stay stored.
    EXPECT_EQ(Grid().GetRowCount(), 4);
    EXPECT_EQ(Stored("SELECT [ID] FROM [Item] ORDER BY [ID]"), (std::vector<CString> { "1", "2" }));
}

TEST_F(WorkScreenRowsTest, DefaultValuesFillThePlaceholderButNeverItsKey)
{
    // Three per-manager settings files for "kim" feed the defaults; the user's name must match the
    // LoadItems user below.
    TempDataRoot::WriteAll(
        m_root.Native(ManagerSettingsPath(kDefaultValueFile, "kim").GetString()), "kim\r\nTRUE");
    TempDataRoot::WriteAll(
        m_root.Native(ManagerSettingsPath(kDefaultUncheckIndexFile, "kim").GetString()), "item_name\r\n");
    TempDataRoot::WriteAll(m_root.Native(ManagerSettingsPath(kDefaultCheckValueFile, "kim").GetString()),
        "item_num\r\n777\r\nunitprice\r\n1500\r\nland\r\nO'Hara\r\nadditem\r\n12\r\n");
    LoadItems(1, "kim");
    AnswerLines("2");
    ClickControl(IDC_WORK_INSERT);
    // One item plus two placeholders, IDs 2 and 3.
    EXPECT_EQ(GridIds(), (std::vector<CString> { "1", "2", "3" }));
    // Row 3 keeps "-1" as its key, takes 1500, O'Hara and 12 from the defaults, and leaves
    // item_name NULL, the column named in the unchecked-index file.
    EXPECT_EQ(FirstRow(m_db,
                  "SELECT [item_num], [unitprice], [land], [item_name], [additem], [mg_id] FROM [Item] "
                  "WHERE [ID] = 3"),
        "-1\tjo/1500\tjo/O'Hara\tjo/NULL\tjo/12\tjo/kim\tjo/");
    EXPECT_TRUE(m_boxes.Records().empty());
}

TEST_F(WorkScreenRowsTest, EachTableScreenInsertsIntoItsOwnTable)
{
    struct Case {
        Screen hint;
        const char* query;
        const char* table;
        const char* key;
    };
    const Case cases[] = {
        { Screen::Ingredient, "Add_Read", "Add", "num" },
        { Screen::Advertisement, "Adv_Read", "AdvT", "adv_num" },
        { Screen::LandAddition, "Land_Add_Read", "Land_Add", "land_num" },
    };
    // One database for all three cases; each table gets its own row with key '9' before the screen
    // opens.
    m_db = MakeItemDatabase();
    for (const Case& c : cases) {
        Execute(m_db,
            { CString::Formatted("INSERT INTO [%s]([%s], [mg_id]) VALUES('9', 'lee')", c.table, c.key) });
        Switch(c.hint, c.query, "lee", m_db);
        // The one stored row plus the heading and trailing rows.
        ASSERT_EQ(Grid().GetRowCount(), 3) << c.table;
        AnswerLines("1");
        ClickControl(IDC_WORK_INSERT);
        const CString stored = FirstRow(
            m_db, CString::Formatted("SELECT [ID], [mg_id] FROM [%s] WHERE [%s] = '-1'", c.table, c.key));
        // The placeholder lands in the screen's own table as ID 2, carrying the manager "lee".
        EXPECT_EQ(stored, "2\tjo/lee\tjo/") << c.table;
        EXPECT_EQ(GridIds(), (std::vector<CString> { "1", "2" })) << c.table;
        // Row 1 holds the key-'9' row, ID 1, so its delete leaves only the placeholder.
        Click(1);
        ClickControl(IDC_WORK_DELETE);
        EXPECT_EQ(Column(m_db, CString::Formatted("SELECT [ID] FROM [%s]", c.table)),
            (std::vector<CString> { "2" }))
            << c.table;
    }
}

} // namespace
