/*
 * Drives TCP transfer jobs through their limit cases against scripted simulated scales. Each
 * scale's script decides, packet by packet, whether to answer from its ScaleMemory, stay silent,
 * refuse with a code, hang up, or write extra answers. The tests then compare the command sequence
 * the scale logged, what its memory holds, the rows stored in the fixture's database and the texts
 * of the message boxes. Several tests shorten the reply time through SetTimings so that resends
 * come quickly. MessageBoxScript::Reset between cases keeps each case's box texts apart.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "tests/ethernet/transfer_jobs_fixture.h"

// TCP transfer jobs at their limits: the Stop button between steps, the resend
// budget of each packet, refusals that end a sales-total job, starts that are
// refused, a database that takes no rows, and jobs still running when the
// work screen goes.

namespace {

using namespace transfertest;
using scalesim::TcpPacket;

TEST_F(TransferJobsTest, StopEndsTheJobAtTheNextAcknowledgementOrRecord)
{
    // Pressed while the second record goes out: its acknowledgement ends the
    // job, without the reset.
    ScaleMemory memory;
    TcpScale scale;
    ASSERT_TRUE(scale.Start(memory.Script()));
    m_host.SetRows({ ItemRow(1, "A", 1), ItemRow(2, "B", 2), ItemRow(3, "C", 3) });
    // The host presses Stop the moment the progress field shows "2", while record 2 goes out;
    // record 2's acknowledgement is where the job ends, so record 3 and the reset never go.
    m_host.stopAtProgress = "2";
    ASSERT_TRUE(Start(TransferCommand::Trans, DataKind::Item, TransferScope::All, { &scale }));
    ASSERT_TRUE(WaitForEnd());
    // One clear and two records: nothing follows the acknowledgement that saw the flag.
    EXPECT_EQ(Commands(scale), (std::vector<std::uint16_t> { 0x0002, 0x0003, 0x0003 }));
    // Both records that went out are held, matching the count in the ending.
    EXPECT_EQ(memory.Table(kPlu).size(), 2u);
    EXPECT_EQ(memory.TaskResets(), 0);
    EXPECT_EQ(Texts(), std::vector<CString> { Sent(scale, "Trans Stopped", 2, 3) }) << "every ACK counts";
    // The job turned the active state on once and off once.
    EXPECT_EQ(m_host.activeChanges, (std::vector<int> { 1, 0 }));
    EXPECT_EQ(m_host.ethernetStop, 1) << "the job never clears the flag";

    // Pressed when the first record of a whole read is stored: that record is
    // acknowledged, the next one ends the job unstored.
    MessageBoxScript::Reset();
    // The test clears the flag itself, because the job leaves it set.
    m_host.ethernetStop = 0;
    m_host.stopAtProgress = "1";
    ScaleMemory full;
    // The scale to read from holds records 1 to 3.
    for (int n = 1; n <= 3; ++n)
        full.Put(kPlu, static_cast<std::uint32_t>(n), PluPayload(n, "R", n));
    TcpScale reader;
    ASSERT_TRUE(reader.Start(full.Script()));
    ASSERT_TRUE(Start(TransferCommand::Recv, DataKind::Item, TransferScope::All, { &reader }));
    ASSERT_TRUE(WaitForEnd());
    // Only record 1 is stored: record 2 arrived after Stop and was dropped.
    EXPECT_EQ(Rows("SELECT [item_num] FROM [Item]"), std::vector<std::string> { "1" });
    // Only the request and one acknowledgement: record 2 was never acknowledged.
    EXPECT_EQ(Commands(reader), (std::vector<std::uint16_t> { 0x0006, 0x0101 }));
    EXPECT_EQ(Texts(), std::vector<CString> { Stored(reader, "Trans Stopped", 1) });
}

TEST_F(TransferJobsTest, EveryPacketHasItsOwnThreeResends)
{
    // The reply time is cut to 150 ms so the repeated sends below take little time.
    TransferTimings quick = kFast;
    quick.replyMs = 150;
    m_host.jobs->SetTimings(quick);
    // Each packet is answered only when it arrives the third time.
    auto arrivals = std::make_shared<std::map<std::pair<std::uint16_t, Bytes>, int>>();
    ScaleMemory memory;
    TcpScale scale;
    ASSERT_TRUE(scale.Start([arrivals, &memory](const TcpPacket& p, std::size_t) {
        return ++(*arrivals)[{ p.command, p.payload }] == 3 ? memory.Answer(p) : TcpReply::Silence();
    }));
    m_host.SetRows({ ItemRow(1, "A", 1), ItemRow(2, "B", 2) });
    ASSERT_TRUE(Start(TransferCommand::Trans, DataKind::Item, TransferScope::All, { &scale }));
    ASSERT_TRUE(WaitForEnd());
    // The clear three times, each of the two records three times and the reset three times, and
    // the job still completes; with one shared budget for all packets it would have given up.
    EXPECT_EQ(
        Commands(scale), (std::vector<std::uint16_t> { 2, 2, 2, 3, 3, 3, 3, 3, 3, 0x4120, 0x4120, 0x4120 }));
    // Both records are held, though each arrived three times.
    EXPECT_EQ(memory.Table(kPlu).size(), 2u);
    EXPECT_EQ(Texts(), std::vector<CString> { "Trans Complete" });

    // A whole read of those records from a scale that answers every third
    // packet: the request's resends leave each record's ACK its own three.
    MessageBoxScript::Reset();
    // One counter over every packet of the read: only every third packet is answered, whatever it
    // is.
    auto packets = std::make_shared<int>(0);
    TcpScale reader;
    // Answers come from the same memory the send above filled, so records A and B are there to be
    // read.
    ASSERT_TRUE(reader.Start([packets, &memory](const TcpPacket& p, std::size_t) {
        return ++*packets % 3 == 0 ? memory.Answer(p) : TcpReply::Silence();
    }));
    ASSERT_TRUE(Start(TransferCommand::Recv, DataKind::Item, TransferScope::All, { &reader }));
    ASSERT_TRUE(WaitForEnd());
    // Both records are stored once each, although the request and the acknowledgements went more
    // than once.
    EXPECT_EQ(
        Rows("SELECT [item_name] FROM [Item] ORDER BY [item_num]"), (std::vector<std::string> { "A", "B" }));
    EXPECT_EQ(Texts(), std::vector<CString> { Received(2) });
}

TEST_F(TransferJobsTest, RefusalsOfSalesTotalJobsAndOfAnUnknownRecordReportTheScaleDone)
{
    struct Case {
        TransferCommand direction;
        DataKind kind;
        std::uint16_t refused; // the command refused once
        std::uint16_t code;
        std::vector<CString> boxes;
        std::vector<std::uint16_t> packets;
        int stepsDone;
    };
    // Each case refuses one command once. The first two are sales-total jobs that end failed with
    // the result step still done. The third refuses a record. The fourth gives "no such item" to
    // the clear, which is sent again, and the job completes.
    const Case cases[] = {
        { TransferCommand::Recv, DataKind::ResultItemAll, 0x0006, 0x2025, { "SCALE memory full", "failed" },
            { 0x0006, 0x4120 }, 1 },
        { TransferCommand::Trans, DataKind::ResultAllClear, 0x0002, 0x2027,
            { "SCALE PROCESS ERROR", "failed" }, { 0x0002, 0x4120 }, 1 },
        { TransferCommand::Trans, DataKind::Item, 0x0003, 0x2023, { "SCALE DATA LENGTH MISS", "failed" },
            { 0x0002, 0x0003, 0x4120 }, 0 },
        // "No such item" to a packet that is no request: it goes again.
        { TransferCommand::Trans, DataKind::Item, 0x0002, 0x2028, { "Trans Complete" },
            { 0x0002, 0x0002, 0x0003, 0x4120 }, 0 },
    };
    // One grid row serves every case.
    m_host.SetRows({ ItemRow(1, "A", 1) });
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Word(c.kind)) + " " + std::to_string(c.code));
        MessageBoxScript::Reset();
        m_host.resultStepsDone = 0;
        ScaleMemory memory;
        // refused is per case, so only the first packet with the chosen command is refused.
        bool refused = false;
        TcpScale scale;
        ASSERT_TRUE(scale.Start([&](const TcpPacket& p, std::size_t) {
            if (p.command == c.refused && !refused) {
                refused = true;
                return TcpReply::Nak(c.code);
            }
            return memory.Answer(p);
        }));
        ASSERT_TRUE(Start(c.direction, c.kind, TransferScope::All, { &scale }));
        ASSERT_TRUE(WaitForEnd());
        // A refusal ends as failed, whatever the reset's answer.
        std::vector<CString> boxes = c.boxes;
        // The failed ending depends on the job: a read reports nothing stored, a refused clear
        // says the totals were not cleared, and a refused record reports 0 of 1 sent.
        if (boxes.back() == "failed") {
            const CString how = "Trans Failed (" + boxes.front() + ")";
            boxes.back() = c.direction == TransferCommand::Recv ? Stored(scale, how, 0)
                : c.refused == 0x0002                           ? CString::Formatted(
                                                "%s: %s, the totals were not cleared.", scale.Address().c_str(), how.GetString())
                                      : Sent(scale, how, 0, 1);
        }
        EXPECT_EQ(Texts(), boxes);
        EXPECT_EQ(Commands(scale), c.packets);
        // Only the two sales-total jobs complete a result step, refusal or not.
        EXPECT_EQ(m_host.resultStepsDone, c.stepsDone);
    }
}

TEST_F(TransferJobsTest, AnswersThatMeanNothingLeaveTheReplyTimerToSendAgain)
{
    TransferTimings quick = kFast;
    quick.replyMs = 150;
    m_host.jobs->SetTimings(quick);
    struct Case {
        const char* name;
        Bytes answer;
    };
    // Five first answers the job must ignore: a header whose length field is over the limit, an
    // unknown command, the greeting again, a record nobody asked for, and an unknown refusal code.
    const Case cases[] = {
        { "length over the limit", Bytes { 0x01, 0x01, 0xFF, 0xFF, 0, 0 } },
        { "unknown command", TcpReply::Packet(0x0777, { 1, 2 }) },
        { "greeting again", Bytes { 'w', 'e', 'l', 'c', 'o', 'm', 'e' } },
        { "record nobody asked for", TcpReply::Packet(0x0005, PluPayload(9, "X", 9)) },
        { "unknown refusal", TcpReply::Packet(0x0100, { 0x34, 0x12 }) },
    };
    m_host.SetRows({ ItemRow(1, "A", 1) });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageBoxScript::Reset();
        ScaleMemory memory;
        TcpScale scale;
        // Only packet 0, the clear, gets the odd answer; every later packet is answered from
        // memory.
        ASSERT_TRUE(scale.Start([&](const TcpPacket& p, std::size_t index) {
            return index == 0 ? TcpReply { { c.answer } } : memory.Answer(p);
        }));
        ASSERT_TRUE(Start(TransferCommand::Trans, DataKind::Item, TransferScope::All, { &scale }));
        ASSERT_TRUE(WaitForEnd());
        // The clear goes twice: the odd answer leaves it unanswered until the reply timer sends it
        // again, and then the record and the reset follow.
        EXPECT_EQ(Commands(scale), (std::vector<std::uint16_t> { 0x0002, 0x0002, 0x0003, 0x4120 }));
        EXPECT_EQ(memory.Table(kPlu).size(), 1u);
        EXPECT_EQ(Texts(), std::vector<CString> { "Trans Complete" });
    }

    // An end of data is no answer to a send: the clear goes again, then no answer.
    MessageBoxScript::Reset();
    TcpScale ending;
    ASSERT_TRUE(ending.Start([](const TcpPacket&, std::size_t) { return TcpReply::EndOfData(); }));
    ASSERT_TRUE(Start(TransferCommand::Trans, DataKind::Item, TransferScope::All, { &ending }));
    ASSERT_TRUE(WaitForEnd());
    // The clear goes four times, the first send and three more, each answered only with an end of
    // data.
    EXPECT_EQ(Commands(ending), (std::vector<std::uint16_t> { 0x0002, 0x0002, 0x0002, 0x0002 }));
    // The resends used up, the job reports "3 times out" and then an ending with nothing sent.
    EXPECT_EQ(Texts(), (std::vector<CString> { "3 times out", Sent(ending, "No answer", 0, 1) }));
}

TEST_F(TransferJobsTest, StartsAreRefusedWhileAJobRunsAndBeyondTheirLimits)
{
    ScaleMemory quiet(ScaleMemory::Mode::Silent);
    TcpScale silent;
    ASSERT_TRUE(silent.Start(quiet.Script()));
    // The silent scale keeps the first job waiting on its clear.
    ASSERT_TRUE(Start(TransferCommand::Trans, DataKind::Item, TransferScope::All, { &silent }));
    ASSERT_TRUE(PumpUntil([&] { return silent.Received().size() == 1; }));
    // A second start while the first job runs is refused with a box.
    EXPECT_FALSE(Start(TransferCommand::Recv, DataKind::Item, TransferScope::All, { &silent }));
    EXPECT_EQ(Texts(), std::vector<CString> { "A transfer is still running. Wait until it ends." });
    // The refused start opened no connection of its own.
    EXPECT_EQ(silent.Connections(), 1u);
    // The first job ends by itself once its resends are spent.
    ASSERT_TRUE(WaitForEnd());

    struct Case {
        std::size_t scales;
        std::size_t numbers;
        const char* refusal; // nullptr: allowed
    };
    // 180 scales with 999 numbers is allowed; one more scale or one more number is refused, each
    // with its own text.
    for (const Case& c :
        { Case { 180, 999, nullptr }, Case { 181, 0, "At most 180 scales can take part in one transfer." },
            Case { 1, 1000, "At most 999 numbers can be read at once." } }) {
        SCOPED_TRACE(std::to_string(c.scales) + " " + std::to_string(c.numbers));
        MessageBoxScript::Reset();
        TransferOrder order;
        order.command = TransferCommand::Recv;
        order.kind = DataKind::Item;
        order.scope = TransferScope::Select;
        order.scales.assign(c.scales, ScaleAt("127.0.0.1"));
        order.receiveNumbers.assign(c.numbers, 5);
        // CheckStart returns whether the order may start and shows the refusal box itself; an
        // allowed order shows none.
        EXPECT_EQ(m_host.jobs->CheckStart(order), c.refusal == nullptr);
        EXPECT_EQ(
            Texts(), c.refusal == nullptr ? std::vector<CString> {} : std::vector<CString> { c.refusal });
        if (c.refusal != nullptr) {
            // A refused order starts no job through StartJobs either.
            EXPECT_FALSE(m_host.StartJobs(order));
            EXPECT_EQ(m_host.jobs->JobCount(), 0u);
        }
    }
}

TEST_F(TransferJobsTest, ADatabaseThatTakesNoRowsIsReportedAndTheReadGoesOn)
{
    ScaleMemory memory;
    memory.Put(kPlu, 1, PluPayload(1, "A", 1));
    memory.Put(kPlu, 2, PluPayload(2, "B", 2));
    TcpScale scale;
    ASSERT_TRUE(scale.Start(memory.Script()));
    // The path lies in a folder that does not exist, so every store fails.
    m_dbPath = m_folder.File("no such folder/received.mdb").c_str();
    ASSERT_TRUE(Start(TransferCommand::Recv, DataKind::Item, TransferScope::All, { &scale }));
    ASSERT_TRUE(WaitForEnd());
    const auto boxes = m_boxes.Records();
    // Three boxes: a stop-icon box for each of the two refused records, then the ending.
    ASSERT_EQ(boxes.size(), 3u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_FALSE(boxes[i].text.IsEmpty());
        EXPECT_EQ(boxes[i].type & MB_ICONSTOP, static_cast<UINT>(MB_ICONSTOP));
    }
    EXPECT_EQ(boxes[2].text, Stored(scale, "2 records refused", 0));
    // The read goes on after each failure: both records and the end of data are still
    // acknowledged, four packets in all.
    EXPECT_TRUE(PumpUntil([&] { return scale.Received().size() >= 4; }));
    EXPECT_EQ(Commands(scale), (std::vector<std::uint16_t> { 0x0006, 0x0101, 0x0101, 0x0101 }));
}

TEST_F(TransferJobsTest, ARecordThatCannotBeStoredIsToldAndNotCounted)
{
    ScaleMemory memory;
    memory.Put(kPlu, 1, PluPayload(1, "A", 1));
    // Record 2 is kept in the scale but cannot be stored; records 1 and 3 can.
    memory.Put(kPlu, 2, Bytes { kPlu, 1, 2, 0, 0, 0 }); // too short for an item
    memory.Put(kPlu, 3, PluPayload(3, "C", 3));
    TcpScale scale;
    ASSERT_TRUE(scale.Start(memory.Script()));
    ASSERT_TRUE(Start(TransferCommand::Recv, DataKind::Item, TransferScope::All, { &scale }));
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(Rows("SELECT [item_num] FROM [Item]"), (std::vector<std::string> { "1", "3" }));
    // Progress counts stored records only: 2 of the 3 sent.
    EXPECT_EQ(m_host.progress, "2");
    const auto boxes = m_boxes.Records();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(boxes[0].text.View().starts_with("A record from the scale was not stored: "));
    EXPECT_EQ(boxes[0].type & MB_ICONSTOP, static_cast<UINT>(MB_ICONSTOP));
    // The ending counts one refused record and two stored.
    EXPECT_EQ(boxes[1].text, Stored(scale, "1 record refused", 2));

    // Text lines longer than their column are stored cut (where: the store's
    // tests), and told once, however the read ends: at the end of data, the
    // scale hanging up or falling silent instead.
    struct Ending {
        const char* how; // nullptr: the end of data
        std::size_t lastAnswer; // the scale's answer to the ACK of the last record
    };
    // The last record's acknowledgement is packet 3; with lastAnswer 0 it is answered, with 1 the
    // scale hangs up at it, and with 2 the scale is silent from it on.
    for (const Ending e : { Ending { nullptr, 0 }, Ending { "Connection closed by the scale", 1 },
             Ending { "No answer", 2 } }) {
        SCOPED_TRACE(e.lastAnswer);
        MessageBoxScript::Reset();
        TempFolder folder;
        // A fresh database for each ending, so rows from the previous ending do not add up.
        m_dbPath = folder.FromTemplate(150, "received.mdb").c_str();
        ScaleMemory texts;
        // The 70 x and 61 y texts are both stored as 60 characters, so two lines are cut; the
        // short "b" is stored whole.
        texts.Put(1, 1, BuildTextRecord(TableCode::Add, { "", "1", std::string(70, 'x') }).Encode());
        texts.Put(1, 3, BuildTextRecord(TableCode::Add, { "", "3", std::string(61, 'y') }).Encode());
        texts.Put(1, 2, BuildTextRecord(TableCode::Add, { "", "2", "b" }).Encode());
        TcpScale textScale;
        ASSERT_TRUE(textScale.Start([&](const TcpPacket& p, std::size_t index) {
            TcpReply reply = index >= 3 && e.lastAnswer > 0 ? TcpReply::Silence() : texts.Answer(p);
            // Packet 3 is answered, then the connection is closed, only in the hang-up case.
            reply.close = index == 3 && e.lastAnswer == 1;
            return reply;
        }));
        ASSERT_TRUE(Start(TransferCommand::Recv, DataKind::Add, TransferScope::All, { &textScale }));
        ASSERT_TRUE(WaitForEnd());
        EXPECT_EQ(Rows("SELECT [num], [str1], [str2] FROM [Add]"),
            (std::vector<std::string> {
                "1|" + std::string(60, 'x') + "|NULL", "2|b|NULL", "3|" + std::string(60, 'y') + "|NULL" }));
        // All three records are stored in every ending, the cut ones included.
        EXPECT_EQ(m_host.progress, "3");
        const std::vector<CString> told = Texts();
        ASSERT_GE(told.size(), 2u);
        // The note about cut lines is the box just before the ending, once, whichever way the read
        // ends.
        EXPECT_EQ(told[told.size() - 2],
            CString(textScale.Address())
                + ": 2 text lines were longer than their column and were stored cut.");
        EXPECT_EQ(told.back(), e.how ? Stored(textScale, e.how, 3) : Received(3));
    }
}

TEST_F(TransferJobsTest, EachReadStoresIntoItsOwnScalesDatabase)
{
    TempFolder other;
    // A second database in its own folder, for the second scale.
    const CString otherPath(other.FromTemplate(150, "second.mdb").c_str());
    ScaleMemory firstMemory;
    ScaleMemory secondMemory;
    ScaleMemory thirdMemory;
    firstMemory.Put(kPlu, 1, PluPayload(1, "First", 1));
    secondMemory.Put(kPlu, 2, PluPayload(2, "Second", 2));
    thirdMemory.Put(kPlu, 3, PluPayload(3, "Third", 3));
    TcpScale first;
    TcpScale second;
    TcpScale third;
    ASSERT_TRUE(first.Start(firstMemory.Script()));
    ASSERT_TRUE(second.Start(secondMemory.Script()));
    ASSERT_TRUE(third.Start(thirdMemory.Script()));
    TransferOrder order;
    order.command = TransferCommand::Recv;
    order.kind = DataKind::Item;
    order.scope = TransferScope::All;
    // Each scale names its own database; the third names none.
    order.scales = { ScaleAt(CString(first.Address()), {}, m_dbPath),
        ScaleAt(CString(second.Address()), {}, otherPath),
        ScaleAt(CString(third.Address())) }; // none named for the third scale
    ASSERT_TRUE(m_host.StartJobs(order));
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(Rows("SELECT [item_name] FROM [Item]"), std::vector<std::string> { "First" });
    // Pointing m_dbPath at the second database makes Rows read that one.
    m_dbPath = otherPath;
    EXPECT_EQ(Rows("SELECT [item_name] FROM [Item]"), std::vector<std::string> { "Second" });
    // Only the two scales with a database end complete.
    EXPECT_EQ(CountEndings("Trans Complete"), 2u);
    EXPECT_EQ(
        Count(CString(third.Address()) + ": 1 record refused, receive incomplete: no records stored."), 1u);
    std::size_t stops = 0;
    // 0xF0 keeps the icon bits of the box type, so only stop-icon boxes are counted.
    for (const MessageBoxRecord& r : m_boxes.Records())
        stops += (r.type & 0xF0u) == MB_ICONSTOP;
    EXPECT_EQ(stops, 1u) << "the third scale's record has nowhere to go";
}

TEST_F(TransferJobsTest, ALateAnswerAndTheAnswerToItsResendStoreEachRecordOnce)
{
    // The scale keeps silent at a request's first arrival and answers its
    // resend twice: the late answer and the resend's, back to back. A request
    // for one record answered twice sent one record.
    struct Case {
        TransferScope scope;
        std::vector<int> numbers;
    };
    // The same script runs a whole read and a read of numbers 1 and 2.
    for (const Case& c : { Case { TransferScope::All, {} }, Case { TransferScope::Select, { 1, 2 } } }) {
        SCOPED_TRACE(static_cast<int>(c.scope));
        MessageBoxScript::Reset();
        TempFolder folder;
        m_dbPath = folder.FromTemplate(150, "received.mdb").c_str();
        ScaleMemory memory;
        memory.Put(kPlu, 1, PluPayload(1, "One", 1));
        memory.Put(kPlu, 2, PluPayload(2, "Two", 2));
        auto arrivals = std::make_shared<std::map<Bytes, int>>();
        TcpScale scale;
        ASSERT_TRUE(scale.Start([arrivals, &memory](const TcpPacket& p, std::size_t) {
            // Only the read requests, 0x0004 and 0x0006, are delayed; acknowledgements are
            // answered at once.
            if (p.command != 0x0004 && p.command != 0x0006)
                return memory.Answer(p);
            // Counted per payload: each request's first arrival is left silent, and its second
            // gets the answer written twice.
            const int arrival = ++(*arrivals)[p.payload];
            TcpReply reply = arrival == 1 ? TcpReply::Silence() : memory.Answer(p);
            if (arrival == 2) {
                const TcpReply again = memory.Answer(p);
                reply.writes.insert(reply.writes.end(), again.writes.begin(), again.writes.end());
            }
            return reply;
        }));
        ASSERT_TRUE(Start(TransferCommand::Recv, DataKind::Item, c.scope, { &scale }, c.numbers));
        ASSERT_TRUE(WaitForEnd());
        // A whole read started over shows itself only by two records in
        // order: one equal record may be a line of its own, and is stored.
        const bool whole = c.scope == TransferScope::All;
        const std::vector<std::string> rows = whole ? std::vector<std::string> { "One", "One", "Two" }
                                                    : std::vector<std::string> { "One", "Two" };
        EXPECT_EQ(Rows("SELECT [item_name] FROM [Item] ORDER BY [item_num]"), rows);
        EXPECT_EQ(Texts(),
            std::vector<CString> { whole
                    ? Received(3)
                    : "Trans Complete, " + StoredText(2) + "; 1 copy the scale sent again was not stored." });
        // The count shown follows the stored rows.
        EXPECT_EQ(m_host.progress, whole ? "3" : "2") << "the count shown";
        if (c.scope == TransferScope::All) {
            // The last acknowledgements may still be on their way when the job ends, so the log is
            // awaited for up to 2 s.
            ASSERT_TRUE(
                PumpUntil([&] { return scale.Received().size() >= 6; }, std::chrono::milliseconds(2000)));
            EXPECT_EQ(Commands(scale), (std::vector<std::uint16_t> { 6, 6, 0x0101, 0x0101, 0x0101, 0x0101 }))
                << "each record the scale sent, its copy too, and the end acknowledged";
        }
    }
}

// A scale of the records "One", "Two" and "Three" that keeps silent after the
// third record of a whole read; the PC's acknowledgement goes again, and the
// scale starts the read over: whole, or its first record alone, after which
// it is silent or sends a record it had not sent, "Four", and ends.
struct StartingOverScale {
    // Whole replays all three records; FirstThenSilent replays record One, then stays silent;
    // FirstThenNew replays One, then sends Four and an end of data.
    enum class Over { Whole, FirstThenSilent, FirstThenNew };
    bool Start(Over how)
    {
        const char* names[] = { "One", "Two", "Three" };
        for (int n = 1; n <= 3; ++n)
            memory.Put(kPlu, static_cast<std::uint32_t>(n), PluPayload(n, names[n - 1], n));
        return scale.Start([this, how](const TcpPacket& p, std::size_t index) {
            // Packet 0 is the whole-read request, kept so packet 4 can be answered as if it came
            // again.
            if (index == 0)
                request = p;
            // In FirstThenNew, packet 5 gets record Four and every later packet an end of data.
            if (index > 4 && how == Over::FirstThenNew)
                return index == 5 ? TcpReply::Data(PluPayload(4, "Four", 4)) : TcpReply::EndOfData();
            // Packet 3 is the acknowledgement of record Three: silence there makes the PC send it
            // again as packet 4.
            if (index == 3 || (index > 4 && how == Over::FirstThenSilent))
                return TcpReply::Silence();
            // Every other packet, the replies to the acknowledgements of records One and Two
            // included, is answered from memory.
            if (index != 4)
                return memory.Answer(p);
            TcpReply over = memory.Answer(request); // its acknowledgement and the first record
            over.writes.erase(over.writes.begin()); // no acknowledgement of its own
            return over;
        });
    }
    // memory holds One, Two and Three under numbers 1 to 3; request is the captured request
    // packet.
    ScaleMemory memory;
    TcpPacket request;
    TcpScale scale;
};

TEST_F(TransferJobsTest, AWholeReadTheScaleStartsOverStoresEachRecordOnce)
{
    // The whole read again: three copies, none stored. The first record alone
    // is held as a possible copy and is a line of its own when the read ends
    // with "3 times out", or when a record that is no replay comes next.
    using Over = StartingOverScale::Over;
    struct Case {
        Over how;
        std::vector<std::string> rows;
        std::function<CString(const TcpScale&)> ending;
    };
    // Whole: the three replayed records are copies, so three rows. FirstThenSilent: One twice and
    // four rows, ending with no answer. FirstThenNew: One twice plus Four, five rows, complete.
    const Case cases[] = {
        { Over::Whole, { "One", "Two", "Three" },
            [this](const TcpScale&) {
                return "Trans Complete, " + StoredText(3)
                    + "; 3 copies the scale sent again were not stored.";
            } },
        { Over::FirstThenSilent, { "One", "One", "Two", "Three" },
            [this](const TcpScale& s) { return Stored(s, "No answer", 4); } },
        { Over::FirstThenNew, { "One", "One", "Two", "Three", "Four" },
            [this](const TcpScale&) { return Received(5); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.how));
        MessageBoxScript::Reset();
        TempFolder folder;
        // Each case gets a fresh database, so the row lists are its own.
        m_dbPath = folder.FromTemplate(150, "received.mdb").c_str();
        StartingOverScale over;
        ASSERT_TRUE(over.Start(c.how));
        ASSERT_TRUE(Start(TransferCommand::Recv, DataKind::Item, TransferScope::All, { &over.scale }));
        ASSERT_TRUE(WaitForEnd());
        EXPECT_EQ(Rows("SELECT [item_name] FROM [Item] ORDER BY [item_num]"), c.rows);
        ASSERT_FALSE(Texts().empty());
        EXPECT_EQ(Texts().back(), c.ending(over.scale));
    }
}

TEST_F(TransferJobsTest, DefaultValuesReadTheAdministratorsItemOfAnyManagerAndElseTheGrid)
{
    CGeneralDaoHelper db;
    db.OpenDatabase(m_dbPath);
    // Item 7 is in the database under another manager's id; the apostrophe in its name is written
    // doubled in the SQL literal.
    db.Execute("INSERT INTO [Item]([item_num], [item_name], [unitprice], [mg_id]) VALUES('7', 'Lee''s', "
               "'777', 'lee')");
    db.CloseDatabase();
    // With default values on, the job looks for the item in the database at itemDbPath, here the
    // fixture's.
    m_host.itemDbPath = m_dbPath;
    m_host.defaultValues = 1;
    m_host.SetRows({ ItemRow(7, "Grid", 1) });
    struct Case {
        const char* user;
        const char* name;
        std::uint32_t price;
    };
    // The first user id gets the database's item, name and price 777, whatever its manager; the
    // second gets the grid row, price 1.
    for (const Case& c : { Case { "vexo", "Lee's", 777 }, Case { "kim", "Grid", 1 } }) {
        SCOPED_TRACE(c.user);
        m_host.userId = c.user;
        ScaleMemory memory;
        TcpScale scale;
        ASSERT_TRUE(scale.Start(memory.Script()));
        // Only grid row 1 is selected.
        m_host.selection = {};
        m_host.selection.firstRow = 1;
        m_host.selection.lastRow = 1;
        ASSERT_TRUE(Start(TransferCommand::Trans, DataKind::Item, TransferScope::Select, { &scale }));
        ASSERT_TRUE(WaitForEnd());
        PluRecord record;
        // Exactly one record numbered 7 is held; its first two bytes, the table byte and the byte
        // after it, are skipped before decoding.
        ASSERT_EQ(memory.Table(kPlu).count(7), 1u);
        ASSERT_TRUE(PluRecord::Decode(std::span(memory.Table(kPlu).at(7)).subspan(2), record));
        EXPECT_EQ(record.itemName, c.name);
        EXPECT_EQ(record.unitPrice, c.price);
    }
}

TEST_F(TransferJobsTest, ARefusalDuringAnotherScalesBoxIsServedAtOnce)
{
    TransferTimings patient = kFast;
    patient.replyMs = 1000; // no time-out before the refusal is held
    m_host.jobs->SetTimings(patient);
    std::mutex lock;
    std::condition_variable changed;
    // boxOpen is guarded by lock and waited on through changed, between the box's answer hook and
    // the second scale's thread.
    bool boxOpen = false;
    ScaleMemory refusing;
    ScaleMemory busy;
    TcpScale first;
    TcpScale second;
    // The first scale's refusal opens a box. Only then the second scale
    // answers its clear with a refusal the program does not know: its reply
    // timer sends the clear again while the box is still open. The first
    // scale's own job sends nothing while its box is open.
    ASSERT_TRUE(first.Start([&](const TcpPacket& p, std::size_t index) {
        // The first scale holds its refusal until the second scale has received its clear, so both
        // jobs are under way when the box opens.
        if (index == 0)
            second.WaitForPackets(1, 2000);
        return index == 0 ? TcpReply::Nak(0x2025) : refusing.Answer(p);
    }));
    ASSERT_TRUE(second.Start([&](const TcpPacket& p, std::size_t index) {
        if (index != 0)
            return busy.Answer(p);
        // The second scale's answer to its clear waits up to 3 s for the box to open and is then
        // an unknown refusal, which the job ignores.
        std::unique_lock<std::mutex> guard(lock);
        changed.wait_for(guard, std::chrono::seconds(3), [&] { return boxOpen; });
        return TcpReply::Nak(0x1234);
    }));
    m_host.SetRows({ ItemRow(1, "A", 1) });
    std::size_t firstDuringBox = 0;
    // The box stays open until the second scale has received its clear twice, which proves the
    // second job resent while the box was open. The hook also records the most packets the first
    // scale had received while it was open.
    MessageBoxScript::PushAnswerWhen(IDOK, [&] {
        {
            std::lock_guard<std::mutex> guard(lock);
            boxOpen = true;
        }
        changed.notify_all();
        firstDuringBox = std::max(firstDuringBox, first.Received().size());
        return second.Received().size() >= 2;
    });
    ASSERT_TRUE(Start(TransferCommand::Trans, DataKind::Item, TransferScope::All, { &first, &second }));
    ASSERT_TRUE(WaitForEnd());
    // No box was left waiting for its answer condition.
    EXPECT_EQ(MessageBoxScript::TimedOutCount(), 0u);
    EXPECT_EQ(Count("SCALE memory full"), 1u);
    EXPECT_EQ(Count(CString(second.Address()) + ": Trans Complete"), 1u);
    EXPECT_EQ(Count(Sent(first, "Trans Failed (SCALE memory full)", 0, 1)), 1u);
    // The second job resent its clear once and then completed.
    EXPECT_EQ(Commands(second), (std::vector<std::uint16_t> { 0x0002, 0x0002, 0x0003, 0x4120 }));
    EXPECT_EQ(firstDuringBox, 1u) << "the reset goes when the box has closed";
}

TEST_F(TransferJobsTest, AnswersThatComeWhileTheJobsOwnBoxIsOpenAreTakenWhenItCloses)
{
    // Record 1 goes unanswered and is sent again; the scale refuses it just
    // after the resend, and its refusal of the resend comes only while the
    // first refusal's box is open. That answer is taken after the box, at
    // once (it is the reset's, as far as the job can tell): no second box
    // over the first, one reset.
    using Clock = std::chrono::steady_clock;
    // The reply time grows with TestTimeScale, and the box waits below are set in halves of it.
    const UINT reply = 250u * static_cast<UINT>(TestTimeScale());
    TransferTimings timings = kFast;
    timings.replyMs = reply;
    m_host.jobs->SetTimings(timings);
    TcpScale scale;
    // Packet 1, record 1, is left silent; its resend, packet 2, is refused twice, the second write
    // held until Release; other records are refused and other packets acknowledged.
    ASSERT_TRUE(scale.Start([](const TcpPacket& p, std::size_t index) {
        if (index == 1)
            return TcpReply::Silence();
        if (index != 2)
            return p.command == 0x0003 ? TcpReply::Nak(0x2025) : TcpReply::Ack();
        TcpReply twice = TcpReply::Nak(0x2025);
        twice.writes.push_back(twice.writes.front());
        twice.holdAfterFirst = true;
        return twice;
    }));
    m_host.SetRows({ ItemRow(1, "A", 1), ItemRow(2, "B", 2) });
    Clock::time_point released {};
    Clock::time_point closed {};
    Clock::time_point second {};
    std::size_t sentDuringBox = 0;
    // The first box releases the held refusal, then stays open at least half a reply time after
    // that, unless the second box has opened, and it records the most packets sent while it is
    // open.
    MessageBoxScript::PushAnswerWhen(IDOK, [&] {
        if (released == Clock::time_point {}) {
            scale.Release();
            released = Clock::now();
        }
        sentDuringBox = std::max(sentDuringBox, scale.Received().size());
        if (Clock::now() - released < std::chrono::milliseconds(reply / 2) && second == Clock::time_point {})
            return false;
        closed = Clock::now();
        return true;
    });
    // The second box records when it opened.
    MessageBoxScript::PushAnswerWhen(IDOK, [&] {
        second = second == Clock::time_point {} ? Clock::now() : second;
        return true;
    });
    ASSERT_TRUE(Start(TransferCommand::Trans, DataKind::Item, TransferScope::All, { &scale }));
    ASSERT_TRUE(WaitForEnd());
    // Three packets were sent while the box was open: the clear and record 1 twice.
    EXPECT_EQ(sentDuringBox, 3u) << "the clear and record 1 twice";
    // One reset after the refusal: the held refusal did not bring a second one.
    EXPECT_EQ(Commands(scale), (std::vector<std::uint16_t> { 0x0002, 0x0003, 0x0003, 0x4120 }));
    ASSERT_GE(Texts().size(), 2u);
    EXPECT_EQ(Texts()[1], "SCALE memory full") << "the late refusal";
    ASSERT_NE(second, Clock::time_point {});
    EXPECT_GE(second, closed) << "no box over the open one";
    EXPECT_LT(second - closed, std::chrono::milliseconds(reply / 2))
        << "taken at once, not at the next timer";
}

// Counts the process's open descriptors by listing /proc/self/fd; the test only compares two
// counts.
std::size_t OpenFiles()
{
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
}

TEST_F(TransferJobsTest, AScaleThatHangsUpMidJobEndsItAndEveryJobGivesBackItsConnection)
{
    // The clear acknowledged, then the scale hangs up: the job ends at once;
    // the connection was made, so this is no connection failure.
    ScaleMemory memory;
    TcpScale scale;
    ASSERT_TRUE(scale.Start([&](const TcpPacket& p, std::size_t) {
        TcpReply reply = memory.Answer(p);
        // The scale answers the clear, then hangs up.
        reply.close = p.command == 0x0002;
        return reply;
    }));
    ScaleMemory other;
    TcpScale normal;
    ASSERT_TRUE(normal.Start(other.Script()));
    m_host.SetRows({ ItemRow(1, "A", 1) });
    // Counted before any job, as the baseline for the end of the test.
    const std::size_t before = OpenFiles();
    ASSERT_TRUE(Start(TransferCommand::Trans, DataKind::Item, TransferScope::All, { &scale }));
    ASSERT_TRUE(WaitForEnd());
    // A record that reaches the closed socket unread turns its close into a reset.
    const std::vector<CString> closed { Sent(scale, "Connection closed by the scale", 0, 1) };
    const std::vector<CString> reset { Sent(scale, "Connection reset by the scale", 0, 1) };
    EXPECT_TRUE(Texts() == closed || Texts() == reset) << Texts().size() << " texts";
    // The clear happened once, and nothing was stored.
    EXPECT_EQ(memory.Clears(kPlu), 1);
    EXPECT_TRUE(memory.Table(kPlu).empty());

    // Three normal jobs after the hang-up, each ending with its reset.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Start(TransferCommand::Trans, DataKind::Item, TransferScope::All, { &normal }));
        ASSERT_TRUE(WaitForEnd());
    }
    EXPECT_EQ(other.TaskResets(), 3);
    // After all four jobs the count of open descriptors falls back to the baseline, so no job kept
    // its socket.
    EXPECT_TRUE(PumpUntil([&] { return OpenFiles() <= before; }))
        << OpenFiles() << " files, " << before << " before";
}

TEST_F(TransferJobsTest, AConnectionThatFailsLeavesNoTimerRunning)
{
    scalesim::OffScale gone;
    ASSERT_TRUE(gone.Start());
    // An address whose connection fails, as the expected Connection Failed box shows.
    const std::string address = gone.Address();
    TransferOrder order;
    order.command = TransferCommand::Trans;
    order.kind = DataKind::Item;
    order.scope = TransferScope::All;
    order.languageIndex = 3;
    order.scales = { ScaleAt(CString(address)) };
    ASSERT_TRUE(m_host.StartJobs(order));
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(Texts(), std::vector<CString> { CString(address) + ": Connection Failed" });
    // Pumps for two reply times, so any timer left running would fire; none may be registered.
    PumpFor(std::chrono::milliseconds(2 * kFast.replyMs));
    EXPECT_TRUE(m_host.timerIds.empty());
    // The active state was set once and cleared once even though no connection was made.
    EXPECT_EQ(m_host.activeChanges, (std::vector<int> { 1, 0 }));
}

TEST_F(TransferJobsTest, JobsStillConnectingEndWithTheirScreen)
{
    std::vector<std::unique_ptr<ScaleMemory>> memories;
    std::vector<std::unique_ptr<TcpScale>> scales;
    std::vector<const TcpScale*> targets;
    for (int i = 0; i < 4; ++i) {
        memories.push_back(std::make_unique<ScaleMemory>());
        scales.push_back(std::make_unique<TcpScale>());
        ASSERT_TRUE(scales.back()->Start(memories.back()->Script()));
        targets.push_back(scales.back().get());
    }
    m_host.SetRows({ ItemRow(1, "A", 1) });
    ASSERT_TRUE(Start(TransferCommand::Trans, DataKind::Item, TransferScope::All, targets));
    m_host.jobs.reset(); // at once: the threads may not have connected yet
    // A new CTransferJobs for the fixture, which expects m_host.jobs to be set.
    m_host.jobs = std::make_unique<CTransferJobs>(m_host, kFast);
    // No scale got a packet and no box opened: the jobs ended before sending anything.
    for (const auto& scale : scales)
        EXPECT_TRUE(scale->Received().empty());
    EXPECT_TRUE(Texts().empty());
}

TEST_F(TransferJobsTest, JobsStillWaitingEndWithTheirScreen)
{
    ScaleMemory quiet(ScaleMemory::Mode::Silent);
    TcpScale silent;
    TcpScale mute;
    ASSERT_TRUE(silent.Start(quiet.Script()));
    // This scale sends no greeting and acknowledges whatever comes, so its job waits for a
    // greeting that never arrives.
    ASSERT_TRUE(mute.Start(scalesim::AckEverything, TcpScale::Greeting::None));
    m_host.SetRows({ ItemRow(1, "A", 1) });
    ASSERT_TRUE(Start(TransferCommand::Trans, DataKind::Item, TransferScope::All, { &silent, &mute }));
    ASSERT_TRUE(PumpUntil([&] { return silent.Received().size() == 1; }));
    // Both scales have their connections before the screen goes.
    ASSERT_TRUE(PumpUntil([&] { return mute.Connections() == 1; }));
    // The work screen's timer 200 is the first job's: the clear goes again.
    EXPECT_TRUE(m_host.jobs->OnTimer(200));
    ASSERT_TRUE(PumpUntil([&] { return silent.Received().size() == 2; }));
    EXPECT_EQ(Commands(silent), (std::vector<std::uint16_t> { 0x0002, 0x0002 }));
    m_host.jobs.reset(); // waits for both socket threads
    m_host.jobs = std::make_unique<CTransferJobs>(m_host, kFast);
    // Two reply times pass after the reset; a resend left over from the old jobs would show in the
    // silent scale's log.
    PumpFor(std::chrono::milliseconds(2 * kFast.replyMs));
    EXPECT_EQ(silent.Received().size(), 2u) << "no resend after the end";
    EXPECT_TRUE(Texts().empty());
    // The new jobs object starts empty, and the old jobs left no box.
    EXPECT_EQ(m_host.jobs->JobCount(), 0u);
}

} // namespace
