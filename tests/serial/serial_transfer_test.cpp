/*
 * Each test builds a SerialScaleModel holding the scales that answer and the records they hold,
 * starts the simulated line with its script (sometimes wrapped to go silent or corrupt), fills the
 * screen's grid, pick or request numbers, and runs a walk until the transfer stops. It then checks
 * the frames the scales received in order, the tables the model holds, the rows read back from the
 * database a read wrote, and the message boxes shown. Frames() and the box records build up over a
 * test, so a test with a second walk compares only what follows the first walk's entries.
 */
#include <algorithm>

#include "protocol/link_frame.h"
#include "tests/serial/serial_transfer_fixture.h"

// Whole serial transfers against simulated scales on a pseudo-terminal: the
// walk over the chosen scales, the sessions' frames as the scales received
// them, what the scales stored, and what the program stored of a read.

namespace serialtest {
namespace {

// A full send to one scale goes join, clear, one record frame per grid row, then end; the record
// stored earlier is gone because the table ends with exactly the three sent.
TEST_F(SerialTransferTest, SendAllItemsToOneScale)
{
    SerialScaleModel model({ "07" });
    model.Put("07", PluPayload(999, "old", 1)); // the clear removes it
    StartLine(model);
    m_screen->SetDataRows(
        { ItemRow(11, "apple", 1500), ItemRow(12, "pear", 2500), ItemRow(13, "plum", 900) });

    // Run pumps the UI until the transfer stops, failing after twenty seconds with the last step
    // text.
    Run(TransferCommand::Trans, DataKind::Item, TransferScope::All, { Line("07") });

    const auto frames = Frames();
    EXPECT_EQ(Commands(frames),
        (std::vector<std::uint16_t> { kJoinMark, kClear, kRecord, kRecord, kRecord, kEndJoin }));
    ASSERT_EQ(frames.size(), 6u);
    EXPECT_EQ(frames[0].scaleId, "07");
    // The clear frame carries a two-byte payload of zeros.
    EXPECT_EQ(frames[1].payload, (Bytes { 0, 0 }));
    // The clear restarts the numbering: 0, then 1, 2, 3 for the records.
    EXPECT_EQ(frames[1].sequence, 0);
    EXPECT_EQ(frames[2].sequence, 1);
    EXPECT_EQ(frames[4].sequence, 3);
    // Index 0 is the join frame, checked above only for its scale ID; the sum and ID checks here
    // start at the clear.
    for (std::size_t i = 1; i < frames.size(); ++i) {
        EXPECT_TRUE(frames[i].sumOk);
        EXPECT_EQ(frames[i].scaleId, "07");
    }
    // Table 0 of a scale is its item table, keyed by item number, so 13 finds the plum.
    const auto items = model.TablesOf("07")[0];
    ASSERT_EQ(items.size(), 3u);
    PluRecord plum;
    // Each stored payload's first two bytes are skipped before decoding, as in the other decode
    // checks here.
    ASSERT_TRUE(PluRecord::Decode(std::span(items.at(13)).subspan(2), plum));
    EXPECT_EQ(plum.itemName, "plum");
    EXPECT_EQ(plum.unitPrice, 900u);
    // The progress field ends at the count of records sent, three here.
    EXPECT_EQ(m_screen->m_progress, "3");
    EXPECT_EQ(Texts(), std::vector<std::string> { Ending("07", "Trans Complete", "3 of 3 records sent.") });
    ExpectWalkEnded();
}

// A send of all rows still clears the scale when the grid is empty, so the scale ends up empty
// rather than keeping old items.
TEST_F(SerialTransferTest, AnAllSendOfAnEmptyGridClearsAndEnds)
{
    SerialScaleModel model({ "07" });
    StartLine(model);
    m_screen->SetDataRows({});

    Run(TransferCommand::Trans, DataKind::Item, TransferScope::All, { Line("07") });

    EXPECT_EQ(Commands(Frames()), (std::vector<std::uint16_t> { kJoinMark, kClear, kEndJoin }));
    EXPECT_EQ(Texts(), std::vector<std::string> { Ending("07", "Trans Complete", "0 of 0 records sent.") });
    ExpectWalkEnded();

    // One data row: the clear, that row, the end.
    m_screen->SetDataRows({ ItemRow(8, "one", 1) });
    Run(TransferCommand::Trans, DataKind::Item, TransferScope::All, { Line("07") });
    // Frames() still holds the first walk's three frames, so this walk's four start at index 3,
    // seven in all.
    const auto frames = Frames();
    ASSERT_EQ(frames.size(), 7u);
    EXPECT_EQ(Commands({ frames.begin() + 3, frames.end() }),
        (std::vector<std::uint16_t> { kJoinMark, kClear, kRecord, kEndJoin }));
    // The table holds only this walk's single row; the first walk stored nothing.
    EXPECT_EQ(model.TablesOf("07")[0].size(), 1u);
    // The box list was not reset, so the first walk's ending comes before this one.
    EXPECT_EQ(Texts().back(), Ending("07", "Trans Complete", "1 of 1 records sent."));
}

// A read by number asks for 201, 202 and 203; the scale holds no 202, which leaves no row and does
// not stop the read.
TEST_F(SerialTransferTest, ReadOriginTextsByNumber)
{
    SerialScaleModel model({ "07" });
    model.Put("07", TextPayload(TableCode::LandAdd, 201, "Jeju"));
    model.Put("07", TextPayload(TableCode::LandAdd, 203, "Busan"));
    StartLine(model);
    m_screen->m_requestNumbers = { 201, 202, 203 };

    Run(TransferCommand::Recv, DataKind::LandAddition, TransferScope::Select, { Line("07") });

    // Each received path pairs a scale ID with the database the read wrote; Rows reads it back
    // with fields joined by "|".
    EXPECT_EQ(Rows(m_screen->m_receivedPaths.at(0).second, "SELECT [land_num], [land_str] FROM [Land_Add]"),
        (std::vector<std::string> { "201|Jeju", "203|Busan" }));
    EXPECT_EQ(Frames().back().command, kEndJoin);
    ExpectWalkEnded();
}

// The range runs from row 5, past the four data rows, back to row 0, the heading; the walk clamps
// it to rows 1 to 4 and sends each once.
TEST_F(SerialTransferTest, SelectedRowsGoOnceEachAndRangesStayInsideTheDataRows)
{
    SerialScaleModel model({ "07" });
    StartLine(model);
    m_screen->SetDataRows({ ItemRow(1, "a", 1), ItemRow(2, "b", 2), ItemRow(3, "c", 3), ItemRow(4, "d", 4) });
    m_screen->m_pick.rangeFlag = 1;
    m_screen->m_pick.rangeA = 5; // the last, empty row
    m_screen->m_pick.rangeB = 0; // the heading row

    Run(TransferCommand::Trans, DataKind::Item, TransferScope::Select, { Line("07") });

    // The reversed bounds still give the rows in ascending order.
    EXPECT_EQ(m_screen->Link().GetSelectedRows(), (std::vector<int> { 1, 2, 3, 4 }));
    const auto frames = Frames();
    EXPECT_EQ(Commands(frames),
        (std::vector<std::uint16_t> { kJoinMark, kRecord, kRecord, kRecord, kRecord, kEndJoin }));
    EXPECT_EQ(model.TablesOf("07")[0].size(), 4u);

    // Every transfer starts its numbering at 1.
    const std::size_t before = frames.size();
    // The pick is reset so the range flag from the first walk no longer applies; only the list of
    // picked rows is used.
    m_screen->m_pick = {};
    m_screen->m_pick.listFlag = 1;
    m_screen->m_pick.pickedRows = { 3, 1, 0, 2 };
    Run(TransferCommand::Trans, DataKind::Item, TransferScope::Select, { Line("07") });
    const auto again = Frames();
    // This walk adds four frames: join, two records and the end; the first record sent is row 3,
    // the first entry of the picked list.
    ASSERT_EQ(again.size(), before + 4);
    // A Select send has no clear, so its first record is numbered 1 in both walks; compare the
    // all-send, where the clear takes 0.
    EXPECT_EQ(again[1].sequence, 1);
    EXPECT_EQ(again[before + 1].sequence, 1);
    PluRecord first;
    ASSERT_TRUE(PluRecord::Decode(std::span(again[before + 1].payload).subspan(2), first));
    EXPECT_EQ(first.itemNum, 3u);
    EXPECT_EQ(again[before + 3].command, kEndJoin);
}

// A text record too long for one frame is read in pieces, each acknowledged, and reassembled
// before storing.
TEST_F(SerialTransferTest, ReadAllWithARecordInThreePieces)
{
    SerialScaleModel model({ "07" });
    std::string longText;
    for (char c = 'a'; c <= 'j'; ++c)
        longText += std::string(40, c) + (c == 'j' ? "" : "\r\n");
    // Ten lines of 40 characters joined by nine two-byte line breaks give 10 × 40 + 9 × 2 = 418
    // text bytes.
    model.Put("07", TextPayload(TableCode::Add, 5, longText)); // 8 + 418 bytes: three pieces
    model.Put("07", TextPayload(TableCode::Add, 6, "one\r\ntwo"));
    StartLine(model);

    Run(TransferCommand::Recv, DataKind::Add, TransferScope::All, { Line("07") });

    ASSERT_EQ(m_screen->m_receivedPaths.size(), 1u);
    EXPECT_EQ(m_screen->m_receivedPaths[0].first, "07");
    const auto rows = Rows(
        m_screen->m_receivedPaths[0].second, "SELECT [num], [str1], [str10], [str3], [mg_id] FROM [Add]");
    // Rows maps any non-string value to "?", so the NULL shown for record 6's missing lines is
    // stored as text.
    EXPECT_EQ(rows,
        (std::vector<std::string> {
            "5|" + std::string(40, 'a') + "|" + std::string(40, 'j') + "|" + std::string(40, 'c') + "|kim",
            "6|one|NULL|NULL|kim" }));
    std::vector<std::pair<int, int>> acks;
    for (const SerialFrame& f : Frames()) {
        if (f.command == kAck)
            acks.emplace_back(f.pieceCount, f.pieceNumber);
    }
    // Each piece acknowledged with its own count and number, the whole record,
    // then the end of data (REQUEST_END).
    EXPECT_EQ(acks, (std::vector<std::pair<int, int>> { { 3, 1 }, { 3, 2 }, { 3, 3 }, { 0, 0 }, { 0, 0 } }));
    EXPECT_EQ(Frames().back().command, kEndJoin);
    // The link counts the two records it stored, the three-piece record once.
    EXPECT_EQ(m_screen->Link().GetStoredCount(), 2);
    // The ending says how many were stored, and where.
    EXPECT_EQ(m_boxes.Records().back().text,
        CString(
            ("Trans Complete, 2 records stored in " + m_screen->m_receivedPaths[0].second + ".").c_str()));
    ExpectWalkEnded();
}

// A read by numbers whose first number is absent on the scale still asks for the later ones.
TEST_F(SerialTransferTest, ReadByNumberGoesOnAfterAMissingNumber)
{
    SerialScaleModel model({ "07" });
    model.Put("07", PluPayload(2, "two", 20));
    model.Put("07", PluPayload(3, "three", 30));
    StartLine(model);
    m_screen->m_requestNumbers = { 1, 2, 3, 0, 9 };

    Run(TransferCommand::Recv, DataKind::Item, TransferScope::Select, { Line("07") });

    std::vector<std::uint32_t> asked;
    for (const SerialFrame& f : Frames()) {
        // Only request frames with a six-byte payload are counted; bytes 2 and 3 give the number
        // low byte first, so 2 and 0 read as 2.
        if (f.command == kRequestOne && f.payload.size() == 6)
            asked.push_back(f.payload[2] | f.payload[3] << 8);
    }
    // Neither 0 nor the 9 after it is ever asked; 1 is asked though the scale does not hold it.
    EXPECT_EQ(asked, (std::vector<std::uint32_t> { 1, 2, 3 }));
    EXPECT_EQ(Rows(m_screen->m_receivedPaths.at(0).second,
                  "SELECT [item_num], [item_name], [unitprice] FROM [Item]"),
        (std::vector<std::string> { "2|two|20", "3|three|30" }));
    EXPECT_EQ(Frames().back().command, kEndJoin);
    ExpectWalkEnded();
}

// A scale whose version the PC rejects at the join gets nothing more: the join is the only frame
// on the line.
TEST_F(SerialTransferTest, AJoinRejectedForItsVersionEndsTheSession)
{
    SerialScaleModel model({ "07" });
    model.SetVersion("07", '3');
    StartLine(model);
    m_screen->SetDataRows({ ItemRow(1, "a", 1) });

    Run(TransferCommand::Trans, DataKind::Item, TransferScope::All, { Line("07") });

    const auto texts = Texts();
    // Each box is shown once the session has closed.
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], "JOINERROR");
    // The box at index 1 is not checked here; the version box comes third and one starting
    // ".IDCFM" last.
    EXPECT_EQ(texts[2], VersionErrorText(2));
    EXPECT_EQ(texts[3].substr(0, 6), ".IDCFM");
    EXPECT_EQ(Commands(Frames()), std::vector<std::uint16_t> { kJoinMark });
    ExpectWalkEnded();
}

