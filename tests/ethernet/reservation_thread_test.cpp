// The reservation thread against a simulated scale, with the clock set by the
// test: when it runs, what the scale receives, the report line, the status it
// leaves in the reservation database and the boxes the user sees.

#include <algorithm>
#include <atomic>
#include <iostream>
#include <memory>
#include <thread>

#include "ethernet/reservation_host.h"
#include "ethernet/reservation_thread.h"
#include "platform/wnd/core/wnd.h"
#include "tests/ethernet/reservation_fixture.h"
#include "tests/support/scale_memory.h"
#include "tests/support/scale_schedule.h"
#include "tests/support/scale_sim.h"
#include "tests/support/scheduling_probe.h"
#include "tests/support/seeded_judge.h"
#include "tests/support/store_fault.h"

namespace {

using scalesim::TcpPacket;
using scalesim::TcpReply;
using scalesim::TcpScale;

// A work screen stand-in: routes message 1624 by job token and the reply
// timers by id, and records what the threads ask of it.
class ReservationHostWindow : public CWnd, public CReservationHost {
public:
    ReservationHostWindow() { CreateEx(0, nullptr, "reservation host", WS_POPUP, 0, 0, 10, 10, nullptr, 0); }
    ~ReservationHostWindow() override
    {
        for (auto& thread : m_threads) {
            thread->Cancel();
            WaitForSingleObject(thread->m_hThread, INFINITE);
        }
        m_threads.clear();
        DestroyWindow();
    }

    const MessageMap* GetMessageMap() const override
    {
        static const MessageMap kMap(CWnd::GetMessageMap(),
            {
                OnMessage<&ReservationHostWindow::OnSocketData>(WM_RESV_SOCKET_DATA),
                OnWm<WM_TIMER, &ReservationHostWindow::OnTimer>(),
            });
        return &kMap;
    }

    CReservationTransThread* Start(const ReservationRow& row, UINT port = kScaleTcpPort)
    {
        auto* thread = AfxBeginThread<CReservationTransThread>(THREAD_PRIORITY_IDLE, 0, CREATE_SUSPENDED);
        thread->SetOwnerView(this);
        thread->SetReservation(row);
        thread->SetTimerId(kReservationTimerBase + m_threads.size() + 3);
        thread->SetPort(port);
        m_threads.emplace_back(thread);
        thread->ResumeThread();
        return thread;
    }

    // CReservationHost
    HWND GetReservationWindow() const override { return GetSafeHwnd(); }
    int GetTransferActive() const override { return m_transferActive; }
    CString GetLoggedInManagerId() const override { return m_manager; }
    void FlashReservationLamp() override { ++m_flashes; }
    void CancelReservationThreads(long) override { }
    // The boxes as the user sees them.
    int JobMessageBox(const CString& text, UINT type) override { return AfxMessageBox(text, type); }
    int JobQuestion(const CString& text, const CString& caption, UINT type) override
    {
        return ::MessageBox(nullptr, text, caption, type);
    }

    std::atomic<int> m_transferActive { 0 };
    CString m_manager = "kim";
    int m_flashes = 0;
    std::vector<UINT_PTR> m_timers; // every reply timer that fired

private:
    LRESULT OnSocketData(WPARAM token, LPARAM)
    {
        for (auto& thread : m_threads)
            if (thread->GetJobToken() == token)
                thread->OnSocketData();
        return 1;
    }
    void OnTimer(UINT_PTR id)
    {
        m_timers.push_back(id);
        for (auto& thread : m_threads)
            if (thread->GetTimerId() == id)
                thread->OnReplyTimeout();
    }

    std::vector<std::unique_ptr<CReservationTransThread>> m_threads;
};

const std::vector<std::vector<CString>> kTwoItems {
    { "5", "Apple", "0", "1200", "300", "3", "20", "123", "1", "7", "2", "0", "1", "3", "4" },
    { "6", "Kim's pear", "Pear", "900", "0", "0", "0", "0", "0", "0", "0", "1", "0", "0", "0" },
};

class ReservationThreadTest : public ReservationFixture {
protected:
    ReservationThreadTest()
    {
        std::filesystem::create_directories(m_root.Native(kReservationReportFolder));
        CReservationTransThread::SetReplyTimeout(60000); // fired by hand where a test needs it
        CReservationTransThread::SetConnectTimeout(2000);
        SetTime(CTime(2007, 3, 5, 9, 6, 30));
    }
    ~ReservationThreadTest() override
    {
        m_host.reset();
        CReservationTransThread::SetReplyTimeout(3000);
        CReservationTransThread::SetConnectTimeout(3000);
    }

    static void SetTime(const CTime& time)
    {
        SetClock(time);
        CReservationTransThread::NotifyClockChanged();
    }

    std::vector<std::string> ReportLines() const
    {
        return TempDataRoot::ReadCrLfLines(m_root.Native(kReservationReportPath));
    }
    bool WaitForReports(std::size_t count)
    {
        return PumpUntil([&] { return ReportLines().size() >= count; });
    }
    // The report texts, as written (right-aligned in 14).
    std::vector<std::string> Reports() const
    {
        std::vector<std::string> reports;
        for (const std::string& line : ReportLines())
            reports.push_back(line.substr(line.rfind("Report = ") + 9));
        return reports;
    }
    std::vector<std::string> Statuses()
    {
        return Rows(kReservationDatabase,
            "SELECT [reservation_num], [ip], [reservation_status] FROM [Reservation_Table] ORDER BY [ID]");
    }
    // A box of the reservation number to the address.
    static CString Named(long number, const std::string& address, const CString& text)
    {
        return CString::Formatted("Reservation %ld to %s: ", number, address.c_str()) + text;
    }
    std::vector<CString> Boxes() const
    {
        std::vector<CString> texts;
        for (const MessageBoxRecord& record : m_boxes.Records())
            texts.push_back(record.text);
        return texts;
    }
    // A reservation of this test's scale, stored and started.
    CReservationTransThread* Run(const ReservationRow& row, const std::vector<std::vector<CString>>& items)
    {
        StoreReservation(row, items);
        return m_host->Start(row);
    }

