// Loads through the real item worker thread: each kind of table into the
// grid, with its titles, "List n" headings, the locked key column and trailing
// row, the value replacements, and a manager seeing only its own rows.

#include "db/db_messages.h"
#include "db/item_db_worker.h"
#include "resources/calvorn_ids.h"
#include "screens/table_bridge.h"
#include "shell/screen_table.h"
#include "tests/screens/work_screen_fixture.h"
#include "tests/support/mailbox_probe.h"

namespace {

using Texts = std::vector<CString>;

class WorkScreenLoadTest : public WorkScreenFixture {
protected:
    // Callers load at least one data row first: with none, row 1 is the trailing row, which is
    // locked, so the row-1 editable check below would fail.
    void ExpectLockedKeyAndTrailingRow()
    {
        // ColumnOf returns -1 for a missing title, so the ASSERT also proves the ID column exists
        // and is not the heading column 0.
        const int key = ColumnOf("ID");
        ASSERT_GT(key, 0);
        // Row 0 holds titles and the last row is the "-->" row, so with two items the rows run 0
        // to 3 and last is 3.
        const int last = Grid().GetRowCount() - 1;
        EXPECT_EQ(Grid().GetItemText(last, 0), "-->");
        // The ID column is locked in every data row and in the trailing row.
        for (int r = 1; r <= last; ++r)
            EXPECT_TRUE(Grid().GetItemState(r, key) & GRIDSTATE_READONLY) << "row " << r;
        // The trailing row is locked across every data column, skipping column 0, which holds
        // headings.
        for (int c = 1; c < Grid().GetColumnCount(); ++c)
            EXPECT_TRUE(Grid().GetItemState(last, c) & GRIDSTATE_READONLY) << "column " << c;
        // Only the columns left of ID are checked as editable, and only in the first data row.
        for (int c = 1; c < key; ++c)
            EXPECT_FALSE(Grid().GetItemState(1, c) & GRIDSTATE_READONLY) << "column " << c;
    }
    // A request word straight into the item worker's mailbox, as a load puts
    // it there: no screen sends a word the worker does not know.
    void Request(const CString& db, const char* name)
    {
        // The worker opens the database before the mailbox is filled, so the woken worker reads
        // from this file.
        m_screen->GetItemWorker()->OpenDatabase(db);
        // The request name picks how the rows are answered, while the query text stays the same
        // for every name, so only the name varies between cases.
        MailboxProbe::SetText(m_screen->Context().DbMailbox(), IDC_MAILBOX_NAME, name);
        MailboxProbe::SetText(
            m_screen->Context().DbMailbox(), IDC_MAILBOX_TEXT, "SELECT [item_num] FROM [Item]");
        // Nothing runs until the wake; WaitForLoad in the callers then blocks until the worker's
        // answer is handled.
        MailboxProbe::Wake(*m_screen->GetItemWorker());
    }
};

} // namespace