// The scale marks every clear as corrupt; the PC sends the clear five times in all, then gives up
// and sends no record, so the ending counts 0 of 1.
TEST_F(SerialTransferTest, AWrongSumIsAnsweredFiveTimesThenTheError)
{
    SerialScaleModel model({ "07" });
    model.SetCorrupt([](const SerialFrame& f) { return f.command == kClear; });
    StartLine(model);
    m_screen->SetDataRows({ ItemRow(1, "a", 1) });

    Run(TransferCommand::Trans, DataKind::Item, TransferScope::All, { Line("07") });

    EXPECT_EQ(Commands(Frames()),
        (std::vector<std::uint16_t> { kJoinMark, kClear, kClear, kClear, kClear, kClear }));
    EXPECT_EQ(Texts(),
        (std::vector<std::string> {
            "3TimeError", Ending("07", "No answer (3TimeError)", "0 of 1 records sent.") }));
    ExpectWalkEnded();
}

// A scale that keeps record 4 and goes silent: the ending names the record
// in flight, which the scale may hold.
TEST_F(SerialTransferTest, ATimeOutNamesTheRecordInFlight)
{
    // A 60 ms reply timeout lets the silent scale time out quickly.
    m_screen->Engine().SetReplyTimeout(60);
    SerialScaleModel model({ "07" });
    // The wrapped script still calls the model for every frame, so the model stores what it gets,
    // but replies only to frames 0 to 4: join, clear and records 1 to 3. Record 4 is stored and
    // left unanswered.
    StartScript([script = model.Script()](const SerialFrame& f, std::size_t n) {
        const SerialReply reply = script(f, n);
        return n < 5 ? reply : SerialReply::Silence();
    });
    m_screen->SetDataRows(ItemRows(12));

    Run(TransferCommand::Trans, DataKind::Item, TransferScope::All, { Line("07") });

    // Four records are on the scale while the ending counts three sent and one in flight.
    EXPECT_EQ(model.TablesOf("07")[0].size(), 4u);
    EXPECT_EQ(Texts(),
        (std::vector<std::string> { "Time out",
            Ending("07", "No answer (Time out)",
                "3 of 12 records sent. 1 record was sent and not answered.") }));
    ExpectWalkEnded();
    m_line.Stop();
}

