/*
 * Checks every data kind a TCP job carries, both ways, against a simulated scale. Sends compare
 * the commands and payloads the scale logged with records built from the same grid rows the host
 * holds. Reads put built records into the scale's ScaleMemory and compare the rows the job stored
 * in the fixture's database. Each case resets the message-box record and starts a fresh scale and
 * memory, so it sees only its own packets and boxes. Payloads and Narrow turn the scale's log and
 * the grid cells into the forms the record builders take and give.
 */
#include <gtest/gtest.h>

#include "db/record_sql.h"
#include "tests/ethernet/transfer_jobs_fixture.h"

// Every kind of data a TCP job carries, each way: what the simulated scale
// receives packet by packet, and the rows stored from what it sends back.

namespace {

using namespace transfertest;
using scalesim::TcpPacket;

// Filters the scale's received packets to one command, in arrival order, so a test can compare
// only the records or only the requests; an empty vector when none matched.
std::vector<Bytes> Payloads(const TcpScale& scale, std::uint16_t command)
{
    std::vector<Bytes> out;
    for (const TcpPacket& p : scale.Received()) {
        if (p.command == command)
            out.push_back(p.payload);
    }
    return out;
}

// Copies each grid cell into a RecordRow as std::string, keeping the heading cell at index 0 so
// the column indexes of the grid and the record row match.
RecordRow Narrow(const std::vector<CString>& cells)
{
    RecordRow row;
    for (const CString& c : cells)
        row.push_back(c.Str());
    return row;
}

// A grid row of n columns after the heading: column c holds first + c.
std::vector<CString> NumberRow(int columns, int first)
{
    std::vector<CString> row { "List" };
    // Example: NumberRow(3, 10) gives List, 11, 12, 13, so the row always has columns + 1 cells
    // and cell c holds first + c.
    for (int c = 1; c <= columns; ++c)
        row.push_back(CString::Formatted("%d", first + c));
    return row;
}

// A text row: its number, then a text in every column up to 12.
std::vector<CString> TextRow(int number)
{
    // Example: TextRow(5) gives List, 5, t5-2 up to t5-12: thirteen cells with the number at index
    // 1, and text unique to each row and column.
    std::vector<CString> row { "List", CString::Formatted("%d", number) };
    for (int c = 2; c <= 12; ++c)
        row.push_back(CString::Formatted("t%d-%d", number, c));
    return row;
}

TEST_F(TransferJobsTest, SendsOfEveryKindCarryTheirRowsRecords)
{
    // table is the byte the clear's payload must carry for the kind, row builds grid row n, and
    // record builds the payload expected for that row.
    struct Case {
        DataKind kind;
        TransferScope selection;
        std::uint8_t table;
        std::function<std::vector<CString>(int)> row;
        std::function<Bytes(const RecordRow&)> record;
    };
    // Returns an encoder bound to one text table, so a single lambda serves the Add, AdvT and
    // LandAdd cases.
    const auto text = [](TableCode table) {
        return [table](const RecordRow& row) { return BuildTextRecord(table, row).Encode(); };
    };
    const auto label = [](int n) {
        // Without the overrides below cell 22 would hold 10n + 22, for row 1 that is 32, and cell
        // 23 would hold 33.
        std::vector<CString> row = NumberRow(50, 10 * n);
        row[22] = "1"; // barcode form and length are bytes
        row[23] = "13";
        return row;
    };
    const auto labelRecord = [](const RecordRow& row) { return BuildUserLabelRecord(row).Encode(); };
    const auto item = [](int n) {
        // Item rows have 17 cells; for row 1, cell 5 keeps 20 + 5 = 25, while cells 2, 3 and 12
        // are replaced with texts and a 1.
        std::vector<CString> row = NumberRow(16, 20 * n);
        row[2] = CString::Formatted("name %d", n);
        row[3] = CString::Formatted("second %d", n);
        row[12] = "1"; // pos_kind
        return row;
    };
    const auto itemRecord = [](const RecordRow& row) { return BuildPluRecord(row).Payload(); };
    // Every kind appears twice, whole and selected, so the clear and the row choice are checked
    // for each kind.
    const Case cases[] = {
        { DataKind::Item, TransferScope::All, 0, item, itemRecord },
        { DataKind::Item, TransferScope::Select, 0, item, itemRecord },
        { DataKind::Add, TransferScope::All, 1, TextRow, text(TableCode::Add) },
        { DataKind::Add, TransferScope::Select, 1, TextRow, text(TableCode::Add) },
        { DataKind::Adv, TransferScope::All, 2, TextRow, text(TableCode::AdvT) },
        { DataKind::Adv, TransferScope::Select, 2, TextRow, text(TableCode::AdvT) },
        { DataKind::LandAddition, TransferScope::All, 5, TextRow, text(TableCode::LandAdd) },
        { DataKind::LandAddition, TransferScope::Select, 5, TextRow, text(TableCode::LandAdd) },
        { DataKind::UserLabel, TransferScope::All, 4, label, labelRecord },
        { DataKind::UserLabel, TransferScope::Select, 4, label, labelRecord },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Word(c.kind)) + " " + Word(c.selection));
        MessageBoxScript::Reset();
        m_host.SetRows({ c.row(1), c.row(2), c.row(3) });
        // The selection runs from row 3 up to row 2, the reverse direction; the job must still
        // send rows 2 and 3, in that order, and nothing from row 1.
        m_host.selection = {};
        m_host.selection.firstRow = 3; // the last two rows, picked upwards
        m_host.selection.lastRow = 2;
        ScaleMemory memory;
        TcpScale scale;
        ASSERT_TRUE(scale.Start(memory.Script()));
        ASSERT_TRUE(Start(TransferCommand::Trans, c.kind, c.selection, { &scale }));
        ASSERT_TRUE(WaitForEnd());