    std::unique_ptr<ReservationHostWindow> m_host = std::make_unique<ReservationHostWindow>();
};

std::string Text(const std::vector<std::uint8_t>& bytes, std::size_t at, std::size_t size)
{
    return std::string(reinterpret_cast<const char*>(&bytes[at]), size);
}

unsigned U16(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return bytes[at] | bytes[at + 1] << 8;
}

unsigned U32(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return U16(bytes, at) | U16(bytes, at + 2) << 16;
}

TEST_F(ReservationThreadTest, AtItsMinuteTheCopiesGoOutThenTheResetAndTheReport)
{
    TcpScale scale;
    ASSERT_TRUE(scale.Start([](const TcpPacket& p, std::size_t) {
        return p.command == 0x4120 ? TcpReply::Silence() : TcpReply::Ack();
    }));
    const ReservationRow row = MakeRow(4, 0, "kim", scale.Address().c_str());
    StoreReservation(MakeRow(4, 0, "kim", "10.9.9.9")); // the same reservation for another scale
    CReservationTransThread* thread = Run(row, kTwoItems);
    PumpFor(std::chrono::milliseconds(60));
    EXPECT_EQ(scale.Connections(), 0u); // 09:06 is not its minute
    EXPECT_EQ(thread->GetRunCount(), 0);

    SetTime(CTime(2007, 3, 5, 9, 7, 0));
    ASSERT_TRUE(PumpUntil([&] { return scale.Received().size() >= 3; }));
    // While the scale holds the last answer, this scale's row is being sent.
    ASSERT_TRUE(PumpUntil([&] { return thread->GetStep() == TransferStep::TaskReset; }));
    EXPECT_EQ(
        Statuses(), (std::vector<std::string> { "4|10.9.9.9|wait", "4|" + scale.Address() + "|Trans" }));
    EXPECT_TRUE(ReportLines().empty());
    ASSERT_TRUE(scale.SendNow(TcpReply::Packet(0x0101)));
    ASSERT_TRUE(WaitForReports(1));

    const std::vector<TcpPacket> packets = scale.Received();
    ASSERT_EQ(packets.size(), 3u);
    const std::vector<std::uint8_t>& first = packets[0].payload;
    EXPECT_EQ(packets[0].command, 0x0003);
    ASSERT_EQ(first.size(), 114u);
    EXPECT_EQ(first[0], 0); // PLU table
    EXPECT_EQ(first[1], 1);
    EXPECT_EQ(U32(first, 2 + 0), 5u); // item_num
    EXPECT_EQ(U16(first, 2 + 4), 3u); // land
    EXPECT_EQ(U16(first, 2 + 6), 4u); // additem
    EXPECT_EQ(U32(first, 2 + 8), 300u); // fix_price
    EXPECT_EQ(U16(first, 2 + 12), 1u); // piece
    EXPECT_EQ(U32(first, 2 + 14), 1200u); // unitprice
    EXPECT_EQ(U16(first, 2 + 22), 7u); // weight
    EXPECT_EQ(U16(first, 2 + 24), 2u); // fmark
    EXPECT_EQ(U16(first, 2 + 28), 20u); // pos_flg
    EXPECT_EQ(U16(first, 2 + 44), 1u); // dateprint
    EXPECT_EQ(U16(first, 2 + 46), 3u); // limit_day
    EXPECT_EQ(Text(first, 2 + 50, 6), std::string("Apple", 6));
    EXPECT_EQ(first[2 + 80], 0); // a stored "0" name is sent empty
    const std::vector<std::uint8_t>& second = packets[1].payload;
    EXPECT_EQ(U32(second, 2 + 0), 6u);
    EXPECT_EQ(U16(second, 2 + 26), 1u); // pos_kind
    EXPECT_EQ(Text(second, 2 + 50, 11), std::string("Kim's pear", 11));
    EXPECT_EQ(Text(second, 2 + 80, 5), std::string("Pear", 5));
    EXPECT_EQ(packets[2].command, 0x4120);
    EXPECT_TRUE(packets[2].payload.empty());
    EXPECT_EQ(m_host->m_flashes, 3);

    EXPECT_EQ(ReportLines(),
        (std::vector<std::string> {
            CString::Formatted("Mangaer = %10s||Time = %12s||IP = %15s||Communication = Trans||Report = %14s",
                "kim", "20073597", scale.Address().c_str(), "OK, 2 of 2 records sent")
                .Str() }));
    EXPECT_EQ(
        Statuses(), (std::vector<std::string> { "4|10.9.9.9|wait", "4|" + scale.Address() + "|Trans Stop" }));
    EXPECT_EQ(Boxes(), (std::vector<CString> { Named(4, scale.Address(), "Trans Complete") }));
    EXPECT_EQ(thread->GetStep(), TransferStep::Close);
    // A once-reservation's thread ends after its run; nothing is resent.
    ASSERT_TRUE(PumpUntil([&] { return thread->HasEnded(); }));
    EXPECT_EQ(thread->GetRunCount(), 1);
    // Only the wait for answers still on their way after the reset's.
    EXPECT_EQ(m_host->m_timers.size(), 1u);
    EXPECT_EQ(scale.Connections(), 1u);
}

struct OutcomeCase {
    const char* name;
    std::function<TcpReply(const TcpPacket&, std::size_t)> script;
    std::vector<std::size_t> timeouts; // the reply timer fires when the scale has this many packets
    std::vector<std::uint16_t> commands; // what the scale receives
    const char* report;
    const char* how; // the ending box; "" for "Trans Complete"
    int acked; // of the two copies
};

TEST_F(ReservationThreadTest, EveryWaitForTheScaleEndsWithAReport)
{
    const std::uint16_t R = 0x0003, T = 0x4120;
    const TcpReply silence = TcpReply::Silence();
    const OutcomeCase cases[] = {
        { "silent", [&](const TcpPacket&, std::size_t) { return silence; }, { 1, 2, 3, 4 }, { R, R, R, R },
            "3 times out", "No answer", 0 },
        { "memory full",
            [](const TcpPacket& p, std::size_t) {
                return p.command == 3 ? TcpReply::Nak(0x2025) : TcpReply::Ack();
            },
            {}, { R, T }, "SCALE memory full", "Trans Failed (SCALE memory full)", 0 },
        { "process error",
            [](const TcpPacket& p, std::size_t) {
                return p.command == 3 ? TcpReply::Nak(0x2027) : TcpReply::Ack();
            },
            {}, { R, T }, "SCALE PROCESS ERROR", "Trans Failed (SCALE PROCESS ERROR)", 0 },
        // A scale that refuses the closing reset too: the run ends there.
        { "everything refused", [](const TcpPacket&, std::size_t) { return TcpReply::Nak(0x2025); }, {},
            { R, T }, "SCALE memory full", "Trans Failed (SCALE memory full)", 0 },
        { "second record refused",
            [](const TcpPacket& p, std::size_t i) {
                return p.command == 3 && i == 1 ? TcpReply::Nak(0x2023) : TcpReply::Ack();
            },
            {}, { R, R, T }, "SCALE DATA LENGTH MISS", "Trans Failed (SCALE DATA LENGTH MISS)", 1 },
        // "No item" and a refusal without a code leave nothing to do: the reply
        // timer guards the wait.
        { "no item", [](const TcpPacket&, std::size_t) { return TcpReply::Nak(0x2028); }, { 1, 2, 3, 4 },
            { R, R, R, R }, "3 times out", "No answer", 0 },
        { "refusal without a code",
            [](const TcpPacket&, std::size_t) { return TcpReply { { TcpReply::Packet(0x0100) } }; },
            { 1, 2, 3, 4 }, { R, R, R, R }, "3 times out", "No answer", 0 },
        { "data instead of an ACK",
            [](const TcpPacket&, std::size_t) {
                return TcpReply { { TcpReply::Packet(0x0005, { 1, 2 }), TcpReply::Packet(0x0600) } };
            },
            { 1, 2, 3, 4 }, { R, R, R, R }, "3 times out", "No answer", 0 },
        // Each answer starts the count again: three silences before each
        // acknowledgement are no failure.
        { "late answers",
            [&](const TcpPacket&, std::size_t i) {
                // A scale that answers late answers every send.
                const TcpReply ack = TcpReply::Ack();
                return i % 4 == 3 ? TcpReply::Merged(std::vector(4, ack.writes.front())) : silence;
            },
            { 1, 2, 3, 5, 6, 7, 9, 10, 11 }, { R, R, R, R, R, R, R, R, T, T, T, T }, "OK", "", 2 },
        { "reset never answered",
            [&](const TcpPacket& p, std::size_t) { return p.command == 3 ? TcpReply::Ack() : silence; },
            { 3, 4, 5, 6 }, { R, R, T, T, T, T }, "3 times out", "No answer", 2 },
    };
    long number = 10;
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(c.name);
        MessageBoxScript::Reset();
        const std::size_t before = ReportLines().size();
        const int flashes = m_host->m_flashes;
        TcpScale scale;
        ASSERT_TRUE(scale.Start(c.script));
        SetTime(CTime(2007, 3, 5, 9, 6, 30));
        CReservationTransThread* thread
            = Run(MakeRow(++number, 0, "kim", scale.Address().c_str()), kTwoItems);
        SetTime(CTime(2007, 3, 5, 9, 7, 1));
        for (const std::size_t count : c.timeouts) {
            ASSERT_TRUE(PumpUntil([&] { return scale.Received().size() >= count; })) << count;
            EXPECT_TRUE(ReportLines().size() == before);
            thread->OnReplyTimeout();
        }
        ASSERT_TRUE(WaitForReports(before + 1));
        ASSERT_TRUE(PumpUntil([&] { return thread->HasEnded(); }));
        const CString count = CString::Formatted("%d of 2 records sent", c.acked);
        EXPECT_EQ(Reports().back(), (CString(c.report) + ", " + count).Str());
        const std::vector<TcpPacket> packets = scale.Received();
        std::vector<std::uint16_t> commands;
        for (const TcpPacket& p : packets)
            commands.push_back(p.command);
        EXPECT_EQ(commands, c.commands);
        EXPECT_EQ(m_host->m_flashes - flashes, static_cast<int>(commands.size()));
        if (std::string(c.report) == "3 times out") {
            // The last packet went out again, unchanged, three times.
            for (std::size_t i = packets.size() - 3; i < packets.size(); ++i)
                EXPECT_EQ(packets[i].payload, packets[packets.size() - 4].payload);
        }
        std::vector<CString> boxes;
        if (std::string(c.report) == "3 times out")
            boxes.push_back(Named(number, scale.Address(), "3 times out"));
        boxes.push_back(Named(number, scale.Address(),
            *c.how == '\0' ? CString("Trans Complete") : CString(c.how) + ", " + count + "."));
        EXPECT_EQ(Boxes(), boxes);
        EXPECT_EQ(Rows(kReservationDatabase,
                      CString::Formatted("SELECT [reservation_status] FROM [Reservation_Table] WHERE "
                                         "[reservation_num] = '%ld'",
                          number)),
            (std::vector<std::string> { "Trans Stop" }));
    }
    // No reply timer ran out by itself: only the waits after the resets' answers.
    EXPECT_LE(m_host->m_timers.size(), std::size(cases));
}