// A table larger than a scale takes goes up to the kind's cap, and the
// ending says how many the store held.
TEST_F(SerialTransferTest, ASendCutToItsCapSaysSo)
{
    // Adv rows here have just a number and a text; 211 of them pass the cap of 210.
    SerialScaleModel model({ "07" });
    StartLine(model);
    std::vector<std::vector<std::string>> rows;
    for (int n = 1; n <= 211; ++n)
        rows.push_back({ std::to_string(n), "t" });
    m_screen->SetDataRows(rows);

    Run(TransferCommand::Trans, DataKind::Adv, TransferScope::All, { Line("07") });

    // Table 2 of the scale is the Adv table, holding the first 210 rows.
    EXPECT_EQ(model.TablesOf("07")[2].size(), 210u);
    EXPECT_EQ(Texts(),
        std::vector<std::string> {
            Ending("07", "Trans Complete", "210 of 211 records sent: a scale takes at most 210.") });
    ExpectWalkEnded();
}

// The silent scale is named in the ending: it was sent nothing.
TEST_F(SerialTransferTest, BroadcastToThreeScalesWithOneSilent)
{
    // The model answers only for 01 and 03, so the join to 02 goes unanswered and the reply
    // timeout is lowered to 300 ms to keep that wait short.
    SerialScaleModel model({ "01", "03" });
    StartLine(model);
    m_screen->Engine().SetReplyTimeout(300);
    m_screen->SetDataRows({ ItemRow(5, "five", 5), ItemRow(6, "six", 6) });

    Run(TransferCommand::Trans, DataKind::Item, TransferScope::All, { Line("01"), Line("02"), Line("03") });

    EXPECT_EQ(model.Joined(), (std::vector<std::string> { "01", "03" }));
    // 02 gets a join and an end (1024) and nothing else; 01 and 03 each get a broadcast start
    // (1280), then the clear and both records go once, addressed to 99, then each gets a status
    // request (1281) and an end.
    EXPECT_EQ(Addressed(Frames()),
        (std::vector<std::string> { "J@01", "J@02", "1024@02", "J@03", "1280@01", "1280@03", "2@99", "3@99",
            "3@99", "1281@01", "1281@03", "1024@01", "1024@03" }));
    const auto frames = Frames();
    for (const SerialFrame& f : frames) {
        // The broadcast start's first payload byte is 1 for 01 and 0 for 03.
        if (f.command == kBroadStart) {
            EXPECT_EQ(f.payload, (Bytes { static_cast<std::uint8_t>(f.scaleId == "01" ? 1 : 0), 0 }));
        }
    }
    EXPECT_EQ(model.TablesOf("01")[0].size(), 2u);
    EXPECT_EQ(model.TablesOf("03")[0].size(), 2u);
    // The scale that never joined has no tables at all.
    EXPECT_EQ(model.TablesOf("02").size(), 0u);
    // Status of each joined scale: its ID bytes as numbers, then its count.
    EXPECT_EQ(Texts(),
        (std::vector<std::string> { "4849....OKcode su=2", "4851....OKcode su=2",
            "Broadcast to 3 scales: Trans Complete on 2 scales only, 2 of 2 records sent. Not joined, sent "
            "nothing: S02 (ID 02)." }));
    ExpectWalkEnded();
}