        // A whole send opens with one clear and sends all three rows; a selected send skips the
        // clear and sends two; both close with the reset, 0x4120.
        const bool all = c.selection == TransferScope::All;
        std::vector<std::uint16_t> commands;
        if (all)
            commands.push_back(0x0002);
        commands.insert(commands.end(), all ? 3 : 2, 0x0003);
        commands.push_back(0x4120);
        EXPECT_EQ(Commands(scale), commands);
        EXPECT_EQ(Payloads(scale, 0x0002),
            all ? std::vector<Bytes> { Bytes({ c.table, 1 }) } : std::vector<Bytes> {});
        std::vector<Bytes> records;
        // Expected records are rebuilt from the same grid rows through Narrow, rows 1 to 3 or 2 to
        // 3, in ascending order whatever the selection's direction.
        for (int r = all ? 1 : 2; r <= 3; ++r)
            records.push_back(c.record(Narrow(c.row(r))));
        EXPECT_EQ(Payloads(scale, 0x0003), records);
        EXPECT_EQ(Texts(), std::vector<CString> { "Trans Complete" });
        // The progress field is left showing the count of records sent.
        EXPECT_EQ(m_host.progress, all ? "3" : "2");
    }
}

TEST_F(TransferJobsTest, SettingsAndThePresetPageGoAsOneRecordEach)
{
    struct Case {
        DataKind kind;
        std::vector<CString> row;
        Bytes record;
        std::uint16_t last;
    };
    // The settings row is the heading followed by 1 to 20, because NumberRow(20, 0) puts c in
    // column c.
    const std::vector<CString> info = NumberRow(20, 0);
    const std::vector<CString> network
        = { "List", "1", "2", "7", "192.168.10.20", "255.255.255.0", "10.1.2.3", "5001", "9" };
    std::vector<CString> keys;
    std::vector<std::string> keyTexts;
    // Sixty preset keys from "501\r\nkey" to "560\r\nkey"; each text has two lines, and
    // BuildPresetPage gets the same texts as std::string.
    for (int k = 1; k <= 60; ++k) {
        keys.push_back(CString::Formatted("%d\r\nkey", 500 + k));
        keyTexts.push_back(keys.back().Str());
    }
    // The preset page and its keys come from the host, not from the grid, so the Preset case's row
    // is empty.
    m_host.presetKeys = keys;
    m_host.presetPage = 4;
    // Each kind goes as one record followed by a closing command, 0x4130 for the two settings
    // kinds and the reset for the preset page; no clear comes before it.
    const Case cases[] = {
        { DataKind::ScaleInfo, info, BuildScaleInfoRecord(Narrow(info)), 0x4130 },
        { DataKind::ScaleRootInfo, network, BuildScaleRootInfoRecord(Narrow(network)), 0x4130 },
        { DataKind::Preset, {}, BuildPresetPage(4, keyTexts), 0x4120 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Word(c.kind));
        MessageBoxScript::Reset();
        // The case row sits between two other rows, and current row 2 points at it; the expected
        // record is built from that row alone, so sending row 1 or row 3 would fail.
        m_host.SetRows({ NumberRow(20, 50), c.row, NumberRow(20, 70) });
        m_host.currentRow = 2;
        ScaleMemory memory;
        TcpScale scale;
        ASSERT_TRUE(scale.Start(memory.Script()));
        ASSERT_TRUE(Start(TransferCommand::Trans, c.kind, TransferScope::All, { &scale }));
        ASSERT_TRUE(WaitForEnd());
        EXPECT_EQ(Commands(scale), (std::vector<std::uint16_t> { 0x0003, c.last }));
        EXPECT_EQ(Payloads(scale, 0x0003), std::vector<Bytes> { c.record });
        EXPECT_EQ(Texts(), std::vector<CString> { "Trans Complete" });
    }
}

