// The Excel conversions: the statements a sheet's rows become, and both
// commands end to end on real databases and workbooks (read back with our
// reader and with xlrd).

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/file_system.h"
#include "platform/base/path.h"
#include "platform/base/resource.h"
#include "platform/dao/dao_database.h"
#include "platform/dao/dao_recordset.h"
#include "platform/dao/ole_currency.h"
#include "platform/sheet/biff8_writer.h"
#include "platform/sheet/excel_app.h"
#include "platform/sheet/xls_reader.h"
#include "platform/wnd/desktop/shell_services.h"
#include "shell/excel_convert.h"
#include "shell/file_helpers.h"
#include "tests/platform/sheet_test_util.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/command.h"
#include "tests/support/killed_child.h"
#include "tests/support/store_fault.h"
#include "tests/support/store_password.h"
#include "tests/support/temp_folder.h"
#include "tests/support/ui_pump.h"

namespace {

using Row = std::vector<COleVariant>;

// Packs rows into the 1-based two-dimensional array the import reads. The array is as wide as the
// longest row, so ragged rows fit. For example, rows of 3 and 5 cells give a 2 × 5 array, and
// cells (1,4) and (1,5) keep whatever the array holds by default.
CVariantArray Values(const std::vector<Row>& rows)
{
    // Takes the widest row, not the first: a header shorter than a data row must not cut that row
    // off.
    long columns = 0;
    for (const Row& row : rows)
        columns = std::max(columns, static_cast<long>(row.size()));
    // Row count comes from rows.size(), so an empty vector gives a 0 × 0 array, the same shape as
    // a default CVariantArray.
    CVariantArray values(static_cast<long>(rows.size()), columns);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            values.SetElement(static_cast<long>(r + 1), static_cast<long>(c + 1), rows[r][c]);
    return values;
}

// Builds a row of text cells where each nullptr becomes a default COleVariant. The tests use that
// as an empty cell, both for short rows and for rows that must count as empty.
Row Texts(std::initializer_list<const char*> texts)
{
    Row row;
    for (const char* text : texts)
        row.push_back(text ? COleVariant(text) : COleVariant());
    return row;
}

// Shorthand for a numeric cell, so test rows read as data rather than constructor calls.
COleVariant Number(double value)
{
    return COleVariant(value);
}

// The Item table's 25 columns in sheet order. Index 0 is ID, index 23 is mg_id and index 24 is
// info; the tests below build positions and expected dumps (such as column 24 = info) from these
// indexes.
const char* const kItemColumns[] = { "ID", "item_num", "item_name", "item_name2", "land", "additem",
    "fix_price", "piece", "unitprice", "weight", "fmark", "pos_kind", "pos_flg", "pos_code", "dateprint",
    "limit_day", "limit_time", "sale_start", "sale_price", "sale_day", "total_weight", "total_price",
    "total_print", "mg_id", "info" };

// The Item sheet's header row, one text cell for each name in kItemColumns, in the same order.
Row ItemHeader()
{
    Row row;
    for (const char* name : kItemColumns)
        row.push_back(COleVariant(name));
    return row;
}

// An Excel 95 workbook (code page 949) of the five sheets: the Item sheet's
// header row, then the records given.
ByteBuffer Excel95Workbook(const ByteBuffer& itemRecords)
{
    // Row 0 gets one label for each column name, in the column it names, so the header sits where
    // the conversion expects it.
    ByteBuffer item;
    for (std::size_t c = 0; c < std::size(kItemColumns); ++c)
        PutBytes(item, Biff5Label(0, static_cast<std::uint16_t>(c), kItemColumns[c]));
    // The caller's records follow the header unchanged, so they may name any row, including
    // damaged ones.
    PutBytes(item, itemRecords);
    std::vector<Biff5Sheet> sheets = { { "Item", item } };
    // Starts at 1 because sheet 0 is the Item sheet built above; the other tables get sheets with
    // no records at all.
    for (std::size_t n = 1; n < kExcelTableCount; ++n)
        sheets.push_back({ kExcelTables[n], {} });
    // 949 is the code page named in the comment above; label bytes given to Biff5Label are read in
    // that code page.
    return Biff5Stream(949, sheets);
}

// Builds the bracketed column list an Item INSERT carries. It starts at index 1 because the import
// leaves ID out. The result begins "[item_num], [item_name]" and ends "[mg_id], [info]", with a
// comma and space between names.
CString ItemColumnList()
{
    CString list;
    for (std::size_t i = 1; i < std::size(kItemColumns); ++i) {
        // The separator goes before every name except the first, so the list has no trailing
        // comma.
        if (i > 1)
            list += ", ";
        list += CString("[") + kItemColumns[i] + "]";
    }
    return list;
}

} // namespace

TEST(ExcelImport, CellTextsByType)
{
    struct Case {
        COleVariant value;
        const char* text;
    };
    // A CY holds ten-thousandths in int64, so -125000 is -12.5; the expected text shows that
    // scaling.
    CY cy;
    cy.int64 = -125000;
    const Case cases[] = {
        { COleVariant(), "NULL" },
        { COleVariant::OfType(VT_NULL), "NULL" },
        { Number(12.9), "12" },
        { Number(-12.9), "-12" },
        { Number(-0.5), "0" },
        { Number(4294967296.7), "4294967296" },
        { Number(-12345678901.2), "-12345678901" },
        { Number(1e20), "100000000000000000000" },
        { COleVariant("00123"), "00123" },
        { COleVariant(45356.0, VT_DATE), "2024-03-05" },
        { COleVariant(static_cast<SHORT>(1), VT_BOOL), "TRUE" },
        { COleVariant(kCellErrorDiv0, VT_ERROR), "#DIV/0!" },
        { COleVariant(COleCurrency(cy)), "-12.5" },
    };
    // Streaming vt into the failure message names the variant type of a failing case, since
    // several cases share the same expected text.
    for (const Case& c : cases)
        EXPECT_EQ(ImportCellText(c.value), c.text) << "type " << c.value.vt;
}

// One Item row through BuildSheetImport. The ID cell (7) is dropped, and the other cells go to
// their columns in order, whatever their type. mg_id becomes the given user "kim" whatever the
// sheet held, and info becomes '1' in place of "9". The apostrophes in the name are doubled inside
// the quoted value.
TEST(ExcelImport, ItemRowsKeepEveryCellInItsColumn)
{
    // The first ten cells cover ID through fix_price: a number ID, a zero-led text, a quoted
    // Korean text, an empty cell, a date, a false boolean, an error and three numbers. The last of
    // those exceeds 32 bits.
    Row row = { Number(7), COleVariant("00123"), COleVariant("사과 'A'"), COleVariant(),
        COleVariant(45356.0, VT_DATE), COleVariant(static_cast<SHORT>(0), VT_BOOL),
        COleVariant(kCellErrorNA, VT_ERROR), Number(12.9), Number(-12.9), Number(12345678901.0) };
    // Pushes v11 .. v23 into positions 10 .. 22, piece through total_print, so every column up to
    // mg_id is filled.
    for (int i = 10; i < 23; ++i)
        row.push_back(COleVariant(CString::Formatted("v%d", i + 1)));
    row.push_back(COleVariant("other")); // mg_id
    row.push_back(COleVariant("9")); // info
    // Table 0 is Item; the last argument is the user id stamped into mg_id.
    const SheetImport import = BuildSheetImport(0, Values({ ItemHeader(), row }), "kim");
    ASSERT_EQ(import.statements.size(), 1u);
    // The empty cell becomes the quoted text 'NULL', not an SQL NULL. The round-trip test reads
    // that text back.
    CString expected = "INSERT INTO [Item](" + ItemColumnList()
        + ") VALUES('00123','사과 ''A''','NULL','2024-03-05','FALSE','#N/A','12','-12','12345678901'";
    // Matches the v11 .. v23 pushed above, in the same order.
    for (int i = 11; i <= 23; ++i)
        expected += CString::Formatted(",'v%d'", i);
    // 'kim' replaces "other" and '1' replaces "9": the sheet's own mg_id and info cells never
    // reach the statement.
    expected += ",'kim','1')";
    EXPECT_EQ(import.statements[0], expected);
}

// Tables 1 to 4 are Add, AdvT, Preset and Land_Add. The column list comes from the header's text
// cells, less "ID". The values come from the table's fixed positions in the row, with mg_id always
// 'kim' and info, where the table has one, always '1'. In the short-row case the list holds 4
// columns but the values hold all 13 of Add's positions; the missing ones are 'NULL'.
TEST(ExcelImport, EachTableTakesItsPositions)
{
    struct Case {
        int table;
        std::vector<Row> rows;
        const char* statement;
    };
    const Case cases[] = {
        { 1,
            { Texts({ "ID", "num", "info", "str1", "str2", "str3", "str4", "str5", "str6", "str7", "str8",
                  "str9", "str10", "mg_id" }),
                Texts({ "3", "10", "x", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "who" }) },
            "INSERT INTO [Add]([num], [info], [str1], [str2], [str3], [str4], [str5], [str6], [str7], "
            "[str8], "
            "[str9], [str10], [mg_id]) VALUES('10','1','a','b','c','d','e','f','g','h','i','j','kim')" },
        { 2,
            { Texts({ "ID", "adv_num", "str1", "str2", "mg_id", "info" }),
                Texts({ "1", "05", "광고", "it's", "who", "0" }) },
            "INSERT INTO [AdvT]([adv_num], [str1], [str2], [mg_id], [info]) "
            "VALUES('05','광고','it''s','kim','1')" },
        { 3, { Texts({ "ID", "page_num", "num", "str", "mg_id" }), Texts({ "1", "2", "3", "4", "who" }) },
            "INSERT INTO [Preset]([page_num], [num], [str], [mg_id]) VALUES('2','3','4','kim')" },
        // Land_Add keeps its ID column last.
        { 4, { Texts({ "land_num", "land_str", "mg_id", "ID" }), Texts({ "01", "국산", "who", "9" }) },
            "INSERT INTO [Land_Add]([land_num], [land_str], [mg_id]) VALUES('01','국산','kim')" },
        // A short row: the missing positions are NULL.
        { 1, { Texts({ "ID", "num", "info", "str1", "str2" }), Texts({ "1", "2", "3", "4" }) },
            "INSERT INTO [Add]([num], [info], [str1], [str2]) "
            "VALUES('2','1','4','NULL','NULL','NULL','NULL','NULL','NULL','NULL','NULL','NULL','kim')" },
        // "ID" is left out wherever it stands, other header cells count only as text.
        { 3,
            { { COleVariant("page_num"), COleVariant("ID"), Number(5), COleVariant("id"),
                  COleVariant("a]b") },
                Texts({ "p", "q", "r" }) },
            "INSERT INTO [Preset]([page_num], [id], [ab]) VALUES('q','r','NULL','kim')" },
    };
    // Each case gives exactly one statement because each has exactly one data row after its
    // header.
    for (const Case& c : cases) {
        const SheetImport import = BuildSheetImport(c.table, Values(c.rows), "kim");
        ASSERT_EQ(import.statements.size(), 1u) << c.statement;
        EXPECT_EQ(import.statements[0], c.statement);
    }
}