// A stop during a two-scale read ends the walk once the current scale's session has closed; the
// next scale is never joined.
TEST_F(SerialTransferTest, StopInTheMiddleOfAWalkEndsItAfterThatScale)
{
    SerialScaleModel model({ "07", "08" });
    for (int n = 1; n <= 40; ++n)
        model.Put("07", PluPayload(n, "item", n));
    StartLine(model);

    TransferOrder order;
    order.link = TransferLink::Serial;
    order.command = TransferCommand::Recv;
    order.kind = DataKind::Item;
    order.scope = TransferScope::All;
    order.scales = ParseScaleLines({ Line("07"), Line("08") });
    order.comPort = kPort;
    m_screen->StartWalk(order);
    // The stop is asked only once at least three records have been stored, so it lands mid-read of
    // the forty.
    ASSERT_TRUE(PumpUntil([&] { return m_screen->Link().GetStoredCount() >= 3; }, std::chrono::seconds(10)));
    m_screen->Transfer().Stop();
    ASSERT_TRUE(PumpUntil([&] { return !m_screen->Transfer().IsRunning(); }, std::chrono::seconds(10)));

    EXPECT_LT(m_screen->Link().GetStoredCount(), 40);
    // The last frame is the end sent to 07, so the session was closed rather than cut off.
    EXPECT_EQ(Frames().back().command, kEndJoin);
    EXPECT_EQ(Frames().back().scaleId, "07");
    EXPECT_EQ(model.Joined(), std::vector<std::string> { "07" });
    EXPECT_EQ(m_screen->m_receivedPaths.size(), 1u);
    ExpectWalkEnded();
}

