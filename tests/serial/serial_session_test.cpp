// Sessions of every data kind over the pseudo-terminal: what each scale
// received and kept, what a read stored, the boxes shown, and how the engine
// resends, gives up and cuts long records into pieces.

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

#include "db/general_dao_helper.h"
#include "platform/base/bytes.h"
#include "platform/base/datetime.h"
#include "tests/serial/serial_transfer_fixture.h"
#include "tests/support/scale_sim_bytes.h"
#include "tests/support/store_fault.h"

namespace serialtest {
namespace {

using scalesim::FromHex;

// ---- sends of the tables kept record by record -------------------------------

struct TableSend {
    DataKind kind;
    Bytes clear; // the clear's payload
    std::uint16_t firstSequence; // of the clear: the PLU and user-label clears restart at 0
    // Two grid rows per case. The second is the row picked in the select half of the test.
    std::vector<std::string> rows[2]; // grid rows, columns from 1
    // The expected payload for each row, in the same order as rows.
    Bytes records[2]; // what the scale keeps of each row
};

std::vector<std::string> UserLabelRow(int file)
{
    // Forty-nine cells of "0", with the file number in the first cell and fixed values at cells 1
    // and 41, so labels differ only by file number.
    std::vector<std::string> row(49, "0");
    row[0] = std::to_string(file);
    row[1] = "100";
    row[41] = "50";
    return row;
}

Bytes UserLabelPayload(int file)
{
    // An empty first cell puts the label's cells at columns 1 onward, the layout
    // BuildUserLabelRecord takes.
    RecordRow row { "" };
    for (const std::string& cell : UserLabelRow(file))
        row.push_back(cell);
    return BuildUserLabelRecord(row).Encode();
}

TableSend SendCase(DataKind kind)
{
    // Add: empty cells are dropped and the rest are joined by CR LF, so "a", "", "b" becomes
    // "a\r\nb".
    if (kind == DataKind::Add)
        return { kind, { 1, 1 }, 1, { { "5", "a", "", "b" }, { "6", "c" } },
            { TextPayload(TableCode::Add, 5, "a\r\nb"), TextPayload(TableCode::Add, 6, "c") } };
    // Adv: a "NULL" cell is dropped like an empty one, so "NULL", "z" gives just "z".
    if (kind == DataKind::Adv)
        return { kind, { 2, 1 }, 1, { { "7", "x", "y" }, { "8", "NULL", "z" } },
            { TextPayload(TableCode::AdvT, 7, "x\r\ny"), TextPayload(TableCode::AdvT, 8, "z") } };
    // Land additions: one text cell each, sent unchanged.
    if (kind == DataKind::LandAddition)
        return { kind, { 5, 1 }, 1, { { "201", "Jeju" }, { "202", "Busan" } },
            { TextPayload(TableCode::LandAdd, 201, "Jeju"), TextPayload(TableCode::LandAdd, 202, "Busan") } };
    // The user-label case is the one whose clear starts at sequence 0, as its field comment says.
    // Its records are built from the whole 49-cell row.
    return { kind, { 4, 0 }, 0, { UserLabelRow(3), UserLabelRow(4) },
        { UserLabelPayload(3), UserLabelPayload(4) } };
}

class TableSendTest : public SerialTransferTest, public ::testing::WithParamInterface<DataKind> { };

TEST_P(TableSendTest, AllRowsAfterTheClearThenThePickedRowOnly)
{
    // The parameter picks the case, so one test body checks all four kinds.
    const TableSend c = SendCase(GetParam());
    // A simulated scale that answers as ID 07.
    SerialScaleModel model({ "07" });
    StartLine(model);
    m_screen->SetDataRows({ c.rows[0], c.rows[1] });

    // All rows to scale 07: a join, the clear, one record per row, then the end.
    Run(TransferCommand::Trans, c.kind, TransferScope::All, { Line("07") });

    auto frames = Frames();
    EXPECT_EQ(
        Commands(frames), (std::vector<std::uint16_t> { kJoinMark, kClear, kRecord, kRecord, kEndJoin }));
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_EQ(frames[1].payload, c.clear);
    // The clear takes the case's first sequence, and the first record follows it by one.
    EXPECT_EQ(frames[1].sequence, c.firstSequence);
    EXPECT_EQ(frames[2].sequence, c.firstSequence + 1);
    EXPECT_EQ(frames[2].payload, c.records[0]);
    EXPECT_EQ(frames[3].payload, c.records[1]);
    // The scale's table is looked up by the clear payload's first byte and holds both records.
    EXPECT_EQ(model.TablesOf("07")[c.clear[0]].size(), 2u);
    // Progress shows the count of records sent, 2 here.
    EXPECT_EQ(m_screen->m_progress, "2");
    EXPECT_EQ(Texts(), std::vector<std::string> { Ending("07", "Trans Complete", "2 of 2 records sent.") });
    ExpectWalkEnded();

    // A list pick of the second row: no clear, that row, the end.
    m_screen->m_pick.listFlag = 1;
    // Picked rows are grid row numbers, so 2 is the second data row because row 0 is the heading.
    m_screen->m_pick.pickedRows = { 2 };
    Run(TransferCommand::Trans, c.kind, TransferScope::Select, { Line("07") });
    frames = Frames();
    // Five frames from the first run and three from this one.
    ASSERT_EQ(frames.size(), 8u);
    EXPECT_EQ(Commands({ frames.begin() + 5, frames.end() }),
        (std::vector<std::uint16_t> { kJoinMark, kRecord, kEndJoin }));
    EXPECT_EQ(frames[6].payload, c.records[1]);
    // With no clear in front of it, the single record takes sequence 1.
    EXPECT_EQ(frames[6].sequence, 1);
    // The link reports the picked grid rows that it sent.
    EXPECT_EQ(m_screen->Link().GetSelectedRows(), std::vector<int> { 2 });
}

INSTANTIATE_TEST_SUITE_P(Kinds, TableSendTest,
    ::testing::Values(DataKind::Add, DataKind::Adv, DataKind::LandAddition, DataKind::UserLabel));

// With default values on, an item goes as its stored row; an item not stored
// keeps only its number.
TEST_F(SerialTransferTest, DefaultValuesSendTheStoredItemAndElseTheNumberOnly)
{
    // The item database is a fresh copy of the template in the temp folder.
    m_screen->m_itemDbPath = m_screen->m_folder.FromTemplate(150, "item.mdb").c_str();
    CGeneralDaoHelper db;
    db.OpenDatabase(m_screen->m_itemDbPath);
    // Only item 7 is stored, with its own name and price and an mg_id equal to the screen's user
    // ID.
    db.Execute("INSERT INTO [Item]([item_num], [item_name], [unitprice], [mg_id]) VALUES('7', 'Stored', "
               "'777', 'kim')");
    db.CloseDatabase();
    // With default values on, a sent item takes its fields from the item database instead of the
    // grid row.
    m_screen->m_defaultValues = 1;
    m_screen->SetDataRows({ ItemRow(7, "Grid", 1), ItemRow(8, "Other", 2) });
    SerialScaleModel model({ "07" });
    StartLine(model);

    Run(TransferCommand::Trans, DataKind::Item, TransferScope::All, { Line("07") });

    // Table 0 of scale 07 holds the items, keyed by item number.
    const auto items = model.TablesOf("07")[0];
    ASSERT_EQ(items.size(), 2u);
    PluRecord stored, other;
    // The first two bytes of each kept record are skipped before decoding.
    ASSERT_TRUE(PluRecord::Decode(std::span(items.at(7)).subspan(2), stored));
    ASSERT_TRUE(PluRecord::Decode(std::span(items.at(8)).subspan(2), other));
    // Item 7 goes with the stored name and price, not "Grid". Item 8 is not stored, so it goes
    // with an empty name and price 0, not "Other".
    EXPECT_EQ(stored.itemName, "Stored");
    EXPECT_EQ(stored.unitPrice, 777u);
    EXPECT_EQ(other.itemName, "");
    EXPECT_EQ(other.unitPrice, 0u);
}

// A record whose stored row cannot be read is not sent: the session ends
// failed, naming the engine's text and what the scale took, and the next
// scale of the walk is served. Here the item database goes after 07's first
// record.
TEST_F(SerialTransferTest, ARecordWhoseStoredRowCannotBeReadEndsItsSessionFailed)
{
    const std::string path = m_screen->m_folder.FromTemplate(150, "item.mdb");
    m_screen->m_itemDbPath = path.c_str();
    CGeneralDaoHelper db;
    // Both items are stored without a price, so they differ from the grid only in their names.
    for (const char* item : { "7", "8" }) {
        db.OpenDatabase(m_screen->m_itemDbPath); // each statement closes it
        db.Execute(CString::Formatted(
            "INSERT INTO [Item]([item_num], [item_name], [mg_id]) VALUES('%s', 'Stored', 'kim')", item));
    }
    m_screen->m_defaultValues = 1;
    m_screen->SetDataRows({ ItemRow(7, "Grid", 1), ItemRow(8, "Other", 2) });
    SerialScaleModel model({ "07", "08" });
    // Each record the scale gets removes the item database file. After the first record no later
    // stored row can be read. A nullopt return means nothing is refused.
    model.SetRefusal([&](const SerialFrame& f) -> std::optional<std::uint16_t> {
        if (f.command == kRecord)
            std::filesystem::remove(path);
        return std::nullopt;
    });
    StartLine(model);
    m_oneByOne = TRUE;

    Run(TransferCommand::Trans, DataKind::Item, TransferScope::All, { Line("07"), Line("08") });

    // The failure text holds the store's open error for the removed path, in the form
    // StoreOpenError builds it.
    const std::string how = "Trans Failed (" + StoreOpenError(path) + ")";
    // 07 took item 7 before the removal. 08's first stored row is already unreadable, so nothing
    // is sent to it.
    EXPECT_EQ(Texts(),
        (std::vector<std::string> {
            Ending("07", how, "1 of 2 records sent."), Ending("08", how, "0 of 2 records sent.") }));
    const auto held = model.TablesOf("07")[0];
    ASSERT_EQ(held.size(), 1u);
    PluRecord stored;
    ASSERT_TRUE(PluRecord::Decode(std::span(held.at(7)).subspan(2), stored));
    EXPECT_EQ(stored.itemName, "Stored");
    // Scale 08's item table stays empty.
    EXPECT_TRUE(model.TablesOf("08")[0].empty());
    ExpectWalkEnded();
}

// ---- one-frame sends ------------------------------------------------------------

TEST_F(SerialTransferTest, PresetPageAndResultClearAreOneFrameEach)
{
    SerialScaleModel model({ "07" });
    // Two tables already on the scale. The result clear at the end of the test has to remove them.
    model.Put("07", FromHex("3d 01 01 00 00 00"));
    model.Put("07", FromHex("40 01 02 00 00 00"));
    StartLine(model);
    // Page 2, with only the first and last of the sixty keys set.
    m_screen->m_presetPage = 2;
    m_screen->m_presetKeys[0] = "101";
    m_screen->m_presetKeys[59] = "160\r\nx";

    Run(TransferCommand::Trans, DataKind::Preset, TransferScope::All, { Line("07") });
    auto frames = Frames();
    // 366 bytes: two pieces of one frame.
    ASSERT_EQ(Commands(frames), (std::vector<std::uint16_t> { kJoinMark, kRecord, kRecord, kEndJoin }));
    // The expected keys: the same two, with the text after the last key's line break left out.
    std::vector<std::string> keys(kPresetKeyCount);
    keys[0] = "101";
    keys[59] = "160";
    // The page was split over two record frames, so their payloads are joined before being
    // compared with the whole page.
    Bytes page = frames[1].payload;
    page.insert(page.end(), frames[2].payload.begin(), frames[2].payload.end());
    EXPECT_EQ(page, BuildPresetPage(2, keys));
    // Progress counts the two frames sent, while the ending speaks of one record.
    EXPECT_EQ(m_screen->m_progress, "2");

    // Presets have no selection: the session ends after the join.
    Run(TransferCommand::Trans, DataKind::Preset, TransferScope::Select, { Line("07") });
    // The result clear removes the scale's totals and restarts the numbering.
    Run(TransferCommand::Trans, DataKind::ResultAllClear, TransferScope::All, { Line("07") });
    frames = Frames();
    // Four frames for the page send, two for the preset select and three for the result clear.
    ASSERT_EQ(frames.size(), 9u);
    EXPECT_EQ(Commands({ frames.begin() + 4, frames.end() }),
        (std::vector<std::uint16_t> { kJoinMark, kEndJoin, kJoinMark, kClear, kEndJoin }));
    // The result clear is sent at sequence 0 and the end that follows it at 1.
    EXPECT_EQ(frames[7].payload, (Bytes { 0x3D, 0 }));
    EXPECT_EQ(frames[7].sequence, 0);
    EXPECT_EQ(frames[8].sequence, 1);
    const auto tables = model.TablesOf("07");
    // Both tables put on the scale earlier are gone. Table 3 keeps one entry, so the result clear
    // leaves other tables alone.
    EXPECT_EQ(tables.count(0x3D), 0u);
    EXPECT_EQ(tables.count(0x40), 0u);
    EXPECT_EQ(tables.at(3).size(), 1u);
    // The page is one record; the preset selection sends none.
    EXPECT_EQ(Texts(),
        (std::vector<std::string> { Ending("07", "Trans Complete", "1 of 1 records sent."),
            Ending("07", "Trans Complete", "0 of 0 records sent."), "S07 (ID 07): Trans Complete" }));
    ExpectWalkEnded();
}

TEST_F(SerialTransferTest, ScaleSettingsGoToTheChosenRowsScaleAndResetIt)
{
    SerialScaleModel model({ "07" });
    StartLine(model);
    // Two data rows. Current row 2 picks the second one, which has four cells.
    m_screen->SetDataRows({ { "1", "2", "3" }, { "3", "5", "1", "10.0.0.7" } });
    m_screen->m_currentRow = 2;

    // With Select, both settings kinds send only the current row, and each is followed by a reset.
    Run(TransferCommand::Trans, DataKind::ScaleRootInfo, TransferScope::Select, { Line("07") });
    Run(TransferCommand::Trans, DataKind::ScaleInfo, TransferScope::Select, { Line("07") });

    const auto frames = Frames();
    EXPECT_EQ(Commands(frames),
        (std::vector<std::uint16_t> { kJoinMark, kRecord, kResetScale, kJoinMark, kRecord, kResetScale }));
    ASSERT_EQ(frames.size(), 6u);
    // The row as the builders see it: the "row" label at column 0, then the grid cells.
    RecordRow row { "row", "3", "5", "1", "10.0.0.7" };
    EXPECT_EQ(frames[1].payload, BuildScaleRootInfoRecord(row));
    EXPECT_EQ(frames[4].payload, BuildScaleInfoRecord(row));
    // The two settings records built from the same row are 30 and 90 bytes long.
    EXPECT_EQ(frames[1].payload.size(), 30u);
    EXPECT_EQ(frames[4].payload.size(), 90u);
    // The reset is addressed to the scale itself.
    EXPECT_EQ(frames[2].scaleId, "07");
    const std::string sent = Ending("07", "Trans Complete", "1 of 1 records sent.");
    EXPECT_EQ(Texts(), (std::vector<std::string> { sent, sent }));
    ExpectWalkEnded();
}

// A refused reset ends the session with the settings counted as sent, and
// names the scale by its list line (by its ID when the line names none).
TEST_F(SerialTransferTest, ARefusedResetNamesTheScaleOfItsLine)
{
    // Joins are answered, the reset is refused, and every other frame is acknowledged.
    StartScript([](const SerialFrame& f, std::size_t) {
        if (f.join)
            return SerialReply::JoinReply(f);
        if (f.command == kResetScale)
            return SerialReply::Nak(f.scaleId, 0x2027); // process error
        return SerialReply::Ack(f.scaleId);
    });
    m_screen->SetDataRows({ { "3", "5", "1", "10.0.0.7" } });
    // Each list line with the label its ending should use. A name gives "name (ID nn)". A missing
    // or empty name, or an ID field that comes before the name, gives "scale nn". Commas in a name
    // and the Korean field words are accepted.
    const std::pair<const char*, const char*> lines[] = {
        { "Scale name = Front Desk, Scale ID=7", "Front Desk (ID 07)" },
        { "Scale ID=07", "scale 07" },
        { "Scale ID=07, Scale name = Back", "scale 07" },
        { "저울명 = 앞, 저울 ID=7", "앞 (ID 07)" },
        { "Scale name = Front, left, Scale ID=7", "Front, left (ID 07)" },
        { "Scale name = , Scale ID=7", "scale 07" },
    };
    for (const auto& [line, label] : lines) {
        // Recorded boxes are cleared so each line's texts are checked alone.
        MessageBoxScript::Reset();
        Run(TransferCommand::Trans, DataKind::ScaleInfo, TransferScope::Select, { CString(line) });
        // The refusal gets its own box first. The ending still counts the one settings record as
        // sent.
        EXPECT_EQ(Texts(),
            (std::vector<std::string> { "scale process error",
                std::string(label) + ": Trans Failed (scale process error), 1 of 1 records sent." }));
    }
    ExpectWalkEnded();
}

// A stop while a record is unanswered ends with the records the scale took.
TEST_F(SerialTransferTest, AStopWhileARecordIsUnansweredCountsOnlyTheAnsweredOnes)
{
    // A short reply timeout, so the wait on the unanswered record ends soon after the stop.
    m_screen->Engine().SetReplyTimeout(100);
    StartScript([](const SerialFrame& f, std::size_t) {
        if (f.join)
            return SerialReply::JoinReply(f);
        // The item clear takes sequence 0, so records 1 to 3 are acknowledged and the fourth gets
        // no answer. That gives the expected 3 of 12.
        if (f.command == kRecord && f.sequence > 3)
            return SerialReply::Silence();
        return SerialReply::Ack(f.scaleId);
    });
    m_screen->SetDataRows(ItemRows(12));

    Begin(TransferCommand::Trans, DataKind::Item, TransferScope::All, { Line("07") });
    // Six frames means the fourth record has gone out and is still unanswered.
    ASSERT_TRUE(PumpUntil([&] { return Frames().size() >= 6; })); // join, clear, records 1-4
    m_screen->Transfer().Stop();
    ASSERT_TRUE(PumpUntil([&] { return !m_screen->Transfer().IsRunning(); }, std::chrono::seconds(10)));

    // After a stop the scale is still told the end of the session.
    EXPECT_EQ(Frames().back().command, kEndJoin);
    EXPECT_EQ(Texts().back(), Ending("07", "Trans Stopped", "3 of 12 records sent."));
    ExpectWalkEnded();
}

// ---- refusals -----------------------------------------------------------------

TEST_F(SerialTransferTest, ARefusalIsToldAndEndsTheSession)
{
    struct Case {
        TransferCommand mode;
        Bytes nak;
        std::vector<std::string> texts;
    };
    // The third and fourth cases add the same trailing bytes, but only the data length error shows
    // them in a box of their own. The last case is a refused read, so nothing is stored.
    const Case cases[] = {
        { TransferCommand::Trans, FromHex("25 20"),
            { "scale memory full",
                Ending("07", "Trans Failed (scale memory full)", "0 of 1 records sent.") } },
        { TransferCommand::Trans, FromHex("27 20"),
            { "scale process error",
                Ending("07", "Trans Failed (scale process error)", "0 of 1 records sent.") } },
        { TransferCommand::Trans, FromHex("23 20 05 00 07 00"),
            { "scale data length error", "5...7",
                Ending("07", "Trans Failed (scale data length error)", "0 of 1 records sent.") } },
        // Only a data length error's refusal shows its two numbers.
        { TransferCommand::Trans, FromHex("25 20 05 00 07 00"),
            { "scale memory full",
                Ending("07", "Trans Failed (scale memory full)", "0 of 1 records sent.") } },
        { TransferCommand::Recv, FromHex("25 20"),
            { "scale memory full",
                Ending(
                    "07", "Trans Failed (scale memory full)", "receive incomplete: no records stored.") } },
    };
    // The case index. It is atomic because the script reads it while the test loop moves it on.
    std::atomic<int> which { 0 };
    StartScript([&](const SerialFrame& f, std::size_t) {
        if (f.join)
            return SerialReply::JoinReply(f);
        // Records and whole-table requests get the current case's refusal. Everything else is
        // acknowledged.
        if (f.command == kRecord || f.command == kRequestAll)
            return SerialReply { { SerialReply::Frame("07", kNak, cases[which.load()].nak) } };
        return SerialReply::Ack("07");
    });
    m_screen->SetDataRows({ ItemRow(1, "a", 1) });
    std::size_t seen = 0;
    for (const Case& c : cases) {
        MessageBoxScript::Reset();
        Run(c.mode, DataKind::Item, TransferScope::All, { Line("07") });
        EXPECT_EQ(Texts(), c.texts) << c.texts[0];
        const auto frames = Frames();
        // Each case adds at least two frames to those seen before: the refused frame and the end.
        ASSERT_GT(frames.size(), seen + 1);
        EXPECT_EQ(frames.back().command, kEndJoin);
        // The frame before the end is the refused one: a record when sending, a whole-table
        // request when reading.
        EXPECT_EQ(
            frames[frames.size() - 2].command, c.mode == TransferCommand::Trans ? kRecord : kRequestAll);
        seen = frames.size();
        ++which;
        ExpectWalkEnded();
    }
    m_line.Stop(); // the script reads locals of this test
}

// ---- reads -----------------------------------------------------------------------

TEST_F(SerialTransferTest, ReadsOfEachKindStoreTheirRows)
{
    // Totals held on the scale, given as raw bytes. The rows expected below are what a read stores
    // from them.
    const Bytes total = FromHex("3d 01 01 00 00 00 05 00 e8 07 03 09 00 00 39 30 00 00 ff ff ff ff "
                                "01 00 02 00 03 00 04 00");
    const Bytes dayTotal = FromHex("40 01 2a 00 00 00 01 00 d0 07 0c 1f 00 00 0a 00 00 00 14 00 00 00");
    std::vector<PresetEntry> entries;
    // Sixty preset entries with values from 1000 and keys from 1, so key 1 holds 1000 and key 60
    // holds 1059.
    for (std::uint16_t k = 0; k < kPresetKeyCount; ++k)
        entries.push_back({ 1000u + k, static_cast<std::uint16_t>(k + 1) });
    SerialScaleModel model({ "07" });
    // The scale holds one record of each kind that the cases read, plus the item totals.
    model.Put("07", TextPayload(TableCode::AdvT, 3, "x\r\ny"));
    model.Put("07", EncodePresetPage(2, entries));
    model.Put("07", UserLabelPayload(9));
    model.Put("07", total);
    model.Put("07", dayTotal);
    model.Put("07", FromHex("3e 01 2a 00 00 00 01 00 d0 07 0c 1f 00 00 0a 00 00 00 14 00 00 00"));
    StartLine(model);
    m_screen->m_itemDbPath = m_screen->m_folder.FromTemplate(150, "item.mdb").c_str();
    // Request numbers for the read by numbers. Only 3 is on the scale.
    m_screen->m_requestNumbers = { 3, 4 };
    // The preset read by number asks for page 2, the page put above.
    m_screen->m_presetReadPage = 2;
    // A short timeout keeps waits on missing answers brief.
    m_screen->Engine().SetReplyTimeout(300);
    AfxSetClock([] { return std::chrono::system_clock::from_time_t(1717200000); }); // 2024-06-01

    struct Case {
        DataKind kind;
        TransferScope scope;
        std::uint16_t request;
        Bytes payload; // of the first request
        const char* sql;
        std::vector<std::string> rows;
        bool itemDb; // stored in the open item database, not in one of its own
    };
    // Select reads ask for records one at a time and All reads ask for a whole table. User labels
    // and the item and day totals are read whole even with Select.
    const Case cases[] = {
        { DataKind::Adv, TransferScope::Select, kRequestOne, FromHex("02 01 03 00 00 00"),
            "SELECT [adv_num], [str1], [str2] FROM [AdvT]", { "3|x|y" }, false },
        { DataKind::Preset, TransferScope::Select, kRequestOne, FromHex("03 01 02 00 00 00"),
            "SELECT [str] FROM [Preset] WHERE [num] = '1' OR [num] = '60'", { "1000", "1059" }, false },
        { DataKind::Preset, TransferScope::All, kRequestAll, FromHex("03 01"),
            "SELECT [page_num] FROM [Preset] WHERE [num] = '2'", { "2" }, false },
        { DataKind::UserLabel, TransferScope::Select, kRequestAll, FromHex("04 01"),
            "SELECT [file_num], [mg_id] FROM [UserLabel]", { "9|kim" }, false },
        { DataKind::ResultAll, TransferScope::All, kRequestOne, FromHex("3d 01 01 00 00 00"),
            "SELECT [begin_day], [print_cnt], [total_price], [current_scale] FROM [TotalResult]",
            { "2024-03-09|5|12345|07" }, true },
        // Totals are read whole whatever the scope.
        { DataKind::ResultItemAll, TransferScope::Select, kRequestAll, FromHex("3e 01"),
            "SELECT [num], [total_price] FROM [TotalItemResult]", { "42|10" }, true },
        { DataKind::ResultDay, TransferScope::All, kRequestAll, FromHex("40 01"),
            "SELECT [day], [total_price], [current_scale] FROM [TotalDayResult]", { "2000-12-31|10|07" },
            true },
    };
    // Frames and handed-out paths seen so far, so each case checks only what it added.
    std::size_t seen = 0;
    std::size_t paths = 0;
    for (const Case& c : cases) {
        Run(TransferCommand::Recv, c.kind, c.scope, { Line("07") });
        const auto frames = Frames();
        ASSERT_GT(frames.size(), seen + 2) << Word(c.kind);
        // The first frame after the join is the case's request.
        EXPECT_EQ(frames[seen + 1].command, c.request) << Word(c.kind);
        EXPECT_EQ(frames[seen + 1].payload, c.payload) << Word(c.kind);
        EXPECT_EQ(frames.back().command, kEndJoin) << Word(c.kind);
        seen = frames.size();
        // A read into its own database hands out one new path. Totals go into the item database
        // and hand out none.
        ASSERT_EQ(m_screen->m_receivedPaths.size(), paths + (c.itemDb ? 0 : 1)) << Word(c.kind);
        paths = m_screen->m_receivedPaths.size();
        // Rows are read from the database that the case wrote into.
        const std::string db
            = c.itemDb ? m_screen->m_itemDbPath.GetString() : m_screen->m_receivedPaths.back().second;
        EXPECT_EQ(Rows(db, c.sql), c.rows) << Word(c.kind);
    }
    // The second number is not on the scale: acknowledged, then the end.
    std::vector<std::uint32_t> asked;
    for (const SerialFrame& f : Frames()) {
        // The Adv requests by number: their first payload byte is 2 and their third byte is the
        // number asked for.
        if (f.command == kRequestOne && f.payload[0] == 2)
            asked.push_back(f.payload[2]);
    }
    // Number 4 is asked for after 3, even though the scale does not hold it.
    EXPECT_EQ(asked, (std::vector<std::uint32_t> { 3, 4 }));
    // Totals are stamped with the day of the program's clock.
    SYSTEMTIME day;
    // The expected day is read before the clock override is removed.
    GetLocalTime(&day);
    // Cleared so later code runs on the real clock.
    AfxSetClock(nullptr);
    EXPECT_EQ(Rows(m_screen->m_itemDbPath.GetString(), "SELECT [rev_day] FROM [TotalDayResult]"),
        std::vector<std::string> { FormatDay(day.wYear, day.wMonth, day.wDay) });
    // The last note comes from the day totals, the last case read, under the request word
    // ITEM_REV.
    EXPECT_EQ(m_screen->m_notes.back().first, "ITEM_REV");
    // One user label read gives exactly one User_Label_Insert note.
    EXPECT_EQ(std::count_if(m_screen->m_notes.begin(), m_screen->m_notes.end(),
                  [](const auto& note) { return note.first == "User_Label_Insert"; }),
        1);
    // Every case ends having stored one record.
    EXPECT_EQ(Texts(), std::vector<std::string>(std::size(cases), "Trans Complete, 1 record"));
    ExpectWalkEnded();
}

TEST_F(SerialTransferTest, AnEndOfDataAfterTheScaleTotalsSendsNoRequestEnd)
{
    // The command number this scale uses for end of data.
    constexpr std::uint16_t kEndOfData = 0x0600;
    SerialScaleModel model({ "07" });
    model.Put("07",
        FromHex("3d 01 01 00 00 00 05 00 e8 07 03 09 00 00 39 30 00 00 ff ff ff ff 01 00 02 00 03 00 04 00"));
    // This scale follows its one totals record with an end of data.
    StartScript([answer = model.Script()](const SerialFrame& frame, std::size_t n) {
        SerialReply reply = answer(frame, n);
        // When the model has nothing more to write after an acknowledgement, the end of data goes
        // out in its place.
        if (frame.command == kAck && reply.writes.empty())
            reply.writes.push_back(SerialReply::Frame("07", kEndOfData, {}));
        return reply;
    });
    m_screen->m_itemDbPath = m_screen->m_folder.FromTemplate(150, "item.mdb").c_str();
    // The end of data comes in the pause before the end of the session.
    m_screen->Link().SetPause(500);

    Run(TransferCommand::Recv, DataKind::ResultAll, TransferScope::All, { Line("07") });

    // The end of data gets no frame of its own: after the ack of the totals record comes the
    // session end.
    EXPECT_EQ(Commands(Frames()), (std::vector<std::uint16_t> { kJoinMark, kRequestOne, kAck, kEndJoin }));
    EXPECT_EQ(
        Rows(m_screen->m_itemDbPath.GetString(), "SELECT [print_cnt], [total_price] FROM [TotalResult]"),
        std::vector<std::string> { "5|12345" });
    // Progress shows the one totals record.
    EXPECT_EQ(m_screen->m_progress, "1");
    EXPECT_EQ(Texts(), std::vector<std::string> { "Trans Complete, 1 record" });
    ExpectWalkEnded();

    // A scale without totals ends the read at once.
    m_line.Stop();
    // A scale that sends an end of data straight after its ack of the request.
    StartScript([](const SerialFrame& f, std::size_t) {
        if (f.join)
            return SerialReply::JoinReply(f);
        // An ack built to answer this frame.
        const Bytes ack = scalesim::AnswerFrame("07", kAck, {}, f);
        if (f.command == kRequestOne)
            return SerialReply { { ack, SerialReply::Frame("07", kEndOfData, {}) } };
        return SerialReply { { ack } };
    });
    MessageBoxScript::Reset();
    Run(TransferCommand::Recv, DataKind::ResultAll, TransferScope::All, { Line("07") });
    const auto commands = Commands(Frames());
    // The four frames of the first read are skipped.
    EXPECT_EQ(std::vector<std::uint16_t>(commands.begin() + 4, commands.end()),
        (std::vector<std::uint16_t> { kJoinMark, kRequestOne, kEndJoin }));
    EXPECT_EQ(Texts(), std::vector<std::string> { "Trans Complete, no records stored." });
    ExpectWalkEnded();
}

TEST_F(SerialTransferTest, APresetPageTheScaleDoesNotHoldEndsTheRead)
{
    SerialScaleModel model({ "07" });
    StartLine(model);
    // No page 5 was ever put on this scale.
    m_screen->m_presetReadPage = 5;

    Run(TransferCommand::Recv, DataKind::Preset, TransferScope::Select, { Line("07") });

    // The request for the missing page is answered, the test tool acks, and the session ends.
    EXPECT_EQ(Commands(Frames()), (std::vector<std::uint16_t> { kJoinMark, kRequestOne, kAck, kEndJoin }));
    EXPECT_FALSE(std::filesystem::exists(m_screen->m_receivedPaths.at(0).second)) << "nothing came, no file";
    // Scale settings cannot be read, and a read by numbers without one asks
    // for nothing: the session ends after the join.
    Run(TransferCommand::Recv, DataKind::ScaleInfo, TransferScope::Select, { Line("07") });
    // With 0 as the first request number, the item read by numbers sends no request even though 4
    // follows it.
    m_screen->m_requestNumbers = { 0, 4 };
    Run(TransferCommand::Recv, DataKind::Item, TransferScope::Select, { Line("07") });
    EXPECT_EQ(Commands(Frames()),
        (std::vector<std::uint16_t> {
            kJoinMark, kRequestOne, kAck, kEndJoin, kJoinMark, kEndJoin, kJoinMark, kEndJoin }));
    ExpectWalkEnded();
}

// ---- the engine's waits and pieces ------------------------------------------------

TEST_F(SerialTransferTest, AnUnansweredFrameGoesFiveTimesAndASilentScaleIsPassedOver)
{
    // A 60 ms timeout: each unanswered frame waits this long before it is sent again.
    m_screen->Engine().SetReplyTimeout(60);
    StartScript([](const SerialFrame& f, std::size_t) {
        // Only scale 07 answers its join. 05 stays silent, and nothing after a join is answered.
        if (f.join)
            return f.scaleId == "07" ? SerialReply::JoinReply(f) : SerialReply::Silence();
        return SerialReply::Silence();
    });
    m_screen->SetDataRows({ ItemRow(1, "a", 1) });

    Run(TransferCommand::Recv, DataKind::Item, TransferScope::All, { Line("05"), Line("07") });

    // Each scale is joined once, then 07's first request is sent five times in all before the
    // engine gives up.
    EXPECT_EQ(Addressed(Frames(7)),
        (std::vector<std::string> { "J@05", "J@07", "6@07", "6@07", "6@07", "6@07", "6@07" }));
    // 05 fails at its join and 07 times out. Each failure shows a box, then an ending.
    EXPECT_EQ(Texts(),
        (std::vector<std::string> { "JOINERROR",
            Ending("05", "No answer (JOINERROR)", "receive incomplete: no records stored."), "Time out",
            Ending("07", "No answer (Time out)", "receive incomplete: no records stored.") }));
    ExpectWalkEnded();
}

TEST_F(SerialTransferTest, ALongRecordGoesInPiecesAndABadAnswerRepeatsOnlyItsPiece)
{
    SerialScaleModel model({ "07" });
    std::atomic<bool> spoil { false };
    std::atomic<bool> refuse { false };
    // Spoils the scale's answer to the second piece once each time it is armed, because exchange
    // clears the flag.
    model.SetCorrupt([&](const SerialFrame& f) { return f.pieceNumber == 2 && spoil.exchange(false); });
    model.SetRefusal([&](const SerialFrame& f) -> std::optional<std::uint16_t> {
        // While armed, the scale refuses the first piece of the record.
        if (refuse && f.pieceNumber == 1)
            return 0x2025;
        return std::nullopt;
    });
    StartLine(model);
    std::vector<std::string> row { "5" };
    std::string text;
    // Ten cells of forty letters from 'a' to 'j'. Kept as one text joined by CR LF, they are 418
    // bytes, too long for one frame.
    for (char c = 'a'; c <= 'j'; ++c) {
        row.push_back(std::string(40, c));
        text += std::string(40, c) + (c == 'j' ? "" : "\r\n");
    }
    m_screen->SetDataRows({ row });

    Run(TransferCommand::Trans, DataKind::Add, TransferScope::All, { Line("07") });
    // The scale joins the pieces back into the whole record.
    EXPECT_EQ(model.TablesOf("07")[1].at(5), TextPayload(TableCode::Add, 5, text));
    // The answer to the second piece is spoiled once: that piece goes again.
    spoil = true;
    Run(TransferCommand::Trans, DataKind::Add, TransferScope::All, { Line("07") });

    std::vector<std::pair<int, int>> pieces;
    for (const SerialFrame& f : Frames()) {
        if (f.command == kRecord)
            pieces.emplace_back(f.pieceCount, f.pieceNumber);
    }
    // The first run sends three pieces. The second run sends piece 2 again after its spoiled
    // answer, and no other piece twice.
    EXPECT_EQ(pieces,
        (std::vector<std::pair<int, int>> {
            { 3, 1 }, { 3, 2 }, { 3, 3 }, { 3, 1 }, { 3, 2 }, { 3, 2 }, { 3, 3 } }));
    EXPECT_EQ(Frames().back().command, kEndJoin);
    const std::string sent = Ending("07", "Trans Complete", "1 of 1 records sent.");
    EXPECT_EQ(Texts(), (std::vector<std::string> { sent, sent }));

    // The first piece refused: no other piece goes, and the end is answered.
    refuse = true;
    MessageBoxScript::Reset();
    Run(TransferCommand::Trans, DataKind::Add, TransferScope::All, { Line("07") });
    const auto frames = Frames();
    ASSERT_GE(frames.size(), 2u);
    // The last record frame is piece 1, refused, so pieces 2 and 3 never go.
    EXPECT_EQ(frames[frames.size() - 2].pieceNumber, 1);
    EXPECT_EQ(frames.back().command, kEndJoin);
    EXPECT_EQ(Texts(),
        (std::vector<std::string> {
            "scale memory full", Ending("07", "Trans Failed (scale memory full)", "0 of 1 records sent.") }));
    ExpectWalkEnded();
    m_line.Stop(); // the scripts read locals of this test
}

// A record of a kind that may go in pieces goes whole when it fits one frame.
TEST_F(SerialTransferTest, AShortRecordOfAPiecedKindGoesWhole)
{
    SerialScaleModel model({ "07" });
    StartLine(model);
    m_screen->SetDataRows({ { "5", "short" } });

    Run(TransferCommand::Trans, DataKind::Add, TransferScope::All, { Line("07") });

    const auto frames = Frames();
    const auto record = std::find_if(
        frames.begin(), frames.end(), [](const SerialFrame& f) { return !f.join && f.command == kRecord; });
    ASSERT_NE(record, frames.end());
    // A piece count and piece number of 0 mark a record that went whole.
    EXPECT_EQ(std::pair(record->pieceCount, record->pieceNumber),
        std::pair(std::uint8_t { 0 }, std::uint8_t { 0 }));
    EXPECT_EQ(model.TablesOf("07")[1].at(5), TextPayload(TableCode::Add, 5, "short"));
}

// The line cuts the scale's answer to the first record (its closing
// delimiters lost): the cut piece is dropped as the record goes again, so the
// copy's own answer is read, and the scale's refusal of the second record is
// the answer to that record, not to the end of the session.
TEST_F(SerialTransferTest, ACutAnswerIsDroppedWhenTheFrameGoesAgain)
{
    // The reply timeout is 100 ms as scaled by TestDeadline.
    m_screen->Engine().SetReplyTimeout(
        static_cast<UINT>(TestDeadline(std::chrono::milliseconds(100)).count()));
    SerialScaleModel model({ "07" });
    // The scale refuses the record with 2 in payload byte 2, which is the second item here.
    model.SetRefusal([](const SerialFrame& f) {
        return f.command == kRecord && f.payload.at(2) == 2 ? std::optional<std::uint16_t>(0x2025)
                                                            : std::nullopt;
    });
    std::atomic<bool> cut { true };
    StartScript([&](const SerialFrame& f, std::size_t) {
        SerialReply reply = model.Answer(f);
        // Only the first record's answer loses its last four bytes, so no whole reply arrives and
        // the record is sent again.
        if (!f.join && f.command == kRecord && cut.exchange(false))
            reply.writes.front().resize(reply.writes.front().size() - 4);
        return reply;
    });
    m_screen->SetDataRows({ ItemRow(1, "a", 1), ItemRow(2, "b", 2) });

    Run(TransferCommand::Trans, DataKind::Item, TransferScope::All, { Line("07") });

    // Three record frames: the first, its repeat, and the second item.
    EXPECT_EQ(Commands(Frames()),
        (std::vector<std::uint16_t> { kJoinMark, kClear, kRecord, kRecord, kRecord, kEndJoin }));
    // Only the first item is kept.
    EXPECT_EQ(model.TablesOf("07")[0].size(), 1u);
    EXPECT_EQ(Texts(),
        (std::vector<std::string> {
            "scale memory full", Ending("07", "Trans Failed (scale memory full)", "1 of 2 records sent.") }));
    ExpectWalkEnded();
    m_line.Stop(); // the script reads locals of this test
}

TEST_F(SerialTransferTest, AStrayAnswerLeavesTheFrameWaitingForItsReply)
{
    // The reply timeout is long enough for the stray answers to arrive before a resend.
    m_screen->Engine().SetReplyTimeout(300);
    std::atomic<bool> clearStray { true };
    std::atomic<bool> recordStray { true };
    std::atomic<bool> startStray { true };
    StartScript([&](const SerialFrame& f, std::size_t) {
        if (f.join)
            return SerialReply::JoinReply(f);
        // The first clear and the first broadcast start get a data record nobody asked for.
        if ((f.command == kClear && clearStray.exchange(false))
            || (f.command == kBroadStart && startStray.exchange(false)))
            return SerialReply::Data(f.scaleId, TextPayload(TableCode::Add, 1, "x"));
        // The first record gets a command that means nothing here.
        if (f.command == kRecord && recordStray.exchange(false))
            return SerialReply { { SerialReply::Frame(f.scaleId, 0x0777, {}) } };
        // Status requests are answered with a count of 1.
        if (f.command == kStatusRequest)
            return SerialReply { { SerialReply::Frame(f.scaleId, kStatusReply, { 1, 0, 0, 0 }) } };
        // Frames to the broadcast ID 99 are acknowledged as if scale 01 answered.
        return SerialReply::Ack(f.scaleId == "99" ? "01" : f.scaleId);
    });
    m_screen->SetDataRows({ ItemRow(1, "a", 1) });

    Run(TransferCommand::Trans, DataKind::Item, TransferScope::All, { Line("07") });
    // The clear goes twice because stray data does not answer it, and the record goes twice for
    // the same reason after the stray command.
    EXPECT_EQ(Commands(Frames()),
        (std::vector<std::uint16_t> { kJoinMark, kClear, kClear, kRecord, kRecord, kEndJoin }));

    // Two lines make a broadcast. The first broadcast start gets stray data and has to wait for
    // its real reply.
    Run(TransferCommand::Trans, DataKind::Item, TransferScope::All, { Line("01"), Line("03") });
    const auto addressed = Addressed(Frames());
    ASSERT_GE(addressed.size(), 9u);
    // After the six frames of the 07 run come both joins, then the first frame to 01.
    EXPECT_EQ(std::vector<std::string>(addressed.begin() + 6, addressed.begin() + 9),
        (std::vector<std::string> { "J@01", "J@03", "1280@01" }));
    // That frame to 01 goes twice, once more after the stray data.
    EXPECT_EQ(std::count(addressed.begin(), addressed.end(), "1280@01"), 2);
    // One status box for each scale, both reporting 1, then the broadcast's ending.
    EXPECT_EQ(Texts(),
        (std::vector<std::string> { Ending("07", "Trans Complete", "1 of 1 records sent."),
            "4849....OKcode su=1", "4851....OKcode su=1",
            "Broadcast to 2 scales: Trans Complete, 1 of 1 records sent." }));
    EXPECT_EQ(m_boxes.Records().back().type & 0xF0u, 0u) << "a broadcast that went through is no warning";
    ExpectWalkEnded();
    m_line.Stop(); // the script reads locals of this test
}

// ---- broadcasts ------------------------------------------------------------------

TEST_F(SerialTransferTest, BroadcastOfScaleSettingsResetsEveryJoinedScale)
{
    SerialScaleModel model({ "01", "03" });
    StartLine(model);
    m_screen->SetDataRows({ { "1", "2", "3" } });

    // Basic settings: the screen keeps its buttons as they are.
    Run(TransferCommand::Trans, DataKind::ScaleInfo, TransferScope::Select, { Line("01"), Line("03") });
    // One record to ID 99, then one more frame to each scale.
    EXPECT_EQ(Addressed(Frames()),
        (std::vector<std::string> { "J@01", "J@03", "1280@01", "1280@03", "3@99", "16688@01", "16688@03" }));
    // The broadcast record is built from the single row.
    EXPECT_EQ(Frames()[4].payload, BuildScaleInfoRecord(RecordRow { "row", "1", "2", "3" }));
    EXPECT_EQ(
        Texts(), std::vector<std::string> { "Broadcast to 2 scales: Trans Complete, 1 of 1 records sent." });
    // The transfer is no longer marked active, and the port is closed.
    EXPECT_EQ(m_screen->m_transferActive, 0);
    EXPECT_FALSE(m_screen->m_itemButtons);
    EXPECT_FALSE(m_screen->Engine().IsPortOpen());

    // Network settings: the walk gives the buttons back.
    Run(TransferCommand::Trans, DataKind::ScaleRootInfo, TransferScope::Select, { Line("01"), Line("03") });
    const auto frames = Frames();
    // Seven frames from the first run and seven from this one.
    ASSERT_EQ(frames.size(), 14u);
    // The 30-byte network record goes to ID 99, and the last frame is a reset.
    EXPECT_EQ(frames[11].payload.size(), 30u);
    EXPECT_EQ(frames[11].scaleId, "99");
    EXPECT_EQ(frames[13].command, kResetScale);
    ExpectWalkEnded();
}

// Presets have no selection: a broadcast of them ends after the start pass.
TEST_F(SerialTransferTest, BroadcastOfPresetsByPickEndsAfterTheStart)
{
    SerialScaleModel model({ "01", "03" });
    StartLine(model);

    Run(TransferCommand::Trans, DataKind::Preset, TransferScope::Select, { Line("01"), Line("03") });

    // Joins, starts and ends only. No record goes out.
    EXPECT_EQ(Addressed(Frames()),
        (std::vector<std::string> { "J@01", "J@03", "1280@01", "1280@03", "1024@01", "1024@03" }));
    EXPECT_EQ(
        Texts(), std::vector<std::string> { "Broadcast to 2 scales: Trans Complete, 0 of 0 records sent." });
    ExpectWalkEnded();
}

TEST_F(SerialTransferTest, BroadcastOfPickedRowsShowsEachScalesStatus)
{
    SerialScaleModel model({ "01", "02", "03", "04" });
    StartScript([answer = model.Script()](const SerialFrame& f, std::size_t n) {
        // Status answers for three scales. Scale 01 and every other frame are answered by the
        // model.
        const std::map<std::string, Bytes> status {
            { "02", { 2, 1, 0, 0 } }, // 258 records
            { "03", { 2, 0, 9, 0 } }, // error 9
            { "04", { 1, 0 } }, // a count without its code: no box, the count is used
        };
        const auto it = status.find(f.scaleId);
        if (f.command == kStatusRequest && it != status.end())
            return SerialReply { { scalesim::AnswerFrame(f.scaleId, kStatusReply, it->second, f) } };
        return answer(f, n);
    });
    m_screen->SetDataRows({ ItemRow(1, "a", 1), ItemRow(2, "b", 2), ItemRow(3, "c", 3) });
    m_screen->m_pick.listFlag = 1;
    // Rows 3 and 1 are picked, in that order.
    m_screen->m_pick.pickedRows = { 3, 1 };

    Run(TransferCommand::Trans, DataKind::Item, TransferScope::Select,
        { Line("01"), Line("02"), Line("03"), Line("04") });

    // Two frames to ID 99 for the two picked rows, then one more frame to each scale, then the
    // ends.
    EXPECT_EQ(Addressed(Frames()),
        (std::vector<std::string> { "J@01", "J@02", "J@03", "J@04", "1280@01", "1280@02", "1280@03",
            "1280@04", "3@99", "3@99", "1281@01", "1281@02", "1281@03", "1281@04", "1024@01", "1024@02",
            "1024@03", "1024@04" }));
    // Scale 02 kept items 1 and 3 but not the unpicked item 2.
    const auto items = model.TablesOf("02")[0];
    EXPECT_EQ(items.size(), 2u);
    EXPECT_EQ(items.count(2), 0u);
    // 03 reports an error and 04 a count with no code, so both are named in the failed ending. 02
    // reports 258, more than was sent, and is not named.
    EXPECT_EQ(Texts(),
        (std::vector<std::string> { "4849....OKcode su=2", "4850....OKcode su=258", "4851....errcode su=9",
            "Broadcast to 4 scales: Trans Failed (S03 (ID 03) error code 9, S04 (ID 04) kept 1), 2 of 2 "
            "records sent." }));
    ExpectWalkEnded();
    m_line.Stop(); // the script reads locals of this test
}

// Each scale's status count is checked against the records sent: a scale that
// kept fewer fails the broadcast, named with its count.
TEST_F(SerialTransferTest, ABroadcastScaleThatKeptFewerRecordsFailsTheBroadcast)
{
    SerialScaleModel model({ "01", "02", "03" });
    std::atomic<int> toSecond { 0 };
    // Scale 02 misses the fifth frame addressed to ID 99, which leaves it with 11 of the 12 items.
    model.SetDropped([&](const std::string& id, const SerialFrame& f) {
        return id == "02" && f.scaleId == "99" && ++toSecond == 5;
    });
    StartLine(model);
    m_screen->SetDataRows(ItemRows(12));

    Run(TransferCommand::Trans, DataKind::Item, TransferScope::All, { Line("01"), Line("02"), Line("03") });

    EXPECT_EQ(model.TablesOf("02")[0].size(), 11u);
    EXPECT_EQ(model.TablesOf("01")[0].size(), 12u);
    // Every scale's status is shown. 02's count of 11 fails the broadcast even though all 12
    // records went out.
    EXPECT_EQ(Texts(),
        (std::vector<std::string> { "4849....OKcode su=12", "4850....OKcode su=11", "4851....OKcode su=12",
            "Broadcast to 3 scales: Trans Failed (S02 (ID 02) kept 11), 12 of 12 records sent." }));
    EXPECT_EQ(m_boxes.Records().back().type & 0xF0u, static_cast<UINT>(MB_ICONEXCLAMATION));
    EXPECT_EQ(m_screen->m_activeRaised, 1) << "the broadcast counts as a running transfer";
    ExpectWalkEnded();
    m_line.Stop(); // the script reads locals of this test
}

// A refusal (of a record or of the start) or a line that spoils every answer
// ends the broadcast as failed.
TEST_F(SerialTransferTest, BroadcastFaultsGoToTheClosingPass)
{
    enum Fault { Refusal, BadSums, RefusedStart };
    struct Case {
        Fault fault;
        std::vector<std::uint16_t> toFirst; // link frames the first scale got
        std::vector<std::string> texts;
    };
    // Frames scale 01 gets for each fault. A refused record stops after that record. Spoiled sums
    // send the clear five times in all. A refused start sends nothing more before the end.
    const Case cases[] = {
        { Refusal, { kBroadStart, kClear, kRecord, kEndJoin },
            { "scale memory full",
                "Broadcast to 2 scales: Trans Failed (scale memory full), 0 of 1 records sent." } },
        { BadSums, { kBroadStart, kClear, kClear, kClear, kClear, kClear, kEndJoin },
            { "BROAD 3TimeError",
                "Broadcast to 2 scales: No answer (BROAD 3TimeError), 0 of 1 records sent." } },
        { RefusedStart, { kBroadStart, kEndJoin },
            { "scale process error",
                "Broadcast to 2 scales: Trans Failed (scale process error), 0 of 1 records sent." } },
    };
    std::atomic<int> fault { Refusal };
    SerialScaleModel model({ "01", "03" });
    model.SetRefusal([&](const SerialFrame& f) -> std::optional<std::uint16_t> {
        if (fault == Refusal && f.command == kRecord)
            return 0x2025;
        if (fault == RefusedStart && f.command == kBroadStart)
            return 0x2027;
        return std::nullopt;
    });
    // While BadSums is on, every answer to a frame for ID 99 is spoiled.
    model.SetCorrupt([&](const SerialFrame& f) { return fault == BadSums && f.scaleId == "99"; });
    StartLine(model);
    m_screen->SetDataRows({ ItemRow(1, "a", 1) });
    for (const Case& c : cases) {
        fault = c.fault;
        MessageBoxScript::Reset();
        // The frames 01 had before this case, so only the case's own frames are compared.
        const std::size_t before = model.CommandsTo("01").size();

        Run(TransferCommand::Trans, DataKind::Item, TransferScope::All, { Line("01"), Line("03") });

        const auto toFirst = model.CommandsTo("01");
        EXPECT_EQ(
            std::vector<std::uint16_t>(toFirst.begin() + static_cast<std::ptrdiff_t>(before), toFirst.end()),
            c.toFirst)
            << c.texts[0];
        // Scale 03 is told the end in every case.
        EXPECT_EQ(model.CommandsTo("03").back(), kEndJoin) << c.texts[0];
        EXPECT_EQ(Texts(), c.texts);
        ExpectWalkEnded();
    }
}

TEST_F(SerialTransferTest, BroadcastTakesDataAnswersOfTheFirstJoinedScaleOnly)
{
    // Counts broadcast answers, so the first one arrives as if from 03.
    std::atomic<int> answers { 0 };
    StartScript([&](const SerialFrame& f, std::size_t) {
        if (f.join)
            return SerialReply::JoinReply(f);
        if (f.command == kStatusRequest)
            return SerialReply { { SerialReply::Frame(f.scaleId, kStatusReply, { 0, 0, 0, 0 }) } };
        if (f.scaleId == "99") // the first answer comes from the second scale
            return SerialReply::Ack(answers.fetch_add(1) == 0 ? "03" : "01");
        return SerialReply::Ack(f.scaleId);
    });
    m_screen->SetDataRows({ ItemRow(1, "a", 1) });

    Run(TransferCommand::Trans, DataKind::Item, TransferScope::All, { Line("01"), Line("03") });

    // The first broadcast frame goes twice, because the answer naming 03 is not taken.
    EXPECT_EQ(Addressed(Frames()),
        (std::vector<std::string> { "J@01", "J@03", "1280@01", "1280@03", "2@99", "2@99", "3@99", "1281@01",
            "1281@03", "1024@01", "1024@03" }));
    // The repeat keeps the same sequence number.
    EXPECT_EQ(Frames()[4].sequence, Frames()[5].sequence);
    ExpectWalkEnded();
    m_line.Stop(); // the script reads locals of this test
}

TEST_F(SerialTransferTest, BroadcastWithoutAJoinedScaleOrPortEndsAtOnce)
{
    m_screen->Engine().SetReplyTimeout(300);
    // Nothing on the line answers.
    StartScript([](const SerialFrame&, std::size_t) { return SerialReply::Silence(); });
    m_screen->SetDataRows({ ItemRow(1, "a", 1) });

    Run(TransferCommand::Trans, DataKind::Item, TransferScope::All, { Line("01"), Line("02") });
    // Each silent scale is told the end (the last one as the port closes).
    const auto addressed = Addressed(Frames());
    ASSERT_GE(addressed.size(), 3u);
    // 01's join goes unanswered and 01 is told the end, then 02 is tried.
    EXPECT_EQ(std::vector<std::string>(addressed.begin(), addressed.begin() + 3),
        (std::vector<std::string> { "J@01", "1024@01", "J@02" }));
    const std::string none = "Broadcast to 2 scales: No scale joined, 0 of 1 records sent. Not joined, sent "
                             "nothing: S01 (ID 01), S02 (ID 02).";
    EXPECT_EQ(Texts(), std::vector<std::string> { none });
    ExpectWalkEnded();

    // A port that does not open ends a broadcast: no scale after it.
    SetSerialDevicePath(kPort, "/nonexistent/tty");
    Run(TransferCommand::Trans, DataKind::Item, TransferScope::All, { Line("01"), Line("02") });
    // The failed open adds only the port error box and no ending.
    EXPECT_EQ(Texts(), (std::vector<std::string> { none, "PORT OPEN ERROR" }));
    // The first run's end to 02 may reach the line only now; no scale joins again.
    const auto after = Addressed(Frames());
    // Each scale has still been joined only once.
    EXPECT_EQ(std::count(after.begin(), after.end(), "J@01"), 1);
    EXPECT_EQ(std::count(after.begin(), after.end(), "J@02"), 1);
    ExpectWalkEnded();

    // Stop before any scale joined: the walk ends and says so.
    SetSerialDevicePath(kPort, m_line.DevicePath());
    MessageBoxScript::Reset();
    // Stopped straight after starting.
    Begin(TransferCommand::Trans, DataKind::Item, TransferScope::All, { Line("01"), Line("02") });
    m_screen->Transfer().Stop();
    ASSERT_TRUE(PumpUntil([&] { return !m_screen->Transfer().IsRunning(); }, std::chrono::seconds(10)));
    EXPECT_EQ(Texts(),
        std::vector<std::string> {
            "Broadcast to 2 scales: Trans Stopped, 0 of 1 records sent. Not joined, sent "
            "nothing: S01 (ID 01), S02 (ID 02)." });
    ExpectWalkEnded();

    // Stop while the first join is unanswered: no scale to end, no closing pass.
    const std::size_t before = Frames().size();
    Begin(TransferCommand::Trans, DataKind::Item, TransferScope::All, { Line("01"), Line("02") });
    // Waits until the first join is on the line.
    ASSERT_TRUE(PumpUntil([&] { return Frames().size() > before; }));
    m_screen->Transfer().Stop();
    ASSERT_TRUE(PumpUntil([&] { return !m_screen->Transfer().IsRunning(); }, std::chrono::seconds(10)));
    const auto stopped = Addressed(Frames());
    // Only that join went out, with no end after it.
    EXPECT_EQ(std::vector<std::string>(stopped.begin() + static_cast<std::ptrdiff_t>(before), stopped.end()),
        std::vector<std::string> { "J@01" });
    // The earlier stop's ending plus one more text, since the boxes were not reset in between.
    EXPECT_EQ(Texts().size(), 2u);
    ExpectWalkEnded();
}

TEST_F(SerialTransferTest, StopEndsTheSessionOfEveryJoinedScale)
{
    struct Case {
        std::vector<CString> lines;
        const char* watched; // the scale whose records are counted
        std::vector<std::string> ends; // the last frames
        std::string missed; // the ending's list of scales that did not join
    };
    // Each case lists its lines, the scale whose kept items give the count, and the frames
    // expected last.
    const Case cases[] = {
        { { Line("07") }, "07", { "1024@07" } },
        { { Line("01"), Line("03") }, "03", { "1024@01", "1024@03" } },
        // 05 is not on the line: the one joined scale is still told the end.
        { { Line("05"), Line("09") }, "09", { "1024@09" }, " Not joined, sent nothing: S05 (ID 05)." },
    };
    SerialScaleModel model({ "01", "03", "07", "09" });
    // Records after the third, to the watched scale or to all in a broadcast,
    // go unanswered until the stop is asked, so the walk cannot end on its own
    // first. Held by number: a resend of an earlier record, after an answer
    // late under load, is answered.
    std::atomic<const char*> watched { nullptr };
    std::atomic<bool> hold { true };
    StartScript([&, script = model.Script()](const SerialFrame& frame, std::size_t index) {
        const char* id = watched.load();
        const bool toWatched = id && (frame.scaleId == id || frame.scaleId == "99");
        // A record is held when byte 2 is above 3 or any of bytes 3 to 5 is set, so items 1 to 3
        // are answered.
        if (hold && toWatched && frame.command == kRecord && frame.payload.size() >= 6
            && (frame.payload[2] > 3 || frame.payload[3] || frame.payload[4] || frame.payload[5]))
            return SerialReply::Silence();
        return script(frame, index);
    });
    m_screen->Engine().SetReplyTimeout(300);
    std::vector<std::vector<std::string>> rows;
    for (int n = 1; n <= 40; ++n)
        rows.push_back(ItemRow(n, "item", n));
    m_screen->SetDataRows(rows);
    for (const Case& c : cases) {
        MessageBoxScript::Reset();
        // The hold is set again and the scale to watch is chosen before each case starts.
        hold = true;
        watched = c.watched;
        Begin(TransferCommand::Trans, DataKind::Item, TransferScope::All, c.lines);
        // Waits until the watched scale has kept three items, so the walk is running when the stop
        // comes.
        ASSERT_TRUE(
            PumpUntil([&] { return model.TablesOf(c.watched)[0].size() >= 3; }, std::chrono::seconds(10)))
            << c.watched;
        EXPECT_FALSE(m_screen->m_itemButtons || m_screen->m_scaleButtons) << "greyed while the walk runs";
        m_screen->Transfer().Stop();
        // Released once the stop has been asked for, so frames still pending are answered and the
        // walk can close.
        hold = false;
        ASSERT_TRUE(PumpUntil([&] { return !m_screen->Transfer().IsRunning(); }, std::chrono::seconds(10)));

        // The walk ended before all 40 items were kept.
        EXPECT_LT(model.TablesOf(c.watched)[0].size(), 40u) << c.watched;
        const auto addressed = Addressed(Frames());
        ASSERT_GE(addressed.size(), c.ends.size());
        EXPECT_EQ(std::vector<std::string>(
                      addressed.end() - static_cast<std::ptrdiff_t>(c.ends.size()), addressed.end()),
            c.ends);
        // No status pass: the closing pass at once.
        EXPECT_EQ(std::count(addressed.begin(), addressed.end(), "1281@01"), 0);
        // A single line is named by its scale and two lines by the broadcast.
        const std::string who = c.lines.size() == 1 ? "S07 (ID 07)" : "Broadcast to 2 scales";
        EXPECT_EQ(Texts(),
            std::vector<std::string> { CString::Formatted("%s: Trans Stopped, %d of 40 records sent.",
                                           who.c_str(), static_cast<int>(model.TablesOf(c.watched)[0].size()))
                                           .GetString()
                + c.missed });
        ExpectWalkEnded();
    }
}

TEST(ScaleLineTest, NameAddressAndIdOfEachLine)
{
    // A name may hold a comma, "IP=" or "ID=": the field after it holds none.
    const struct {
        const char* line;
        const char* name;
        const char* address;
        const char* id;
    } cases[] = {
        { "Scale name = A, Scale ID=7", "A", "", "07" },
        { "Scale name = A, Scale ID=123", "A", "", "12" },
        { "Scale name = A, IP=10.0.0.1", "A", "10.0.0.1", "00" },
        { "Scale name = A, Scale ID=", "A", "", "00" },
        { "ID=5", "", "", "05" },
        { "Scale name = SHIP=2, IP=10.0.0.9", "SHIP=2", "10.0.0.9", "00" },
        { "Scale name = X, IP=1.1.1.1, IP=10.0.0.3", "X, IP=1.1.1.1", "10.0.0.3", "00" },
        { "Scale name = SID=9, Scale ID=4", "SID=9", "", "04" },
        { "Scale name = Front, left, IP=10.0.0.4", "Front, left", "10.0.0.4", "00" },
        { "Scale name = B", "B", "", "00" },
        { "Scale name = , IP=10.0.0.6", "", "10.0.0.6", "00" },
        { ", IP=10.0.0.5", "", "10.0.0.5", "00" },
        { "저울명 = 앞, IP=10.0.0.8", "앞", "10.0.0.8", "00" },
        { "저울명 = B, 저울 ID=5", "B", "", "05" },
    };
    // Each line is parsed into a name, an address and a two-digit ID: "7" gives "07", "123" gives
    // "12", and no ID gives "00".
    for (const auto& c : cases) {
        const OrderScale scale = ParseScaleLine(c.line);
        EXPECT_EQ(scale.name, c.name) << c.line;
        EXPECT_EQ(scale.address, c.address) << c.line;
        EXPECT_EQ(std::string(scale.id.begin(), scale.id.end()), c.id) << c.line;
    }
}

} // namespace
} // namespace serialtest