// A row whose cells are all empty counts in emptyRows and gives no statement. The next row does
// not inherit values: "d" fills only page_num, and the rest are 'NULL'. Row 2 ("a" .. "x") shows
// the sheet's mg_id "x" replaced by 'kim'.
TEST(ExcelImport, EmptyRowsAreSkippedAndEachRowStartsAfresh)
{
    const std::vector<Row> rows = {
        Texts({ "ID", "page_num", "num", "str", "mg_id" }),
        Texts({ "1", "a", "b", "c", "x" }),
        Texts({ nullptr, nullptr, nullptr }),
        Texts({ nullptr, "d" }),
        Texts({ nullptr, nullptr, nullptr, nullptr, nullptr }),
    };
    const SheetImport import = BuildSheetImport(3, Values(rows), "kim");
    EXPECT_EQ(import.emptyRows, 2);
    ASSERT_EQ(import.statements.size(), 2u);
    EXPECT_EQ(import.statements[0],
        "INSERT INTO [Preset]([page_num], [num], [str], [mg_id]) VALUES('a','b','c','kim')");
    EXPECT_EQ(import.statements[1],
        "INSERT INTO [Preset]([page_num], [num], [str], [mg_id]) VALUES('d','NULL','NULL','kim')");
    // Only a header, nothing, or a table that does not exist: no statements.
    EXPECT_TRUE(BuildSheetImport(3, Values({ rows[0] }), "kim").statements.empty());
    // A default CVariantArray stands for a sheet with nothing in it.
    EXPECT_TRUE(BuildSheetImport(3, CVariantArray(), "kim").statements.empty());
    // Only tables 0 to 4 exist; 5 and -1 fall outside and give nothing, whatever the rows hold.
    EXPECT_TRUE(BuildSheetImport(5, Values(rows), "kim").statements.empty());
    EXPECT_TRUE(BuildSheetImport(-1, Values(rows), "kim").statements.empty());
    // A row 1 that names no column is a missing header only when rows follow it.
    EXPECT_FALSE(BuildSheetImport(3, Values({ { Number(7) } }), "kim").headerMissing);
    EXPECT_TRUE(BuildSheetImport(3, Values({ { Number(7) }, { Number(8) } }), "kim").headerMissing);
    EXPECT_FALSE(BuildSheetImport(3, Values(rows), "kim").headerMissing);
}

namespace {

// Fixture for the end-to-end conversions. SetUp starts the application and logs in as "kim", which
// is why every imported row's mg_id is 'kim'. It also clears the scripted message boxes, file
// dialogs and shell records, so each test sees only what its own commands did.
class ExcelConvertTest : public ShellTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartUp());
        // Adds the account the log-in below uses; the password must match the LogIn call.
        ExecuteOnManagerDb("INSERT INTO [Manager] VALUES('kim', 'secret', 7)");
        // Logs out first so the following LogIn really switches user; the next assertion checks
        // that the left pane took it.
        LogOut();
        LogIn("kim", "secret");
        ASSERT_EQ(LeftPane()->UserId(), "kim");
        MessageBoxScript::Reset();
        FileDialogScript::Reset();
        // Records from start-up would otherwise count as files the conversion opened.
        AfxClearShellRecords();
    }
    // Clears shell records here too, so the next test does not start with this one's.
    void TearDown() override { AfxClearShellRecords(); }

    // Only the texts of the recorded boxes, in the order shown, for comparing whole sequences of
    // messages.
    std::vector<CString> BoxTexts() const
    {
        std::vector<CString> texts;
        for (const MessageBoxRecord& record : MessageBoxScript::Records())
            texts.push_back(record.text);
        return texts;
    }

    // A source item database with rows in every table.
    CString MakeSourceDatabase()
    {
        // The 'gone' row is inserted and then deleted, so the surviving Item rows get IDs 2 and 3.
        // The export keeps these IDs (the workbook's first data row shows 2.0), while the round
        // trip shows the import renumbering them from 1.
        const CString path = MakeItemDatabase("source.mdb");
        CDaoDatabase db;
        db.Open(path, FALSE, FALSE, kStoreConnect);
        db.Execute(
            "INSERT INTO [Item]([item_num],[item_name],[mg_id],[info]) VALUES('gone','x','other','0')");
        // Carries a doubled quote in the Korean name, double quotes in item_name2 and an SQL NULL
        // in land, to show how each crosses both conversions.
        db.Execute("INSERT INTO [Item]([item_num],[item_name],[item_name2],[land],[mg_id],[info]) "
                   "VALUES('00123','사과 ''홍옥''','Apple \"red\"',NULL,'other','0')");
        db.Execute("INSERT INTO [Item]([item_num],[item_name],[fix_price],[mg_id],[info]) "
                   "VALUES('0042','배','1500','other','0')");
        db.Execute("DELETE FROM [Item] WHERE [item_num] = 'gone'");
        db.Execute(
            "INSERT INTO [Add]([num],[info],[str1],[str10],[mg_id]) VALUES('7','0','첨가물','끝','other')");
        // AdvT gets an empty str2 and a NULL mg_id. After the round trip str2 reads back as "NULL"
        // and mg_id as "kim".
        db.Execute(
            "INSERT INTO [AdvT]([adv_num],[str1],[str2],[mg_id],[info]) VALUES('01','광고','',NULL,'0')");
        db.Execute("INSERT INTO [Land_Add]([land_num],[land_str],[mg_id]) VALUES('001','국산','other')");
        db.Close();
        return path;
    }

    // Rows of sql as texts ("<null>" for a null field, numbers in decimal).
    static std::vector<std::vector<std::string>> Rows(const CString& path, const char* sql)
    {
        std::vector<std::vector<std::string>> rows;
        CDaoDatabase db;
        db.Open(path, FALSE, FALSE, kStoreConnect);
        CDaoRecordset rs(&db);
        rs.Open(AFX_DAO_USE_DEFAULT_TYPE, sql);
        // Rows keep the recordset's order, so callers that compare sequences put ORDER BY in their
        // sql.
        for (; !rs.IsEOF(); rs.MoveNext()) {
            std::vector<std::string> row;
            for (short i = 0; i < rs.GetFieldCount(); ++i) {
                const COleVariant v = rs.GetFieldValue(i);
                if (v.vt == VT_NULL)
                    row.push_back("<null>");
                else if (v.vt == VT_I4)
                    row.push_back(std::to_string(v.lVal));
                else
                    row.push_back(v.bstrVal.Str());
            }
            rows.push_back(row);
        }
        rs.Close();
        db.Close();
        return rows;
    }

    // Saves a workbook laid out as the conversion writes it: sheets named
    // after the tables with their header rows, and the rows given for Item.
    void WriteItemWorkbook(const std::string& path, const std::vector<Row>& itemRows, long sheetCount = 5)
    {
        CExcelApplication app;
        ASSERT_TRUE(app.CreateDispatch("Excel.Application"));
        app.SetSheetsInNewWorkbook(sheetCount);
        CExcelWorkbook book = app.GetWorkbooks().Add();
        CExcelWorksheet sheet = book.GetWorksheets().GetItem(1);
        sheet.SetName("Item");
        std::vector<Row> rows = { ItemHeader() };
        rows.insert(rows.end(), itemRows.begin(), itemRows.end());
        // Cells are written one by one, offset from A1 with r and c from 0, so rows[r][c] lands in
        // row r + 1, column c + 1, and a short row leaves its later cells blank.
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < rows[r].size(); ++c)
                sheet.GetRange("A1")
                    .GetOffset(static_cast<long>(r), static_cast<long>(c))
                    .SetValue(rows[r][c]);
        book.SaveAs(path.c_str());
    }

    // The store C:\items\store.mdb with items old0 .. old<count - 1>.
    CString MakeStore(int count)
    {
        const CString path = MakeItemDatabase("store.mdb");
        CDaoDatabase db;
        db.Open(path, FALSE, FALSE, kStoreConnect);
        // All count inserts run in one transaction and are committed together before the file is
        // closed.
        db.BeginTrans();
        for (int i = 0; i < count; ++i)
            db.Execute(CString::Formatted(
                "INSERT INTO [Item]([item_num],[item_name],[mg_id],[info]) VALUES('old%d','kept','kim','1')",
                i));
        db.CommitTrans();
        db.Close();
        return path;
    }

    // A workbook of the five sheets with their header rows (the first sheets
    // of it) and Item rows new0 .. new<count - 1>.
    static WorkbookData ItemBook(int count, std::size_t sheets = kExcelTableCount)
    {
        WorkbookData data;
        for (std::size_t n = 0; n < sheets; ++n) {
            data.sheets.emplace_back();
            data.sheets.back().name = kExcelTables[n];
        }
        for (std::size_t c = 0; c < std::size(kItemColumns); ++c)
            data.sheets[0].cells[{ 0, static_cast<long>(c) }].value = COleVariant(kItemColumns[c]);
        // Rows start at 1 because row 0 holds the header written just above.
        for (long r = 1; r <= count; ++r) {
            data.sheets[0].cells[{ r, 0 }].value = COleVariant(static_cast<double>(r));
            data.sheets[0].cells[{ r, 1 }].value = COleVariant(CString::Formatted("new%ld", r - 1));
        }
        return data;
    }

    // Excel To Access from workbook into target, replacing it when it exists.
    void ImportInto(const std::string& workbook, const std::string& target)
    {
        // Clears earlier boxes so that BoxTexts().back() after this call is this import's final
        // message.
        MessageBoxScript::Reset();
        MessageBoxScript::PushAnswer(IDYES);
        FileDialogScript::PushPath(workbook.c_str());
        FileDialogScript::PushPath(target.c_str());
        Command(*LeftPane(), ID_EXCEL_TO_ACCESS);
    }

    // The names in the folder of path.
    static std::vector<std::string> FolderOf(const CString& path)
    {
        std::vector<std::string> names;
        // directory_iterator yields entries in no set order; the sort makes the comparison stable.
        for (const auto& entry :
            std::filesystem::directory_iterator(std::filesystem::path(path.Str()).parent_path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Each test's own scratch folder, which m_folder.File(name) builds paths in.
    TempFolder m_folder;
};

} // namespace

// Access To Excel end to end. The first dialog opens a database and the second saves the workbook.
// On success there is one "Convert OK" box and one shell "open" of the saved workbook. The file is
// then read back by the project's reader and by xlrd.
TEST_F(ExcelConvertTest, AccessToExcelWritesEveryTableAndOpensTheWorkbook)
{
    const CString source = MakeSourceDatabase();
    const std::string workbook = m_folder.File("items.xls");
    FileDialogScript::PushPath(source);
    FileDialogScript::PushPath(workbook.c_str());
    Command(*LeftPane(), ID_ACCESS_TO_EXCEL);

    EXPECT_EQ(BoxTexts(), std::vector<CString> { "Convert OK" });
    const std::vector<FileDialogRecord> dialogs = FileDialogScript::Records();
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_TRUE(dialogs[0].open);
    // The titles and filters are compared exactly, so any change to their wording breaks these
    // checks.
    EXPECT_EQ(dialogs[0].title, "Itme DB Open");
    EXPECT_EQ(dialogs[0].filter, "mdb File(*.mdb)|*.mdb||");
    EXPECT_FALSE(dialogs[1].open);
    EXPECT_EQ(dialogs[1].filter, "Excel (*.xls)|*.xls||");
    const std::vector<ShellRecord> opened = AfxGetShellRecords();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].verb, "open");
    EXPECT_EQ(opened[0].name, workbook.c_str());

    // Our reader: the sheets by name, the header rows, the values.
    WorkbookData book;
    CString error;
    ASSERT_TRUE(ReadWorkbookFile(workbook.c_str(), book, &error)) << error.GetString();
    ASSERT_EQ(book.sheets.size(), 5u);
    for (int n = 0; n < 5; ++n)
        EXPECT_EQ(book.sheets[static_cast<std::size_t>(n)].name, kExcelTables[n]);
    const auto& item = book.sheets[0].cells;
    for (std::size_t c = 0; c < std::size(kItemColumns); ++c)
        EXPECT_EQ(item.at({ 0, static_cast<long>(c) }).value.bstrVal, kItemColumns[c]);
    // 2.0, not 1.0: the export keeps the source ID, and the source's first surviving row is 2
    // because 'gone' took ID 1.
    EXPECT_EQ(item.at({ 1, 0 }).value.dblVal, 2.0);
    EXPECT_EQ(item.at({ 1, 1 }).value.bstrVal, "00123");
    EXPECT_EQ(item.at({ 1, 2 }).value.bstrVal, "사과 '홍옥'");
    EXPECT_EQ(item.at({ 1, 3 }).value.bstrVal, "Apple \"red\"");
    EXPECT_EQ(item.count({ 1, 4 }), 0u); // NULL: an empty cell
    EXPECT_EQ(item.at({ 2, 1 }).value.bstrVal, "0042");
    EXPECT_EQ(item.at({ 2, 6 }).value.bstrVal, "1500"); // a text stays text
    // Land_Add keeps ID in its last column, so column 3 of the header row is "ID".
    EXPECT_EQ(book.sheets[4].cells.at({ 0, 3 }).value.bstrVal, "ID");
    EXPECT_EQ(book.sheets[4].cells.at({ 1, 1 }).value.bstrVal, "국산");
    // Preset had no rows inserted, so its sheet holds only the five header cells: ID, page_num,
    // num, str and mg_id.
    EXPECT_EQ(book.sheets[3].cells.size(), 5u); // Preset: only its header

    // xlrd: the same file, bold headers, text kept as text.
    const std::string dump = XlrdDump(workbook);
    EXPECT_TRUE(HasLine(dump, "S Land_Add"));
    EXPECT_TRUE(HasLine(dump, "C 0 0 1 1 ID"));
    EXPECT_TRUE(HasLine(dump, "C 0 24 1 1 info"));
    EXPECT_TRUE(HasLine(dump, "C 1 0 2 0 2.0"));
    EXPECT_TRUE(HasLine(dump, "C 1 1 1 0 00123"));
    EXPECT_TRUE(HasLine(dump, "C 1 2 1 0 사과 '홍옥'"));
    EXPECT_TRUE(HasLine(dump, "C 1 12 1 0 끝")); // Add: str10
}