// The Select scope with request number 1 is kept for the second scale, and each scale's read goes
// to a database of its own.
TEST_F(SerialTransferTest, AReadFromTwoScalesKeepsItsScopeAndGivesEachScaleItsOwnDatabase)
{
    SerialScaleModel model({ "07", "08" });
    model.Put("07", PluPayload(1, "seven", 7));
    model.Put("08", PluPayload(1, "eight", 8));
    StartLine(model);
    m_screen->m_requestNumbers = { 1 };

    // The second line gives ID "8"; the walk reads it as 08, while the ending keeps the scale name
    // S8.
    Run(TransferCommand::Recv, DataKind::Item, TransferScope::Select, { Line("07"), Line("8") });

    ASSERT_EQ(m_screen->m_receivedPaths.size(), 2u);
    EXPECT_EQ(m_screen->m_receivedPaths[0].first, "07");
    EXPECT_EQ(m_screen->m_receivedPaths[1].first, "08");
    EXPECT_EQ(Rows(m_screen->m_receivedPaths[0].second, "SELECT [item_name] FROM [Item]"),
        std::vector<std::string> { "seven" });
    EXPECT_EQ(Rows(m_screen->m_receivedPaths[1].second, "SELECT [item_name] FROM [Item]"),
        std::vector<std::string> { "eight" });
    // Texts cuts each ending at " stored in ", leaving the count without the path.
    EXPECT_EQ(Texts(),
        (std::vector<std::string> {
            "S07 (ID 07): Trans Complete, 1 record", "S8 (ID 08): Trans Complete, 1 record" }));
    ExpectWalkEnded();
}