TEST_F(ReservationThreadTest, AScaleThatNeverGreetsTimesOut)
{
    TcpScale scale;
    CReservationTransThread::SetReplyTimeout(20);
    ASSERT_TRUE(scale.Start(scalesim::AckEverything, TcpScale::Greeting::None));
    CReservationTransThread* thread = Run(MakeRow(4, 0, "kim", scale.Address().c_str()), kTwoItems);
    SetTime(CTime(2007, 3, 5, 9, 7, 0));
    ASSERT_TRUE(WaitForReports(1));
    EXPECT_EQ(Reports(), (std::vector<std::string> { "3 times out, 0 of 2 records sent" }));
    EXPECT_TRUE(scale.Received().empty());
    // The work screen's timer 600 + slot fired four times.
    EXPECT_EQ(m_host->m_timers, std::vector<UINT_PTR>(4, thread->GetTimerId()));
    EXPECT_EQ(Boxes(),
        (std::vector<CString> { Named(4, scale.Address(), "3 times out"),
            Named(4, scale.Address(), "No answer, 0 of 2 records sent.") }));
    EXPECT_EQ(Statuses(), (std::vector<std::string> { "4|" + scale.Address() + "|Trans Stop" }));
    EXPECT_TRUE(PumpUntil([&] { return thread->HasEnded(); }));
}

TEST_F(ReservationThreadTest, APacketBeforeTheGreetingIsNoAnswer)
{
    TcpScale scale;
    ASSERT_TRUE(scale.Start(scalesim::AckEverything, TcpScale::Greeting::None));
    Run(MakeRow(4, 0, "kim", scale.Address().c_str()), kTwoItems);
    SetTime(CTime(2007, 3, 5, 9, 7, 0));
    ASSERT_TRUE(PumpUntil([&] { return scale.Connections() == 1; }));
    ASSERT_TRUE(scale.SendNow(TcpReply::Packet(0x0100, { 0x25, 0x20 }))); // memory full
    PumpFor(std::chrono::milliseconds(100));
    EXPECT_TRUE(scale.Received().empty());
    EXPECT_TRUE(ReportLines().empty());
    ASSERT_TRUE(scale.SendNow({ 'w', 'e', 'l', 'c', 'o', 'm', 'e' }));
    ASSERT_TRUE(WaitForReports(1));
    EXPECT_EQ(Reports(), (std::vector<std::string> { "OK, 2 of 2 records sent" }));
    EXPECT_EQ(scale.Received().size(), 3u);
}

TEST_F(ReservationThreadTest, WithoutCopiesOnlyTheResetGoesAndTheReportCountsNone)
{
    TcpScale scale;
    ASSERT_TRUE(scale.Start());
    ReservationRow row = MakeRow(4, 0, "kim", scale.Address().c_str());
    Run(row, {});
    // Another manager's copies of the same number are not this reservation's.
    Execute(kReservationDatabase, { InsertReservationItemSql(kTwoItems[0], "lee", 4, 0, 0) });
    SetTime(CTime(2007, 3, 5, 9, 7, 59));
    ASSERT_TRUE(WaitForReports(1));
    ASSERT_EQ(scale.Received().size(), 1u);
    EXPECT_EQ(scale.Received()[0].command, 0x4120);
    EXPECT_EQ(Reports(), (std::vector<std::string> { "OK, 0 of 0 records sent" }));
    EXPECT_EQ(Boxes(), (std::vector<CString> { Named(4, scale.Address(), "Trans Complete") }));
}

