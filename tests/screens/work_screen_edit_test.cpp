// Cell editing through the grid's edit notification: the limits of each
// column with their messages, what reaches the database, the focus kept on a
// refused cell, and SQL text that stays text.

#include "db/db_messages.h"
#include "platform/wnd/core/input_seam.h"
#include "platform/wnd/core/menu.h"
#include "screens/table_bridge.h"
#include "shell/manager_settings.h"
#include "shell/screen_table.h"
#include "tests/screens/work_screen_fixture.h"

namespace {

// Seeds and loads item rows, then reads single stored values back in the form FirstRow returns.
class WorkScreenEditTest : public WorkScreenFixture {
protected:
    // Seeds Apple with every checked field and Pear with only a name, then loads the item screen,
    // which must show 4 rows. posKind and posCode let a test start from another pos kind.
    void LoadItems(const char* posKind = "0", const char* posCode = "123")
    {
        m_db = MakeItemDatabase();
        Execute(m_db,
            { CString::Formatted(
                  "INSERT INTO [Item]([item_num], [item_name], [unitprice], [land], [pos_kind], "
                  "[pos_code], [mg_id]) VALUES('7', 'Apple', '1500', '12', '%s', '%s', 'vexo')",
                  posKind, posCode),
                "INSERT INTO [Item]([item_num], [item_name], [mg_id]) VALUES('8', 'Pear', 'vexo')" });
        Switch(Screen::Item, "Item_Read", "vexo", m_db);
        ASSERT_EQ(Grid().GetRowCount(), 4);
    }
    // Grid column under a title. Tests treat a result above 0 as found, and the sale test expects
    // -1 for a title the load lacks.
    int Col(const char* title) const { return ColumnOf(title, 1); }
    // Reads one column of the Item row with the given ID through FirstRow, so the result is
    // compared against Value().
    CString Stored(const char* column, int id = 1)
    {
        return FirstRow(m_db, CString::Formatted("SELECT [%s] FROM [Item] WHERE [ID] = %d", column, id));
    }
    // Appends the suffix that FirstRow results end with, so an expected text compares directly
    // with Stored().
    static CString Value(const char* text) { return CString(text) + "\tjo/"; }

    CString m_db;
};

// Fourteen Hangul syllables are accepted under the 28-character name limit and fifteen are
// refused, so each syllable counts as two.
const std::string kHangul14 = "가나다라마바사아자차카타파하";

} // namespace