// A record too short for an item is refused with a box, not stored and not counted, and the read
// goes on to the next record.
TEST_F(SerialTransferTest, ARecordThatCannotBeStoredIsToldAndNotCounted)
{
    SerialScaleModel model({ "07" });
    model.Put("07", PluPayload(1, "a", 1));
    // Six bytes alone, where an item payload is far longer.
    model.Put("07", Bytes { 0, 1, 2, 0, 0, 0 }); // too short for an item
    model.Put("07", PluPayload(3, "c", 3));
    StartLine(model);
    // Told once the session has gone on: the box holds no record.
    MessageBoxScript::PushAnswerWhen(IDOK, [&] { return !m_screen->Transfer().IsRunning(); });

    Run(TransferCommand::Recv, DataKind::Item, TransferScope::All, { Line("07") });

    // No scripted answer timed out: the refusal box waited until the transfer had stopped before
    // being answered.
    EXPECT_EQ(MessageBoxScript::TimedOutCount(), 0u);
    ASSERT_EQ(m_screen->m_receivedPaths.size(), 1u);
    EXPECT_EQ(Rows(m_screen->m_receivedPaths[0].second, "SELECT [item_num] FROM [Item]"),
        (std::vector<std::string> { "1", "3" }));
    // Progress counts only the two stored records, not the refused one.
    EXPECT_EQ(m_screen->m_progress, "2");
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].rfind("A record from the scale was not stored: ", 0), 0u);
    EXPECT_EQ(texts[1], Ending("07", "1 record refused", "receive incomplete: 2 records"));
    ExpectWalkEnded();

    // A text line longer than its column is stored cut, and told once.
    MessageBoxScript::Reset();
    // A land text of 70 characters is put on the scale; its column takes 50, so it is stored cut.
    model.Put("07", BuildTextRecord(TableCode::LandAdd, { "", "201", std::string(70, 'z') }).Encode());
    Run(TransferCommand::Recv, DataKind::LandAddition, TransferScope::All, { Line("07") });
    // Received paths are not reset with the boxes, so this read's database is the second entry.
    ASSERT_EQ(m_screen->m_receivedPaths.size(), 2u);
    EXPECT_EQ(Rows(m_screen->m_receivedPaths[1].second, "SELECT [land_num], [land_str] FROM [Land_Add]"),
        (std::vector<std::string> { "201|" + std::string(50, 'z') }));
    EXPECT_EQ(Texts(),
        (std::vector<std::string> {
            "S07 (ID 07): 1 text lines were longer than their column and were stored cut.",
            "Trans Complete, 1 record" }));
}