// The Access To Excel output fed back through Excel To Access. IDs are renumbered 1 and 2, every
// mg_id becomes "kim" and every info becomes "1". Cells that were NULL or empty come back as the
// text "NULL", because the import quotes 'NULL' as a value.
TEST_F(ExcelConvertTest, RoundTripRenumbersRowsAndGivesThemToTheUser)
{
    const CString source = MakeSourceDatabase();
    const std::string workbook = m_folder.File("items.xls");
    FileDialogScript::PushPath(source);
    FileDialogScript::PushPath(workbook.c_str());
    Command(*LeftPane(), ID_ACCESS_TO_EXCEL);
    ASSERT_EQ(BoxTexts(), std::vector<CString> { "Convert OK" });
    // Clears the first command's boxes and dialogs so the checks below see only the import's.
    MessageBoxScript::Reset();
    FileDialogScript::Reset();

    const std::string target = m_folder.File("back.mdb");
    FileDialogScript::PushPath(workbook.c_str());
    FileDialogScript::PushPath(target.c_str());
    Command(*LeftPane(), ID_EXCEL_TO_ACCESS);
    EXPECT_EQ(BoxTexts(), std::vector<CString> { "Convert OK" });
    const std::vector<FileDialogRecord> dialogs = FileDialogScript::Records();
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0].title, "Excel file Open");
    EXPECT_EQ(dialogs[0].filter, "Excel (*.xls)|*.xls||");
    EXPECT_EQ(dialogs[1].title, "Item DB File");

    using RowTexts = std::vector<std::vector<std::string>>;
    // land is "NULL" text in both rows, and item_name2 is "NULL" for the row that had none.
    // fix_price "1500" survives as text.
    EXPECT_EQ(Rows(target.c_str(),
                  "SELECT [ID],[item_num],[item_name],[item_name2],[land],[fix_price],[mg_id],"
                  "[info] FROM [Item] ORDER BY [ID]"),
        (RowTexts { { "1", "00123", "사과 '홍옥'", "Apple \"red\"", "NULL", "NULL", "kim", "1" },
            { "2", "0042", "배", "NULL", "NULL", "1500", "kim", "1" } }));
    EXPECT_EQ(Rows(target.c_str(), "SELECT [ID],[num],[info],[str1],[str2],[str10],[mg_id] FROM [Add]"),
        (RowTexts { { "1", "7", "1", "첨가물", "NULL", "끝", "kim" } }));
    EXPECT_EQ(Rows(target.c_str(), "SELECT [adv_num],[str1],[str2],[mg_id],[info] FROM [AdvT]"),
        (RowTexts { { "01", "광고", "NULL", "kim", "1" } }));
    // An empty Preset sheet still gives a table, with no rows.
    EXPECT_TRUE(Rows(target.c_str(), "SELECT * FROM [Preset]").empty());
    EXPECT_EQ(Rows(target.c_str(), "SELECT * FROM [Land_Add]"), (RowTexts { { "001", "국산", "kim", "1" } }));
}

// A sheet written by Excel itself. Numbers truncate (12.9 gives 12 and -12.9 gives -12), an empty
// cell keeps its place as "NULL", and a date, a boolean and an error land as their texts. "after"
// and "last" show that nothing shifts left past the empty cell. fmark, past the row's end, is
// "NULL", and info is forced to "1".
TEST_F(ExcelConvertTest, NumbersTruncateAndOtherTypesKeepTheirPlace)
{
    const std::string workbook = m_folder.File("numbers.xls");
    Row row = { Number(1), Number(12.9), Number(-12.9), COleVariant(), COleVariant(45356.0, VT_DATE),
        COleVariant("after"), Number(12345678901.0), COleVariant(static_cast<SHORT>(1), VT_BOOL),
        COleVariant(kCellErrorDiv0, VT_ERROR), COleVariant("last") };
    WriteItemWorkbook(workbook, { row });
    const std::string target = m_folder.File("numbers.mdb");
    FileDialogScript::PushPath(workbook.c_str());
    FileDialogScript::PushPath(target.c_str());
    Command(*LeftPane(), ID_EXCEL_TO_ACCESS);
    EXPECT_EQ(BoxTexts(), std::vector<CString> { "Convert OK" });
    EXPECT_EQ(Rows(target.c_str(),
                  "SELECT [item_num],[item_name],[item_name2],[land],[additem],[fix_price],"
                  "[piece],[unitprice],[weight],[fmark],[info] FROM [Item]"),
        (std::vector<std::vector<std::string>> { { "12", "-12", "NULL", "2024-03-05", "after", "12345678901",
            "TRUE", "#DIV/0!", "last", "NULL", "1" } }));
}