TEST_F(WorkScreenEditTest, ItemColumnsKeepTheirLimits)
{
    LoadItems();
    struct Case {
        const char* title;
        const char* column;
        std::string typed;
        const char* refusal; // nullptr: stored
        const char* stored; // what the database holds afterwards
    };
    // Cases run in order against the same row, so a refused case expects whatever the case before
    // stored: "12ab" expects "-5" because the case above stored it. A column never written reads
    // back as "NULL", and an emptied unit price stores "0".
    const Case cases[] = {
        { "ITEM_NUM", "item_num", "100000", " Item number is a 1 - 99999.", "7" },
        { "ITEM_NUM", "item_num", "99999", nullptr, "99999" },
        { "ITEM_NAME", "item_name", kHangul14, nullptr, kHangul14.c_str() },
        { "ITEM_NAME", "item_name", kHangul14 + "가", " Item Name is a 28 character.", kHangul14.c_str() },
        { "ITEM_NAME", "item_name", "", nullptr, "" },
        { "ITEM_NAME2", "item_name2", std::string(29, 'x'), " Item Name2 is a 28 character.", "NULL" },
        { "ITEM_NAME2", "item_name2", std::string(28, 'x'), nullptr, "xxxxxxxxxxxxxxxxxxxxxxxxxxxx" },
        { "UNITPRICE", "unitprice", "1000000", "Unit price is a 1 - 999999.", "1500" },
        { "UNITPRICE", "unitprice", "-5", nullptr, "-5" },
        // A number is a whole number: leading digits are not enough.
        { "UNITPRICE", "unitprice", "12ab", "Unit price is a 1 - 999999.", "-5" },
        { "UNITPRICE", "unitprice", "12,900", "Unit price is a 1 - 999999.", "-5" },
        { "UNITPRICE", "unitprice", "0", nullptr, "0" },
        { "ITEM_NUM", "item_num", "7x", " Item number is a 1 - 99999.", "99999" },
        { "LAND", "land", "3a", "Land is a 0 - 300.", "12" },
        { "POS_KIND", "pos_kind", "-", "Pos Kind is a 0 - 3.", "0" },
        { "POS_CODE", "pos_code", "12 34", "Pos code is a 1 - 999999.", "123" },
        { "DATEPRINT", "dateprint", "1.5", "DatePrinting is a 0 - 7.", "NULL" },
        { "FIX_PRICE", "fix_price", "9x", "Fix_price is a 1 - 99999.", "NULL" },
        { "POS_FLG", "pos_flg", "1+", "Pos flag is a 1 - 999.", "NULL" },
        { "UNITPRICE", "unitprice", "", nullptr, "0" },
        { "FIX_PRICE", "fix_price", "100000", "Fix_price is a 1 - 99999.", "NULL" },
        { "FIX_PRICE", "fix_price", "99999", nullptr, "99999" },
        { "LAND", "land", "301", "Land is a 0 - 300.", "12" },
        { "LAND", "land", "300", nullptr, "300" },
        { "POS_FLG", "pos_flg", "1000", "Pos flag is a 1 - 999.", "NULL" },
        { "POS_FLG", "pos_flg", "999", nullptr, "999" },
        { "DATEPRINT", "dateprint", "8", "DatePrinting is a 0 - 7.", "NULL" },
        { "DATEPRINT", "dateprint", "7", nullptr, "7" },
        { "POS_KIND", "pos_kind", "4", "Pos Kind is a 0 - 3.", "0" },
        { "POS_CODE", "pos_code", "1234567", "Pos code is a 1 - 999999.", "123" },
        { "POS_CODE", "pos_code", "999999", nullptr, "999999" },
        { "PIECE", "piece", "anything at all", nullptr, "anything at all" },
    };
    for (const Case& c : cases) {
        MessageBoxScript::Reset();
        const int column = Col(c.title);
        ASSERT_GT(column, 0) << c.title;
        // Focus is parked on row 2 before each edit. A refusal that leaves it on row 1 at the
        // edited column therefore proves the grid moved it back.
        Grid().SetFocusCell(2, 1);
        const CString shown = Grid().GetItemText(1, column);
        EditCell(1, column, CString(c.typed));
        const std::string label = std::string(c.title) + " <- " + c.typed;
        if (c.refusal) {
            ASSERT_EQ(MessageBoxScript::Count(), 1u) << label;
            EXPECT_EQ(MessageBoxScript::Records()[0].text, c.refusal) << label;
            EXPECT_EQ(Grid().GetFocusCell().row, 1) << label;
            EXPECT_EQ(Grid().GetFocusCell().col, column) << label;
            EXPECT_TRUE(Grid().IsFocusHeld()) << label;
            // The refused cell shows again what it showed before the edit.
            EXPECT_EQ(Grid().GetItemText(1, column), shown) << label; // what is stored
        } else {
            EXPECT_EQ(MessageBoxScript::Count(), 0u) << label;
            EXPECT_FALSE(Grid().IsFocusHeld()) << label;
        }
        EXPECT_EQ(Stored(c.column), Value(c.stored)) << label;
    }
}