// The scale joins and acknowledges the read-all request, then says nothing more; no data ever
// comes, so the reply timeout ends the session.
TEST_F(SerialTransferTest, ARequestAcknowledgedWithoutDataTimesOutAndCloses)
{
    m_screen->Engine().SetReplyTimeout(200);
    ASSERT_TRUE(m_line.Start([](const SerialFrame& f, std::size_t) {
        if (f.join)
            return SerialReply::JoinReply(f);
        if (f.command == kRequestAll)
            return SerialReply::Ack("07");
        return SerialReply::Silence();
    }));
    SetSerialDevicePath(kPort, m_line.DevicePath());

    Run(TransferCommand::Recv, DataKind::Item, TransferScope::All, { Line("07") });

    EXPECT_EQ(Texts(),
        (std::vector<std::string> {
            "Time out", Ending("07", "No answer (Time out)", "receive incomplete: no records stored.") }));
    // The frame list holds only the join and the request; no end frame appears after this
    // time-out.
    EXPECT_EQ(Commands(Frames()), (std::vector<std::uint16_t> { kJoinMark, kRequestAll }));
    ExpectWalkEnded();
}

// An end that gets no answer closes the session all the same; in a broadcast
// the next joined scale still gets its end, and the broadcast is complete.
TEST_F(SerialTransferTest, AnUnansweredEndStillClosesAndTheWalkGoesOn)
{
    // The timeout grows with the test time scale, capped at four times: a scale of 1 gives 500 ms,
    // of 10 gives 2000 ms.
    m_screen->Engine().SetReplyTimeout(500u * static_cast<UINT>(std::min(TestTimeScale(), 4)));
    SerialScaleModel model({ "07", "01", "03" });
    // End frames to every scale except 03 go unanswered; all other frames get the model's replies.
    StartScript([answer = model.Script()](const SerialFrame& f, std::size_t n) {
        if (!f.join && f.command == kEndJoin && f.scaleId != "03")
            return SerialReply::Silence();
        return answer(f, n);
    });
    m_screen->SetDataRows({ ItemRow(1, "a", 1) });
    // The pick covers only row 1, so one record goes.
    m_screen->m_pick.firstRow = m_screen->m_pick.lastRow = 1;

    Run(TransferCommand::Trans, DataKind::Item, TransferScope::Select, { Line("07") });
    // Even with its end unanswered, the single-scale session closes and the walk ends.
    EXPECT_EQ(Commands(Frames()), (std::vector<std::uint16_t> { kJoinMark, kRecord, kEndJoin }));
    ExpectWalkEnded();

    MessageBoxScript::Reset();
    Run(TransferCommand::Trans, DataKind::Item, TransferScope::Select, { Line("01"), Line("03") });
    // The first three entries are the earlier walk's; this broadcast has no clear, since its scope
    // is Select.
    const auto addressed = Addressed(Frames());
    EXPECT_EQ(std::vector<std::string>(addressed.begin() + 3, addressed.end()),
        (std::vector<std::string> {
            "J@01", "J@03", "1280@01", "1280@03", "3@99", "1281@01", "1281@03", "1024@01", "1024@03" }));
    // 03 holds the one record, and both 01 and 03 still get their end frames although 01's end
    // gets no answer.
    EXPECT_EQ(model.TablesOf("03")[0].size(), 1u);
    EXPECT_EQ(Texts(),
        (std::vector<std::string> { "4849....OKcode su=1", "4851....OKcode su=1",
            "Broadcast to 2 scales: Trans Complete, 1 of 1 records sent." }));
    ExpectWalkEnded();
}