TEST_F(ReservationThreadTest, AReservationOfAnotherKindSendsItsCopiesAsItems)
{
    TcpScale scale;
    ASSERT_TRUE(scale.Start());
    ReservationRow row = MakeRow(4, 0, "kim", scale.Address().c_str(), "2007", "3", "5", "9", "7", 2);
    Run(row, kTwoItems);
    SetTime(CTime(2007, 3, 5, 9, 7, 0));
    ASSERT_TRUE(WaitForReports(1));
    // The kind becomes items when the transfer starts: the copies go out.
    EXPECT_EQ(scale.Received().size(), 3u);
    EXPECT_EQ(Reports(), (std::vector<std::string> { "OK, 2 of 2 records sent" }));
}

TEST_F(ReservationThreadTest, TheSameManagersTransferStopsIt)
{
    TcpScale scale;
    ASSERT_TRUE(scale.Start());
    m_host->m_transferActive = 1;
    CReservationTransThread* refused = Run(MakeRow(4, 0, "kim", scale.Address().c_str()), kTwoItems);
    SetTime(CTime(2007, 3, 5, 9, 7, 0));
    ASSERT_TRUE(WaitForReports(1));
    // The box names the reservation and its scale; the report and the list
    // show it did not go.
    EXPECT_EQ(Reports(), (std::vector<std::string> { "Because basic Communication(Stop), not sent" }));
    EXPECT_EQ(Boxes(),
        (std::vector<CString> { Named(4, scale.Address(),
            "Since the manager is proceeding with the communication, the advance transmission is not "
            "available. The reservation was not sent.") }));
    ASSERT_TRUE(PumpUntil([&] { return refused->HasEnded(); }));
    EXPECT_EQ(scale.Connections(), 0u);
    EXPECT_EQ(Statuses(), (std::vector<std::string> { "4|" + scale.Address() + "|Not sent" }));

    // Another manager's transfer does not stop it.
    MessageBoxScript::Reset();
    Run(MakeRow(5, 0, "lee", scale.Address().c_str()), kTwoItems);
    ASSERT_TRUE(WaitForReports(2));
    EXPECT_EQ(Reports()[1], "OK, 2 of 2 records sent");
    EXPECT_EQ(scale.Received().size(), 3u);
    EXPECT_EQ(Boxes(), (std::vector<CString> { Named(5, scale.Address(), "Trans Complete") }));
}

// A refused reservation's box, left open, holds neither its own thread nor
// another manager's reservation of the same minute.
TEST_F(ReservationThreadTest, ARefusalsBoxHoldsNoReservation)
{
    TcpScale scale;
    ASSERT_TRUE(scale.Start());
    m_host->m_transferActive = 1;
    CReservationTransThread* refused = nullptr;
    MessageBoxScript::PushAnswerWhen(
        IDOK, [&] { return refused != nullptr && refused->HasEnded() && ReportLines().size() == 2; },
        static_cast<DWORD>(10000 * TestTimeScale()));
    refused = Run(MakeRow(4, 0, "kim", scale.Address().c_str()), kTwoItems);
    Run(MakeRow(5, 0, "lee", scale.Address().c_str()), kTwoItems);
    SetTime(CTime(2007, 3, 5, 9, 7, 0));
    ASSERT_TRUE(PumpUntil([&] { return m_boxes.Records().size() == 2; }));
    EXPECT_EQ(MessageBoxScript::TimedOutCount(), 0u);
    EXPECT_EQ(Reports()[1], "OK, 2 of 2 records sent");
}

// The manager's own transfer, begun while an answer is awaited, stops the run
// before its next copy; once the closing reset went, the run ends as it goes.
TEST_F(ReservationThreadTest, ATransferStartedMeanwhileStopsItBeforeTheNextCopy)
{
    struct Case {
        const char* name;
        std::size_t holdAt; // the packet whose answer is held
        const char* report;
        const char* how; // "" for "Trans Complete"
        int acked;
    };
    const char* stopped = "Because basic Communication(Stop)";
    const Case cases[] = {
        { "after the first record", 0, stopped, "Trans Stopped for the manager's own transfer", 1 },
        { "after the last record", 1, stopped, "Trans Stopped for the manager's own transfer", 2 },
        { "after the reset", 2, "OK", "", 2 },
    };
    long number = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageBoxScript::Reset();
        const std::size_t before = ReportLines().size();
        m_host->m_transferActive = 0;
        TcpScale scale;
        ASSERT_TRUE(scale.Start([&c](const TcpPacket&, std::size_t i) {
            return i == c.holdAt ? TcpReply::Silence() : TcpReply::Ack();
        }));
        SetTime(CTime(2007, 3, 5, 9, 6, 30));
        CReservationTransThread* thread
            = Run(MakeRow(++number, 0, "kim", scale.Address().c_str()), kTwoItems);
        SetTime(CTime(2007, 3, 5, 9, 7, 0));
        ASSERT_TRUE(PumpUntil([&] { return scale.Received().size() >= c.holdAt + 1; }));
        m_host->m_transferActive = 1;
        ASSERT_TRUE(scale.SendNow(TcpReply::Packet(0x0600))); // passed over
        ASSERT_TRUE(scale.SendNow(TcpReply::Packet(0x0101)));
        ASSERT_TRUE(WaitForReports(before + 1));
        // The manager's own send is not told it is complete: the box names
        // the reservation, its scale and the copies that went.
        const CString count = CString::Formatted("%d of 2 records sent", c.acked);
        EXPECT_EQ(Reports().back(), (CString(c.report) + ", " + count).Str());
        const CString how = *c.how == '\0' ? CString("Trans Complete") : CString(c.how) + ", " + count + ".";
        EXPECT_EQ(Boxes(), (std::vector<CString> { Named(number, scale.Address(), how) }));
        EXPECT_EQ(scale.Received().size(), c.holdAt + 1);
        EXPECT_EQ(
            Rows(kReservationDatabase,
                CString::Formatted(
                    "SELECT [reservation_status] FROM [Reservation_Table] WHERE [reservation_num] = '%ld'",
                    number)),
            (std::vector<std::string> { "Trans Stop" }));
        ASSERT_TRUE(PumpUntil([&] { return thread->HasEnded(); }));
        // The scale sees the connection closed.
        EXPECT_TRUE(PumpUntil([&] { return !scale.SendNow({ 1 }); }));
    }
}