// The land's limit follows the language: 300 in English, 480 in language 1,
// none with the sale columns. In language 1, whose titles are Korean, each
// cell is held to its own column's limits. The default-value dialog holds the
// land to 300 whatever the language.
TEST_F(WorkScreenEditTest, TheLandLimitFollowsTheLanguageAndKoreanTitlesKeepTheirColumnsLimits)
{
    struct Case {
        int language;
        const char* title;
        const char* column;
        const char* typed;
        const char* refusal; // nullptr: stored
    };
    // Language 1 has Korean titles and messages and a land limit of 480. Language 2 keeps 300, and
    // language 3 accepts both 999 and 12345.
    const Case cases[] = {
        { 1, "원산지", "land", "481", "원산지는 0 - 480번이내로 하여야 함" },
        { 1, "원산지", "land", "480", nullptr },
        { 1, "원산지", "land", "100000", "원산지는 0 - 480번이내로 하여야 함" },
        { 1, "단가", "unitprice", "1000000", "단가는 1 - 999999번이내로 하여야 함" },
        { 1, "단가", "unitprice", "999999", nullptr },
        { 1, "포스코드", "pos_code", "1234567", "포스코드는 1 - 999999번이내로 하여야 함" },
        { 1, "바코드종류", "pos_kind", "4", "바코드종류는 0 - 3번이내로 하여야 함" },
        { 2, "LAND", "land", "301", "Land is a 0 - 300." },
        { 2, "LAND", "land", "300", nullptr },
        { 3, "LAND", "land", "999", nullptr },
        { 3, "LAND", "land", "12345", nullptr },
    };
    for (const Case& c : cases) {
        MessageBoxScript::Reset();
        // The language is set before LoadItems, since the titles and limits come with the load;
        // each case also starts from freshly seeded rows.
        m_screen->SetLanguage(c.language);
        LoadItems();
        // Captured before the edit, so a refusal can be shown to leave the column as it was.
        const CString before = Stored(c.column);
        const int column = Col(c.title);
        ASSERT_GT(column, 0) << c.title;
        EditCell(1, column, c.typed);
        const std::string label = std::to_string(c.language) + " " + c.title + " " + c.typed;
        if (c.refusal) {
            ASSERT_EQ(MessageBoxScript::Count(), 1u) << label;
            EXPECT_EQ(MessageBoxScript::Records()[0].text, c.refusal) << label;
            EXPECT_EQ(Stored(c.column), before) << label;
        } else {
            EXPECT_EQ(MessageBoxScript::Count(), 0u) << label;
            EXPECT_EQ(Stored(c.column), Value(c.typed)) << label;
        }
    }
}