// Four starts are refused in turn: port 0, an empty scale list, 101 scales, and a start made while
// a walk runs.
TEST_F(SerialTransferTest, RefusedStartsTellWhy)
{
    TransferOrder order;
    order.link = TransferLink::Serial;
    order.command = TransferCommand::Trans;
    order.kind = DataKind::Item;
    order.scope = TransferScope::All;
    order.comPort = 0;
    order.scales = ParseScaleLines({ Line("01") });
    m_screen->StartWalk(order);
    order.comPort = kPort;
    order.scales.clear();
    m_screen->StartWalk(order);
    for (int i = 0; i < 101; ++i)
        order.scales.push_back(ParseScaleLine(Line(std::to_string(i))));
    m_screen->StartWalk(order);
    // A start while a walk runs.
    SerialScaleModel model({ "07" });
    StartLine(model);
    order.scales = ParseScaleLines({ Line("07") });
    order.command = TransferCommand::Recv;
    // The second call comes while the first walk runs, so its refusal box comes before the walk's
    // ending.
    m_screen->StartWalk(order);
    m_screen->StartWalk(order);
    ASSERT_TRUE(PumpUntil([&] { return !m_screen->Transfer().IsRunning(); }));
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[3], "A transfer is still running. Wait until it ends.");
    EXPECT_EQ(texts[4], "Trans Complete, no records stored.");
    // Only the first start reached a scale; each refused start sent nothing.
    EXPECT_EQ(model.Joined().size(), 1u);
    EXPECT_EQ(texts[0], "Select a port.");
    EXPECT_EQ(texts[1], "Communication Setting error");
    EXPECT_NE(texts[2].find("at most 100"), std::string::npos);
    ExpectWalkEnded();
}

// COM 1 to COM 8 are the ports; COM 9 does not open.
TEST_F(SerialTransferTest, ThePortsAreOneToEight)
{
    // Each pass points only that port at the line and clears it after, so a walk opens the port it
    // was given or none.
    SerialScaleModel model({ "07" });
    StartLine(model);
    m_screen->SetDataRows({ ItemRow(1, "a", 1) });
    m_screen->m_pick.firstRow = m_screen->m_pick.lastRow = 1;
    TransferOrder order;
    order.link = TransferLink::Serial;
    order.command = TransferCommand::Trans;
    order.kind = DataKind::Item;
    order.scope = TransferScope::Select;
    order.scales = ParseScaleLines({ Line("07") });
    for (int port : { 1, 8, 9 }) {
        SetSerialDevicePath(port, m_line.DevicePath());
        order.comPort = port;
        m_screen->StartWalk(order);
        ASSERT_TRUE(PumpUntil([&] { return !m_screen->Transfer().IsRunning(); }));
        SetSerialDevicePath(port, "");
    }
    const std::string sent = Ending("07", "Trans Complete", "1 of 1 records sent.");
    EXPECT_EQ(Texts(), (std::vector<std::string> { sent, sent, "PORT OPEN ERROR" }));
    // Ports 1 and 8 each join the scale once; port 9 never opens, so there is no third join.
    EXPECT_EQ(model.Joined().size(), 2u);
    ExpectWalkEnded();
}

// Every scale of a walk goes through the one port: the walk ends at the
// first that does not open, with one box, shown once the walk has ended. A
// new database made for a read is named once its session has begun only.
TEST_F(SerialTransferTest, APortThatDoesNotOpenEndsTheWalkWithOneBox)
{
    // The port is pointed at a path that does not exist while scale 08 is on the line; the walk
    // never reaches 08.
    SerialScaleModel model({ "08" });
    StartLine(model);
    SetSerialDevicePath(kPort, "/nonexistent/tty");
    m_screen->SetDataRows({ ItemRow(1, "a", 1) });
    // Reads here make a new database each, whose name is shown as a box.
    m_screen->m_newDatabases = TRUE;
    MessageBoxScript::PushAnswerWhen(IDOK, [&] { return !m_screen->Transfer().IsRunning(); });

    Run(TransferCommand::Recv, DataKind::Item, TransferScope::All, { Line("07"), Line("08") });

    // Only the port box is shown: no database name appears, as no session began.
    EXPECT_EQ(Texts(), (std::vector<std::string> { "PORT OPEN ERROR" }));
    EXPECT_EQ(MessageBoxScript::TimedOutCount(), 0u);
    EXPECT_TRUE(Frames().empty());
    ExpectWalkEnded();

    // With the port pointing at the line again, a read of 08 shows the new database's path first,
    // then the ending.
    SetSerialDevicePath(kPort, m_line.DevicePath());
    MessageBoxScript::Reset();
    Run(TransferCommand::Recv, DataKind::Item, TransferScope::All, { Line("08") });
    EXPECT_EQ(Texts(),
        (std::vector<std::string> {
            m_screen->m_receivedPaths.back().second, "Trans Complete, no records stored." }));
}

} // namespace
} // namespace serialtest