// Copies deleted while the first is answered: the reset goes at once, and the
// ending says the copies were missing.
TEST_F(ReservationThreadTest, CopiesGoneDuringTheRunEndItWithTheReset)
{
    TcpScale scale;
    ASSERT_TRUE(scale.Start(
        [](const TcpPacket&, std::size_t i) { return i == 0 ? TcpReply::Silence() : TcpReply::Ack(); }));
    CReservationTransThread* thread = Run(MakeRow(4, 0, "kim", scale.Address().c_str()), kTwoItems);
    SetTime(CTime(2007, 3, 5, 9, 7, 0));
    ASSERT_TRUE(PumpUntil([&] { return scale.Received().size() == 1; }));
    Execute(kReservationDatabase, { "DELETE FROM [Item]" });
    ASSERT_TRUE(scale.SendNow(TcpReply::Packet(0x0101)));
    ASSERT_TRUE(WaitForReports(1));
    std::vector<std::uint16_t> commands;
    for (const TcpPacket& p : scale.Received())
        commands.push_back(p.command);
    EXPECT_EQ(commands, (std::vector<std::uint16_t> { 0x0003, 0x4120 }));
    EXPECT_EQ(Reports(), (std::vector<std::string> { "Copies missing, 1 of 2 records sent" }));
    EXPECT_TRUE(PumpUntil([&] { return thread->HasEnded(); }));
}

// Copies that cannot be counted are not taken for none: the run sends nothing
// and ends failed, naming the engine's text. Damaged before the run, the scale
// is not called; damaged before the greeting, it gets no packet.
enum class Damage { StoreBeforeTheRun, StoreBeforeTheGreeting, TableBeforeTheRun };

class UncountedCopiesTest : public ReservationThreadTest, public testing::WithParamInterface<Damage> { };

TEST_P(UncountedCopiesTest, EndTheRunFailedWithNothingSent)
{
    const bool connected = GetParam() == Damage::StoreBeforeTheGreeting;
    TcpScale scale;
    ASSERT_TRUE(scale.Start(scalesim::AckEverything, TcpScale::Greeting::None));
    CReservationTransThread* thread = Run(MakeRow(4, 0, "kim", scale.Address().c_str()), kTwoItems);
    const std::string path = m_root.Native(kReservationDatabase);
    std::string why = "The Microsoft Jet database engine cannot find the input table or query 'Item'. Make "
                      "sure it exists and that its name is spelled correctly.";
    if (GetParam() == Damage::TableBeforeTheRun)
        Execute(kReservationDatabase, { "DROP TABLE [Item]" });
    if (GetParam() == Damage::StoreBeforeTheRun)
        std::ofstream(path, std::ios::trunc) << "no database";
    SetTime(CTime(2007, 3, 5, 9, 7, 0));
    if (connected) {
        ASSERT_TRUE(PumpUntil([&] { return scale.Connections() == 1; }));
        std::ofstream(path, std::ios::trunc) << "no database";
        ASSERT_TRUE(scale.SendNow({ 'w', 'e', 'l', 'c', 'o', 'm', 'e' }));
    }
    if (GetParam() != Damage::TableBeforeTheRun)
        why = StoreOpenError(path);
    ASSERT_TRUE(WaitForReports(1));
    const std::string ending = "Trans Failed (" + why + "), 0 of 0 records sent";
    EXPECT_EQ(Reports(), (std::vector<std::string> { ending }));
    ASSERT_TRUE(PumpUntil([&] { return thread->HasEnded(); }));
    const std::vector<CString> boxes = Boxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), Named(4, scale.Address(), (ending + ".").c_str()));
    EXPECT_NE(
        std::find(boxes.begin(), boxes.end(), CString(why.c_str())), boxes.end()); // the engine's own box
    EXPECT_EQ(scale.Connections(), connected ? 1u : 0u);
    EXPECT_TRUE(scale.Received().empty());
    if (GetParam() == Damage::TableBeforeTheRun) { // as after the other failures
        EXPECT_EQ(Statuses(), (std::vector<std::string> { "4|" + scale.Address() + "|Trans Stop" }));
    }
}

INSTANTIATE_TEST_SUITE_P(Damaged, UncountedCopiesTest,
    testing::Values(Damage::StoreBeforeTheRun, Damage::StoreBeforeTheGreeting, Damage::TableBeforeTheRun));

TEST_F(ReservationThreadTest, AScaleThatCannotBeReachedKeepsItWaiting)
{
    scalesim::OffScale gone;
    ASSERT_TRUE(gone.Start());
    const std::string address = gone.Address();
    CReservationTransThread* thread = Run(MakeRow(4, 0, "kim", address.c_str()), kTwoItems);
    SetTime(CTime(2007, 3, 5, 9, 7, 0));
    ASSERT_TRUE(WaitForReports(1));
    EXPECT_EQ(Reports(), (std::vector<std::string> { "Connection Fail, 0 of 2 records sent" }));
    EXPECT_TRUE(PumpUntil([&] { return m_boxes.Records().size() == 1; }));
    EXPECT_EQ(
        Boxes(), (std::vector<CString> { Named(4, address, "Connection Failed, 0 of 2 records sent.") }));
    EXPECT_EQ(Statuses(), (std::vector<std::string> { "4|" + address + "|wait" }));
    EXPECT_TRUE(PumpUntil([&] { return thread->HasEnded(); }));
    EXPECT_TRUE(m_host->m_timers.empty());
}

TEST_F(ReservationThreadTest, AnEveryDayReservationRunsOnceEachDay)
{
    TcpScale scale;
    ASSERT_TRUE(scale.Start());
    const ReservationRow row = MakeRow(4, 1, "kim", scale.Address().c_str(), "0", "0", "0", "8", "0");
    SetTime(CTime(2007, 3, 5, 7, 59, 40));
    CReservationTransThread* thread = Run(row, kTwoItems);
    SetTime(CTime(2007, 3, 5, 8, 0, 3));
    ASSERT_TRUE(WaitForReports(1));
    EXPECT_EQ(Statuses(), (std::vector<std::string> { "4|" + scale.Address() + "|Trans..ing" }));
    EXPECT_EQ(thread->GetRunCount(), 1);
    // The thread waits for the next day; the scale's connection is closed now.
    EXPECT_TRUE(PumpUntil([&] { return !scale.SendNow({ 1 }); }));
    EXPECT_NE(ReportLines()[0].find("||Time =        00080||"), std::string::npos);

    // Later in the same minute, and later that day: nothing more.
    SetTime(CTime(2007, 3, 5, 8, 0, 50));
    SetTime(CTime(2007, 3, 5, 20, 0, 0));
    PumpFor(std::chrono::milliseconds(100));
    EXPECT_EQ(thread->GetRunCount(), 1);
    EXPECT_FALSE(thread->HasEnded());

    // Its minute on the next day, and the day after.
    SetTime(CTime(2007, 3, 6, 8, 0, 0));
    ASSERT_TRUE(WaitForReports(2));
    SetTime(CTime(2007, 3, 7, 8, 0, 30));
    ASSERT_TRUE(WaitForReports(3));
    EXPECT_EQ(thread->GetRunCount(), 3);
    EXPECT_EQ(scale.Received().size(), 9u);
    EXPECT_EQ(scale.Connections(), 3u);
    EXPECT_EQ(Reports(), (std::vector<std::string>(3, "OK, 2 of 2 records sent")));
}