// In language 1 a typed cell is written to the column it shows, whatever the
// order of the manager's column list, and each Korean title heads its own
// column's values; the short tables' Korean titles write their columns too.
TEST_F(WorkScreenEditTest, KoreanTitlesHeadAndWriteTheirOwnColumns)
{
    struct Case {
        Screen hint;
        const char* query;
        const char* columnList; // the manager's default columns, nullptr: off
        const char* title;
        const char* table;
        const char* column;
    };
    // Out of the fields' order: each column shows another field than its place there.
    const char* const kColumns = "unitprice\r\nland\r\nitem_name\r\n";
    // The first three cases load with kColumns as the manager's column list, so columns stand out
    // of the fields' order. The rest load without it, including the short tables.
    const Case cases[] = {
        { Screen::Item, "Item_Read", kColumns, "단가", "Item", "unitprice" },
        { Screen::Item, "Item_Read", kColumns, "상품명", "Item", "item_name" },
        { Screen::Item, "Item_Read", kColumns, "원산지", "Item", "land" },
        { Screen::Item, "Item_Read", nullptr, "단가", "Item", "unitprice" },
        { Screen::Ingredient, "Add_Read", nullptr, "문자열1", "Add", "str1" },
        { Screen::Advertisement, "Adv_Read", nullptr, "문자열2", "AdvT", "str2" },
        { Screen::LandAddition, "Land_Add_Read", nullptr, "원산지 명", "Land_Add", "land_str" },
    };
    // Native path of a manager settings file for group "vexo" under the test's data root.
    const auto path
        = [&](const char* file) { return m_root.Native(ManagerSettingsPath(file, "vexo").GetString()); };
    m_screen->SetLanguage(1);
    for (const Case& c : cases) {
        MessageBoxScript::Reset();
        m_db = MakeItemDatabase();
        Execute(m_db,
            { "INSERT INTO [Item]([item_num], [item_name], [unitprice], [land], [mg_id]) "
              "VALUES('7', 'Apple', '1500', '12', 'vexo')",
                "INSERT INTO [Add]([num], [str1], [str2], [mg_id]) VALUES('5', 'salt', 'oil', 'vexo')",
                "INSERT INTO [AdvT]([adv_num], [str1], [str2], [mg_id]) VALUES('3', 'Sale', 'Now', 'vexo')",
                "INSERT INTO [Land_Add]([land_num], [land_str], [mg_id]) VALUES('201', 'Jeju', 'vexo')" });
        // "TRUE" switches the column list on and "FALSE" off; the uncheck-index file holds the
        // list, or nothing when off.
        TempDataRoot::WriteAll(path(kDefaultValueFile), c.columnList ? "vexo\r\nTRUE" : "vexo\r\nFALSE");
        TempDataRoot::WriteAll(path(kDefaultUncheckIndexFile), c.columnList ? c.columnList : "");
        Switch(c.hint, c.query, "vexo", m_db);
        const std::string label = std::string(c.title) + (c.columnList ? " (defaults)" : "");
        const auto stored = [&](const char* column) {
            return FirstRow(
                m_db, CString::Formatted("SELECT [%s] FROM [%s] WHERE [ID] = 1", column, c.table));
        };
        const int column = Col(c.title);
        ASSERT_GT(column, 0) << label;
        // Before any edit, the cell under the title already shows its own column's stored value.
        EXPECT_EQ(Value(Grid().GetItemText(1, column).GetString()), stored(c.column)) << label;
        const std::vector<CString> before = RowTexts(1);
        // "201" suits every column here, including Land_Add.land_num, whose range is 201 to 500,
        // so no box is expected.
        EditCell(1, column, "201");
        EXPECT_EQ(MessageBoxScript::Count(), 0u) << label;
        EXPECT_EQ(stored(c.column), Value("201")) << label;
        // Every other cell still shows what its column holds.
        Switch(c.hint, c.query, "vexo", m_db);
        std::vector<CString> after = RowTexts(1);
        // Only the edited cell may differ. Copying its old text back in lets the rest of the row
        // be compared whole.
        after[static_cast<std::size_t>(column - 1)] = before[static_cast<std::size_t>(column - 1)];
        EXPECT_EQ(after, before) << label;
    }
}

TEST_F(WorkScreenEditTest, TheClickAfterARefusalBoxSelectsTheCellClicked)
{
    LoadItems();
    const int price = Col("UNITPRICE");
    // "12ab" is refused, which holds focus on the price cell.
    EditCell(1, price, "12ab");
    ASSERT_EQ(MessageBoxScript::Count(), 1u);
    // The next click moves focus to the clicked cell and releases the hold.
    ClickCell(2, Col("ITEM_NAME"));
    EXPECT_EQ(Grid().GetFocusCell(), CGridCellCoord(2, Col("ITEM_NAME")));
    EXPECT_FALSE(Grid().IsFocusHeld());
}

