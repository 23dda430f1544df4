/*
 * Tests CDaoDatabase and CDaoRecordset against a keyed store file that the fixture creates afresh
 * for each test, with an empty Item table. Each test drives opens, statements, recordsets,
 * transactions, copies or salts through the same calls the program makes, and checks the numeric
 * code and message that DaoErrorOf reports, where 0 means the action raised nothing. The
 * connection cache, the counters and the injected fault live on CDaoDatabase itself and outlast a
 * test. So a test that counts opens resets the counters first, and one that needs a fresh open,
 * another process or an outside tool drops the cache first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/base/path.h"
#include "platform/dao/dao_recordset.h"
#include "tests/platform/dao_test_util.h"
#include "tests/support/db_lock.h"
#include "tests/support/store_fault.h"
#include "tests/support/temp_data_root.h"
#include "tests/support/ui_pump.h"

namespace {

// A keyed database with a small item table in the engine's Jet dialect.
class DaoDatabaseTest : public ::testing::Test {
protected:
    // Runs before every test, so each one starts from a newly created file with no rows. Create
    // takes kStoreLocaleConnect, while later opens pass kStoreConnect.
    void SetUp() override
    {
        m_path = m_folder.File("store.mdb");
        CDaoDatabase db;
        db.Create(m_path.c_str(), kStoreLocaleConnect);
        // ID is a COUNTER, and the only primary key the table has. item_name's TEXT(30) is the
        // size that the size tests push past, and corner_code is LONG.
        db.Execute("CREATE TABLE [Item] ([ID] COUNTER, [item_num] TEXT(50), [item_name] TEXT(30), "
                   "[barcode form] TEXT(50), [mg_id] TEXT(50), [memo] MEMO, [corner_code] LONG, "
                   "CONSTRAINT [PrimaryKey] PRIMARY KEY ([ID]))");
        db.Execute("CREATE UNIQUE INDEX [ID] ON [Item] ([ID])");
        // This unique index is what makes duplicate item_num values fail with 3022 in the case,
        // transaction and concurrency tests.
        db.Execute("CREATE UNIQUE INDEX [item_num] ON [Item] ([item_num])");
        // The name mg_num is used again for an index on another table in the data definition test,
        // where that is expected to succeed.
        db.Execute("CREATE INDEX [mg_num] ON [Item] ([mg_id])");
    }

    // Values of column 0 of every row of sql, as text.
    std::vector<std::string> Column(CDaoDatabase& db, const char* sql)
    {
        // Column opens a recordset over sql and walks it with MoveNext until EOF, keeping column 0
        // of each row. BSTR values come back as their text and VT_I4 values through to_string, so
        // COUNT(*) reads as "61". Any other variant, such as a NULL or a VT_R8, becomes "?". An
        // empty result gives an empty vector.
        CDaoRecordset rs(&db);
        rs.Open(AFX_DAO_USE_DEFAULT_TYPE, sql);
        std::vector<std::string> out;
        for (; !rs.IsEOF(); rs.MoveNext()) {
            const COleVariant v = rs.GetFieldValue(0);
            out.push_back(v.vt == VT_BSTR ? v.bstrVal.Str() : v.vt == VT_I4 ? std::to_string(v.lVal) : "?");
        }
        return out;
    }

    // Declared before m_path, and SetUp builds m_path from it, so the database always lies inside
    // this folder.
    TempFolder m_folder;
    std::string m_path;
};

TEST_F(DaoDatabaseTest, OpenFailsAtOpenForMissingEmptyForeignAndWronglyKeyedFiles)
{
    // A single database object is reused across every failed open, which shows a failure leaves it
    // ready for the next Open.
    CDaoDatabase db;
    CString text;
    EXPECT_EQ(
        DaoErrorOf([&] { db.Open(m_folder.File("none.mdb").c_str(), FALSE, FALSE, kStoreConnect); }, &text),
        3024);
    EXPECT_NE(text.Find("none.mdb"), -1);
    // A directory that carries the database's name is refused like a missing file, with 3024, and
    // not as an unknown format.
    std::filesystem::create_directory(m_folder.File("folder.mdb"));
    EXPECT_EQ(
        DaoErrorOf([&] { db.Open(m_folder.File("folder.mdb").c_str(), FALSE, FALSE, kStoreConnect); }), 3024);

    // An empty file and a plain text file both exist, yet both are refused with 3343, the unknown
    // format code.
    WriteText(m_folder.File("empty.mdb"), "");
    EXPECT_EQ(
        DaoErrorOf([&] { db.Open(m_folder.File("empty.mdb").c_str(), FALSE, FALSE, kStoreConnect); }), 3343);

    WriteText(m_folder.File("notes.mdb"), "item_num,item_name\r\n1,apple\r\n");
    EXPECT_EQ(
        DaoErrorOf([&] { db.Open(m_folder.File("notes.mdb").c_str(), FALSE, FALSE, kStoreConnect); }), 3343);

    EXPECT_EQ(DaoErrorOf([&] { db.Open(m_path.c_str(), FALSE, FALSE, ";PWD=wrong"); }, &text), 3031);
    EXPECT_EQ(text, "Not a valid password.");
    // Opening with the path alone, with no connect string at all, is refused as a wrong key (3031)
    // and not as an unknown format.
    EXPECT_EQ(DaoErrorOf([&] { db.Open(m_path.c_str()); }), 3031);
    EXPECT_FALSE(db.IsOpen());

    // After all the failures above, the right key opens the same object, and GetName gives back
    // the path exactly as it was passed.
    EXPECT_EQ(DaoErrorOf([&] { db.Open(m_path.c_str(), FALSE, FALSE, kStoreConnect); }), 0);
    EXPECT_TRUE(db.IsOpen());
    EXPECT_EQ(db.GetName(), m_path.c_str());
}

TEST_F(DaoDatabaseTest, FilesThatAreNoStoreDatabaseAreToldApartFromAnotherKey)
{
    struct Case {
        const char* name;
        std::string bytes;
        long error;
    };
    // The pattern fills 4096 bytes with values that cycle from 0 to 60, so the file is neither all
    // zeros nor printable text.
    std::string pattern;
    for (int i = 0; i < 4096; ++i)
        pattern += static_cast<char>(i % 61);
    const Case cases[] = {
        { "zeros.mdb", std::string(4096, '\0'), 3343 },
        { "text.mdb", std::string(2048, 'x'), 3343 },
        { "pattern.mdb", pattern, 3343 },
    };
    CDaoDatabase db;
    for (const Case& c : cases) {
        WriteText(m_folder.File(c.name), c.bytes);
        CString text;
        EXPECT_EQ(
            DaoErrorOf([&] { db.Open(m_folder.File(c.name).c_str(), FALSE, FALSE, kStoreConnect); }, &text),
            c.error)
            << c.name;
        // The message quotes the full path of the file between single quotes, so the text is
        // compared with the folder's path built in.
        EXPECT_EQ(text,
            CString("'") + m_folder.File(c.name).c_str() + "' is not a store database, or it is damaged.")
            << c.name;
    }
    // A database keyed otherwise keeps its own message.
    EXPECT_EQ(DaoErrorOf([&] { db.Open(m_path.c_str(), FALSE, FALSE, ";PWD=wrong"); }), 3031);
}

TEST_F(DaoDatabaseTest, ALockedFileIsToldInUseAndARefusedActionWaitsOnce)
{
    using Clock = std::chrono::steady_clock;
    // An upper bound on how long the second attempts may take. Staying under it shows that they
    // did not wait a second time for the lock to pass.
    const auto busyWait = std::chrono::milliseconds(3000);
    const CString inUse
        = CString("Could not use '") + m_path.c_str() + "'; the file is in use by another program.";
    CDaoDatabase db;
    CString text;
    {
        DbLockHolder lock;
        // An exclusive lock held elsewhere keeps even an open from getting through.
        ASSERT_TRUE(lock.Hold(m_path, DbLockHolder::Kind::Exclusive));
        // A fresh open, then one through a kept connection: in use, the second without a wait.
        CDaoDatabase::TEST_DropConnectionCache();
        // 3045 is the in-use code. The first attempt may spend time waiting, so only the second
        // one is timed.
        EXPECT_EQ(DaoErrorOf([&] { db.Open(m_path.c_str(), FALSE, FALSE, kStoreConnect); }, &text), 3045);
        EXPECT_EQ(text, inUse);
        auto start = Clock::now();
        EXPECT_EQ(DaoErrorOf([&] { db.Open(m_path.c_str(), FALSE, FALSE, kStoreConnect); }), 3045);
        EXPECT_LT(Clock::now() - start, busyWait);
    }
    // Once the lock's scope has ended, the same object opens normally.
    db.Open(m_path.c_str(), FALSE, FALSE, kStoreConnect);
    db.Execute("INSERT INTO [Item]([item_num]) VALUES('1')");
    {
        DbLockHolder lock;
        // A write lock elsewhere still lets this connection read; only changes are refused, with
        // 3260.
        ASSERT_TRUE(lock.Hold(m_path, DbLockHolder::Kind::Write));
        EXPECT_EQ(DaoErrorOf([&] { db.Execute("UPDATE [Item] SET [item_name] = 'a'"); }, &text), 3260);
        EXPECT_EQ(text, "Couldn't update; currently locked by another session.");
        // The read-back of the refused write, and a second write at once: no second wait.
        const auto start = Clock::now();
        // This read-back succeeds under the write lock and still shows the row inserted before the
        // lock was taken.
        EXPECT_EQ(Column(db, "SELECT [item_num] FROM [Item]"), std::vector<std::string> { "1" });
        EXPECT_EQ(DaoErrorOf([&] { db.Execute("UPDATE [Item] SET [item_name] = 'b'"); }), 3260);
        EXPECT_LT(Clock::now() - start, busyWait);
    }
    // The lock gone, writes go through at once.
    db.Execute("UPDATE [Item] SET [item_name] = 'c'");
    // The value is "c", which shows neither refused update left "a" or "b" in the row.
    EXPECT_EQ(Column(db, "SELECT [item_name] FROM [Item]"), std::vector<std::string> { "c" });
}

TEST_F(DaoDatabaseTest, ErrorTextsNameTheFileAsTheProgramDoes)
{
    // The user sees "C:\Windows\system\...", never where the data root lies.
    TempDataRoot root;
    // Paths in the Windows form are resolved under TempDataRoot. The messages must quote them in
    // exactly this form, and never as the native path underneath.
    const char* const missing = "C:\\Windows\\system\\Manager\\Manager.mdb";
    CDaoDatabase db;
    CString text;
    EXPECT_EQ(DaoErrorOf([&] { db.Open(missing, FALSE, FALSE, kStoreConnect); }, &text), 3024);
    EXPECT_EQ(text, "Could not find file 'C:\\Windows\\system\\Manager\\Manager.mdb'.");

    TempDataRoot::WriteAll("C:\\Windows\\system\\Manager\\Empty.mdb", "");
    EXPECT_EQ(
        DaoErrorOf(
            [&] { db.Open("C:\\Windows\\system\\Manager\\Empty.mdb", FALSE, FALSE, kStoreConnect); }, &text),
        3343);
    EXPECT_EQ(text, "Unrecognized database format 'C:\\Windows\\system\\Manager\\Empty.mdb'.");
    // Picked in a file dialog, by the path it has on this system: named alike.
    const std::string picked = root.Native("C:\\Windows\\system\\Manager\\Empty.mdb");
    EXPECT_EQ(DaoErrorOf([&] { db.Open(picked.c_str(), FALSE, FALSE, kStoreConnect); }, &text), 3343);
    EXPECT_EQ(text, "Unrecognized database format 'C:\\Windows\\system\\Manager\\Empty.mdb'.");

    // Statement errors too, also through a connection kept from an open under
    // another spelling of the same file.
    const std::filesystem::path copy = root.Native("C:\\Zuvar\\store.mdb");
    std::filesystem::create_directories(copy.parent_path());
    std::filesystem::copy_file(m_path, copy);
    // Counters are reset here so that reusedOpens counts only the two opens below.
    CDaoDatabase::TEST_ResetCounters();
    db.Open("C:\\Zuvar\\store.mdb", FALSE, FALSE, kStoreConnect);
    db.Close();
    // This differs from the open above only in the case of the letters, yet it reuses the kept
    // connection (reusedOpens is 1). So file names are matched without regard to case here.
    db.Open("C:\\ZUVAR\\Store.mdb", FALSE, FALSE, kStoreConnect);
    EXPECT_EQ(CDaoDatabase::TEST_GetCounters().reusedOpens, 1);
    // The fault strikes the next statement, and Corrupt turns it into 3049. The message quotes the
    // spelling of this latest open, "C:\ZUVAR\Store.mdb", and not that of the open that made the
    // cached connection.
    CDaoDatabase::TEST_InjectFault(DaoFault::Corrupt, 1);
    EXPECT_EQ(DaoErrorOf([&] { db.Execute("DELETE FROM [Item]"); }, &text), 3049);
    EXPECT_EQ(text,
        "Can't open database 'C:\\ZUVAR\\Store.mdb'. It may not be a database that your application "
        "recognizes, or the file may be corrupt.");
}

TEST_F(DaoDatabaseTest, ExecuteRunsExactlyOneStatementAndRefusesASelect)
{
    CDaoDatabase db;
    db.Open(m_path.c_str(), FALSE, FALSE, kStoreConnect);
    CString text;
    // A SELECT passed to Execute is refused with 3065 and never run as a query.
    EXPECT_EQ(DaoErrorOf([&] { db.Execute("SELECT * FROM [Item]"); }, &text), 3065);
    EXPECT_EQ(text, "Cannot execute a select query.");
    // Two statements joined by a semicolon are refused whole with 3142. The empty read that
    // follows shows the INSERT did not run either.
    EXPECT_EQ(
        DaoErrorOf([&] { db.Execute("INSERT INTO [Item]([item_num]) VALUES('1'); DELETE FROM [Item]"); }),
        3142);
    EXPECT_TRUE(Column(db, "SELECT [item_num] FROM [Item]").empty());

    // Trailing semicolons, blanks and CRLF after one statement are accepted, and
    // GetRecordsAffected reports the one row inserted.
    db.Execute("INSERT INTO [Item]([item_num], [mg_id]) VALUES('1', 'vexo'); ;\r\n");
    EXPECT_EQ(db.GetRecordsAffected(), 1);
    // An unknown table gives 3078, an unknown column 3127, and a statement cut short gives 3000,
    // the syntax error code.
    EXPECT_EQ(DaoErrorOf([&] { db.Execute("UPDATE [NoTable] SET [a] = '1'"); }, &text), 3078);
    EXPECT_NE(text.Find("'NoTable'"), -1);
    EXPECT_EQ(DaoErrorOf([&] { db.Execute("INSERT INTO [Item]([nope]) VALUES('1')"); }), 3127);
    EXPECT_EQ(DaoErrorOf([&] { db.Execute("UPDATE [Item] SET"); }), 3000);
}

TEST_F(DaoDatabaseTest, TextComparesWithoutCaseAndUniqueIndexesHoldAcrossCase)
{
    CDaoDatabase db;
    db.Open(m_path.c_str(), FALSE, FALSE, kStoreConnect);
    db.Execute("INSERT INTO [Item]([item_num], [mg_id]) VALUES('A1', 'vexo')");
    db.Execute("INSERT INTO [Item]([item_num], [mg_id]) VALUES('a2', 'Kim')");
    // Text is compared without regard to case, both in a plain column and in the indexed item_num:
    // 'VEXO' finds 'vexo', and 'a1' finds 'A1'.
    EXPECT_EQ(Column(db, "SELECT [item_num] FROM [Item] WHERE [mg_id] = 'VEXO'"),
        std::vector<std::string> { "A1" });
    EXPECT_EQ(Column(db, "SELECT [item_num] FROM [Item] WHERE [item_num] = 'a1'"),
        std::vector<std::string> { "A1" });
    EXPECT_EQ(Column(db, "SELECT [item_num] FROM [Item] WHERE [item_num] = 'a3'").size(), 0u);

    CString text;
    // The unique index sees 'a1' and the stored 'A1' as equal, so the insert fails with 3022. The
    // message mentions duplicate values.
    EXPECT_EQ(DaoErrorOf([&] { db.Execute("INSERT INTO [Item]([item_num]) VALUES('a1')"); }, &text), 3022);
    EXPECT_NE(text.Find("duplicate values"), -1);
    // Several rows without a value do not collide in a unique index.
    db.Execute("INSERT INTO [Item]([mg_id]) VALUES('x')");
    db.Execute("INSERT INTO [Item]([mg_id]) VALUES('y')");
}

TEST_F(DaoDatabaseTest, AutonumberNeverReusesTheNumberOfADeletedTopRow)
{
    CDaoDatabase db;
    db.Open(m_path.c_str(), FALSE, FALSE, kStoreConnect);
    for (const char* key : { "1", "2", "3" })
        db.Execute(CString::Formatted("INSERT INTO [Item]([item_num]) VALUES('%s')", key));
    // Worked case: the rows get IDs 1, 2 and 3, and deleting 3 leaves 2 as the highest. The next
    // insert still gets 4, so the counter goes on past the highest number ever given and not past
    // the highest row left.
    db.Execute("DELETE FROM [Item] WHERE [ID] = 3");
    db.Execute("INSERT INTO [Item]([item_num]) VALUES('-1')");
    EXPECT_EQ(Column(db, "SELECT [ID] FROM [Item] WHERE [item_num] = '-1' ORDER BY [ID] DESC"),
        std::vector<std::string> { "4" });
    // The result is 4, 2, 1, with no 3, which shows the deleted number was not filled again.
    EXPECT_EQ(Column(db, "SELECT [ID] FROM [Item] ORDER BY [ID] DESC"),
        (std::vector<std::string> { "4", "2", "1" }));
}

TEST_F(DaoDatabaseTest, TextSizesAreEnforcedOnInsertAndUpdate)
{
    CDaoDatabase db;
    db.Open(m_path.c_str(), FALSE, FALSE, kStoreConnect);
    const std::string thirty(30, 'x');
    // Exactly 30 characters fill item_name's TEXT(30) and are accepted.
    db.Execute(("INSERT INTO [Item]([item_num], [item_name]) VALUES('1', '" + thirty + "')").c_str());
    CString text;
    EXPECT_EQ(
        DaoErrorOf(
            [&] {
                // Thirty-one characters fail with 3163. The message names the column and says the
                // field is too small.
                db.Execute(
                    ("INSERT INTO [Item]([item_num], [item_name]) VALUES('2', '" + thirty + "y')").c_str());
            },
            &text),
        3163);
    EXPECT_NE(text.Find("'item_name'"), -1);
    EXPECT_NE(text.Find("too small"), -1);
    // An UPDATE is held to the same size as an INSERT, and the refused update leaves the 30
    // characters stored before.
    EXPECT_EQ(
        DaoErrorOf([&] { db.Execute(("UPDATE [Item] SET [item_name] = '" + thirty + "z'").c_str()); }), 3163);
    EXPECT_EQ(Column(db, "SELECT [item_name] FROM [Item]"), std::vector<std::string> { thirty });
    // Sizes count characters: 30 Hangul syllables fit TEXT(30).
    std::string hangul;
    for (int i = 0; i < 30; ++i)
        hangul += "가";
    db.Execute(("UPDATE [Item] SET [item_name] = '" + hangul + "'").c_str());
    // MEMO holds long text and keeps digits as text.
    db.Execute(("UPDATE [Item] SET [memo] = '" + std::string(1000, 'm') + "'").c_str());
    // item_num is a TEXT column, so the leading zeros of '007' are kept.
    db.Execute("UPDATE [Item] SET [item_num] = '007'");
    EXPECT_EQ(Column(db, "SELECT [item_num] FROM [Item]"), std::vector<std::string> { "007" });
}

TEST_F(DaoDatabaseTest, BracketedNamesWithBlanksAndQuotedValuesRoundTrip)
{
    CDaoDatabase db;
    db.Open(m_path.c_str(), FALSE, FALSE, kStoreConnect);
    // Inside a quoted value, a doubled single quote stands for one quote character, while double
    // quotes pass through unchanged.
    db.Execute("INSERT INTO [Item]([item_num], [barcode form], [item_name]) VALUES('1', '3', 'O''Brien''s "
               "\"best\"')");
    EXPECT_EQ(Column(db, "SELECT [barcode form] FROM [Item]"), std::vector<std::string> { "3" });
    // "[item_name]FROM" has no blank before FROM and still parses, because the closing bracket
    // ends the name.
    EXPECT_EQ(Column(db, "SELECT [item_name]FROM [Item] WHERE [item_num] = '1'"),
        std::vector<std::string> { "O'Brien's \"best\"" });
    // COUNT with a blank before "(*)" and an alias in brackets are both accepted, and the count
    // comes back as VT_I4.
    EXPECT_EQ(Column(db, "SELECT COUNT (*) AS [n] FROM [Item] WHERE [item_num] = '1'"),
        std::vector<std::string> { "1" });
    // Table and column names are matched without regard to case: [item] and [ITEM_NUM] find Item
    // and item_num.
    EXPECT_EQ(
        Column(db, "SELECT [item_num] FROM [item] WHERE [ITEM_NUM] = '1'"), std::vector<std::string> { "1" });
}

TEST_F(DaoDatabaseTest, RecordsetReadsTypesAndNavigatesLikeDao)
{
    CDaoDatabase db;
    db.Open(m_path.c_str(), FALSE, FALSE, kStoreConnect);
    // corner_code is a LONG column given the text '7'. It reads back as a VT_I4 with the value 7,
    // so the text is converted on insert.
    db.Execute("INSERT INTO [Item]([item_num], [corner_code]) VALUES('1', '7')");
    db.Execute("INSERT INTO [Item]([item_num]) VALUES('2')");
    db.Execute("INSERT INTO [Item]([item_num]) VALUES('3')");

    CDaoRecordset rs(&db);
    rs.Open(
        AFX_DAO_USE_DEFAULT_TYPE, "SELECT [ID], [item_num], [item_name], [corner_code], [memo] FROM [Item]");
    ASSERT_EQ(rs.GetFieldCount(), 5);
    EXPECT_FALSE(rs.IsBOF());
    // Right after Open the record count is 1, the rows reached so far. After Move(2) it is 3. This
    // matches DAO, where the count grows as the cursor moves and is not the full size of the
    // result.
    EXPECT_EQ(rs.GetRecordCount(), 1);
    EXPECT_EQ(rs.GetFieldValue(0).vt, VT_I4);
    EXPECT_EQ(rs.GetFieldValue(1).vt, VT_BSTR);
    // item_name was never set in the first row, so it comes back as VT_NULL and not as an empty
    // string.
    EXPECT_EQ(rs.GetFieldValue(2).vt, VT_NULL);
    EXPECT_EQ(rs.GetFieldValue(3).vt, VT_I4);
    EXPECT_EQ(rs.GetFieldValue(3).lVal, 7);
    // Fields can also be read by name, matched without regard to case.
    EXPECT_EQ(rs.GetFieldValue("ITEM_NUM").bstrVal, "1");

    CDaoFieldInfo info;
    rs.GetFieldInfo(0, info);
    EXPECT_EQ(info.m_strName, "ID");
    EXPECT_EQ(info.m_nType, dbLong);
    // The COUNTER column reports its type as dbLong and carries the auto-increment attribute.
    EXPECT_EQ(info.m_lAttributes & dbAutoIncrField, dbAutoIncrField);
    rs.GetFieldInfo(2, info);
    EXPECT_EQ(info.m_nType, dbText);
    EXPECT_EQ(info.m_lSize, 30);
    EXPECT_EQ(info.m_strSourceTable, "Item");
    rs.GetFieldInfo(4, info);
    EXPECT_EQ(info.m_nType, dbMemo);
    // Asking for the info of field 5 of a five-field result fails with 3265.
    EXPECT_EQ(DaoErrorOf([&] { rs.GetFieldInfo(5, info); }), 3265);

    // Move counts from the current row: from the first row, Move(2) lands on the third, whose
    // item_num is "3".
    rs.Move(2);
    EXPECT_EQ(rs.GetFieldValue(1).bstrVal, "3");
    EXPECT_EQ(rs.GetRecordCount(), 3);
    rs.MovePrev();
    EXPECT_EQ(rs.GetFieldValue(1).bstrVal, "2");
    rs.MoveNext();
    // Two MoveNext calls from the second row pass the last row, and at EOF both reading and moving
    // fail with 3021.
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_EQ(DaoErrorOf([&] { rs.GetFieldValue(0); }), 3021);
    EXPECT_EQ(DaoErrorOf([&] { rs.MoveNext(); }), 3021);
    rs.MoveFirst();
    // With three rows, Move(3) from the first row ends at EOF. This is no error, unlike MoveNext
    // made while already at EOF.
    rs.Move(3);
    EXPECT_TRUE(rs.IsEOF());
    rs.Close();
    EXPECT_FALSE(rs.IsOpen());
    // After Close the field count goes back to 0, and the same object can open again below.
    EXPECT_EQ(rs.GetFieldCount(), 0);

    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, "SELECT [ID] FROM [Item] WHERE [item_num] = 'none'");
    // A result with no rows is at BOF and EOF at once, its count is 0, and even MoveFirst fails
    // with 3021.
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_TRUE(rs.IsBOF());
    EXPECT_EQ(rs.GetRecordCount(), 0);
    EXPECT_EQ(DaoErrorOf([&] { rs.MoveFirst(); }), 3021);

    CDaoRecordset bad(&db);
    // A query that names an unknown column fails in Open with 3061 and leaves the recordset
    // closed.
    EXPECT_EQ(DaoErrorOf([&] { bad.Open(AFX_DAO_USE_DEFAULT_TYPE, "SELECT [nope] FROM [Item]"); }), 3061);
    EXPECT_FALSE(bad.IsOpen());

    // An integer beyond 32 bits (a sum, say) comes whole as a double.
    CDaoRecordset big(&db);
    // 5000000000 does not fit in 32 bits, so it comes back as a VT_R8. -2147483648 is the lowest
    // 32-bit value and still comes back as a VT_I4.
    big.Open(AFX_DAO_USE_DEFAULT_TYPE, "SELECT 5000000000, -2147483648");
    EXPECT_EQ(big.GetFieldValue(0).vt, VT_R8);
    EXPECT_EQ(big.GetFieldValue(0).dblVal, 5000000000.0);
    EXPECT_EQ(big.GetFieldValue(1).vt, VT_I4);
}

TEST_F(DaoDatabaseTest, DataDefinitionTakesTheJetFormsAndRefusesOthers)
{
    CDaoDatabase db;
    db.Open(m_path.c_str(), FALSE, FALSE, kStoreConnect);
    db.Execute("ALTER TABLE [Item] ADD COLUMN [reservation_num] TEXT(5)");
    // Data definition keywords are accepted in lower case, and an index column may carry DESC.
    db.Execute("create index [reservation_num] on [Item] ([reservation_num] DESC)");
    // Index names are per table, as in Jet.
    db.Execute("CREATE TABLE [Other] ([ID] COUNTER CONSTRAINT [PrimaryKey] PRIMARY KEY, [mg_id] VARCHAR)");
    db.Execute("CREATE INDEX [mg_num] ON [Other] ([mg_id])");
    db.Execute("CREATE INDEX [mg_up] ON [Other] ([mg_id] ASC)");
    // The TEXT(5) column added above refuses six characters with 3163.
    EXPECT_EQ(
        DaoErrorOf([&] { db.Execute("INSERT INTO [Item]([reservation_num]) VALUES('123456')"); }), 3163);
    const std::string tooLong = "INSERT INTO [Other]([mg_id]) VALUES('" + std::string(256, 'x') + "')";
    EXPECT_EQ(DaoErrorOf([&] { db.Execute(tooLong.c_str()); }), 3163);
    CString text;
    // Forms outside the accepted dialect are refused with 3292. These include a COUNTER without a
    // primary key (the message says so), DOUBLE, TEXT(300), adding a COUNTER column, PRIMARY
    // without KEY, an empty index column list and a column without a type.
    EXPECT_EQ(
        DaoErrorOf([&] { db.Execute("CREATE TABLE [Bad] ([ID] COUNTER, [a] TEXT(50))"); }, &text), 3292);
    EXPECT_NE(text.Find("primary key"), -1);
    EXPECT_EQ(DaoErrorOf([&] { db.Execute("CREATE TABLE [Bad] ([a] DOUBLE)"); }), 3292);
    EXPECT_EQ(DaoErrorOf([&] { db.Execute("CREATE TABLE [Bad] ([a] TEXT(300))"); }), 3292);
    EXPECT_EQ(DaoErrorOf([&] { db.Execute("ALTER TABLE [Item] ADD COLUMN [n] COUNTER"); }), 3292);
    // CREATE VIEW gets its own code, 3129, and not 3292.
    EXPECT_EQ(DaoErrorOf([&] { db.Execute("CREATE VIEW [v] AS SELECT 1"); }), 3129);
    EXPECT_EQ(DaoErrorOf([&] { db.Execute("CREATE TABLE [Bad] ([a] LONG CONSTRAINT [pk] PRIMARY)"); }), 3292);
    EXPECT_EQ(DaoErrorOf([&] { db.Execute("CREATE INDEX [none] ON [Other] ()"); }), 3292);
    // A bracketed name must hold a name.
    EXPECT_NE(DaoErrorOf([&] { db.Execute("CREATE INDEX [] ON [Other] ([mg_id])"); }), 0);
    EXPECT_EQ(DaoErrorOf([&] { db.Execute("CREATE TABLE [Bad] ([a])"); }), 3292); // a column without its type
}

TEST_F(DaoDatabaseTest, ClosedDatabaseRefusesWork)
{
    CDaoDatabase db;
    // A database that was never opened refuses statements with 3420. So does a recordset opened
    // through it, and so does a recordset made without any database.
    EXPECT_EQ(DaoErrorOf([&] { db.Execute("DELETE FROM [Item]"); }), 3420);
    CDaoRecordset rs(&db);
    EXPECT_EQ(DaoErrorOf([&] { rs.Open(AFX_DAO_USE_DEFAULT_TYPE, "SELECT * FROM [Item]"); }), 3420);
    CDaoRecordset orphan;
    EXPECT_EQ(DaoErrorOf([&] { orphan.Open(AFX_DAO_USE_DEFAULT_TYPE, "SELECT * FROM [Item]"); }), 3420);
    // m_path already exists from SetUp, so Create over it fails with 3204.
    EXPECT_EQ(DaoErrorOf([&] { db.Create(m_path.c_str(), kStoreLocaleConnect); }), 3204);
}

TEST_F(DaoDatabaseTest, TransactionsCommitTogetherRollBackOrEndWithTheDatabase)
{
    CDaoDatabase db;
    db.Open(m_path.c_str(), FALSE, FALSE, kStoreConnect);
    // With no transaction begun, both CommitTrans and Rollback fail with 3034.
    EXPECT_EQ(DaoErrorOf([&] { db.CommitTrans(); }), 3034);
    EXPECT_EQ(DaoErrorOf([&] { db.Rollback(); }), 3034);
    // A failing statement inside leaves the others in.
    db.BeginTrans();
    db.Execute("INSERT INTO [Item] ([item_num]) VALUES ('1')");
    // The duplicate fails with 3022, but the transaction stays open and is not undone: '1' and '2'
    // are both committed.
    EXPECT_EQ(DaoErrorOf([&] { db.Execute("INSERT INTO [Item] ([item_num]) VALUES ('1')"); }), 3022);
    db.Execute("INSERT INTO [Item] ([item_num]) VALUES ('2')");
    db.CommitTrans();
    db.BeginTrans();
    db.Execute("INSERT INTO [Item] ([item_num]) VALUES ('3')");
    db.Rollback();
    // Closed with a transaction open: rolled back, and the connection that
    // the next open reuses starts clean.
    db.BeginTrans();
    db.Execute("INSERT INTO [Item] ([item_num]) VALUES ('4')");
    // Close with the transaction still open discards '4'. The read after the reopen therefore
    // shows only '1' and '2'.
    db.Close();
    db.Open(m_path.c_str(), FALSE, FALSE, kStoreConnect);
    EXPECT_EQ(Column(db, "SELECT [item_num] FROM [Item] ORDER BY [item_num]"),
        (std::vector<std::string> { "1", "2" }));
    // The reused connection carries no open transaction, so CommitTrans again fails with 3034.
    EXPECT_EQ(DaoErrorOf([&] { db.CommitTrans(); }), 3034);
}

TEST_F(DaoDatabaseTest, ReopeningTheSameFileReusesItsKeyedConnection)
{
    // Dropping the cache and resetting the counters makes the first open below a fresh keyed one.
    CDaoDatabase::TEST_DropConnectionCache();
    CDaoDatabase::TEST_ResetCounters();
    CDaoDatabase db;
    for (int i = 0; i < 3; ++i) {
        db.Open(m_path.c_str(), FALSE, FALSE, kStoreConnect);
        db.Execute(CString::Formatted("INSERT INTO [Item]([item_num]) VALUES('%d')", i));
        db.Close();
    }
    DaoCounters c = CDaoDatabase::TEST_GetCounters();
    // Three open, insert and close rounds make one keyed open and two reuses of the kept
    // connection, and run three statements.
    EXPECT_EQ(c.keyedOpens, 1);
    EXPECT_EQ(c.reusedOpens, 2);
    EXPECT_EQ(c.statements, 3);

    // Another password never gets the cached connection.
    EXPECT_EQ(DaoErrorOf([&] { db.Open(m_path.c_str(), FALSE, FALSE, ";PWD=other"); }), 3031);
    // Two objects open at once get a connection each.
    CDaoDatabase a, b;
    a.Open(m_path.c_str(), FALSE, FALSE, kStoreConnect);
    b.Open(m_path.c_str(), FALSE, FALSE, kStoreConnect);
    // b reads the three rows the rounds above wrote, while a is open on the same file at the same
    // time.
    EXPECT_EQ(Column(b, "SELECT [item_num] FROM [Item]").size(), 3u);
    // Connections dropped from the cache close their files.
    a.Close();
    b.Close();
    db.Close();
    CDaoDatabase::TEST_DropConnectionCache();
    // descriptorsOf counts the entries in /proc/self/fd that link to path, which is Linux only. An
    // entry that cannot be read gives an empty path and counts as no match.
    const auto descriptorsOf = [](const std::string& path) {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
            std::error_code error;
            count += std::filesystem::read_symlink(entry.path(), error) == path ? 1 : 0;
        }
        return count;
    };
    // After every object is closed and the cache is dropped, this process holds no descriptor on
    // the file.
    EXPECT_EQ(descriptorsOf(m_path), 0);
}

TEST_F(DaoDatabaseTest, AReplacedOrRewrittenFileIsNeverReadThroughAStaleConnection)
{
    // A second database with other rows (another salt).
    const std::string otherPath = m_folder.File("other.mdb");
    {
        CDaoDatabase other;
        // other.mdb is made by a separate Create, so its bytes differ from store.mdb's, and it
        // holds one row, 'other'.
        other.Create(otherPath.c_str(), kStoreLocaleConnect);
        other.Execute("CREATE TABLE [Item] ([ID] COUNTER, [item_num] TEXT(50), CONSTRAINT [PrimaryKey] "
                      "PRIMARY KEY ([ID]))");
        other.Execute("INSERT INTO [Item]([item_num]) VALUES('other')");
    }
    const std::vector<char> pristine = ReadBytes(m_path); // the empty database, same salt

    CDaoDatabase db;
    db.Open(m_path.c_str(), FALSE, FALSE, kStoreConnect);
    db.Execute("INSERT INTO [Item]([item_num]) VALUES('mine')");
    db.Close();

    // Rewritten in place with its own earlier bytes: same inode and salt.
    RewriteInPlace(m_path, pristine);
    db.Open(m_path.c_str(), FALSE, FALSE, kStoreConnect);
    EXPECT_TRUE(Column(db, "SELECT [item_num] FROM [Item]").empty());
    db.Execute("INSERT INTO [Item]([item_num]) VALUES('again')");
    db.Close();

    // Rewritten in place with another database: same inode, other salt.
    CDaoDatabase::TEST_ResetCounters();
    RewriteInPlace(m_path, ReadBytes(otherPath));
    db.Open(m_path.c_str(), FALSE, FALSE, kStoreConnect);
    EXPECT_EQ(Column(db, "SELECT [item_num] FROM [Item]"), std::vector<std::string> { "other" });
    db.Close();
    // keyedOpens is 1 after the reset, so the file with other contents was opened afresh, with the
    // key, and not through the cached connection.
    EXPECT_EQ(CDaoDatabase::TEST_GetCounters().keyedOpens, 1);

    // Replaced by another file (new inode).
    const std::string replacement = m_folder.File("replacement.mdb");
    {
        std::ofstream out(replacement, std::ios::binary);
        out.write(pristine.data(), static_cast<std::streamsize>(pristine.size()));
    }
    // rename puts a new file with a new inode under the same name, which again forces a keyed open
    // (the count becomes 2).
    ASSERT_EQ(std::rename(replacement.c_str(), m_path.c_str()), 0);
    db.Open(m_path.c_str(), FALSE, FALSE, kStoreConnect);
    EXPECT_TRUE(Column(db, "SELECT [item_num] FROM [Item]").empty());
    EXPECT_EQ(CDaoDatabase::TEST_GetCounters().keyedOpens, 2);
    db.Close();
    db.Open(otherPath.c_str(), FALSE, FALSE, kStoreConnect); // past the cache's entries
    EXPECT_EQ(Column(db, "SELECT [item_num] FROM [Item]"), std::vector<std::string> { "other" });

    // Emptied: fails at open although a connection was cached.
    db.Close();
    RewriteInPlace(m_path, {});
    // A file emptied in place fails at Open with 3343, even though a connection to that path is
    // still cached.
    EXPECT_EQ(DaoErrorOf([&] { db.Open(m_path.c_str(), FALSE, FALSE, kStoreConnect); }), 3343);
}

// Opening a file that another of the program's connections writes keeps that
// connection's lock: another program can neither write nor read half-written
// pages meanwhile, and the rows written reach the file.
TEST_F(DaoDatabaseTest, OpeningAFileAgainKeepsTheLocksHeldOnIt)
{
    CDaoDatabase writer;
    writer.Open(m_path.c_str(), FALSE, FALSE, kStoreConnect);
    // The insert stays uncommitted, so the writer holds its lock on the file for as long as the
    // loop below runs.
    writer.BeginTrans();
    writer.Execute("INSERT INTO [Item]([item_num]) VALUES('mine')");
    for (int i = 0; i < 2; ++i) { // afresh, then from the cache
        CDaoDatabase reader;
        reader.Open(m_path.c_str(), FALSE, FALSE, kStoreConnect);
        // Both readers, the fresh one and the one from the cache, see no rows, so the uncommitted
        // row is never visible to them.
        EXPECT_TRUE(Column(reader, "SELECT [item_num] FROM [Item]").empty());
    }
    DbLockHolder other;
    // A write from another program still fails after the readers have opened and closed, so their
    // opens left the writer's lock in place.
    EXPECT_FALSE(other.Hold(m_path, DbLockHolder::Kind::Write, 300, "DELETE FROM Item"));
    writer.CommitTrans();
    // After the commit the writer reads its own row.
    EXPECT_EQ(Column(writer, "SELECT [item_num] FROM [Item]"), std::vector<std::string> { "mine" });
}

TEST_F(DaoDatabaseTest, InjectedFaultsHitTheNthStatementOnly)
{
    CDaoDatabase db;
    db.Open(m_path.c_str(), FALSE, FALSE, kStoreConnect);
    // The fault count picks the statement: with 2, the first insert passes, the second fails with
    // 3260 and the third passes. Only '1' and '3' are stored.
    CDaoDatabase::TEST_InjectFault(DaoFault::Locked, 2);
    EXPECT_EQ(DaoErrorOf([&] { db.Execute("INSERT INTO [Item]([item_num]) VALUES('1')"); }), 0);
    EXPECT_EQ(DaoErrorOf([&] { db.Execute("INSERT INTO [Item]([item_num]) VALUES('2')"); }), 3260);
    EXPECT_EQ(DaoErrorOf([&] { db.Execute("INSERT INTO [Item]([item_num]) VALUES('3')"); }), 0);
    EXPECT_EQ(Column(db, "SELECT [item_num] FROM [Item]"), (std::vector<std::string> { "1", "3" }));

    CDaoDatabase::TEST_InjectFault(DaoFault::DiskFull, 1);
    CString text;
    // DiskFull gives 3026 and its own message.
    EXPECT_EQ(DaoErrorOf([&] { db.Execute("DELETE FROM [Item]"); }, &text), 3026);
    EXPECT_EQ(text, "Not enough space on disk.");
    CDaoDatabase::TEST_InjectFault(DaoFault::Corrupt, 1);
    CDaoRecordset rs(&db);
    // Opening a recordset counts as a statement too, so an injected fault also hits a query.
    EXPECT_EQ(DaoErrorOf([&] { rs.Open(AFX_DAO_USE_DEFAULT_TYPE, "SELECT * FROM [Item]"); }), 3049);
    CDaoDatabase::TEST_InjectFault(DaoFault::Locked, 1);
    // A new injection replaces the pending one, and None with 0 clears it, so the DELETE below
    // runs without a fault.
    CDaoDatabase::TEST_InjectFault(DaoFault::None, 0);
    EXPECT_EQ(DaoErrorOf([&] { db.Execute("DELETE FROM [Item]"); }), 0);
}

TEST_F(DaoDatabaseTest, ConcurrentUsersOfOneFileEachSeeWholeResults)
{
    constexpr int kThreads = 4;
    constexpr int kRounds = 20;
    std::vector<std::thread> threads;
    // Both counters are shared by every thread, so they are atomic.
    std::atomic<int> failures { 0 };
    std::atomic<int> refusals { 0 };
    // The first statement of all is refused as locked, so a retry happens every run.
    CDaoDatabase::TEST_InjectFault(DaoFault::Locked, 1);
    for (int t = 0; t < kThreads; ++t) {
        // Each thread has its own database object and writes the values "t-i". These are unique
        // across threads, so every row the final check expects comes from exactly one insert.
        threads.emplace_back([&, t] {
            CDaoDatabase db;
            // A step refused for a lock (one waiting past the lock time out, or
            // the one above) is refused whole and is tried again, each within
            // a deadline of its own.
            const auto step = [&](const auto& action) {
                const auto deadline
                    = std::chrono::steady_clock::now() + TestDeadline(std::chrono::seconds(20));
                long error = 0;
                // The loop repeats while the action fails with 3260 and the deadline has not
                // passed. It ends on success, on any other code, or with 3260 still pending at the
                // deadline, and the last two count as failures.
                while ((error = DaoErrorOf(action)) == 3260 && std::chrono::steady_clock::now() < deadline)
                    ++refusals;
                if (error != 0) {
                    ++failures;
                    ADD_FAILURE() << "error " << error;
                }
                return error == 0;
            };
            for (int i = 0; i < kRounds; ++i) {
                const CString value = CString::Formatted("%d-%d", t, i);
                bool found = false;
                // The || stops at the first failed step, and the return ends all of this thread's
                // remaining rounds.
                if (!step([&] { db.Open(m_path.c_str(), FALSE, FALSE, kStoreConnect); })
                    || !step([&] { db.Execute("INSERT INTO [Item]([item_num]) VALUES('" + value + "')"); })
                    || !step([&] {
                           CDaoRecordset rs(&db);
                           rs.Open(AFX_DAO_USE_DEFAULT_TYPE,
                               "SELECT [ID] FROM [Item] WHERE [item_num] = '" + value + "'");
                           // A retried query runs the lambda again, so found reflects the last
                           // attempt only.
                           found = !rs.IsEOF();
                       }))
                    return;
                if (!found)
                    ++failures;
                db.Close();
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(failures.load(), 0);
    // At least one refusal is required, and the fault injected before the threads start guarantees
    // it.
    EXPECT_GE(refusals.load(), 1);
    // Every insert once: none lost, none doubled.
    std::vector<std::string> expected;
    // The expected values run from "0-0" to "3-19", 80 in all. Both lists are sorted before
    // comparing, so the order of inserts does not matter.
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kRounds; ++i)
            expected.push_back(std::to_string(t) + "-" + std::to_string(i));
    std::sort(expected.begin(), expected.end());
    CDaoDatabase db;
    db.Open(m_path.c_str(), FALSE, FALSE, kStoreConnect);
    std::vector<std::string> stored = Column(db, "SELECT [item_num] FROM [Item]");
    std::sort(stored.begin(), stored.end());
    EXPECT_EQ(stored, expected);
}

TEST_F(DaoDatabaseTest, TheSqlcipherToolOpensTheFileWithThePasswordAlone)
{
    {
        CDaoDatabase db;
        db.Open(m_path.c_str(), FALSE, FALSE, kStoreConnect);
        db.Execute("INSERT INTO [Item]([item_num]) VALUES('cli')");
    }
    // The cache is dropped so that no connection of this process holds the file while the tool
    // reads it.
    CDaoDatabase::TEST_DropConnectionCache();
    const std::string out = m_folder.File("cli.txt");
    const std::string command
        = "printf \"PRAGMA key='quendrav';\\nSELECT item_num FROM Item;\\n\" | sqlcipher '" + m_path + "' > '"
        + out + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::vector<char> bytes = ReadBytes(out);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "cli\n");
}

// The names in the test's folder, sorted.
std::vector<std::string> NamesIn(const TempFolder& folder)
{
    // directory_iterator does not descend, so a subdirectory appears as one name. The order is
    // sorted so that comparisons do not depend on the directory's order.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A copy writes "<copy>.tmp-<process>-XXXXXX" beside the copy and renames it
// into place: what a copy killed midway left (its journal too) goes at the
// next copy, a running copy's temporary and files of other forms stay.
TEST_F(DaoDatabaseTest, ACopyRemovesWhatKilledCopiesLeftAndKeepsTheRest)
{
    {
        CDaoDatabase db;
        db.Open(m_path.c_str(), FALSE, FALSE, kStoreConnect);
        db.Execute("INSERT INTO [Item]([item_num]) VALUES('101')");
    }
    // The forked child exits at once and is reaped, so its pid names a process that is no longer
    // running.
    const pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
    const std::string dead = std::to_string(ended);
    // These stay because they are not a dead copy's leftovers: the temporary of a running process
    // (the test's parent), one without a pid, a -wal file of the dead pid, and a store.mdb
    // temporary whose pid is followed by "x".
    const std::vector<std::string> kept = { "copy.mdb.tmp-" + std::to_string(::getppid()) + "-abcdef",
        "copy.mdb.tmp-abcdef", "copy.mdb.tmp-" + dead + "-abcdef-wal", "store.mdb.tmp-" + dead + "x-abcdef" };
    for (const std::string& name : kept)
        WriteText(m_folder.File(name), "mine");
    // These two, a dead pid's temporary and its journal, are the leftovers that the copy must
    // remove.
    WriteText(m_folder.File("copy.mdb.tmp-" + dead + "-Zq81aB"), "left");
    WriteText(m_folder.File("copy.mdb.tmp-" + dead + "-Zq81aB-journal"), "left");
    const std::string copy = m_folder.File("copy.mdb");
    CDaoDatabase::CopyDatabase(m_path.c_str(), copy.c_str(), kStoreConnect);
    std::vector<std::string> expected = kept;
    expected.insert(expected.end(), { "copy.mdb", "store.mdb" });
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(NamesIn(m_folder), expected);
    CDaoDatabase db;
    db.Open(copy.c_str(), FALSE, FALSE, kStoreConnect);
    EXPECT_EQ(Column(db, "SELECT [item_num] FROM [Item]"), std::vector<std::string> { "101" });
    // The copy ends up readable and writable by its owner and readable only by group and others.
    EXPECT_EQ(std::filesystem::status(copy).permissions(),
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write
            | std::filesystem::perms::group_read | std::filesystem::perms::others_read);
}

// A copy killed inside its write (the file size limit ends the child) leaves
// the earlier copy as it was and its temporary, which the next copy removes.
TEST_F(DaoDatabaseTest, ACopyKilledMidWriteLeavesTheOldCopyAndNoLeftoverAfterTheNext)
{
    const std::string copy = m_folder.File("copy.mdb");
    {
        CDaoDatabase db;
        db.Open(m_path.c_str(), FALSE, FALSE, kStoreConnect);
        db.Execute("INSERT INTO [Item]([item_num]) VALUES('old')");
        db.Close();
        CDaoDatabase::CopyDatabase(m_path.c_str(), copy.c_str(), kStoreConnect);
        db.Open(m_path.c_str(), FALSE, FALSE, kStoreConnect);
        // Sixty rows with 2000-character memos make the source large, so the child's copy runs
        // into the size limit before it finishes.
        for (int i = 0; i < 60; ++i)
            db.Execute(("INSERT INTO [Item]([item_num], [memo]) VALUES('" + std::to_string(i) + "', '"
                + std::string(2000, 'm') + "')")
                           .c_str());
    }
    // The child must open the file itself, not inherit a cached connection.
    CDaoDatabase::TEST_DropConnectionCache(); // the child opens its own
    const pid_t child = RunKilledMidWrite(
        [&] { CDaoDatabase::CopyDatabase(m_path.c_str(), copy.c_str(), kStoreConnect); }, 32768);
    ASSERT_NE(child, 0);
    const std::vector<std::string> left = NamesIn(m_folder);
    ASSERT_GE(left.size(), 3u);
    EXPECT_EQ(left[2].rfind("copy.mdb.tmp-" + std::to_string(child) + "-", 0), 0u) << left[2];
    {
        CDaoDatabase db;
        db.Open(copy.c_str(), FALSE, FALSE, kStoreConnect);
        // The killed copy did not touch copy.mdb, which still holds only the 'old' row.
        EXPECT_EQ(Column(db, "SELECT [item_num] FROM [Item]"), std::vector<std::string> { "old" });
    }
    CDaoDatabase::CopyDatabase(m_path.c_str(), copy.c_str(), kStoreConnect);
    // The next complete copy leaves only copy.mdb and store.mdb, so the killed child's leftovers
    // are gone.
    EXPECT_EQ(NamesIn(m_folder), (std::vector<std::string> { "copy.mdb", "store.mdb" }));
    CDaoDatabase db;
    db.Open(copy.c_str(), FALSE, FALSE, kStoreConnect);
    // 61 rows: the 'old' row plus the sixty large ones.
    EXPECT_EQ(Column(db, "SELECT COUNT(*) FROM [Item]"), std::vector<std::string> { "61" });
}

// A copy to a link, made or replaced, writes the store the link names beside
// it; the link stays.
TEST_F(DaoDatabaseTest, ACopyThroughALinkWritesTheStoreItNames)
{
    namespace fs = std::filesystem;
    fs::create_directory(m_folder.Path() / "b");
    const std::string link = m_folder.File("copy.mdb");
    // The link's target is relative and does not exist yet, so the first copy has to create
    // b/copy.mdb through it.
    fs::create_symlink("b/copy.mdb", link);
    for (const char* item : { "1", "2" }) {
        {
            CDaoDatabase db;
            db.Open(m_path.c_str(), FALSE, FALSE, kStoreConnect);
            db.Execute((std::string("INSERT INTO [Item]([item_num]) VALUES('") + item + "')").c_str());
        }
        CDaoDatabase::CopyDatabase(m_path.c_str(), link.c_str(), kStoreConnect);
        // After each copy, copy.mdb is still a symbolic link, not a file put in its place. The top
        // of the folder holds only b, the link and the source.
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
        EXPECT_EQ(NamesIn(m_folder), (std::vector<std::string> { "b", "copy.mdb", "store.mdb" }));
        CDaoDatabase db;
        db.Open(m_folder.File("b/copy.mdb").c_str(), FALSE, FALSE, kStoreConnect);
        // Each round adds one row before copying, so the count at b/copy.mdb equals the round's
        // item: "1", then "2".
        EXPECT_EQ(Column(db, "SELECT COUNT(*) FROM [Item]"), std::vector<std::string> { item });
    }
}

} // namespace

namespace {

// A store from an image gets a salt of its own; one that still has a shared
// salt gets its own once, keeping every committed row.
TEST_F(DaoDatabaseTest, StoresMadeFromOneImageAndOlderOnesAreToldApart)
{
    // The image is the whole empty store as SetUp wrote it. Its first 16 bytes, read by salt(),
    // are the salt that the stores made from it would share.
    const std::vector<char> image = ReadBytes(m_path);
    const std::span<const std::uint8_t> bytes(
        reinterpret_cast<const std::uint8_t*>(image.data()), image.size());
    const std::string a = m_folder.File("a.mdb"), b = m_folder.File("b.mdb");
    CDaoDatabase::CreateFromImage(bytes, a.c_str(), kStoreConnect);
    CDaoDatabase::CreateFromImage(bytes, b.c_str(), kStoreConnect);
    const auto salt = [](const std::string& path) {
        const std::vector<char> all = ReadBytes(path);
        return std::string(all.begin(), all.begin() + 16);
    };
    const std::string shared = salt(m_path);
    EXPECT_NE(salt(a), shared);
    EXPECT_NE(salt(b), shared);
    // Two stores made from the same image get salts that differ from the image's and from each
    // other.
    EXPECT_NE(salt(a), salt(b));
    // An older store (the image as it is) with rows, and one of this build.
    const std::string older = m_folder.File("older.mdb");
    // A plain copy of the image keeps the shared salt, and stands for an older store.
    RewriteInPlace(older, image);
    {
        CDaoDatabase db;
        db.Open(older.c_str(), FALSE, FALSE, kStoreConnect);
        db.Execute("INSERT INTO [Item]([item_num], [mg_id]) VALUES('7', 'vexo')");
    }
    const std::span<const std::uint8_t> sharedSalt(bytes.first(16));
    // GiveOwnSalt returns true only when it replaced the shared salt. A second call on the same
    // file, and a call on a store made by CreateFromImage, both return false.
    EXPECT_TRUE(CDaoDatabase::GiveOwnSalt(older.c_str(), kStoreConnect, sharedSalt));
    EXPECT_NE(salt(older), shared);
    EXPECT_FALSE(CDaoDatabase::GiveOwnSalt(older.c_str(), kStoreConnect, sharedSalt));
    EXPECT_FALSE(CDaoDatabase::GiveOwnSalt(a.c_str(), kStoreConnect, sharedSalt));
    CDaoDatabase db;
    db.Open(older.c_str(), FALSE, FALSE, kStoreConnect);
    // The row committed before the salt changed is still readable afterwards.
    EXPECT_EQ(Column(db, "SELECT [item_num] FROM [Item]"), std::vector<std::string> { "7" });
    // Held by another program beyond the wait: refused, nothing changes.
    const std::string held = m_folder.File("held.mdb");
    RewriteInPlace(held, image);
    DbLockHolder lock;
    ASSERT_TRUE(lock.Hold(held, DbLockHolder::Kind::Write));
    // With another program's write lock held, GiveOwnSalt fails with 3045 and the file keeps the
    // shared salt.
    EXPECT_EQ(DaoErrorOf([&] { CDaoDatabase::GiveOwnSalt(held.c_str(), kStoreConnect, sharedSalt); }), 3045);
    EXPECT_EQ(salt(held), shared);
}

} // namespace