TEST_F(WorkScreenLoadTest, ItemsLoadWithTitlesHeadingsAndReplacements)
{
    const CString db = MakeItemDatabase();
    Execute(db,
        { "INSERT INTO [Item]([item_num], [item_name], [unitprice], [land], [additem], [fmark], [mg_id]) "
          "VALUES('7', 'Apple', '1500', '0', 'NULL', 'Picked this morning in the hills', 'vexo')",
            "INSERT INTO [Item]([item_num], [item_name], [unitprice], [mg_id]) VALUES('-1', '사과', '0', "
            "'kim')" });
    // The 'kim' row still shows under "vexo", as the manager test below shows vexo seeing every
    // manager's rows.
    Switch(Screen::Item, "Item_Read", "vexo", db);

    EXPECT_EQ(Caption(), "Item Display");
    EXPECT_EQ(RowTexts(0),
        (Texts { "ITEM_NUM", "ITEM_NAME", "ITEM_NAME2", "UNITPRICE", "FIX_PRICE", "LAND", "POS_FLG",
            "POS_CODE", "PIECE", "WEIGHT", "FMARK", "POS_KIND", "DATEPRINT", "LIMIT_DAY", "INGREDIENT",
            "ID" }));
    // Four rows are the title row, two items and the trailing row.
    ASSERT_EQ(Grid().GetRowCount(), 4);
    EXPECT_EQ(Grid().GetItemText(1, 0), "List 1");
    EXPECT_EQ(Grid().GetItemText(2, 0), "List 2");
    // RowTexts index i is grid column i+1, since column 0 holds "List n": first[0] is item_num,
    // matching GetItemText(1, 1) in the manager test.
    const Texts first = RowTexts(1);
    EXPECT_EQ(first[0], "7");
    EXPECT_EQ(first[1], "Apple");
    EXPECT_EQ(first[2], ""); // NULL
    EXPECT_EQ(first[3], "1500");
    EXPECT_EQ(first[5], ""); // "0"
    EXPECT_EQ(first[14], ""); // "NULL" text
    // The ID column shows the row's position (1, then 2), not a value from the table.
    EXPECT_EQ(first[15], "1");
    const Texts second = RowTexts(2);
    // A "-1" key and a 0 price both show as the replacement for that column, "0" and ""
    // respectively.
    EXPECT_EQ(second[0], "0"); // a placeholder's "-1" key
    EXPECT_EQ(second[1], "사과");
    EXPECT_EQ(second[3], "");
    EXPECT_EQ(second[15], "2");
    ExpectLockedKeyAndTrailingRow();
    // Each column is as wide as its widest text.
    EXPECT_GT(Grid().GetColumnWidth(ColumnOf("FMARK")), Grid().GetColumnWidth(1));
    // Auto-sizing each column again must leave its width unchanged, which shows the load already
    // sized every column to its content.
    for (int c = 0; c < Grid().GetColumnCount(); ++c) {
        const int loaded = Grid().GetColumnWidth(c);
        Grid().AutoSizeColumn(c);
        EXPECT_EQ(Grid().GetColumnWidth(c), loaded) << c;
    }
    // The report flag turning 1 marks the worker as released after the load.
    EXPECT_TRUE(PumpUntil([this] { return m_screen->GetItemWorker()->GetReportFlag() == 1; }));
    EXPECT_EQ(MessageBoxScript::Count(), 0u);
}

TEST_F(WorkScreenLoadTest, AnotherManagerSeesOnlyItsOwnRowsAndTheAdministratorSeesAll)
{
    const CString db = MakeItemDatabase();
    Execute(db,
        { "INSERT INTO [Item]([item_num], [mg_id]) VALUES('1', 'vexo')",
            "INSERT INTO [Item]([item_num], [mg_id]) VALUES('2', 'kim')",
            "INSERT INTO [Item]([item_num], [mg_id]) VALUES('3', 'kim')",
            "INSERT INTO [Add]([num], [mg_id]) VALUES('4', 'lee')" });
    struct Case {
        const char* user;
        int rows;
    };
    // "lee" has a row only in [Add], so the item grid shows none for lee; an empty id matches no
    // row.
    for (const Case& c : { Case { "kim", 2 }, Case { "vexo", 3 }, Case { "lee", 0 }, Case { "", 0 } }) {
        Switch(Screen::Item, "Item_Read", c.user, db);
        // Subtracting 2 removes the title and trailing rows from the count.
        EXPECT_EQ(Grid().GetRowCount() - 2, c.rows) << c.user;
        EXPECT_EQ(m_screen->Context().UserId(), c.user); // the screen's manager shows nowhere
    }
    Switch(Screen::Item, "Item_Read", "kim", db);
    // kim's rows come in insertion order, item_num 2 then 3.
    EXPECT_EQ(Grid().GetItemText(1, 1), "2");
    EXPECT_EQ(Grid().GetItemText(2, 1), "3");
    // A manager id with a quote is matched literally, not run as SQL.
    Switch(Screen::Item, "Item_Read", "x' OR '1'='1", db);
    // Two rows means only the title and trailing rows: the quoted id matched nothing.
    EXPECT_EQ(Grid().GetRowCount(), 2);
    EXPECT_EQ(MessageBoxScript::Count(), 0u);
}