TEST_F(WorkScreenEditTest, PosKindAndPosCodeAreCheckedTogether)
{
    // Starts at kind 2 with a ten-digit code, which kind 2 admits.
    LoadItems("2", "1234567890");
    const int kind = Col("POS_KIND");
    const int code = Col("POS_CODE");
    // Kind 2 admits ten digits.
    EditCell(1, code, "1234567891");
    EXPECT_EQ(MessageBoxScript::Count(), 0u);
    EXPECT_EQ(Stored("pos_code"), Value("1234567891"));
    // Back to kind 0: the kind is stored, the code is named as too long.
    EditCell(1, kind, "0");
    EXPECT_EQ(Stored("pos_kind"), Value("0"));
    ASSERT_EQ(MessageBoxScript::Count(), 1u);
    EXPECT_EQ(MessageBoxScript::Records()[0].text, "Pos code is a 1 - 999999.");
    EXPECT_EQ(Grid().GetFocusCell().col, code);
    EXPECT_FALSE(Grid().IsFocusHeld());
    // A code of six characters suits kind 0.
    MessageBoxScript::Reset();
    // Only the grid text changes. The kind check reads the code from the grid cell, so "123456"
    // passes with kind 0.
    Grid().SetItemText(1, code, "123456");
    EditCell(1, kind, "0");
    EXPECT_EQ(MessageBoxScript::Count(), 0u);
    // Kind 1 admits seven digits up to 10,000,000; kind 3 eight up to 100,000,000.
    struct Case {
        const char* kind;
        const char* code;
        bool stored;
    };
    // Kind 1 stores 9999999 and refuses 10000000; kind 3 stores 99999999 and refuses 123456789.
    // The kind is set in the grid only, and each code edit is checked against it.
    for (const Case& c : { Case { "1", "9999999", true }, Case { "1", "10000000", false },
             Case { "3", "99999999", true }, Case { "3", "123456789", false } }) {
        MessageBoxScript::Reset();
        Grid().SetItemText(1, kind, c.kind);
        EditCell(1, code, c.code);
        EXPECT_EQ(MessageBoxScript::Count(), c.stored ? 0u : 1u) << c.kind << " " << c.code;
        EXPECT_EQ(Stored("pos_code") == Value(c.code), c.stored) << c.kind << " " << c.code;
    }
    // A new kind names a code already too long for it: eight digits for kind
    // 3, ten for kind 2, any for kind 1.
    struct Change {
        const char* code;
        const char* kind;
        const char* warning; // nullptr: none
    };
    // Each change stores the kind and warns at most once: nine digits are too many for kind 3 and
    // eleven for kind 2, while kind 1 names no code.
    for (const Change& c :
        { Change { "123456789", "3", "Pos code is a 1 - 99999999." }, Change { "12345678", "3", nullptr },
            Change { "12345678901", "2", "Pos code is a 1 - 9999999999." },
            Change { "1234567890", "2", nullptr }, Change { "12345678901", "1", nullptr } }) {
        MessageBoxScript::Reset();
        Grid().SetItemText(1, code, c.code);
        EditCell(1, kind, c.kind);
        EXPECT_EQ(Stored("pos_kind"), Value(c.kind)) << c.kind << " " << c.code;
        ASSERT_EQ(MessageBoxScript::Count(), c.warning ? 1u : 0u) << c.kind << " " << c.code;
        if (c.warning) {
            EXPECT_EQ(MessageBoxScript::Records()[0].text, c.warning) << c.kind << " " << c.code;
        }
    }
}