TEST_F(TransferJobsTest, WholeReadsStoreEveryRecordAsANewRowOfItsTable)
{
    // Key k holds the text 900 + k, from 901 to 960; the Preset query reads back only keys 1 and
    // 60.
    std::vector<std::string> keys;
    for (int k = 1; k <= 60; ++k)
        keys.push_back(std::to_string(900 + k));
    // A label row of fifty zeros, with only cells 1, 2 and 42 given other values.
    RecordRow label(50, "0");
    label[1] = "8";
    label[2] = "100";
    label[42] = "50";
    // query reads back what the store wrote, and request is the note request the host must be left
    // with after the read; it is empty for Preset.
    struct Case {
        DataKind kind;
        std::uint8_t table;
        std::vector<Bytes> records;
        const char* query;
        std::vector<std::string> rows;
        const char* request;
    };
    // The Add case's expected rows start with the row inserted before the loop, so a read that
    // emptied the table first would fail this case.
    const Case cases[] = {
        { DataKind::Add, 1,
            { BuildTextRecord(TableCode::Add, { "", "3", "a", "NULL", "c" }).Encode(),
                BuildTextRecord(TableCode::Add, { "", "4", "d" }).Encode() },
            "SELECT [num], [str1], [str2], [str3], [mg_id] FROM [Add] ORDER BY [ID]",
            { "1|old|NULL|NULL|kim", "3|a|c|NULL|kim", "4|d|NULL|NULL|kim" }, "ITEM_REV" },
        { DataKind::Adv, 2, { BuildTextRecord(TableCode::AdvT, { "", "6", "x", "y" }).Encode() },
            "SELECT [adv_num], [str1], [str2] FROM [AdvT] ORDER BY [ID]", { "6|x|y" }, "ITEM_REV" },
        { DataKind::LandAddition, 5, { BuildTextRecord(TableCode::LandAdd, { "", "9", "land" }).Encode() },
            "SELECT [land_num], [land_str] FROM [Land_Add] ORDER BY [ID]", { "9|land" }, "ITEM_REV" },
        { DataKind::UserLabel, 4, { BuildUserLabelRecord(label).Encode() },
            "SELECT [file_num], [item_nameX], [labelY], [mg_id] FROM [UserLabel]", { "8|101|50|kim" },
            "User_Label_Insert" },
        { DataKind::Preset, 3, { BuildPresetPage(2, keys) },
            "SELECT [page_num], [num], [str] FROM [Preset] WHERE [num] IN ('1', '60') ORDER BY [ID]",
            { "2|1|901", "2|60|960" }, "" },
    };
    {
        // Seeds the Add table with one row before any read.
        CGeneralDaoHelper db;
        db.OpenDatabase(m_dbPath);
        db.Execute("INSERT INTO [Add]([num], [str1], [str2], [str3], [mg_id]) VALUES('1', 'old', 'NULL', "
                   "'NULL', 'kim')");
        db.CloseDatabase();
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(Word(c.kind));
        MessageBoxScript::Reset();
        // "none" is set before each read, so the check after it tells a note that was never made
        // apart from a note made with an empty request, which is what Preset expects.
        m_host.noteRequest = "none";
        ScaleMemory memory;
        // Each record goes into the scale's memory under the number its payload carries, read back
        // by RecordNumber.
        for (const Bytes& r : c.records)
            memory.Put(c.table, scalesim::RecordNumber(r), r);
        TcpScale scale;
        ASSERT_TRUE(scale.Start(memory.Script()));
        ASSERT_TRUE(Start(TransferCommand::Recv, c.kind, TransferScope::All, { &scale }));
        ASSERT_TRUE(WaitForEnd());
        EXPECT_EQ(Rows(c.query), c.rows);
        // A whole read sends exactly one request, carrying the table byte and 1.
        EXPECT_EQ(Payloads(scale, 0x0006), std::vector<Bytes> { Bytes({ c.table, 1 }) });
        // One acknowledgement per record and one for the end of data.
        EXPECT_TRUE(PumpUntil([&] { return Payloads(scale, 0x0101).size() >= c.records.size() + 1; }));
        // After the wait the count must be exact; a second acknowledgement of any record would
        // make it larger.
        EXPECT_EQ(Payloads(scale, 0x0101).size(), c.records.size() + 1);
        EXPECT_EQ(Texts(), std::vector<CString> { Received(static_cast<int>(c.records.size())) });
        EXPECT_EQ(m_host.noteRequest, c.request);
        EXPECT_NE(m_host.noteSql.Find("INSERT INTO"), -1);
        EXPECT_EQ(m_host.progress, CString::Formatted("%d", static_cast<int>(c.records.size())));
    }
    // No case here is a sales-total kind, so the result-step counter stays at zero over all five
    // reads.
    EXPECT_EQ(m_host.resultStepsDone, 0);
}