TEST_F(WorkScreenLoadTest, ShortTablesLoadWithTheirTitlesAndEmptyValues)
{
    const CString db = MakeItemDatabase();
    Execute(db,
        { "INSERT INTO [Add]([num], [str1], [str2], [str3], [mg_id]) VALUES('5', 'salt', '0', '-1', 'vexo')",
            "INSERT INTO [AdvT]([adv_num], [str1], [str2], [mg_id]) VALUES('3', 'Sale today', 'NULL', "
            "'vexo')",
            "INSERT INTO [Land_Add]([land_num], [land_str], [mg_id]) VALUES('201', 'Jeju', 'vexo')",
            "INSERT INTO [Land_Add]([land_num], [land_str], [mg_id]) VALUES('202', 'Busan', 'vexo')" });
    struct Case {
        Screen hint;
        const char* query;
        const char* caption;
        Texts titles;
        Texts firstRow;
        int rows;
    };
    // '0', '-1' and the text 'NULL' all show as empty in these tables.
    const Case cases[] = {
        { Screen::Ingredient, "Add_Read", "Ingredient Display",
            { "NUM", "STR1", "STR2", "STR3", "STR4", "STR5", "STR6", "STR7", "STR8", "STR9", "STR10", "ID" },
            { "5", "salt", "", "", "", "", "", "", "", "", "", "1" }, 1 },
        { Screen::Advertisement, "Adv_Read", "Advertisement Display", { "ADV_NUM", "STR1", "STR2", "ID" },
            { "3", "Sale today", "", "1" }, 1 },
        { Screen::LandAddition, "Land_Add_Read", "Land Addition Dispaly", { "LAND_NUM", "LAND_STR", "ID" },
            { "201", "Jeju", "1" }, 2 },
    };
    for (const Case& c : cases) {
        Switch(c.hint, c.query, "vexo", db);
        EXPECT_EQ(Caption(), c.caption);
        EXPECT_EQ(RowTexts(0), c.titles) << c.query;
        ASSERT_EQ(Grid().GetRowCount(), c.rows + 2) << c.query;
        // Row c.rows is the last data row: with two Land_Add rows, row 2 reads "List 2".
        EXPECT_EQ(Grid().GetItemText(c.rows, 0), CString::Formatted("List %d", c.rows));
        EXPECT_EQ(RowTexts(1), c.firstRow) << c.query;
        ExpectLockedKeyAndTrailingRow();
    }
    EXPECT_EQ(MessageBoxScript::Count(), 0u);
}

TEST_F(WorkScreenLoadTest, PresetsFillTheKeysOfTheChosenPage)
{
    const CString db = MakeItemDatabase();
    Execute(db,
        { "INSERT INTO [Preset]([page_num], [num], [str], [mg_id]) VALUES('1', '1', 'Pork\r\nbelly', 'vexo')",
            "INSERT INTO [Preset]([page_num], [num], [str], [mg_id]) VALUES('1', '60', '42', 'vexo')",
            "INSERT INTO [Preset]([page_num], [num], [str], [mg_id]) VALUES('1', '61', 'lost', 'vexo')",
            "INSERT INTO [Preset]([page_num], [num], [str], [mg_id]) VALUES('2', '2', 'page two', 'vexo')" });
    Switch(Screen::Preset, "Pre_Read", "vexo", db);
    // Key k's text window has id 599+k and its row ID window 699+k, so key 1 is 600 and 700.
    auto key = [this](int k) {
        CString text;
        m_screen->GetDlgItem(599 + k)->GetWindowText(text);
        return text;
    };
    auto keyId = [this](int k) {
        CString text;
        m_screen->GetDlgItem(699 + k)->GetWindowText(text);
        return text;
    };
    // "Pre_Read" opens on page 1.
    EXPECT_EQ(m_screen->GetPresetKeys().GetPage(), 1);
    EXPECT_EQ(key(1), "Pork\r\nbelly");
    EXPECT_EQ(keyId(1), "1");
    EXPECT_EQ(key(60), "42");
    // Key ids are the [Preset] ID values, 1 and 2 in insertion order.
    EXPECT_EQ(keyId(60), "2");
    // Key 2 stays empty because its row belongs to page 2.
    EXPECT_EQ(key(2), ""); // page 2's key
    EXPECT_TRUE(m_screen->GetPresetKeys().HasSheetFrame());
    EXPECT_TRUE(PumpUntil([this] { return m_screen->GetItemWorker()->GetReportFlag() == 1; }));
}