TEST_F(WorkScreenEditTest, ShortTablesStoreNullForAnEmptiedTextAndCheckTheirNumbers)
{
    m_db = MakeItemDatabase();
    Execute(m_db,
        { "INSERT INTO [Add]([num], [str1], [mg_id]) VALUES('5', 'salt', 'vexo')",
            "INSERT INTO [Land_Add]([land_num], [land_str], [mg_id]) VALUES('201', 'Jeju', 'vexo')",
            "INSERT INTO [AdvT]([adv_num], [str1], [mg_id]) VALUES('3', 'Sale', 'vexo')" });
    struct Case {
        Screen hint;
        const char* query;
        const char* table;
        const char* column;
        int gridColumn;
        std::string typed;
        const char* refusal;
        const char* stored;
    };
    // Add.num runs 1 to 600 and Land_Add.land_num 201 to 500. An emptied number stores "0" and an
    // emptied text NULL. The refused 61-character str1 expects the NULL stored by the case before.
    const Case cases[] = {
        { Screen::Ingredient, "Add_Read", "Add", "num", 1, "601", " Ingre. number is a 1 - 600.", "5" },
        { Screen::Ingredient, "Add_Read", "Add", "num", 1, "600", nullptr, "600" },
        { Screen::Ingredient, "Add_Read", "Add", "num", 1, "", nullptr, "0" },
        { Screen::Ingredient, "Add_Read", "Add", "str1", 2, "", nullptr, "NULL" },
        { Screen::Ingredient, "Add_Read", "Add", "str1", 2, std::string(61, 's'),
            "Line String is within 60 characters", "NULL" },
        { Screen::Advertisement, "Adv_Read", "AdvT", "str1", 2, std::string(51, 'a'),
            "Line1 is within 50 characters", "Sale" },
        { Screen::Advertisement, "Adv_Read", "AdvT", "adv_num", 1, "999", nullptr, "999" },
        { Screen::Advertisement, "Adv_Read", "AdvT", "str1", 2, "", nullptr, "NULL" },
        { Screen::Advertisement, "Adv_Read", "AdvT", "adv_num", 1, "", nullptr, "0" },
        { Screen::LandAddition, "Land_Add_Read", "Land_Add", "land_num", 1, "200",
            "Land Addition is a 201 - 500.", "201" },
        { Screen::LandAddition, "Land_Add_Read", "Land_Add", "land_num", 1, "501",
            "Land Addition is a 201 - 500.", "201" },
        { Screen::LandAddition, "Land_Add_Read", "Land_Add", "land_num", 1, "500", nullptr, "500" },
        { Screen::LandAddition, "Land_Add_Read", "Land_Add", "land_str", 2, std::string(51, 'l'),
            "Line1 is within 50 characters", "Jeju" },
        { Screen::LandAddition, "Land_Add_Read", "Land_Add", "land_str", 2, "", nullptr, "NULL" },
    };
    for (const Case& c : cases) {
        Switch(c.hint, c.query, "vexo", m_db);
        // Reset after the switch, so only the edit's boxes are counted.
        MessageBoxScript::Reset();
        EditCell(1, c.gridColumn, CString(c.typed));
        const std::string label = std::string(c.table) + "." + c.column + " <- " + c.typed;
        ASSERT_EQ(MessageBoxScript::Count(), c.refusal ? 1u : 0u) << label;
        if (c.refusal) {
            EXPECT_EQ(MessageBoxScript::Records()[0].text, c.refusal) << label;
        }
        EXPECT_EQ(
            FirstRow(m_db, CString::Formatted("SELECT [%s] FROM [%s] WHERE [ID] = 1", c.column, c.table)),
            Value(c.stored))
            << label;
        // The cell shows what a load of the stored value shows ("NULL" empty).
        const CString shown = Grid().GetItemText(1, c.gridColumn);
        // A reload shows the same text, so the edited cell already showed what a load of the
        // stored value shows.
        Switch(c.hint, c.query, "vexo", m_db);
        EXPECT_EQ(Grid().GetItemText(1, c.gridColumn), shown) << label;
    }
}

TEST_F(WorkScreenEditTest, QuotesAndStatementsInAValueAreStoredAsText)
{
    LoadItems();
    const int name = Col("ITEM_NAME");
    // A quote and a whole statement are each stored as the name itself.
    for (const char* text : { "O'Brien", "x'; DELETE FROM [Item]; --" }) {
        EditCell(1, name, text);
        EXPECT_EQ(Stored("item_name", 1), Value(text));
    }
    // Row 2 keeps "Pear" and both IDs remain, so the DELETE text never ran.
    EXPECT_EQ(Stored("item_name", 2), Value("Pear"));
    EXPECT_EQ(Column(m_db, "SELECT [ID] FROM [Item] ORDER BY [ID]"), (std::vector<CString> { "1", "2" }));
    EXPECT_EQ(MessageBoxScript::Count(), 0u);
}

TEST_F(WorkScreenEditTest, ARowWithoutANumericKeyIsNotWritten)
{
    LoadItems();
    const int name = Col("ITEM_NAME");
    const int key = ColumnOf("ID");
    // An empty, a compound and a non-numeric key are put in the grid's ID cell; each edit is
    // refused with a box naming no ID.
    for (const char* badKey : { "", "1 OR 1=1", "abc" }) {
        MessageBoxScript::Reset();
        Grid().SetItemText(1, key, badKey);
        EditCell(1, name, "Changed");
        ASSERT_EQ(MessageBoxScript::Count(), 1u) << badKey;
        EXPECT_NE(MessageBoxScript::Records()[0].text.Find("no ID"), -1);
    }
    EXPECT_EQ(Column(m_db, "SELECT [item_name] FROM [Item] ORDER BY [ID]"),
        (std::vector<CString> { "Apple", "Pear" }));
}