// Rows 2 and 4 put a 60-character text in item_num and row 5 puts one in item_name, so 3 of 5 rows
// fail. The database's message for each column is shown once, with a stop icon, not once for each
// row. Then a box gives the count, and the target is never created.
TEST_F(ExcelConvertTest, FailedRowsAreCountedAndEachCauseShownOnce)
{
    const std::string workbook = m_folder.File("long.xls");
    // 60 characters, more than the item_num and item_name columns take in the database built by
    // the import.
    const COleVariant tooLong(CString(std::string(60, 'x')));
    WriteItemWorkbook(workbook,
        { { Number(1), COleVariant("ok") }, { Number(2), tooLong }, { Number(3), COleVariant("fine") },
            { Number(4), tooLong }, { Number(5), COleVariant("7"), tooLong } });
    const std::string target = m_folder.File("long.mdb");
    FileDialogScript::PushPath(workbook.c_str());
    FileDialogScript::PushPath(target.c_str());
    Command(*LeftPane(), ID_EXCEL_TO_ACCESS);
    const std::vector<MessageBoxRecord> boxes = MessageBoxScript::Records();
    ASSERT_EQ(boxes.size(), 3u);
    // The database's own errors, one for each field, and the count.
    EXPECT_NE(boxes[0].text.Find("'item_num'"), -1) << boxes[0].text.GetString();
    EXPECT_EQ(boxes[0].type & MB_ICONSTOP, static_cast<UINT>(MB_ICONSTOP));
    EXPECT_NE(boxes[1].text.Find("'item_name'"), -1) << boxes[1].text.GetString();
    EXPECT_EQ(boxes[2].text,
        CString(("3 of 5 rows could not be converted.\n" + target + " was left as it was.").c_str()));
    // With any failed row the target is not written at all; rows 1 and 3 are not kept on their
    // own.
    EXPECT_FALSE(TempDataRoot::Exists(target));

    // A header without one of the table's columns fails every row alike.
    CExcelApplication app;
    ASSERT_TRUE(app.CreateDispatch("Excel.Application"));
    CExcelWorkbook book = app.GetWorkbooks().Open(workbook.c_str());
    CExcelWorksheet sheet = book.GetWorksheets().GetItem(1);
    sheet.GetRange("Y1").SetValue(COleVariant()); // no "info"
    for (long r = 2; r <= 301; ++r)
        sheet.GetRange("A1").GetOffset(r - 1, 1).SetValue(COleVariant("1"));
    book.SaveAs(workbook.c_str());
    MessageBoxScript::Reset();
    FileDialogScript::PushPath(workbook.c_str());
    FileDialogScript::PushPath(m_folder.File("header.mdb").c_str());
    Command(*LeftPane(), ID_EXCEL_TO_ACCESS);
    // One box for the single shared cause and one for the count: 300 identical failures still give
    // only two boxes.
    ASSERT_EQ(BoxTexts().size(), 2u);
    EXPECT_EQ(BoxTexts()[1].Left(39), "300 of 300 rows could not be converted.");
}

// Hand-made formula records in the Item sheet's row 1. A numeric result of 1203.9 truncates to
// "1203". A text result is taken from the 0x0207 record that follows its formula, a boolean result
// reads FALSE and the last result reads #DIV/0!. So the import uses each formula's stored result
// and never computes anything.
TEST_F(ExcelConvertTest, FormulaCellsGiveTheirStoredResults)
{
    WorkbookData data;
    for (const char* table : kExcelTables) {
        data.sheets.emplace_back();
        data.sheets.back().name = table;
    }
    for (std::size_t c = 0; c < std::size(kItemColumns); ++c)
        data.sheets[0].cells[{ 0, static_cast<long>(c) }].value = COleVariant(kItemColumns[c]);
    // Row 1 needs an ID cell; the formulas then fill columns 1 to 4.
    data.sheets[0].cells[{ 1, 0 }].value = COleVariant(1.0);
    std::vector<std::uint8_t> stream = BuildWorkbookStream(data);
    std::vector<std::uint8_t> formulas;
    for (const auto& record :
        { FormulaRecord(1, 1, NumberResult(1203.9)), FormulaRecord(1, 2, FormulaResult(0, 0)),
            BiffRecordBytes(0x0207, { 2, 0, 1, 0xAC, 0xC0, 0xFC, 0xAC }),
            FormulaRecord(1, 3, FormulaResult(1, 0)), FormulaRecord(1, 4, FormulaResult(2, 0x07)) })
        formulas.insert(formulas.end(), record.begin(), record.end());
    // Sheet 0 is Item; the formula records go into it after the stream is built.
    InsertIntoSheet(stream, 0, formulas);
    const std::string workbook = m_folder.File("formulas.xls");
    ASSERT_TRUE(WriteWorkbookStreamFile(workbook.c_str(), stream));

    const std::string target = m_folder.File("formulas.mdb");
    FileDialogScript::PushPath(workbook.c_str());
    FileDialogScript::PushPath(target.c_str());
    Command(*LeftPane(), ID_EXCEL_TO_ACCESS);
    EXPECT_EQ(BoxTexts(), std::vector<CString> { "Convert OK" });
    EXPECT_EQ(Rows(target.c_str(), "SELECT [item_num],[item_name],[item_name2],[land] FROM [Item]"),
        (std::vector<std::vector<std::string>> { { "1203", "사과", "FALSE", "#DIV/0!" } }));
}

// A cell at IV65536, the last cell of an .xls sheet, adds one row to the import. The import must
// not grow memory to the sheet's size. Peak resident memory may rise by less than 64 MB, and the
// stray cell's row arrives with item_num "NULL" and info "1".
TEST_F(ExcelConvertTest, AStrayCellFarDownCostsOneRowNotTheSheet)
{
    const std::string workbook = m_folder.File("stray.xls");
    WriteItemWorkbook(workbook, { { Number(1), COleVariant("first") } });
    CExcelApplication app;
    ASSERT_TRUE(app.CreateDispatch("Excel.Application"));
    CExcelWorkbook book = app.GetWorkbooks().Open(workbook.c_str());
    book.GetWorksheets().GetItem(1).GetRange("IV65536").SetValue(COleVariant("stray"));
    book.SaveAs(workbook.c_str());

    // ru_maxrss is the process's peak resident size, in kilobytes on Linux. The difference
    // measured around the command is how far this import raised that peak.
    auto peakKb = [] {
        rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_maxrss;
    };
    // Sampled before the command: only growth beyond the peak earlier tests already reached shows
    // in the check.
    const long before = peakKb();
    const std::string target = m_folder.File("stray.mdb");
    FileDialogScript::PushPath(workbook.c_str());
    FileDialogScript::PushPath(target.c_str());
    Command(*LeftPane(), ID_EXCEL_TO_ACCESS);
#ifndef __SANITIZE_ADDRESS__ // the address sanitizer keeps freed memory aside
    EXPECT_LT(peakKb() - before, 64 * 1024);
#endif
    EXPECT_EQ(BoxTexts(), std::vector<CString> { "Convert OK" });
    EXPECT_EQ(Rows(target.c_str(), "SELECT [item_num],[info] FROM [Item] ORDER BY [ID]"),
        (std::vector<std::vector<std::string>> { { "first", "1" }, { "NULL", "1" } }));
}

