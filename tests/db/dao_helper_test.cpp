/*
 * Exercises the DAO helper classes against a scratch item store that the fixture copies from
 * template 150 into a temporary folder and fills with three items. The first tests need no store
 * and pin how CDaoHelper::VariantToText renders each variant type. The rest drive the general,
 * reservation, item, manager and checked helpers through row reads, sums, statements, batches,
 * transactions and a two-thread run. ScopedMessageBoxScript records every message box instead of
 * showing it, so each test asserts how many error boxes appeared and with which text and type. The
 * general helper closes itself after every Execute, so callers reopen it before the next one.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <thread>

#include "db/checked_dao_helper.h"
#include "db/dao_helper.h"
#include "db/general_dao_helper.h"
#include "db/item_db_worker.h"
#include "db/manager_db_worker.h"
#include "db/reservation_dao_helper.h"
#include "db/sql_text.h"
#include "db/store_paths.h"
#include "platform/base/resource.h"
#include "platform/dao/dao_exception.h"
#include "tests/support/db_lock.h"
#include "tests/support/temp_folder.h"
#include "tests/support/ui_pump.h"

namespace {

// Builds the reply text the readers return: each value is followed by a tab and "jo/", the last
// one included, so Row({"1", "apple"}) is "1<tab>jo/apple<tab>jo/". An empty list gives an empty
// string.
CString Row(std::initializer_list<const char*> values)
{
    CString text;
    for (const char* v : values) {
        text += v;
        text += "\tjo/";
    }
    return text;
}

// Empty and VT_NULL variants both print as NULL and integers print in decimal with their sign.
// Strings pass through unchanged, quotes and non-ASCII text included, and VT_BOOL prints TRUE or
// FALSE from its value.
TEST(VariantToTextTest, ScalarsFollowTheirFormats)
{
    EXPECT_EQ(CDaoHelper::VariantToText(COleVariant()), "NULL");
    EXPECT_EQ(CDaoHelper::VariantToText(COleVariant::OfType(VT_NULL)), "NULL");
    EXPECT_EQ(CDaoHelper::VariantToText(COleVariant(static_cast<SHORT>(-5))), "-5");
    EXPECT_EQ(CDaoHelper::VariantToText(COleVariant(17)), "17");
    // Single and double values share one exponent format with six fraction digits and a signed
    // three-digit exponent, so 12.5f gives 1.250000e+001 and 1e100 fills the three digits as
    // e+100.
    EXPECT_EQ(CDaoHelper::VariantToText(COleVariant(2.0)), "2.000000e+000");
    EXPECT_EQ(CDaoHelper::VariantToText(COleVariant(12.5f)), "1.250000e+001");
    EXPECT_EQ(CDaoHelper::VariantToText(COleVariant(-1.5e-7)), "-1.500000e-007");
    EXPECT_EQ(CDaoHelper::VariantToText(COleVariant(1e100)), "1.000000e+100");
    // COleCurrency(12, 5000) is 12 units and 5000 ten-thousandths; the text drops trailing zeros
    // and gives 12.5.
    EXPECT_EQ(CDaoHelper::VariantToText(COleVariant(COleCurrency(12, 5000))), "12.5");
    // An OLE date counts days from 30 December 1899, so 3.75 is 2 January 1900 at 18:00. The text
    // keeps month, day and two-digit year as 01 02 00 and drops the time.
    EXPECT_EQ(CDaoHelper::VariantToText(COleVariant(3.75, VT_DATE)), "01 02 00");
    EXPECT_EQ(CDaoHelper::VariantToText(COleVariant("사과 'a'")), "사과 'a'");
    EXPECT_EQ(CDaoHelper::VariantToText(COleVariant(static_cast<SHORT>(1), VT_BOOL)), "TRUE");
    EXPECT_EQ(CDaoHelper::VariantToText(COleVariant(static_cast<SHORT>(0), VT_BOOL)), "FALSE");
    // A VT_UI1 prints as 0x followed by two upper-case hex digits.
    EXPECT_EQ(CDaoHelper::VariantToText(COleVariant(static_cast<BYTE>(0x0A))), "0x0A");
}

// Types with no value format print their VT_ name.
TEST(VariantToTextTest, OtherCodesGiveTheirNamesOrNothing)
{
    EXPECT_EQ(CDaoHelper::VariantToText(COleVariant::OfType(VT_DISPATCH)), "VT_DISPATCH");
    EXPECT_EQ(CDaoHelper::VariantToText(COleVariant::OfType(VT_UNKNOWN)), "VT_UNKNOWN");
    EXPECT_EQ(CDaoHelper::VariantToText(COleVariant::OfType(VT_I8)), "VT_I8");
    EXPECT_EQ(CDaoHelper::VariantToText(COleVariant::OfType(VT_LPWSTR)), "VT_LPWSTR");
    EXPECT_EQ(CDaoHelper::VariantToText(COleVariant::OfType(VT_CLSID)), "VT_CLSID");
    EXPECT_EQ(CDaoHelper::VariantToText(COleVariant::OfType(VT_I1)), "VT_I1");
    EXPECT_EQ(CDaoHelper::VariantToText(COleVariant::OfType(VT_FILETIME)), "VT_FILETIME");
    // VT_DECIMAL and codes with no name, here 15 and 73, give an empty string rather than an
    // error.
    EXPECT_EQ(CDaoHelper::VariantToText(COleVariant::OfType(VT_DECIMAL)), "");
    EXPECT_EQ(CDaoHelper::VariantToText(COleVariant::OfType(15)), "");
    EXPECT_EQ(CDaoHelper::VariantToText(COleVariant::OfType(73)), "");
}

// VT_ARRAY adds "Array of " and VT_BYREF adds "Pointer to ", in that order, before the base name.
// A byte vector becomes a VT_UI1 array.
TEST(VariantToTextTest, ArrayAndReferenceBitsGivePrefixes)
{
    EXPECT_EQ(CDaoHelper::VariantToText(COleVariant(std::vector<BYTE> { 1, 2, 3 })), "Array of VT_UI1");
    EXPECT_EQ(CDaoHelper::VariantToText(COleVariant::OfType(VT_BYREF | VT_I4)), "Pointer to VT_I4");
    EXPECT_EQ(CDaoHelper::VariantToText(COleVariant::OfType(VT_ARRAY | VT_BYREF | VT_BSTR)),
        "Array of Pointer to VT_BSTR");
    EXPECT_EQ(CDaoHelper::VariantToText(COleVariant::OfType(VT_BYREF | VT_BOOL)), "Pointer to VT_BOOL");
    // The prefix is written even when the base name is empty, as VT_DECIMAL's is, leaving "Array
    // of " on its own.
    EXPECT_EQ(CDaoHelper::VariantToText(COleVariant::OfType(VT_ARRAY | VT_DECIMAL)), "Array of ");
}

// An item database from template 150 with three items.
class DaoHelperTest : public ::testing::Test {
protected:
    // Copies the template to items.mdb and adds three items whose IDs the tests take as 1, 2 and 3
    // in insert order. Item 1 has a name and price 12, item 2 has price 3 but no name, and item 3
    // has a name but no price.
    void SetUp() override
    {
        m_path = m_folder.FromTemplate(150, "items.mdb");
        CGeneralDaoHelper setup;
        setup.OpenDatabase(m_path);
        setup.Execute("INSERT INTO [Item]([item_num], [item_name], [unitprice], [mg_id]) VALUES('1', "
                      "'apple', '12', 'vexo')");
        // The general helper closes its database after each Execute, so every insert starts with a
        // new open.
        setup.OpenDatabase(m_path);
        setup.Execute("INSERT INTO [Item]([item_num], [unitprice], [mg_id]) VALUES('2', '3', 'vexo')");
        setup.OpenDatabase(m_path);
        setup.Execute("INSERT INTO [Item]([item_num], [item_name], [mg_id]) VALUES('3', '배', 'Kim')");
    }

    TempFolder m_folder;
    // Records the message boxes shown during the test instead of displaying them.
    ScopedMessageBoxScript m_boxes;
    std::string m_path;
};

// GetRecordAt(sql, n) gives row n counted from zero, with NULL for empty columns, and GetFirstRow
// is row 0. GetRows joins every row into one separated text. GetValueAt(sql, 2) gives row 2's
// values with no separator, so "3", the name and "3" run together.
TEST_F(DaoHelperTest, RowReadersReturnReplyRowsAndFalseForNoRow)
{
    CGeneralDaoHelper db;
    db.OpenDatabase(m_path);
    const CString sql = "SELECT [item_num], [item_name], [ID] FROM [Item] ORDER BY [ID]";
    EXPECT_EQ(db.GetRecordAt(sql, 0), Row({ "1", "apple", "1" }));
    EXPECT_EQ(db.GetRecordAt(sql, 1), Row({ "2", "NULL", "2" }));
    // An index past the last row gives an empty string, while a query that matches nothing gives
    // FALSE from every reader.
    EXPECT_EQ(db.GetRecordAt(sql, 3), "");
    EXPECT_EQ(db.GetFirstRow(sql), Row({ "1", "apple", "1" }));
    EXPECT_EQ(db.GetValueAt(sql, 2), "3배3");
    EXPECT_EQ(db.GetRows(sql), Row({ "1", "apple", "1", "2", "NULL", "2", "3", "배", "3" }));
    const CString none = "SELECT [item_num] FROM [Item] WHERE [item_num] = 'none'";
    EXPECT_EQ(db.GetRecordAt(none, 0), "FALSE");
    EXPECT_EQ(db.GetValueAt(none, 0), "FALSE");
    EXPECT_EQ(db.GetFirstRow(none), "FALSE");
    EXPECT_EQ(db.GetRows(none), "FALSE");
    // The count is 0 after the empty read and 1 after reading three rows, so it reflects the
    // engine's count at open time, not the number of rows.
    EXPECT_EQ(db.GetRecordCount(), 0);
    db.GetRows(sql);
    EXPECT_EQ(db.GetRecordCount(), 1); // DAO's count right after the open

    // The reservation helper reports whether its open succeeded, and GetValues joins every value
    // of every row without separators. 'VEXO' matches the stored 'vexo', so the comparison ignores
    // case.
    CReservationDaoHelper reservation;
    EXPECT_TRUE(reservation.OpenDatabase(m_path));
    EXPECT_EQ(
        reservation.GetValues("SELECT [item_num], [mg_id] FROM [Item] WHERE [mg_id] = 'VEXO'"), "1vexo2vexo");
    EXPECT_EQ(reservation.GetValues(none), "FALSE");
    // None of the readers shows a box when a query returns no rows.
    EXPECT_TRUE(m_boxes.Records().empty());
}

// A store of an older build (the template's salt) gets a salt of its own,
// once, and keeps its rows.
TEST_F(DaoHelperTest, AnOlderStoreGetsASaltOfItsOwnOnce)
{
    // Reads the first 16 bytes of the store file, the part GiveOlderStoreOwnSalt rewrites.
    const auto salt = [&] {
        std::ifstream in(m_path, std::ios::binary);
        std::string head(16, '\0');
        in.read(head.data(), 16);
        return head;
    };
    // The template resource's own first 16 bytes; a fresh copy must still carry them for the
    // rewrite to be observable.
    const auto image = AfxGetResource(kDatabaseTemplateType, kItemTemplateId);
    const std::string shared(reinterpret_cast<const char*>(image.data()), 16);
    ASSERT_EQ(salt(), shared);
    GiveOlderStoreOwnSalt(m_path.c_str());
    const std::string own = salt();
    EXPECT_NE(own, shared);
    // A second call finds the store no longer carries the template's bytes and leaves the new ones
    // as they are.
    GiveOlderStoreOwnSalt(m_path.c_str());
    EXPECT_EQ(salt(), own);
    // The rewritten store still opens and returns its first row.
    CGeneralDaoHelper db;
    db.OpenDatabase(m_path);
    EXPECT_EQ(db.GetFirstRow("SELECT [item_num] FROM [Item] ORDER BY [ID]"), Row({ "1" }));
}

// SumColumn adds every column of every row: 12 + 3 + 0 for item 3's missing price gives 15.
TEST_F(DaoHelperTest, SumColumnReadsLeadingIntegersAndCountsNullAsZero)
{
    CGeneralDaoHelper db;
    db.OpenDatabase(m_path);
    EXPECT_EQ(db.SumColumn("SELECT [unitprice] FROM [Item]"), 15.0);
    db.OpenDatabase(m_path);
    // The leading space and trailing letters are skipped, so ' -4kg' counts as -4 and the price
    // total becomes 12 + 3 - 4 = 11.
    db.Execute("UPDATE [Item] SET [unitprice] = ' -4kg' WHERE [item_num] = '3'");
    db.OpenDatabase(m_path);
    // 9999999999 exceeds 32 bits, yet three rows of it must still add exactly into the double
    // total.
    db.Execute("UPDATE [Item] SET [weight] = '9999999999'");
    db.OpenDatabase(m_path);
    EXPECT_EQ(db.SumColumn("SELECT [unitprice], [weight] FROM [Item]"), 11.0 + 3 * 9999999999.0);
    // No rows sum to 0 without a box. An unknown column also sums to 0 but shows the one stop-icon
    // box the test counts.
    EXPECT_EQ(db.SumColumn("SELECT [unitprice] FROM [Item] WHERE [item_num] = 'none'"), 0.0);
    EXPECT_EQ(db.SumColumn("SELECT [nothing] FROM [Item]"), 0.0);
    ASSERT_EQ(m_boxes.Records().size(), 1u);
    EXPECT_EQ(m_boxes.Records()[0].type, static_cast<UINT>(MB_OK | MB_ICONSTOP));
}

// ReadTable returns 1 when rows came back and 0 when none did, and its failure result is also 1,
// while GetRecordAt fails with FALSE. Each failure shows a stop-icon box quoting the engine's
// error, which names the missing table.
TEST_F(DaoHelperTest, ReadersShowTheEngineErrorAndReturnTheirErrorResult)
{
    CItemDbWorker item;
    item.OpenDatabase(m_path);
    EXPECT_EQ(item.ReadTable("SELECT * FROM [Item]"), 1);
    EXPECT_EQ(item.ReadTable("SELECT * FROM [Item] WHERE [ID] = 0"), 0);
    EXPECT_EQ(item.ReadTable("SELECT * FROM [NoSuchTable]"), 1);
    EXPECT_EQ(item.GetRecordAt("SELECT * FROM [NoSuchTable]", 0), "FALSE");
    const auto boxes = m_boxes.Records();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK | MB_ICONSTOP));
    EXPECT_NE(boxes[0].text.Find("'NoSuchTable'"), -1);

    // The text is cut to the 255-byte buffer of the design.
    const CString longName(std::string(300, 'T'));
    item.GetRecordAt("SELECT * FROM [" + longName + "]", 0);
    // 254 characters remain because the 255-byte buffer keeps one byte for the terminator.
    EXPECT_EQ(m_boxes.Records().back().text.GetLength(), 254);
}

// ReadValueQuietly opens the path itself and returns the first value of the first row, NULL
// included as text. It returns nothing when there is no row, the column is unknown or the file is
// missing, and in every case it closes the database without a box.
TEST_F(DaoHelperTest, ReadValueQuietlyGivesTheStoredValueOrNothingWithoutABox)
{
    struct Case {
        std::string path;
        const char* sql;
        std::optional<CString> value;
    };
    const Case cases[] = {
        { m_path, "SELECT [item_name] FROM [Item] WHERE [item_num] = '1'", CString("apple") },
        { m_path, "SELECT [item_name] FROM [Item] WHERE [item_num] = '2'", CString("NULL") },
        { m_path, "SELECT [item_name] FROM [Item] WHERE [item_num] = '9'", std::nullopt },
        { m_path, "SELECT [nope] FROM [Item]", std::nullopt },
        { m_folder.File("none.mdb"), "SELECT [item_name] FROM [Item]", std::nullopt },
    };
    CItemDbWorker worker;
    for (const Case& c : cases) {
        EXPECT_EQ(worker.ReadValueQuietly(c.path.c_str(), c.sql), c.value) << c.sql;
        EXPECT_FALSE(worker.IsDatabaseOpen()) << c.sql;
    }
    EXPECT_TRUE(m_boxes.Records().empty());
}

// ProbeQuery returns 1 when the query runs. A store without the queried table gives 0 and a plain
// "File Open Error." box.
TEST_F(DaoHelperTest, ProbeQueryTellsWhetherAFileIsAnItemDatabase)
{
    CManagerDbWorker manager;
    manager.OpenDatabase(m_path);
    EXPECT_EQ(manager.ProbeQuery("SELECT * FROM [Item]"), 1);
    EXPECT_EQ(manager.ProbeQuery("SELECT * FROM [Manager]"), 0);
    const auto boxes = m_boxes.Records();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "File Open Error.");
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK));
    // A file another program holds is told as such, not as no item database.
    DbLockHolder lock;
    // An exclusive hold by another connection makes the same Item query fail: ProbeQuery still
    // returns 0, but its stop-icon box says the file is in use.
    ASSERT_TRUE(lock.Hold(m_path, DbLockHolder::Kind::Exclusive));
    manager.OpenDatabase(m_path);
    EXPECT_EQ(manager.ProbeQuery("SELECT * FROM [Item]"), 0);
    ASSERT_EQ(m_boxes.Records().size(), 2u);
    EXPECT_NE(m_boxes.Records()[1].text.Find("the file is in use by another program."), -1);
    EXPECT_EQ(m_boxes.Records()[1].type, static_cast<UINT>(MB_OK | MB_ICONSTOP));
}

// The item worker keeps its database open after Execute, and an escaped name comes back with its
// apostrophes intact.
TEST_F(DaoHelperTest, ExecuteShowsErrorsAndTheGeneralVariantClosesAfterwards)
{
    CItemDbWorker item;
    item.OpenDatabase(m_path);
    item.Execute("UPDATE [Item] SET [item_name] = '" + SqlEscape("O'Brien's") + "' WHERE [item_num] = '1'");
    EXPECT_TRUE(item.IsDatabaseOpen());
    EXPECT_EQ(
        item.GetRecordAt("SELECT [item_name] FROM [Item] WHERE [item_num] = '1'", 0), Row({ "O'Brien's" }));
    // An unescaped quote breaks the statement and shows one stop-icon box. A SELECT is refused
    // before it runs, with its own message.
    item.Execute("UPDATE [Item] SET [item_name] = 'x' WHERE [item_num] = 'O'Brien'");
    ASSERT_EQ(m_boxes.Records().size(), 1u);
    EXPECT_EQ(m_boxes.Records()[0].type, static_cast<UINT>(MB_OK | MB_ICONSTOP));
    item.Execute("SELECT * FROM [Item]");
    EXPECT_EQ(m_boxes.Records().back().text, "Cannot execute a select query.");

    // The general helper closes after Execute whether the statement succeeded or failed; the
    // failing DELETE adds the third box.
    CGeneralDaoHelper general;
    general.OpenDatabase(m_path);
    general.Execute("DELETE FROM [Item] WHERE [item_num] = '3'");
    EXPECT_FALSE(general.IsDatabaseOpen());
    general.OpenDatabase(m_path);
    general.Execute("DELETE FROM [Nowhere]");
    EXPECT_FALSE(general.IsDatabaseOpen());
    EXPECT_EQ(m_boxes.Records().size(), 3u);
}

// Opening a second file replaces the first: the other copy has no items, so GetRows gives FALSE.
// Closing twice is harmless.
TEST_F(DaoHelperTest, OpenDatabaseSwitchesFilesAndLetsOpenFailuresReachTheCaller)
{
    const std::string other = m_folder.FromTemplate(150, "other.mdb");
    CGeneralDaoHelper db;
    db.OpenDatabase(m_path);
    db.OpenDatabase(other);
    EXPECT_EQ(db.GetRows("SELECT [item_num] FROM [Item]"), "FALSE");
    db.CloseDatabase();
    db.CloseDatabase();
    EXPECT_FALSE(db.IsDatabaseOpen());

    // A missing file does not produce a box. Instead OpenDatabase throws a CDaoException pointer
    // carrying engine code 3024, which the caller must Delete, and the helper stays closed.
    long code = 0;
    try {
        db.OpenDatabase(m_folder.File("missing.mdb"));
    } catch (CDaoException* e) {
        code = e->m_pErrorInfo->m_lErrorCode;
        e->Delete();
    }
    EXPECT_EQ(code, 3024);
    EXPECT_FALSE(db.IsDatabaseOpen());
    EXPECT_TRUE(m_boxes.Records().empty());
}

// A writer thread runs 50 inserts through the same helper while this thread reads item 1 fifty
// times. Every read must return that row, and no box may appear while both threads share the one
// open database.
TEST_F(DaoHelperTest, OneHelperServesTwoThreadsWithoutTearingItsDatabase)
{
    CItemDbWorker item;
    item.OpenDatabase(m_path);
    std::atomic<int> bad { 0 };
    std::thread writer([&] {
        for (int i = 0; i < 50; ++i)
            item.Execute(CString::Formatted("INSERT INTO [Item]([item_num]) VALUES('w%d')", i));
    });
    for (int i = 0; i < 50; ++i) {
        if (item.GetRecordAt("SELECT [item_num] FROM [Item] WHERE [item_num] = '1'", 0) != Row({ "1" }))
            ++bad;
    }
    writer.join();
    EXPECT_EQ(bad.load(), 0);
    EXPECT_TRUE(m_boxes.Records().empty());
}

// A statement refused inside a batch: its box alone is shown, the rows
// before it reach the file, and the batch goes on.
TEST_F(DaoHelperTest, ARefusalInsideABatchShowsItsOwnBoxOnly)
{
    // ExecuteChecked returns false for the refused insert and true for the others, and EndBatch
    // then commits rows 4 and 5 together.
    CCheckedDaoHelper dao;
    dao.OpenDatabase(m_path);
    dao.BeginBatch();
    EXPECT_TRUE(dao.ExecuteChecked("INSERT INTO [Item]([item_num], [mg_id]) VALUES('4', 'vexo')"));
    EXPECT_FALSE(dao.ExecuteChecked("INSERT INTO [NoSuch]([x]) VALUES('1')"));
    EXPECT_TRUE(dao.ExecuteChecked("INSERT INTO [Item]([item_num], [mg_id]) VALUES('5', 'vexo')"));
    // The batch goes on after the box: the next row waits for its end.
    CCheckedDaoHelper other;
    other.OpenDatabase(m_path);
    EXPECT_EQ(
        other.Select("SELECT [ID] FROM [Item] WHERE [item_num] = '5'"), CCheckedDaoHelper::Lookup::Missing);
    other.CloseDatabase();
    EXPECT_TRUE(dao.EndBatch());
    const auto boxes = m_boxes.Records();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.Find("NoSuch"), -1) << boxes[0].text.GetString();
    // Select fills Rows with one vector of values per row and returns Found. IDs above 3 are
    // exactly the two rows the batch added.
    CCheckedDaoHelper::Rows rows;
    EXPECT_EQ(dao.Select("SELECT [item_num] FROM [Item] WHERE [ID] > 3 ORDER BY [ID]", &rows),
        CCheckedDaoHelper::Lookup::Found);
    EXPECT_EQ(rows, (CCheckedDaoHelper::Rows { { "4" }, { "5" } }));
}

// A batch reaches the file at its end, seen by another connection while the
// helper stays open; a commit another program's read holds off is told, and
// the batch is not in the file.
TEST_F(DaoHelperTest, ABatchReachesTheFileAtItsEndOrIsToldLost)
{
    // Asks a separate helper whether the item number is in the file, so only committed rows count.
    const auto stored = [&](const char* number) {
        CCheckedDaoHelper other;
        other.OpenDatabase(m_path);
        const auto found
            = other.Select(CString("SELECT [ID] FROM [Item] WHERE [item_num] = '") + number + "'");
        other.CloseDatabase();
        return found == CCheckedDaoHelper::Lookup::Found;
    };
    CCheckedDaoHelper dao;
    dao.OpenDatabase(m_path);
    // Outside a batch, a refused statement still gives false and shows its box.
    EXPECT_FALSE(dao.ExecuteChecked("INSERT INTO [NoSuch]([x]) VALUES('1')"));
    ASSERT_EQ(m_boxes.Records().size(), 1u) << "outside a batch a refusal's box alone";
    dao.BeginBatch();
    EXPECT_TRUE(dao.ExecuteChecked("INSERT INTO [Item]([item_num], [mg_id]) VALUES('4', 'vexo')"));
    // The committed batch is visible to another connection while dao is still open.
    EXPECT_TRUE(dao.EndBatch());
    EXPECT_TRUE(stored("4"));
    dao.BeginBatch();
    EXPECT_TRUE(dao.ExecuteChecked("INSERT INTO [Item]([item_num], [mg_id]) VALUES('5', 'vexo')"));
    DbLockHolder reader;
    // A read hold by another connection makes EndBatch fail: it returns false, shows a second box,
    // and row 5 never reaches the file.
    ASSERT_TRUE(reader.Hold(m_path, DbLockHolder::Kind::Read));
    EXPECT_FALSE(dao.EndBatch());
    reader.Release();
    EXPECT_EQ(m_boxes.Records().size(), 2u);
    EXPECT_FALSE(stored("5"));
}

// The statements of one transaction: each one's changed rows and a step
// after each; after a failure (or without a database) none changed anything.
TEST_F(DaoHelperTest, AllAtOnceCountsEachStatementOrNone)
{
    // Re-exports the protected ExecuteAll and GetRows so the test can call them.
    struct AllAtOnce : CDaoHelper {
        using CDaoHelper::ExecuteAll;
        using CDaoHelper::GetRows;
    };
    AllAtOnce dao;
    dao.OpenDatabase(m_path);
    std::vector<long> changed;
    CString error;
    std::vector<std::size_t> steps;
    // All three statements run in one transaction. changed gets 2 for the two 'vexo' rows, 0 for
    // the delete that matches nothing and 3 for the update of every row, and the step callback
    // sees the count of finished statements after each one.
    EXPECT_TRUE(dao.ExecuteAll(
        { "UPDATE [Item] SET [unitprice] = '1' WHERE [mg_id] = 'vexo'",
            "DELETE FROM [Item] WHERE [item_num] = 'none'", "UPDATE [Item] SET [fmark] = '2'" },
        changed, error, [&](std::size_t run) { steps.push_back(run); }));
    EXPECT_EQ(changed, (std::vector<long> { 2, 0, 3 }));
    EXPECT_EQ(steps, (std::vector<std::size_t> { 1, 2, 3 }));
    // When the second statement fails, changed holds one zero per statement and error carries the
    // engine text naming the table. The first update is undone, so fmark is still '2' everywhere.
    EXPECT_FALSE(dao.ExecuteAll(
        { "UPDATE [Item] SET [fmark] = '3'", "UPDATE [NoSuch] SET [x] = '1'" }, changed, error));
    EXPECT_EQ(changed, (std::vector<long> { 0, 0 }));
    EXPECT_NE(error.Find("NoSuch"), -1) << error.GetString();
    EXPECT_EQ(dao.GetRows("SELECT DISTINCT [fmark] FROM [Item]"), Row({ "2" }));
    // An unopened helper fails too and replaces changed's old contents with one zero per
    // statement. None of these ExecuteAll calls shows a box; the failure is reported only through
    // error.
    AllAtOnce closed;
    changed = { 5 };
    EXPECT_FALSE(closed.ExecuteAll({ "UPDATE [Item] SET [fmark] = '4'" }, changed, error));
    EXPECT_EQ(changed, (std::vector<long> { 0 }));
    EXPECT_TRUE(m_boxes.Records().empty());
}

} // namespace