// The keys a statement may carry as [ID]: digits after at most one sign,
// no more than 18 of them.
TEST(TableBridgeKeyTest, AKeyIsAWholeNumberOfAtMostEighteenDigits)
{
    // A lone sign, a trailing sign and a doubled sign fail. 18 digits pass with or without a
    // minus; 19 fail.
    const std::pair<const char*, BOOL> cases[] = { { "17", TRUE }, { "+5", TRUE }, { "-5", TRUE },
        { "-", FALSE }, { "", FALSE }, { "5-", FALSE }, { "--5", FALSE }, { "123456789012345678", TRUE },
        { "-123456789012345678", TRUE }, { "1234567890123456789", FALSE } };
    for (const auto& [key, whole] : cases)
        EXPECT_EQ(IsIntegerKey(key), whole) << key;
}

TEST_F(WorkScreenEditTest, EditsWriteNothingWithoutADatabaseOrOnTheKeyOrOnScaleSettings)
{
    LoadItems();
    const int name = Col("ITEM_NAME");
    // The key column itself.
    EditCell(1, ColumnOf("ID"), "5");
    // The scale settings screen writes through its own dialogs (its grid is
    // another; the hint alone is changed, as no door does; so is the path).
    m_screen->Context().SetHint(5);
    EditCell(1, name, "Scale");
    m_screen->Context().SetHint(1);
    // No item database under a loaded grid: only the grid changes.
    const CString path = m_screen->Context().ItemDbPath();
    // With the path emptied, the edit changes only the grid. The path is restored before the
    // database is checked.
    m_screen->Context().SetItemDbPath("");
    EditCell(1, name, "Nowhere");
    m_screen->Context().SetItemDbPath(path);
    // Both rows and Apple's name are unchanged, and none of the three edits showed a box.
    EXPECT_EQ(Column(m_db, "SELECT [ID] FROM [Item] ORDER BY [ID]"), (std::vector<CString> { "1", "2" }));
    EXPECT_EQ(Stored("item_name"), Value("Apple"));
    EXPECT_EQ(MessageBoxScript::Count(), 0u);
    // An edit that changes nothing still writes the cell.
    EditCell(2, name, "Pear");
    EXPECT_EQ(Stored("item_name", 2), Value("Pear"));
}