TEST_F(WorkScreenLoadTest, UserLabelsLoadWithoutTheManagerColumn)
{
    const CString db = MakeItemDatabase();
    Execute(db,
        { "INSERT INTO [UserLabel]([file_num], [item_nameX], [item_nameY], [mg_id]) VALUES('3', '10', "
          "'NULL', 'vexo')",
            "INSERT INTO [UserLabel]([file_num], [mg_id]) VALUES('-1', 'kim')" });
    Switch(Screen::UserLabel, "User_Label_Read", "vexo", db);
    ASSERT_EQ(Grid().GetRowCount(), 4);
    // Titles here keep the table's lowercase column names.
    EXPECT_EQ(Grid().GetItemText(0, 1), "file_num");
    EXPECT_EQ(Grid().GetItemText(0, 2), "item_nameX");
    EXPECT_EQ(ColumnOf("mg_id"), -1);
    EXPECT_EQ(Grid().GetItemText(0, Grid().GetColumnCount() - 1), "ID");
    EXPECT_EQ(Grid().GetItemText(1, 1), "3");
    EXPECT_EQ(Grid().GetItemText(1, 2), "10");
    // Unlike the item grid, where NULL shows "", this grid shows NULL and -1 as "0".
    EXPECT_EQ(Grid().GetItemText(1, 3), "0"); // NULL shows 0
    EXPECT_EQ(Grid().GetItemText(2, 1), "0"); // a placeholder's -1
    ExpectLockedKeyAndTrailingRow();
}

TEST_F(WorkScreenLoadTest, EmptyResultsShowTheirMessageAndStillReleaseTheWorker)
{
    const CString db = MakeItemDatabase();
    struct Case {
        const char* name;
        const char* message; // nullptr: none
    };
    const Case cases[] = {
        { "Item_Read", nullptr },
        { "User_Label_Read", "Not Found User-label info." },
        { "Scale_Result_All_Read", "Not exist a Result Data" },
        { "Unknown_Read", nullptr },
    };
    for (const Case& c : cases) {
        MessageBoxScript::Reset();
        // Request skips the screen's load start, so the lock it would set is set here by hand.
        m_screen->Context().SetUpdateLock(1); // as the load's start sets it
        Request(db, c.name);
        ASSERT_TRUE(WaitForLoad()) << c.name;
        // An empty result must still release the worker, or the report flag stays unset.
        ASSERT_TRUE(PumpUntil([this] { return m_screen->GetItemWorker()->GetReportFlag() == 1; })) << c.name;
        // Only the user label and scale result requests have an empty-result message; Item_Read
        // and unknown names show none.
        ASSERT_EQ(MessageBoxScript::Count(), c.message ? 1u : 0u) << c.name;
        if (c.message) {
            EXPECT_EQ(MessageBoxScript::Records()[0].text, c.message);
        }
    }
}

TEST_F(WorkScreenLoadTest, RowsOfAnUnknownRequestAreAnsweredSoTheWorkerGoesOn)
{
    const CString db = MakeItemDatabase();
    Execute(db, { "INSERT INTO [Item]([item_num], [mg_id]) VALUES('1', 'vexo')" });
    Request(db, "Nobody_Reads_This");
    ASSERT_TRUE(WaitForLoad());
    // The worker is free again: a real load runs to its end.
    Switch(Screen::Item, "Item_Read", "vexo", db);
    // Three rows are title, one item and trailing row, so the worker took this request after the
    // unknown one.
    EXPECT_EQ(Grid().GetRowCount(), 3);
}

TEST_F(WorkScreenLoadTest, AFailedOpenClearsTheLockAndKeepsTheButtonsUsable)
{
    // The path lies under the test root and has no file, so the open fails.
    const CString missing(m_root.Native("C:\\missing.mdb").c_str());
    Switch(Screen::Item, "Item_Read", "vexo", missing);
    ASSERT_EQ(MessageBoxScript::Count(), 1u);
    // The failure box carries the stop icon.
    EXPECT_NE(MessageBoxScript::Records()[0].type & MB_ICONSTOP, 0u);
    // A failed open must leave every work button enabled rather than locked.
    for (int id : { IDC_WORK_INSERT, IDC_WORK_DELETE, IDC_WORK_TRANS_ALL, IDC_WORK_TRANS_SELECT,
             IDC_WORK_RECV_ALL, IDC_WORK_RECV_SELECT })
        EXPECT_TRUE(Enabled(id)) << id;
    // The next choice is not dropped.
    const CString db = MakeItemDatabase();
    // The next screen choice loads normally after the failure.
    Switch(Screen::Ingredient, "Add_Read", "vexo", db);
    EXPECT_EQ(Caption(), "Ingredient Display");
    EXPECT_EQ(Grid().GetItemText(0, 1), "NUM");
}