// Both conversions refuse the program's own databases, whatever the spelling: a plain path, a path
// through a symbolic link, one with a ".." step, and a received scale file. Each refusal leaves
// the file's bytes as they were and shows one "cannot be replaced" box. Any other existing file is
// replaced only when the user answers Yes.
TEST_F(ExcelConvertTest, NeitherConversionWritesTheProgramsOwnDatabasesOrReplacesAFileUnasked)
{
    const std::string workbook = m_folder.File("items.xls");
    WriteItemWorkbook(workbook, { { Number(1), COleVariant("x") } });
    const CString source = MakeSourceDatabase();
    // The two folder spellings differ in case as given; both are created so that each listed file
    // exists before the conversion.
    ASSERT_TRUE(MakeDirectoryPath(m_root.Native("C:\\Zuvar\\ResultData").c_str()));
    ASSERT_TRUE(MakeDirectoryPath(m_root.Native("C:\\ZUVAR\\ScaleData\\2024-03-09").c_str()));
    TempDataRoot::WriteAll(m_root.Native("C:\\Zuvar\\ResultData\\Result_Sum.mdb"), "sums");
    TempDataRoot::WriteAll(m_root.Native("C:\\ZUVAR\\ScaleData\\2024-03-09\\01.mdb"), "received");
    const std::filesystem::path link = m_folder.Path() / "manager";
    // The link makes Manager_ScaleInfo.mdb reachable under another name, so the refusal cannot
    // rely on comparing path strings.
    std::filesystem::create_directory_symlink(m_root.Native(kManagerFolder), link);
    const std::string own[] = {
        "C:\\Windows\\system\\Manager\\Manager.mdb",
        (link / "Manager_ScaleInfo.mdb").string(),
        m_root.Native("C:\\Zuvar\\ResultData") + "/../ResultData/Result_Sum.mdb",
        m_root.Native("C:\\ZUVAR\\ScaleData\\2024-03-09\\01.mdb"),
    };
    auto convert = [&](UINT command, const std::string& path) {
        // Access To Excel first asks for the source database and Excel To Access for the workbook;
        // the second dialog then gets the destination.
        FileDialogScript::PushPath(command == ID_EXCEL_TO_ACCESS ? workbook.c_str() : source.GetString());
        FileDialogScript::PushPath(path.c_str());
        Command(*LeftPane(), command);
    };
    for (UINT command : { ID_ACCESS_TO_EXCEL, ID_EXCEL_TO_ACCESS }) {
        for (const std::string& path : own) {
            SCOPED_TRACE(path);
            MessageBoxScript::Reset();
            // The bytes are read before and after the conversion, so a refusal that rewrote the
            // file with the same name would still show.
            const std::string before = TempDataRoot::ReadAll(path);
            convert(command, path);
            EXPECT_EQ(TempDataRoot::ReadAll(path), before);
            ASSERT_EQ(BoxTexts().size(), 1u);
            EXPECT_NE(BoxTexts()[0].Find("cannot be replaced"), -1) << BoxTexts()[0].GetString();
        }
        // Any other file is replaced only after a Yes.
        const std::string other = m_folder.File("other.bin");
        TempDataRoot::WriteAll(other, "old bytes");
        MessageBoxScript::Reset();
        // No keeps the file; Yes then lets the same conversion replace it, and the last box is
        // "Convert OK".
        MessageBoxScript::PushAnswer(IDNO);
        convert(command, other);
        EXPECT_EQ(TempDataRoot::ReadAll(other), "old bytes");
        EXPECT_EQ(BoxTexts(),
            std::vector<CString> { CString(other.c_str()) + " already exists.\nDo you want to replace it?" });
        MessageBoxScript::Reset();
        MessageBoxScript::PushAnswer(IDYES);
        convert(command, other);
        EXPECT_EQ(BoxTexts().back(), "Convert OK");
        EXPECT_NE(TempDataRoot::ReadAll(other), "old bytes");
    }
    // The loop ran Excel To Access last, so other.bin now holds the item database built from the
    // workbook's single row "x".
    EXPECT_EQ(Rows(m_folder.File("other.bin").c_str(), "SELECT [item_num] FROM [Item]"),
        (std::vector<std::vector<std::string>> { { "x" } }));
}

// Every way an import can stop leaves the existing store exactly as it was, with nothing beside
// it. That covers a failing first, middle or last row, a sheet with data but no header, and a
// workbook with too few sheets. A complete import then replaces the store in place, and one given
// a name without extension writes that name plus .mdb.
TEST_F(ExcelConvertTest, AnImportThatStopsLeavesTheStoreAsItWas)
{
    const CString store = MakeStore(40);
    const auto before = Rows(store, "SELECT * FROM [Item] ORDER BY [ID]");
    const std::string workbook = m_folder.File("items.xls");
    const CString tooLong(std::string(60, 'x'));
    struct Case {
        const char* what;
        // Column 1 of that row is item_num; a 60-character text there makes that row's insert
        // fail.
        long failedRow; // Item row given a cell too long for its column, 0 for none
        std::size_t sheets;
        // Writing row 1 of Add with no row 0 makes that sheet headerless.
        bool headerless; // sheet Add has a row without a header row above it
        const char* box; // in the last box
    };
    const Case cases[] = {
        { "first row fails", 1, 5, false, "1 of 40 rows could not be converted." },
        { "middle row fails", 20, 5, false, "1 of 40 rows could not be converted." },
        { "last row fails", 40, 5, false, "1 of 40 rows could not be converted." },
        { "sheet without header", 0, 5, true, "Sheet 2 (Add) has no header row" },
        { "sheet missing", 0, 2, false, "sheet 3" },
    };
    // Each case rewrites the workbook and imports into the same 40-row store, so every case starts
    // from the unchanged store that the previous case's checks proved.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkbookData data = ItemBook(40, c.sheets);
        if (c.failedRow)
            data.sheets[0].cells[{ c.failedRow, 1 }].value = COleVariant(tooLong);
        if (c.headerless)
            data.sheets[1].cells[{ 1, 1 }].value = COleVariant("7");
        ASSERT_TRUE(WriteWorkbookFile(workbook.c_str(), data));
        MessageBoxScript::Reset();
        MessageBoxScript::PushAnswer(IDYES); // replace store.mdb
        FileDialogScript::PushPath(workbook.c_str());
        FileDialogScript::PushPath(store);
        Command(*LeftPane(), ID_EXCEL_TO_ACCESS);
        ASSERT_FALSE(BoxTexts().empty());
        EXPECT_NE(BoxTexts().back().Find(c.box), -1) << BoxTexts().back().GetString();
        EXPECT_EQ(Rows(store, "SELECT * FROM [Item] ORDER BY [ID]"), before);
        // Only store.mdb: an import that stops removes its own build instead of leaving it next to
        // the store.
        EXPECT_EQ(FolderOf(store), std::vector<std::string> { "store.mdb" });
    }
    // A name typed without extension gets .mdb; a complete import replaces.
    ASSERT_TRUE(WriteWorkbookFile(workbook.c_str(), ItemBook(3)));
    MessageBoxScript::Reset();
    FileDialogScript::PushPath(workbook.c_str());
    // store ends in "store.mdb", nine characters. Cutting them leaves the folder with its
    // separator, so the typed name is "store1-back" in the same folder, and the import adds
    // ".mdb".
    FileDialogScript::PushPath(store.Left(store.GetLength() - 9) + "store1-back");
    Command(*LeftPane(), ID_EXCEL_TO_ACCESS);
    EXPECT_EQ(BoxTexts(), std::vector<CString> { "Convert OK" });
    EXPECT_EQ(FolderOf(store), (std::vector<std::string> { "store.mdb", "store1-back.mdb" }));
    // No Reset here: the Yes goes to the replace question, which store.mdb triggers because it
    // exists.
    MessageBoxScript::PushAnswer(IDYES);
    FileDialogScript::PushPath(workbook.c_str());
    FileDialogScript::PushPath(store);
    Command(*LeftPane(), ID_EXCEL_TO_ACCESS);
    EXPECT_EQ(Rows(store, "SELECT [item_num] FROM [Item] ORDER BY [ID]"),
        (std::vector<std::vector<std::string>> { { "new0" }, { "new1" }, { "new2" } }));
    EXPECT_EQ(FolderOf(store), (std::vector<std::string> { "store.mdb", "store1-back.mdb" }));
}

// Run by the next test in a child process, which it kills mid-import; the
// child works on the data root of the test that started it.
TEST_F(ExcelConvertTest, DISABLED_ImportInChild)
{
    // The parent test passes the workbook, store and data root through these variables. In an
    // ordinary run, DISABLED_ keeps the test from starting, and missing variables end it at once.
    const char* workbook = std::getenv("CALVORN_IMPORT_BOOK");
    const char* store = std::getenv("CALVORN_IMPORT_STORE");
    const char* root = std::getenv("CALVORN_IMPORT_ROOT");
    if (!workbook || !store || !root)
        return;
    // The child must see the parent's data root, so the build and note files it leaves are where
    // the parent looks for them.
    AfxSetDataRoot(root);
    MessageBoxScript::PushAnswer(IDYES);
    FileDialogScript::PushPath(workbook);
    FileDialogScript::PushPath(store);
    Command(*LeftPane(), ID_EXCEL_TO_ACCESS);
}

namespace {

// Imports workbook into store in a child process and kills it once the new
// database's transaction has begun (its journal appears); the child's id.
pid_t KillImportMidway(const std::string& workbook, const CString& store, const TempFolder& scratch)
{
    // The store's folder is the one watched for the journal.
    const std::string folder = std::filesystem::path(store.Str()).parent_path().string();
    // The child's own temporary folders go inside ours: nobody removes them after the kill.
    const std::vector<std::string> env
        = { "CALVORN_IMPORT_BOOK=" + workbook, std::string("CALVORN_IMPORT_STORE=") + store.Str(),
              "CALVORN_IMPORT_ROOT=" + AfxGetDataRoot(), "TMPDIR=" + scratch.Path().string() };
    // The build's own journal: not that of a temporary the template's copy uses.
    const KilledChild child = RunChildKilledAt(
        "ExcelConvertTest.DISABLED_ImportInChild", env, folder, [](const std::string& name) {
            // Matches only a name ending in "-journal" that does not contain ".tmp-", so a journal
            // of a temporary copy does not trigger the kill early.
            return name.ends_with("-journal") && name.find(".tmp-") == std::string::npos;
        });
    // Fails the test if the child finished or died before the journal appeared, since the checks
    // after it assume a build was left mid-transaction.
    EXPECT_TRUE(child.killedAtEvent);
    return child.pid;
}

} // namespace