TEST_F(TransferJobsTest, SelectReadsAskForEachNumberOfTheirTable)
{
    struct Case {
        DataKind kind;
        std::uint8_t table;
        std::vector<int> numbers;
        std::vector<std::uint32_t> asked;
        const char* query;
        std::vector<std::string> rows;
    };
    // The host's preset page 7 is the page a Preset read asks for.
    m_host.presetReadPage = 7;
    std::vector<std::string> keys(60, "5");
    // asked lists the numbers expected in the 0x0004 requests, in the order given; Adv asks 8 and
    // then 3, so the order is kept rather than sorted. Only number 3 exists in each table, so
    // number 8 finds nothing and at most one row is stored.
    const Case cases[] = {
        { DataKind::Add, 1, { 3, 8 }, { 3, 8 }, "SELECT [num], [str1] FROM [Add]", { "3|three" } },
        { DataKind::Adv, 2, { 8, 3 }, { 8, 3 }, "SELECT [adv_num], [str1] FROM [AdvT]", { "3|three" } },
        { DataKind::LandAddition, 5, { 3 }, { 3 }, "SELECT [land_num], [land_str] FROM [Land_Add]",
            { "3|three" } },
        // No numbers: one request for number 0, and the job ends on its answer.
        { DataKind::Item, 0, {}, { 0 }, "SELECT [item_num] FROM [Item]", {} },
        // One page: the page typed on the work screen, whatever the numbers.
        { DataKind::Preset, 3, { 1, 2 }, { 7 }, "SELECT DISTINCT [page_num] FROM [Preset]", { "7" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Word(c.kind));
        MessageBoxScript::Reset();
        ScaleMemory memory;
        // Every scale holds record 3 of its own table and preset page 7 in table 3.
        memory.Put(
            c.table, 3, BuildTextRecord(static_cast<TableCode>(c.table), { "", "3", "three" }).Encode());
        memory.Put(3, 7, BuildPresetPage(7, keys));
        TcpScale scale;
        ASSERT_TRUE(scale.Start(memory.Script()));
        ASSERT_TRUE(Start(TransferCommand::Recv, c.kind, TransferScope::Select, { &scale }, c.numbers));
        ASSERT_TRUE(WaitForEnd());
        std::vector<Bytes> asked;
        for (std::uint32_t n : c.asked) {
            // Each request is the table byte, 1, then the number in four bytes, low byte first;
            // number 8 becomes 8, 0, 0, 0.
            Bytes p { c.table, 1 };
            for (int shift = 0; shift < 32; shift += 8)
                p.push_back(static_cast<std::uint8_t>(n >> shift));
            asked.push_back(p);
        }
        EXPECT_EQ(Payloads(scale, 0x0004), asked);
        // Each answer is acknowledged; the last acknowledgement may still travel.
        EXPECT_TRUE(PumpUntil([&] { return Payloads(scale, 0x0101).size() >= c.asked.size(); }));
        // An exact count: each answer is acknowledged once.
        EXPECT_EQ(Payloads(scale, 0x0101).size(), c.asked.size());
        EXPECT_EQ(Rows(c.query), c.rows);
        // One row per record found: one for the text kinds and Preset, none for Item.
        EXPECT_EQ(Texts(), std::vector<CString> { Received(static_cast<int>(c.rows.size())) });
    }
}

TEST_F(TransferJobsTest, SalesTotalsByDayAreReadWholeAndEachJobReportsItsEnd)
{
    // Builds a total record for a table, a number and a day; every other byte is the same in each
    // record.
    auto total = [](std::uint8_t table, std::uint8_t num, std::uint8_t day) {
        return Bytes { table, 1, num, 0, 0, 0, 2, 0, 0xE8, 0x07, 6, day, 0, 0, 100, 0, 0, 0, 50, 0, 0, 0 };
    };
    ScaleMemory memory;
    // Two records go into one table and one record into the other; each of the two jobs below
    // reads one of the tables.
    memory.Put('?', 1, total('?', 1, 3));
    memory.Put('?', 2, total('?', 2, 4));
    memory.Put('@', 5, total('@', 5, 9));
    TcpScale scale;
    ASSERT_TRUE(scale.Start(memory.Script()));
    ASSERT_TRUE(Start(TransferCommand::Recv, DataKind::ResultItemDay, TransferScope::All, { &scale }));
    ASSERT_TRUE(WaitForEnd());
    // Each sales-total job completes one result step, and the counter adds up across jobs.
    EXPECT_EQ(m_host.resultStepsDone, 1);
    // This job is started with Select, yet the request check below finds a whole-read request for
    // its table, with no numbered requests.
    ASSERT_TRUE(Start(TransferCommand::Recv, DataKind::ResultDay, TransferScope::Select, { &scale }));
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(m_host.resultStepsDone, 2);

    EXPECT_EQ(Payloads(scale, 0x0006), (std::vector<Bytes> { Bytes { '?', 1 }, Bytes { '@', 1 } }));
    EXPECT_EQ(Rows("SELECT [num], [day], [print_cnt], [total_price] FROM [TotalItemDay] ORDER BY [num]"),
        (std::vector<std::string> { "1|2024-06-03|2|100", "2|2024-06-04|2|100" }));
    EXPECT_EQ(Rows("SELECT [day], [total_weight], [current_scale] FROM [TotalDayResult]"),
        (std::vector<std::string> { "2024-06-09|50|" + scale.Address() }));
    // CountEndings also accepts endings prefixed with the scale's address, so both jobs' boxes are
    // counted whatever their form.
    EXPECT_EQ(CountEndings("Trans Complete"), 2u);
}

// A send of more rows than the kind's cap sends the cap and says so: the
// ending counts what the store held, and names the cap. Without a cap nothing
// more is said.
TEST_F(TransferJobsTest, ASendOverTheKindsCapSaysWhatTheScaleTakes)
{
    struct Case {
        DataKind kind;
        int rows;
        std::uint8_t table;
        const char* ending; // "" for a bare "Trans Complete"
    };
    // Each case is one row over the kind's cap except the last, Adv with exactly 210 rows, which
    // must end with a bare Trans Complete.
    const Case cases[] = {
        { DataKind::Item, 10011, 0,
            "Trans Complete, 9000 of 10011 records sent: a scale takes at most 9000." },
        { DataKind::Add, 601, 1, "Trans Complete, 600 of 601 records sent: a scale takes at most 600." },
        { DataKind::Adv, 212, 2, "Trans Complete, 210 of 212 records sent: a scale takes at most 210." },
        { DataKind::LandAddition, 301, 5,
            "Trans Complete, 300 of 301 records sent: a scale takes at most 300." },
        { DataKind::Adv, 210, 2, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Word(c.kind)) + " " + std::to_string(c.rows));
        MessageBoxScript::Reset();
        std::vector<std::vector<CString>> rows;
        for (int n = 1; n <= c.rows; ++n)
            rows.push_back(c.kind == DataKind::Item ? NumberRow(20, n) : TextRow(n));
        ScaleMemory memory;
        // The long deadline covers the Item case, which sends 9000 records one packet each.
        ASSERT_TRUE(SendWhole(c.kind, rows, memory, std::chrono::milliseconds(60000)));
        EXPECT_EQ(Texts(), std::vector<CString> { *c.ending ? c.ending : "Trans Complete" });
        // The scale must hold min(rows, cap): for the 10011 Item rows, 9000.
        EXPECT_EQ(static_cast<int>(memory.RecordsReceived()), std::min(c.rows, KindInfo(c.kind).cap));
    }
}

} // namespace