// The clock set back two hours while the thread sleeps towards the next
// minute of the old time: the due rule is tested again at once.
TEST_F(ReservationThreadTest, AClockSetBackIsSeenAtOnce)
{
    TcpScale scale;
    ASSERT_TRUE(scale.Start());
    std::atomic<int> reads { 0 };
    const auto before = std::chrono::system_clock::from_time_t(CTime(2007, 3, 5, 9, 59, 30).GetTime());
    AfxSetClock([&reads, before] {
        ++reads;
        return before;
    });
    Run(MakeRow(4, 1, "kim", scale.Address().c_str(), "0", "0", "0", "8", "0"), kTwoItems);
    ASSERT_TRUE(PumpUntil([&] { return reads > 0; })); // it waits for 10:00
    SetTime(CTime(2007, 3, 5, 8, 0, 5));
    ASSERT_TRUE(WaitForReports(1));
    EXPECT_EQ(Reports(), (std::vector<std::string> { "OK, 2 of 2 records sent" }));
}

TEST_F(ReservationThreadTest, AWaitingReservationWakesAtItsMinuteByItself)
{
    TcpScale scale;
    ASSERT_TRUE(scale.Start());
    // A clock that runs, one second before the minute, and no notice of it.
    const auto base = std::chrono::system_clock::from_time_t(CTime(2007, 3, 5, 9, 6, 59).GetTime());
    const auto start = std::chrono::steady_clock::now();
    AfxSetClock([base, start] {
        return base
            + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                std::chrono::steady_clock::now() - start);
    });
    Run(MakeRow(4, 0, "kim", scale.Address().c_str()), kTwoItems);
    ASSERT_TRUE(WaitForReports(1));
    EXPECT_EQ(Reports(), (std::vector<std::string> { "OK, 2 of 2 records sent" }));
}

// The scale hangs up after taking 6 of 12 copies: the run ends at once, with
// the count in its box and its report.
TEST_F(ReservationThreadTest, AHangUpMidRunEndsItAtOnceWithTheCount)
{
    TcpScale scale;
    ASSERT_TRUE(scale.Start([](const TcpPacket&, std::size_t i) {
        TcpReply reply = i < 6 ? TcpReply::Ack() : TcpReply::Silence();
        reply.close = i == 6;
        return reply;
    }));
    std::vector<std::vector<CString>> items;
    for (int n = 1; n <= 12; ++n) {
        items.push_back(kTwoItems[0]);
        items.back()[0] = CString::Formatted("%d", n);
    }
    CReservationTransThread* thread = Run(MakeRow(4, 0, "kim", scale.Address().c_str()), items);
    SetTime(CTime(2007, 3, 5, 9, 7, 0));
    ASSERT_TRUE(WaitForReports(1));
    EXPECT_EQ(
        Reports(), (std::vector<std::string> { "Connection closed by the scale, 6 of 12 records sent" }));
    EXPECT_EQ(Boxes(),
        (std::vector<CString> {
            Named(4, scale.Address(), "Connection closed by the scale, 6 of 12 records sent.") }));
    EXPECT_EQ(scale.Received().size(), 7u);
    EXPECT_TRUE(m_host->m_timers.empty()) << "nothing is resent into the closed connection";
    EXPECT_TRUE(PumpUntil([&] { return thread->HasEnded(); }));
}

// Answers matched to the copies sent: a scale that acknowledges every copy
// twice with its memory full at 11 is no "OK"; one that closes after
// acknowledging the reset, nothing owed, took the whole run. With more answers
// than sends (the reset acknowledged twice) each copy not taken drew an answer
// that is no acknowledgement: the copies less those are certain.
TEST_F(ReservationThreadTest, EachAnswerIsMatchedToTheCopyItAnswers)
{
    enum class AfterReset { Nothing, Close, AckAgain };
    struct Case {
        const char* name;
        scalesim::ScaleMemory::Faults faults;
        AfterReset after;
        std::size_t held;
        const char* report;
        const char* count;
        const char* how; // "" for "Trans Complete"
        int copies = 12;
    };
    const char* unmatched = "Trans Failed (the scale's answers could not be matched to the packets sent)";
    const Case cases[] = {
        { "twice, memory full", { 0, {}, true, 11 }, AfterReset::Nothing, 11, "Answers unmatched",
            "11 of 12 records sent for certain", unmatched },
        { "a stray, memory full", { 0, {}, false, 11, { 4 } }, AfterReset::Nothing, 11, "Answers unmatched",
            "11 of 12 records sent for certain", unmatched },
        { "closed after the reset", {}, AfterReset::Close, 12, "OK", "12 of 12 records sent", "" },
        { "full at 2 of 3, the reset twice", { 0, {}, false, 2 }, AfterReset::AckAgain, 2,
            "Answers unmatched", "2 of 3 records sent for certain", unmatched, 3 },
        { "full at 1 of 2, the reset twice", { 0, {}, false, 1 }, AfterReset::AckAgain, 1,
            "Answers unmatched", "1 of 2 records sent for certain", unmatched, 2 },
    };
    long number = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageBoxScript::Reset();
        const std::size_t before = ReportLines().size();
        std::vector<std::vector<CString>> items;
        for (int n = 1; n <= c.copies; ++n) {
            items.push_back(kTwoItems[0]);
            items.back()[0] = CString::Formatted("%d", n);
        }
        scalesim::ScaleMemory memory;
        memory.SetFaults(c.faults);
        TcpScale scale;
        ASSERT_TRUE(scale.Start([&](const TcpPacket& p, std::size_t) {
            TcpReply reply = memory.Answer(p);
            reply.close = c.after == AfterReset::Close && p.command == 0x4120;
            if (c.after == AfterReset::AckAgain && p.command == 0x4120)
                reply.writes.push_back(TcpReply::Packet(0x0101));
            return reply;
        }));
        SetTime(CTime(2007, 3, 5, 9, 6, 30));
        CReservationTransThread* thread = Run(MakeRow(++number, 0, "kim", scale.Address().c_str()), items);
        SetTime(CTime(2007, 3, 5, 9, 7, 1));
        ASSERT_TRUE(WaitForReports(before + 1));
        ASSERT_TRUE(PumpUntil([&] { return thread->HasEnded(); }));
        EXPECT_EQ(memory.Table(0).size(), c.held);
        EXPECT_EQ(Reports().back(), std::string(c.report) + ", " + c.count);
        const CString how
            = *c.how == '\0' ? CString("Trans Complete") : CString::Formatted("%s, %s.", c.how, c.count);
        EXPECT_EQ(Boxes(), (std::vector<CString> { Named(number, scale.Address(), how) }));
    }
}