TEST_F(WorkScreenEditTest, SalePriceAndPeriodArePackedAndRefusedWhenTheyDoNotFit)
{
    m_db = MakeItemDatabase();
    // 16777316 is 16777216 + 100: the grid shows sale kind 1 and price 100, with the kind above
    // the price's low 24 bits.
    Execute(m_db,
        { "INSERT INTO [Item]([item_num], [sale_price], [sale_day], [mg_id]) VALUES('7', '16777316', "
          "'12330', 'vexo')" });
    m_screen->SetLanguage(3);
    Switch(Screen::Item, "Item_Read", "vexo", m_db);
    const int kind = Col("SALE_KIND");
    ASSERT_GT(kind, 0);
    EXPECT_EQ(Grid().GetItemText(1, kind), "1");
    EXPECT_EQ(Grid().GetItemText(1, kind + 1), "100");
    EXPECT_EQ(Grid().GetItemText(1, kind + 2), "1");
    EXPECT_EQ(Grid().GetItemText(1, kind + 3), "1");
    EXPECT_EQ(Grid().GetItemText(1, kind + 4), "42");
    // 16777215 fills the price's 24 bits, so with kind 1 the field becomes 16777216 + 16777215 =
    // 33554431. 16777216 does not fit and is refused.
    EditCell(1, kind + 1, "16777215");
    EXPECT_EQ(Stored("sale_price"), Value("33554431"));
    EditCell(1, kind + 1, "16777216");
    EXPECT_EQ(MessageBoxScript::Records().back().text, "Sale price is a 0 - 16777215.");
    EXPECT_EQ(Stored("sale_price"), Value("33554431"));
    EditCell(1, kind + 3, "0");
    // Setting the field at kind + 3 to 0 takes 2048 off sale_day, turning 12330 into 10282.
    EXPECT_EQ(Stored("sale_day"), Value("10282"));
    EditCell(1, kind + 4, "2048");
    EXPECT_EQ(MessageBoxScript::Records().back().text, "Sale period is a 0 - 2047.");
    EXPECT_EQ(Stored("sale_day"), Value("10282"));
    EXPECT_EQ(Grid().GetItemText(1, kind + 4), "42"); // the stored part, not the packed field
    EditCell(1, kind, "256");
    EXPECT_EQ(MessageBoxScript::Records().back().text, "Sale kind is a 0 - 255.");
    // Their numbers are whole numbers too.
    for (const auto& [column, text] : { std::pair { kind, "1a" }, { kind + 1, "5x" }, { kind + 4, "1 " } }) {
        const std::size_t boxes = MessageBoxScript::Count();
        EditCell(1, column, text);
        EXPECT_EQ(MessageBoxScript::Count(), boxes + 1) << text;
    }
    EXPECT_EQ(Stored("sale_price"), Value("33554431"));
    // The lowest sale price is stored.
    EditCell(1, kind + 1, "0");
    EXPECT_EQ(Stored("sale_price"), Value("16777216"));
    EXPECT_EQ(Stored("sale_day"), Value("10282"));
    const std::size_t boxes = MessageBoxScript::Count();
    EditCell(1, kind, "255");
    EXPECT_EQ(MessageBoxScript::Count(), boxes);
    EditCell(1, kind, "0");
    EXPECT_EQ(Stored("sale_price"), Value("0"));
    // SALE_START takes what is typed.
    EditCell(1, Col("SALE_START"), "20261209");
    EXPECT_EQ(Stored("sale_start"), Value("20261209"));
    // A period value typed keeps the other two period fields; the row shows
    // what a load of the stored fields shows.
    EditCell(1, kind + 4, "41");
    const std::vector<CString> shown = RowTexts(1);
    Switch(Screen::Item, "Item_Read", "vexo", m_db);
    EXPECT_EQ(RowTexts(1), shown);
    EXPECT_EQ(Grid().GetItemText(1, kind + 3), "0");
    EXPECT_EQ(Grid().GetItemText(1, kind + 4), "41");
    // A load in a language without the sale fields splits no column in their
    // place: every value stands under its own title.
    m_screen->SetLanguage(2);
    Switch(Screen::Item, "Item_Read", "vexo", m_db);
    EXPECT_EQ(Col("SALE_KIND"), -1);
    EXPECT_EQ(Grid().GetItemText(1, Col("ID")), "1");
}

TEST_F(WorkScreenEditTest, AltAndALetterReachTheMenusOnlyWhileNoCellIsEdited)
{
    LoadItems();
    PopupMenuScript::Enable();
    PopupMenuScript::Reset();
    const int name = Col("ITEM_NAME");
    ClickCell(1, name);
    // F2 starts editing the name cell, and focus moves to an editor window other than the grid.
    ASSERT_TRUE(AfxSimulateKey(Grid().GetSafeHwnd(), VK_F2));
    ASSERT_TRUE(Grid().IsItemEditing(1, name));
    CWnd* editor = CWnd::GetFocus();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor, &Grid());
    // Alt+F typed into the editor opens no menu, and the cell stays in edit.
    ASSERT_TRUE(AfxSimulateKey(editor->GetSafeHwnd(), 'F', "f", FALSE, FALSE, TRUE));
    EXPECT_TRUE(PopupMenuScript::Records().empty());
    EXPECT_TRUE(Grid().IsItemEditing(1, name));
    // After Escape ends the edit, the same keys sent to the grid open one popup menu.
    ASSERT_TRUE(AfxSimulateKey(editor->GetSafeHwnd(), VK_ESCAPE, "\x1b"));
    ASSERT_TRUE(AfxSimulateKey(Grid().GetSafeHwnd(), 'F', "f", FALSE, FALSE, TRUE));
    EXPECT_EQ(PopupMenuScript::Records().size(), 1u); // "File(&F)"
    // Disabled and reset, so later tests neither script nor record popup menus.
    PopupMenuScript::Disable();
    PopupMenuScript::Reset();
}