// A killed import leaves the store untouched, plus its build, the build's journal and a note
// naming the pid. The next start-up removes the build and note of a dead process and keeps those
// of a live one. An import removes a dead process's build even when its own rows fail, and a clean
// import leaves only store.mdb.
TEST_F(ExcelConvertTest, AnImportKilledMidwayLeavesTheStoreAsItWasAndItsBuildGoesLater)
{
    const CString store = MakeStore(40);
    const auto before = Rows(store, "SELECT * FROM [Item] ORDER BY [ID]");
    const std::string workbook = m_folder.File("big.xls");
    // 20000 rows keep the child importing long enough to be killed after its transaction starts
    // and before it ends.
    ASSERT_TRUE(WriteWorkbookFile(workbook.c_str(), ItemBook(20000)));
    auto builds = [&](pid_t child) {
        // Names the leftovers of the import run by process child: "store.mdb.import-<pid>" and its
        // journal beside the store.
        const std::string build = "store.mdb.import-" + std::to_string(child);
        return std::vector<std::string> { "store.mdb", build, build + "-journal" };
    };
    // The note of process child's import sits in the Manager folder under the data root, named
    // after the pid.
    auto note = [&](pid_t child) {
        return m_root.Native("C:\\Windows\\system\\Manager\\Excel_Import_" + std::to_string(child) + ".txt");
    };

    // The next start removes what the killed import left.
    const pid_t first = KillImportMidway(workbook, store, m_folder);
    EXPECT_EQ(Rows(store, "SELECT * FROM [Item] ORDER BY [ID]"), before);
    EXPECT_EQ(FolderOf(store), builds(first));
    EXPECT_TRUE(TempDataRoot::Exists(note(first)));
    // A build of a process that still runs is left alone.
    const std::string running = std::string(store.Str()) + ".import-" + std::to_string(getppid());
    TempDataRoot::WriteAll(running, "building");
    TempDataRoot::WriteAll(note(getppid()), running);
    ShutDown();
    // Destroying the application and making a new one makes StartUp below do a real start, which
    // is when the leftover cleanup runs.
    m_app.reset();
    m_app = std::make_unique<CCalvornApp>();
    ASSERT_TRUE(StartUp());
    EXPECT_EQ(FolderOf(store),
        (std::vector<std::string> { "store.mdb", "store.mdb.import-" + std::to_string(getppid()) }));
    // The dead child's note goes with its build; the live parent's note stays, just as its build
    // does.
    EXPECT_FALSE(TempDataRoot::Exists(note(first)));
    EXPECT_TRUE(TempDataRoot::Exists(note(getppid())));
    // Removed by hand so the next part starts with only what the second kill leaves.
    std::filesystem::remove(running);
    std::filesystem::remove(note(getppid()));
    EXPECT_EQ(Rows(store, "SELECT * FROM [Item] ORDER BY [ID]"), before);

    // The next import removes a killed import's build its note names, even
    // when its own rows fail; the build of a process that runs stays.
    const pid_t second = KillImportMidway(workbook, store, m_folder);
    EXPECT_EQ(FolderOf(store), builds(second));
    // The running build is put back without its note, and must still survive the import below.
    TempDataRoot::WriteAll(running, "building");
    WorkbookData failing = ItemBook(3);
    failing.sheets[0].cells[{ 2, 1 }].value = COleVariant(CString(std::string(60, 'x')));
    ASSERT_TRUE(WriteWorkbookFile(workbook.c_str(), failing));
    ImportInto(workbook, store.Str());
    EXPECT_NE(BoxTexts().back().Find("1 of 3 rows could not be converted."), -1);
    // The second child's build and journal are gone even though this import failed; the running
    // build is left.
    EXPECT_EQ(FolderOf(store),
        (std::vector<std::string> { "store.mdb", "store.mdb.import-" + std::to_string(getppid()) }));
    EXPECT_FALSE(TempDataRoot::Exists(note(second)));
    EXPECT_EQ(Rows(store, "SELECT * FROM [Item] ORDER BY [ID]"), before);
    // With the running build gone, the clean import below leaves store.mdb alone in its folder.
    std::filesystem::remove(running);
    ASSERT_TRUE(WriteWorkbookFile(workbook.c_str(), ItemBook(3)));
    ImportInto(workbook, store.Str());
    EXPECT_EQ(BoxTexts().back(), "Convert OK");
    EXPECT_EQ(FolderOf(store), std::vector<std::string> { "store.mdb" });
    EXPECT_EQ(Rows(store, "SELECT [item_num] FROM [Item] ORDER BY [ID]"),
        (std::vector<std::vector<std::string>> { { "new0" }, { "new1" }, { "new2" } }));
}

// A store on a full disk: the import's build cannot be made. The box names the store with "=>DB
// File not making", and only the disk's filler stays beside the store. Once the disk is freed, the
// same import replaces the store.
TEST_F(ExcelConvertTest, AFullDiskNamesTheStoreAndLeavesNothingBeside)
{
    const std::string workbook = m_folder.File("items.xls");
    ASSERT_TRUE(WriteWorkbookFile(workbook.c_str(), ItemBook(3)));
    const std::string folder = m_folder.File("full");
    FullDisk disk;
    // 4 << 20 is 4 MiB. A mount can be refused outside a privileged environment, and then the test
    // is skipped instead of failed.
    if (!disk.Mount(folder, 4 << 20))
        GTEST_SKIP() << "no tmpfs can be mounted here";
    const std::string store = folder + "/store.mdb";
    // The store is built elsewhere and copied in before the disk is filled, since nothing can be
    // written afterwards.
    std::filesystem::copy_file(MakeStore(2).Str(), store);
    const auto before = Rows(store.c_str(), "SELECT * FROM [Item] ORDER BY [ID]");
    // The snapshot is taken before the fill, so the store's comparison does not depend on reading
    // from a full disk.
    ASSERT_TRUE(disk.Fill());
    ImportInto(workbook, store);
    EXPECT_EQ(BoxTexts().back(), CString((store + " =>DB File not making").c_str()));
    EXPECT_EQ(FolderOf(store.c_str()), (std::vector<std::string> { ".filler", "store.mdb" }));
    EXPECT_EQ(Rows(store.c_str(), "SELECT * FROM [Item] ORDER BY [ID]"), before);
    disk.Free();
    ImportInto(workbook, store);
    EXPECT_EQ(BoxTexts().back(), "Convert OK");
    EXPECT_EQ(FolderOf(store.c_str()), std::vector<std::string> { "store.mdb" });
    EXPECT_EQ(Rows(store.c_str(), "SELECT [item_num] FROM [Item] ORDER BY [ID]"),
        (std::vector<std::vector<std::string>> { { "new0" }, { "new1" }, { "new2" } }));
}

// An Excel 95 (BIFF5) workbook imports like a newer one, decoding labels by the stream's code
// page. Two damaged forms are refused with their exact cause before the target dialog appears, so
// no database is ever created.
TEST_F(ExcelConvertTest, AnExcel95WorkbookIsImportedAndADamagedOneRefused)
{
    // Row 1's ID cell stays empty, so only item_num and item_name come from the sheet; mg_id is
    // the user's.
    ByteBuffer item = Biff5Label(1, 1, "00123");
    PutBytes(item, Biff5Label(1, 2, "\xBB\xE7\xB0\xFA")); // 사과 in code page 949
    const ByteBuffer stream = Excel95Workbook(item);
    const std::string workbook = m_folder.File("old.xls");
    ASSERT_TRUE(WriteWorkbookStreamFile(workbook.c_str(), stream));
    const std::string target = m_folder.File("old.mdb");
    ImportInto(workbook, target);
    EXPECT_EQ(BoxTexts(), std::vector<CString> { "Convert OK" });
    EXPECT_EQ(Rows(target.c_str(), "SELECT [item_num],[item_name],[mg_id] FROM [Item]"),
        (std::vector<std::vector<std::string>> { { "00123", "사과", "kim" } }));

    // Refused before a database is asked for: the last text's length runs
    // past the stream; every tenth of 30 names claims 200 bytes more than its
    // record holds (the first such cell named).
    ByteBuffer cut = stream;
    // Records are walked in order, so last ends at the offset of the final 0x0204 record in the
    // stream.
    std::size_t last = 0;
    for (const BiffRecord& record : WalkRecords(stream))
        if (record.type == 0x0204)
            last = record.offset;
    // The bytes at offsets 2 to 4 of that record are changed so that it claims more bytes than the
    // stream holds, which gives the first refusal text.
    cut[last + 2] = 0xF0;
    cut[last + 3] = 0xFF;
    cut[last + 4] ^= 0x01;
    ByteBuffer names;
    for (std::uint16_t row = 1; row <= 30; ++row) {
        ByteBuffer name = Biff5Label(row, 2, "Item " + std::to_string(row));
        // Rows 10, 20 and 30 get the bad length. Row index 10 at column 2 is cell C11, the first
        // damaged cell in reading order, which the message names.
        if (row % 10 == 0)
            name[10] = static_cast<std::uint8_t>(name[10] + 200);
        PutBytes(names, name);
    }
    const std::pair<ByteBuffer, std::string> damaged[] = {
        { cut, "a record runs past the end of its stream." },
        { Excel95Workbook(names), "cell C11 of sheet \"Item\" runs past its record." },
    };
    for (const auto& [bytes, why] : damaged) {
        ASSERT_TRUE(WriteWorkbookStreamFile(workbook.c_str(), bytes));
        FileDialogScript::Reset();
        ImportInto(workbook, m_folder.File("never.mdb"));
        // The refusal gives the path and then the damage cause, in one box.
        EXPECT_EQ(BoxTexts(),
            std::vector<CString> { CString(("The workbook could not be read.\nCannot open \"" + workbook
                + "\": The workbook is damaged: " + why)
                                               .c_str()) });
        // One dialog record: the workbook dialog was shown and the target dialog was not.
        EXPECT_EQ(FileDialogScript::Records().size(), 1u);
        EXPECT_FALSE(TempDataRoot::Exists(m_folder.File("never.mdb")));
    }
}