// A copy answered once, late, after its resend went: the next copy waits until
// the resend's answer is overdue, so that answer is never taken for the next.
TEST_F(ReservationThreadTest, NoCopyGoesWhileTheResendsAnswerIsOwed)
{
    const UINT reply = 400u * static_cast<UINT>(std::min(TestTimeScale(), 4));
    CReservationTransThread::SetReplyTimeout(reply);
    std::vector<std::vector<CString>> items;
    for (int n = 1; n <= 3; ++n) {
        items.push_back(kTwoItems[0]);
        items.back()[0] = CString::Formatted("%d", n);
    }
    scalesim::ScaleMemory memory;
    TcpScale scale;
    ASSERT_TRUE(scale.Start([&](const TcpPacket& p, std::size_t index) {
        if (index == 1)
            return TcpReply::Silence(); // the resend is never answered
        if (index == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(reply * 3 / 2));
        return memory.Answer(p);
    }));
    SetTime(CTime(2007, 3, 5, 9, 6, 30));
    CReservationTransThread* thread = Run(MakeRow(30, 0, "kim", scale.Address().c_str()), items);
    SetTime(CTime(2007, 3, 5, 9, 7, 1));
    ASSERT_TRUE(PumpUntil([&] { return thread->HasEnded(); }, std::chrono::milliseconds(12 * reply)));
    std::vector<std::uint16_t> commands;
    for (const TcpPacket& p : scale.Received())
        commands.push_back(p.command);
    EXPECT_EQ(commands, (std::vector<std::uint16_t> { 3, 3, 3, 3, 0x4120 }));
    EXPECT_EQ(memory.Table(0).size(), 3u);
    ASSERT_TRUE(WaitForReports(1));
    EXPECT_EQ(Reports().back(), "OK, 3 of 3 records sent");
    EXPECT_EQ(Boxes(), (std::vector<CString> { Named(30, scale.Address(), "Trans Complete") }));
}

TEST_F(ReservationThreadTest, WeekAndExpiredReservationsNeverRun)
{
    TcpScale scale;
    ASSERT_TRUE(scale.Start());
    SetTime(CTime(2007, 3, 5, 9, 7, 0));
    CReservationTransThread* week = Run(MakeRow(4, 2, "kim", scale.Address().c_str()), kTwoItems);
    CReservationTransThread* expired
        = Run(MakeRow(5, 0, "kim", scale.Address().c_str(), "2007", "3", "5", "9", "6"), kTwoItems);
    ASSERT_TRUE(PumpUntil([&] { return week->HasEnded() && expired->HasEnded(); }));
    EXPECT_EQ(week->GetRunCount(), 0);
    EXPECT_EQ(expired->GetRunCount(), 0);
    EXPECT_EQ(scale.Connections(), 0u);
    EXPECT_TRUE(ReportLines().empty());
}

TEST_F(ReservationThreadTest, AReceivingReservationEndsAfterTheGreeting)
{
    TcpScale scale;
    ASSERT_TRUE(scale.Start());
    ReservationRow row = MakeRow(4, 0, "kim", scale.Address().c_str());
    row.direction = "1";
    CReservationTransThread* thread = Run(row, kTwoItems);
    SetTime(CTime(2007, 3, 5, 9, 7, 0));
    ASSERT_TRUE(WaitForReports(1));
    EXPECT_TRUE(scale.Received().empty());
    EXPECT_NE(ReportLines()[0].find("||Communication = Recv||"), std::string::npos);
    EXPECT_TRUE(PumpUntil([&] { return thread->HasEnded(); }));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ReservationThreadTest, CancelEndsARunWithoutAReport)
{
    TcpScale scale;
    ASSERT_TRUE(scale.Start([](const TcpPacket& p, std::size_t) {
        return p.command == 3 ? TcpReply::Silence() : TcpReply::Ack();
    }));
    CReservationTransThread* running = Run(MakeRow(4, 0, "kim", scale.Address().c_str()), kTwoItems);
    CReservationTransThread* waiting = Run(MakeRow(4, 0, "kim", "10.9.9.9", "2030"), kTwoItems);
    SetTime(CTime(2007, 3, 5, 9, 7, 0));
    ASSERT_TRUE(PumpUntil([&] { return scale.Received().size() >= 1; }));
    running->Cancel();
    waiting->Cancel();
    ASSERT_TRUE(PumpUntil([&] { return running->HasEnded() && waiting->HasEnded(); }));
    // The connection was closed, and an answer now reaches nobody.
    EXPECT_TRUE(PumpUntil([&] { return !scale.SendNow(TcpReply::Packet(0x0101)); }));
    PumpFor(std::chrono::milliseconds(50));
    EXPECT_TRUE(ReportLines().empty());
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(scale.Received().size(), 1u);
    EXPECT_EQ(running->GetRunCount(), 1);
    EXPECT_EQ(waiting->GetRunCount(), 0);
}

// Reservations to scales whose answers keep time (TimedScale): a memory of
// `held` copies at most; the report and the box say no more than the scale
// holds, and "OK" only when it holds all.
class ReservationAnswersTest : public ReservationThreadTest {
protected:
    struct Ending {
        std::size_t held = 0;
        std::vector<std::string> texts; // the box, then the report
        bool late = false; // an answer came after the run had closed
        scalesim::Micros wokeLate { 0 }; // the latest a thread of the program's process woke in the run
        std::string log;
    };

    static std::vector<std::vector<CString>> Copies(std::size_t count)
    {
        std::vector<std::vector<CString>> items;
        for (std::size_t n = 1; n <= count; ++n) {
            items.push_back(kTwoItems[0]);
            items.back()[0] = CString::Formatted("%d", static_cast<int>(n));
        }
        return items;
    }

    // Runs one reservation of `copies` to each scale at once.
    std::vector<Ending> RunAll(std::vector<scalesim::ScaleSchedule>& schedules, std::size_t copies)
    {
        std::vector<std::unique_ptr<scalesim::TimedScale>> scales;
        const scalesim::SchedulingProbe probe;
        MessageBoxScript::Reset();
        const std::size_t before = ReportLines().size();
        SetTime(CTime(2007, 3, 5, 9, 6, 30));
        for (scalesim::ScaleSchedule& schedule : schedules) {
            scales.push_back(std::make_unique<scalesim::TimedScale>());
            EXPECT_TRUE(scales.back()->Start(schedule.Plan()));
            Run(MakeRow(++m_number, 0, "kim", scales.back()->Address().c_str()), Copies(copies));
        }
        SetTime(CTime(2007, 3, 5, 9, 7, 1));
        std::vector<Ending> endings(scales.size());
        if (!PumpUntil([&] { return ReportLines().size() >= before + scales.size(); },
                std::chrono::milliseconds(200 * g_replyMs)))
            return {};
        PumpFor(std::chrono::milliseconds(5)); // the boxes after the reports
        const std::vector<std::string> lines = ReportLines();
        for (std::size_t i = 0; i < scales.size(); ++i) {
            scales[i]->Stop();
            const std::string address = scales[i]->Address();
            Ending& e = endings[i];
            e.held = scales[i]->Held().size();
            // An answer after the close or slower than any before it, or a
            // scale that fell behind its plan.
            e.late = scales[i]->LateWrites() > 0 || scales[i]->LastAnswerSlowest()
                || scales[i]->Lag() * 2 > scalesim::Micros(g_replyMs * 1000);
            e.log = scales[i]->Log();
            e.wokeLate = probe.Longest();
            for (const CString& box : Boxes())
                if (box.View().find(address + ":") != std::string_view::npos)
                    e.texts.push_back(box.Str());
            for (std::size_t l = before; l < lines.size(); ++l)
                if (lines[l].find(" " + address + "||") != std::string::npos)
                    e.texts.push_back(lines[l].substr(lines[l].rfind("Report = ") + 9));
        }
        return endings;
    }