// Workbooks built to break the reader end with one message each, and each import must raise peak
// memory by less than 100 MB. The cases are damaged cells, sheets pointing at one place, a file
// that is only a compound header, and two out-of-range dates. A date of 3e6 imports as "3000000",
// while a date of 1e300 makes its row fail.
TEST_F(ExcelConvertTest, CraftedWorkbooksEndWithTheirMessage)
{
    auto peakKb = [] {
        rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_maxrss;
    };
    // 3000 entries over one sheet of 1000 rows: refused at once.
    const ByteBuffer stream = BuildWorkbookStream(ItemBook(1000));
    // The first 0x0085 record's first four bytes give the stream position of the first sheet;
    // every added entry repeats that position.
    std::uint32_t first = 0;
    for (const BiffRecord& record : WalkRecords(stream))
        if (record.type == 0x0085 && first == 0)
            first = U32At(record.data, 0);
    ByteBuffer entries;
    for (int i = 0; i < 3000; ++i)
        PutBytes(entries, SheetEntry(first));
    const std::string many = m_folder.File("many.xls");
    // WithGlobals puts the 3000 entries among the workbook's global records, so the refusal must
    // come from their shared position, not from reading 1000 rows 3000 times.
    ASSERT_TRUE(WriteWorkbookStreamFile(many.c_str(), WithGlobals(stream, entries)));
    const std::string header = m_folder.File("header.xls");
    TempDataRoot::WriteAll(header, CompoundHeaderOnly());
    WorkbookData dates = ItemBook(1);
    dates.sheets[0].cells[{ 1, 1 }].value = COleVariant(3e6, VT_DATE);
    const std::string date = m_folder.File("date.xls");
    ASSERT_TRUE(WriteWorkbookFile(date.c_str(), dates));
    // The same workbook data is reused; only the date changes before the second file is written.
    dates.sheets[0].cells[{ 1, 1 }].value = COleVariant(1e300, VT_DATE);
    const std::string huge = m_folder.File("huge.xls");
    ASSERT_TRUE(WriteWorkbookFile(huge.c_str(), dates));

    // Cells another program wrote damaged: each refuses the workbook, named.
    const auto damaged = [&](const char* name, const ByteBuffer& records, bool excel95 = false) {
        ByteBuffer bytes = excel95 ? Excel95Workbook(records) : BuildWorkbookStream(ItemBook(3));
        if (!excel95)
            InsertIntoSheet(bytes, 0, records);
        const std::string path = m_folder.File(name);
        EXPECT_TRUE(WriteWorkbookStreamFile(path.c_str(), bytes));
        return path;
    };
    // Builds a 0x0203 record holding value at (row, column). The row takes a single byte with 0
    // above it, so rows past 255 cannot be made here; the column takes two bytes, so 300 fits.
    const auto number = [](std::uint16_t row, std::uint16_t column, double value) {
        ByteBuffer data = { static_cast<std::uint8_t>(row), 0, static_cast<std::uint8_t>(column),
            static_cast<std::uint8_t>(column >> 8), 15, 0 };
        PutBytes(data, NumberResult(value));
        return BiffRecordBytes(0x0203, data);
    };
    const auto refused = [](const std::string& path, const char* why) {
        return "The workbook could not be read.\nCannot open \"" + path
            + "\": The workbook is damaged: " + why;
    };
    // Row 2, column 8 is cell I3.
    const std::string nanPrice = damaged("nan.xls", number(2, 8, std::nan("")));
    // In the Excel 95 workbook, row 1 at column 8 is cell I2; HUGE_VAL is infinite and so, like
    // NaN, not finite.
    const std::string nanPrice95 = damaged("nan95.xls", number(1, 8, HUGE_VAL), true);
    const std::string noText = damaged("notext.xls", FormulaRecord(2, 2, FormulaResult(0, 0)));
    // Column 300 from 0 is the 301st column, 11 × 26 + 15, which is KO. That is past IV, the last
    // of the sheet's 256 columns.
    const std::string farCell = damaged("far.xls", number(1, 300, 1.0));

    struct Case {
        std::string workbook;
        std::string box; // the start of the last box
        // Also decides whether the target must exist after the command: -1 means it must not.
        long items; // -1: the target is not written
        std::string firstItem;
    };
    const Case cases[] = {
        { nanPrice, refused(nanPrice, "cell I3 of sheet \"Item\" holds a number that is not finite."), -1,
            "" },
        { nanPrice95, refused(nanPrice95, "cell I2 of sheet \"Item\" holds a number that is not finite."), -1,
            "" },
        { noText, refused(noText, "cell C3 of sheet \"Item\" is a formula whose text result is missing."), -1,
            "" },
        { farCell, refused(farCell, "cell KO2 of sheet \"Item\" lies past the sheet's last column."), -1,
            "" },
        // Two sheets at one place: damaged, said before any row is read.
        { many,
            "The workbook could not be read.\nCannot open \"" + many
                + "\": The workbook is damaged: sheet \"Item\" is where another sheet is.",
            -1, "" },
        { header, "The workbook could not be read.\nCannot open \"" + header + "\": The file is not", -1,
            "" },
        { date, "Convert OK", 1, "3000000" },
        { huge, "1 of 1 rows could not be converted.", -1, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.workbook);
        const std::string target = m_folder.File("target.mdb");
        // Removed before each case, so Exists below reflects only this case's import.
        std::filesystem::remove(target);
        MessageBoxScript::Reset();
        FileDialogScript::Reset();
        FileDialogScript::PushPath(c.workbook.c_str());
        FileDialogScript::PushPath(target.c_str());
        const long before = peakKb();
        Command(*LeftPane(), ID_EXCEL_TO_ACCESS);
#ifndef __SANITIZE_ADDRESS__ // the address sanitizer keeps freed memory aside
        EXPECT_LT(peakKb() - before, 100 * 1024);
#endif
        ASSERT_FALSE(BoxTexts().empty());
        // Only the start of the last box is compared, since some messages go on with text these
        // checks leave open.
        EXPECT_EQ(BoxTexts().back().Left(static_cast<int>(c.box.size())), CString(c.box.c_str()))
            << BoxTexts().back().GetString();
        ASSERT_EQ(TempDataRoot::Exists(target), c.items >= 0);
        if (c.items < 0) {
            EXPECT_FALSE(TempDataRoot::Exists(target));
            continue;
        }
        const auto rows = Rows(target.c_str(), "SELECT [item_num] FROM [Item] ORDER BY [ID]");
        ASSERT_EQ(static_cast<long>(rows.size()), c.items);
        // Only the first row is checked; the count above already holds the rest.
        EXPECT_EQ(rows[0][0], c.firstItem);
    }
}

// Failures name their cause. A save into a missing folder gives the system's reason and opens no
// workbook. A text file named .xls is refused as damaged before the target dialog. A store in a
// missing folder, or one whose name is a folder, gets "=>DB File not making" and leaves nothing
// behind.
TEST_F(ExcelConvertTest, SaveAndOpenFailuresNameTheirCause)
{
    // A workbook saved into a missing folder.
    const CString source = MakeSourceDatabase();
    FileDialogScript::PushPath(source);
    const std::string missing = m_folder.File("no/such/folder/items.xls");
    FileDialogScript::PushPath(missing.c_str());
    Command(*LeftPane(), ID_ACCESS_TO_EXCEL);
    EXPECT_EQ(BoxTexts(),
        std::vector<CString> { CString(
            ("Cannot save the workbook as \"" + missing + "\": No such file or directory").c_str()) });
    // The shell open comes only after a successful save, so none is recorded.
    EXPECT_TRUE(AfxGetShellRecords().empty());

    // A file that is no workbook; no database is asked for.
    MessageBoxScript::Reset();
    FileDialogScript::Reset();
    const std::string text = m_folder.File("list.xls");
    // Semicolon-separated text under a .xls name: the extension alone does not make it a workbook.
    TempDataRoot::WriteAll(text, "ID;item_num\r\n1;2\r\n");
    FileDialogScript::PushPath(text.c_str());
    Command(*LeftPane(), ID_EXCEL_TO_ACCESS);
    ASSERT_EQ(BoxTexts().size(), 1u);
    EXPECT_EQ(BoxTexts()[0].Left(32), "The workbook could not be read.\n");
    EXPECT_NE(BoxTexts()[0].Find("damaged"), -1) << BoxTexts()[0].GetString();
    EXPECT_EQ(FileDialogScript::Records().size(), 1u);

    // A store in a missing folder, and one whose name is a folder's: nothing
    // is built or left behind.
    const std::string workbook = m_folder.File("items.xls");
    WriteItemWorkbook(workbook, { { Number(1), COleVariant("x") } });
    const std::string folder = m_folder.File("shelf.mdb");
    // A folder named shelf.mdb stands in the way of writing a file by that name.
    std::filesystem::create_directory(folder);
    for (const std::string& target : { m_folder.File("no/such/store.mdb"), folder }) {
        SCOPED_TRACE(target);
        ImportInto(workbook, target);
        EXPECT_EQ(BoxTexts().back(), CString((target + " =>DB File not making").c_str()));
    }
    // The import put nothing inside the folder it could not replace.
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    // FolderOf lists the parent of shelf.mdb, which is m_folder. It shows that neither "no" folder
    // was created and that no build was left beside the targets.
    EXPECT_EQ(FolderOf(CString(folder.c_str())),
        (std::vector<std::string> { "items.xls", "list.xls", "shelf.mdb" }));
}

// Cancelling either dialog of either command shows no box. Access To Excel records one dialog when
// cancelled at the first and two when cancelled at the second, and so does Excel To Access, which
// makes six. A file that is no item database gets one box, and the save dialog is not shown.
TEST_F(ExcelConvertTest, CancelOrNoItemDatabaseChangesNothing)
{
    // Cancelled at the first dialog, then at the second.
    FileDialogScript::PushCancel();
    Command(*LeftPane(), ID_ACCESS_TO_EXCEL);
    FileDialogScript::PushPath(MakeSourceDatabase());
    FileDialogScript::PushCancel();
    Command(*LeftPane(), ID_ACCESS_TO_EXCEL);
    FileDialogScript::PushCancel();
    Command(*LeftPane(), ID_EXCEL_TO_ACCESS);
    const std::string workbook = m_folder.File("items.xls");
    // An empty row list still writes a workbook with the Item header, so the first dialog can be
    // given a real file.
    WriteItemWorkbook(workbook, {});
    FileDialogScript::PushPath(workbook.c_str());
    FileDialogScript::PushCancel();
    Command(*LeftPane(), ID_EXCEL_TO_ACCESS);
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(FileDialogScript::Records().size(), 6u);

    // A file that is no item database: the probe's message, no workbook.
    const std::string notItems = m_folder.File("other.mdb");
    TempDataRoot::WriteAll(notItems, "not a database");
    FileDialogScript::PushPath(notItems.c_str());
    FileDialogScript::PushPath(m_folder.File("never.xls").c_str());
    Command(*LeftPane(), ID_ACCESS_TO_EXCEL);
    EXPECT_EQ(BoxTexts().size(), 1u);
    EXPECT_FALSE(TempDataRoot::Exists(m_folder.File("never.xls")));
    // The seventh record is the open dialog alone; the save dialog was not shown.
    EXPECT_EQ(FileDialogScript::Records().size(), 7u);
}