    static inline UINT g_replyMs = 3000;
    long m_number = 100;
};

// A fast scale answering ahead of the copies: doubled or stray
// acknowledgements with a memory that fills, the reset answered late.
TEST_F(ReservationAnswersTest, AScaleWritingMoreAnswersThanCopiesIsNeverOK)
{
    using scalesim::Micros;
    const auto ms = [](int n) { return Micros(n * 1000); };
    CReservationTransThread::SetReplyTimeout(g_replyMs = 3000);
    struct Case {
        const char* name;
        std::size_t memory;
        Micros twice;
        std::vector<std::size_t> strays;
        Micros reset;
    };
    const Case cases[] = {
        { "every copy twice 30 ms later, memory 8", 8, ms(30), {}, Micros(-1) },
        { "every copy twice 30 ms later, memory 11", 11, ms(30), {}, Micros(-1) },
        { "two strays, memory 11", 11, Micros(-1), { 3, 7 }, Micros(-1) },
        { "a stray, the reset answered 1.5 s late, memory 11", 11, Micros(-1), { 4 }, ms(1500) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<scalesim::ScaleSchedule> schedules(1);
        scalesim::ScaleSchedule& s = schedules[0];
        s.answer = ms(50);
        s.memory = c.memory;
        s.twice = c.twice;
        s.reset = c.reset;
        for (std::size_t after : c.strays)
            s.strays.push_back({ after, ms(20), TcpReply::Packet(0x0101) });
        const std::vector<Ending> endings = RunAll(schedules, 12);
        ASSERT_EQ(endings.size(), 1u);
        EXPECT_EQ(endings[0].held, c.memory);
        ASSERT_EQ(endings[0].texts.size(), 2u);
        EXPECT_EQ(scalesim::EndingFault(endings[0].texts, endings[0].held, 12), "");
        EXPECT_FALSE(endings[0].texts[1].starts_with("OK")) << endings[0].texts[1];
    }
}

// The judge of random scales for the reservation sender: one to three
// reservations at once, each to a scale drawn as for the TCP send (no clear),
// every time scaled down by one factor; its drawn seeds in several tests.
class ReservationJudgeTest : public ReservationAnswersTest, public testing::WithParamInterface<int> {
protected:
    void TearDown() override
    {
        std::cout << "reservation judge: " << m_runs << " runs, " << m_honest << " honest scales, " << m_late
                  << " scales answered after the close or fell behind (not judged), " << m_busy
                  << " honest scales not held to OK (the machine woke the program later than their margin)\n";
        ReservationAnswersTest::TearDown();
    }

    JudgeTrialResult Trial(JudgeDraw& draw)
    {
        ++m_runs;
        const auto copies = static_cast<std::size_t>(draw.Between(1, 12));
        std::vector<scalesim::ScaleSchedule> schedules;
        JudgeTrialResult result { {}, std::to_string(copies) + " copies" };
        for (auto n = draw.Between(1, 3); n > 0; --n) {
            schedules.push_back(
                scalesim::ScaleSchedule::Draw(draw, scalesim::Micros(10'000'000), copies, false));
            result.drawnCase += "\n  scale: " + schedules.back().Describe();
            schedules.back().Scale(TestTimeScale() / 100.0);
        }
        const std::vector<Ending> endings = RunAll(schedules, copies);
        if (endings.size() != schedules.size())
            return JudgeTrialResult { "a run did not end", result.drawnCase };
        for (std::size_t i = 0; i < endings.size() && result.failure.empty(); ++i)
            result.failure = Judge(endings[i], schedules[i], copies);
        return result;
    }

private:
    // What is wrong with one scale's report ("" when it holds).
    std::string Judge(const Ending& e, const scalesim::ScaleSchedule& s, std::size_t copies)
    {
        if (e.late) {
            ++m_late;
            return {};
        }
        std::string fault = scalesim::EndingFault(e.texts, e.held, copies);
        if (!s.WritesExtras() && !s.LeavesUnanswered() && s.refusals.empty() && s.memory >= copies
            && s.Slowest() * 10 < scalesim::Micros(g_replyMs * 1000) * 7) {
            // Its margin is what the reply time leaves; a machine that woke the
            // program later than that may time it out.
            if (e.wokeLate * 10 >= scalesim::Micros(g_replyMs * 1000) * 3) {
                ++m_busy;
            } else {
                ++m_honest;
                if (fault.empty()
                    && (e.held != copies || e.texts.empty() || !e.texts.back().starts_with("OK")))
                    fault = "a scale answering each copy once in time was not OK";
            }
        }
        if (fault.empty())
            return {};
        for (const std::string& t : e.texts)
            fault += "\n    said: " + t;
        return fault + "\n    scale:" + e.log;
    }

    int m_runs = 0;
    int m_honest = 0;
    int m_busy = 0;
    int m_late = 0;
};

constexpr int kJudgeBlocks = 6;

TEST_P(ReservationJudgeTest, RandomScalesGetReportsThatHold)
{
    CReservationTransThread::SetReplyTimeout(g_replyMs = static_cast<UINT>(3000 * TestTimeScale() / 100.0));
    const auto trial = [this](JudgeDraw& draw) { return Trial(draw); };
    if (GetParam() >= kJudgeBlocks)
        RunKeptSeed("reservation", static_cast<std::uint64_t>(GetParam()), trial);
    else
        RunSeededJudgeBlock("reservation", 120 / TestTimeScale(), GetParam(), kJudgeBlocks, trial);
}

INSTANTIATE_TEST_SUITE_P(Drawn, ReservationJudgeTest, testing::Range(0, kJudgeBlocks));
// Seeds that once failed, each a test (the parameter is the seed).
INSTANTIATE_TEST_SUITE_P(Kept, ReservationJudgeTest, testing::Values(10270, 10387),
    [](const testing::TestParamInfo<int>& seed) { return "Seed" + std::to_string(seed.param); });

} // namespace