// The workbook resource "EXCEL" 224 holds five sheets, named after the tables. Each sheet's header
// row lists the table's fields in database order and nothing else, since the cell count equals the
// field count. The header cells are bold, as the export writes them.
TEST_F(ExcelConvertTest, WorkbookTemplateHoldsTheItemTablesHeaders)
{
    const std::span<const std::uint8_t> bytes = AfxGetResource("EXCEL", 224);
    ASSERT_FALSE(bytes.empty());
    const std::string path = m_folder.File("template.xls");
    // The resource bytes go to a file because the reader works on paths.
    TempDataRoot::WriteAll(path, std::string(bytes.begin(), bytes.end()));
    WorkbookData book;
    ASSERT_TRUE(ReadWorkbookFile(path.c_str(), book));
    ASSERT_EQ(book.sheets.size(), 5u);
    // Each sheet's header is its table's columns in the item database.
    const CString items = MakeItemDatabase("columns.mdb");
    CDaoDatabase db;
    db.Open(items, FALSE, FALSE, kStoreConnect);
    for (std::size_t n = 0; n < 5; ++n) {
        const SheetData& sheet = book.sheets[n];
        EXPECT_EQ(sheet.name, kExcelTables[n]);
        CDaoRecordset rs(&db);
        rs.Open(AFX_DAO_USE_DEFAULT_TYPE, CString("SELECT * FROM [") + kExcelTables[n] + "]");
        // Equal counts mean row 0 is the only content: any extra cell would raise the sheet's
        // count above the field count.
        ASSERT_EQ(sheet.cells.size(), static_cast<std::size_t>(rs.GetFieldCount())) << kExcelTables[n];
        for (short j = 0; j < rs.GetFieldCount(); ++j) {
            CDaoFieldInfo info;
            rs.GetFieldInfo(j, info);
            EXPECT_EQ(sheet.cells.at({ 0, j }).value.bstrVal, info.m_strName) << kExcelTables[n];
        }
        rs.Close();
    }
    db.Close();
    // Bold headers, as the conversion writes them.
    const std::string dump = XlrdDump(path);
    EXPECT_TRUE(HasLine(dump, "C 0 0 1 1 ID"));
    EXPECT_TRUE(HasLine(dump, "C 0 1 1 1 land_str"));
}

// New Excel File writes the template whole or not at all. Killed midway it
// leaves the empty file empty (and a temporary); refused by a full disk, a
// read-only folder or a read-only file it tells the file error and leaves the
// file as it was. The next New File leaves the template and nothing beside it.
TEST_F(ExcelConvertTest, ANewExcelFileKilledOrRefusedLeavesNoPartOfAWorkbook)
{
    enum class Fault { Killed, FullDisk, ReadOnlyFolder, ReadOnlyFile };
    const std::span<const std::uint8_t> bytes = AfxGetResource("EXCEL", 224);
    const std::string templateBytes(bytes.begin(), bytes.end());
    // The kill below comes 4096 bytes into the write, so the template must be larger for that
    // point to fall inside it.
    ASSERT_GT(templateBytes.size(), 4096u);
    const std::string folder = m_folder.File("new");
    const std::string file = folder + "/new.xls";
    const CString told = CString(file.c_str()) + " =>DB File not making";
    const std::pair<Fault, std::optional<std::string>> cases[]
        = { { Fault::Killed, "" }, { Fault::FullDisk, std::nullopt }, { Fault::ReadOnlyFolder, std::nullopt },
              { Fault::ReadOnlyFile, "keep me" } };
    for (const auto& [fault, before] : cases) {
        SCOPED_TRACE(static_cast<int>(fault));
        FullDisk disk;
        ReadOnlyPath readOnly;
        std::filesystem::create_directories(folder);
        // When no disk can be mounted the full-disk case is left out silently; the other faults
        // still run.
        if (fault == Fault::FullDisk && !disk.Mount(folder))
            continue;
        if (before)
            TempDataRoot::WriteAll(file, *before);
        MessageBoxScript::Reset();
        if (fault == Fault::Killed) {
            // Calls WriteExcelTemplate directly in a child that is killed mid-write, so no box is
            // shown.
            ASSERT_NE(RunKilledMidWrite([&] { (void)WriteExcelTemplate(224, file.c_str()); }, 4096), 0);
        } else {
            ASSERT_TRUE(fault == Fault::FullDisk
                    ? disk.Fill()
                    : readOnly.Apply(fault == Fault::ReadOnlyFile ? file : folder));
            FileDialogScript::PushPath(file.c_str());
            Command(*LeftPane(), ID_EXCEL_NEW_FILE);
        }
        EXPECT_EQ(
            BoxTexts(), fault == Fault::Killed ? std::vector<CString> {} : std::vector<CString> { told });
        // Undone before the checks, so the folder can be listed and the second New File can write.
        disk.Free();
        readOnly.Undo();
        EXPECT_EQ(TempDataRoot::Exists(file), before.has_value());
        // Compared as wholes: a workbook's bytes make no useful message.
        EXPECT_TRUE(TempDataRoot::ReadAll(file) == before.value_or(""));
        // Counts the existing file when there was one, plus the one temporary a killed write
        // leaves.
        EXPECT_EQ(FolderOf(file.c_str()).size(), (before ? 1u : 0u) + (fault == Fault::Killed ? 1u : 0u));
        FileDialogScript::PushPath(file.c_str());
        Command(*LeftPane(), ID_EXCEL_NEW_FILE);
        // The read-only file still holds "keep me" after the undo, and a non-empty file is left as
        // it is. In every other case the file is missing or empty, so it receives the template.
        EXPECT_TRUE(TempDataRoot::ReadAll(file) == (fault == Fault::ReadOnlyFile ? *before : templateBytes));
        EXPECT_EQ(FolderOf(file.c_str()), std::vector<std::string> { "new.xls" });
        std::filesystem::remove(file);
    }
}

// New Excel File writes the template into a file that does not exist or is empty, and leaves a
// file with any bytes untouched, with no box. The fourth dialog is cancelled. Failures to create
// or read the file show "=>DB File not making". A template id that does not exist fails with no
// file and no box, and the id is taken as 16 bits.
TEST_F(ExcelConvertTest, NewExcelFileWritesTheTemplateOnlyIntoAnEmptyFile)
{
    const std::span<const std::uint8_t> bytes = AfxGetResource("EXCEL", 224);
    const std::string templateBytes(bytes.begin(), bytes.end());
    const std::string fresh = m_folder.File("new.xls");
    const std::string empty = m_folder.File("empty.xls");
    const std::string full = m_folder.File("full.xls");
    TempDataRoot::WriteAll(empty, "");
    TempDataRoot::WriteAll(full, "keep me");
    // Three paths and a cancel for four commands, in that order.
    for (const std::string& path : { fresh, empty, full })
        FileDialogScript::PushPath(path.c_str());
    FileDialogScript::PushCancel();
    for (int i = 0; i < 4; ++i)
        Command(*LeftPane(), ID_EXCEL_NEW_FILE);
    EXPECT_EQ(TempDataRoot::ReadAll(fresh), templateBytes);
    EXPECT_EQ(TempDataRoot::ReadAll(empty), templateBytes);
    EXPECT_EQ(TempDataRoot::ReadAll(full), "keep me");
    // A file that already holds bytes is not an error: the call returns true and leaves the file
    // alone.
    EXPECT_TRUE(WriteExcelTemplate(224, full.c_str())); // left as it is: no failure
    const std::vector<FileDialogRecord> dialogs = FileDialogScript::Records();
    ASSERT_EQ(dialogs.size(), 4u);
    EXPECT_TRUE(dialogs[0].open);
    EXPECT_EQ(dialogs[0].title, "New Excel File");
    EXPECT_EQ(dialogs[0].filter, "xls File(*.xls)|*.xls||");
    EXPECT_TRUE(BoxTexts().empty());

    // A file that cannot be created, one that cannot be read (a folder), and
    // a template that does not exist.
    const std::string missing = m_folder.File("no/folder/new.xls");
    const std::string folder = m_folder.Path().string();
    // A path in a missing folder cannot be created; a folder's path cannot be read as a file. Each
    // gives one box naming the path.
    EXPECT_FALSE(WriteExcelTemplate(224, missing.c_str()));
    EXPECT_FALSE(WriteExcelTemplate(224, folder.c_str()));
    EXPECT_EQ(BoxTexts(),
        (std::vector<CString> { CString(missing.c_str()) + " =>DB File not making",
            CString(folder.c_str()) + " =>DB File not making" }));
    // Resource 225 does not exist: the call fails before creating the file and shows no box.
    EXPECT_FALSE(WriteExcelTemplate(225, m_folder.File("none.xls").c_str()));
    EXPECT_FALSE(TempDataRoot::Exists(m_folder.File("none.xls")));
    // Still two boxes, the two above: the missing template added none.
    EXPECT_EQ(MessageBoxScript::Count(), 2u);
    // The id counts as 16 bits.
    EXPECT_TRUE(WriteExcelTemplate(0x10000 + 224, m_folder.File("wide.xls").c_str()));
    EXPECT_EQ(TempDataRoot::ReadAll(m_folder.File("wide.xls")), templateBytes);
}
