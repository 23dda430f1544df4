// Reservations run by the work screen against simulated scales, with the
// clock set by the test: when they start, what the scale receives, the report
// line and the status they leave, and what deleting one does.

#include <filesystem>

#include "db/store_paths.h"
#include "ethernet/reservation_dialogs.h"
#include "ethernet/reservation_thread.h"
#include "platform/base/datetime.h"
#include "resources/calvorn_ids.h"
#include "screens/reservations.h"
#include "shell/screen_table.h"
#include "tests/screens/work_screen_fixture.h"
#include "tests/support/pixels.h"
#include "tests/support/scale_sim.h"

namespace {

using scalesim::TcpPacket;
using scalesim::TcpReply;
using scalesim::TcpScale;

// The Info List's list control (1127) the user sees.
CListCtrl& InfoLines(CReservationListDlg* list)
{
    // Looks the list control up by its id on every call, so callers see the rows the dialog holds
    // at that moment. The result of the cast is dereferenced unchecked, so the dialog must already
    // exist.
    return *dynamic_cast<CListCtrl*>(list->GetDlgItem(IDC_RESV_LIST));
}

// Each test starts logged in as "kim" with the clock frozen at 09:06:30. The rows built by Row
// default to minute 9:07, so a started reservation waits until the test moves the clock itself.
class ReservationRunTest : public WorkScreenFixture {
protected:
    // Runs the base SetUp first, so the screen exists before the login and the clock are set on
    // it.
    void SetUp() override
    {
        WorkScreenFixture::SetUp();
        // A scale here answers unless a test says otherwise: a reply timer
        // that a loaded machine outlasts would resend, and the scale would
        // hold more packets than the run sent.
        CReservationTransThread::SetConnectTimeout(2000);
        // Reservations stored under "kim" are the ones the list shows, as
        // TheListShowsEachReservationOnceHoweverOftenItIsOpened checks; "lee" stands for another
        // manager.
        LogIn("kim");
        // Half a minute before the default minute 9:07, so StartReservationTransfer alone never
        // starts a run.
        SetClock(CTime(2007, 3, 5, 9, 6, 30));
    }
    void TearDown() override
    {
        // Tears down the screen first; the clock and the timeouts are reset only after that.
        WorkScreenFixture::TearDown();
        // Removes the function that SetClock installed.
        AfxSetClock(nullptr);
        // The timeouts are class-wide settings, so tests that shorten them would otherwise pass
        // the short values on to the tests that follow.
        CReservationTransThread::SetReplyTimeout(3000);
        CReservationTransThread::SetConnectTimeout(3000);
    }

    // The reservation list's button, shown on the item screen.
    void OpenReservationList()
    {
        // Switches only when the button is hidden, so a screen that is already loaded keeps its
        // grid and its threads.
        if (!Visible(IDC_WORK_RESERVATION_VIEW))
            Switch(Screen::Item, "Item_Read", "kim", MakeItemDatabase());
        // The list dialog then reads the rows of the logged-in manager.
        ClickControl(IDC_WORK_RESERVATION_VIEW);
    }

    // The clock does not advance while the test pumps. Every read returns this one instant until
    // the next call, so a minute boundary is crossed only where a test says so.
    static void SetClock(const CTime& time)
    {
        // Through time_t, so the instant has whole seconds; the tests' seconds within a minute
        // (:00, :01, :59) still count as that minute.
        const auto when = std::chrono::system_clock::from_time_t(time.GetTime());
        // Captures the instant by value, so the installed function does not depend on this call's
        // locals.
        AfxSetClock([when] { return when; });
        // Tells the reservation threads about the jump; the waits that follow rely on a run
        // starting soon after the clock reaches its minute.
        CReservationTransThread::NotifyClockChanged();
    }

    // By default this builds a reservation with period 0, the once-kind, at 9:07 of the fixture's
    // day, sent in direction "0" and waiting. Tests that pass only a year of "2030" get a
    // reservation that stays waiting for the whole test.
    static ReservationRow Row(long number, int period, const char* manager, const std::string& address,
        const char* year = "2007", const char* month = "3", const char* day = "5", const char* hour = "9",
        const char* minute = "7")
    {
        ReservationRow row;
        // Every field of the row is text, so the numbers are formatted here.
        row.number = CString::Formatted("%ld", number);
        row.period = CString::Formatted("%d", period);
        row.managerId = manager;
        row.year = year;
        row.month = month;
        row.day = day;
        row.hour = hour;
        row.minute = minute;
        row.kind = "1";
        row.address = address;
        row.direction = "0";
        // Reads back as "wait" through Statuses until a run changes it.
        row.status = kStatusWait;
        return row;
    }

    // The reservation row and its item rows go to the database in one Execute call. The item rows
    // are keyed by the row's manager, number and period, which is how a run finds its copies.
    // Called with no items, the run sends nothing but the closing packet and reports "0 of 0".
    void Store(const ReservationRow& row, const std::vector<std::vector<CString>>& items = {})
    {
        std::vector<CString> sql { InsertReservationSql(row) };
        for (const auto& item : items)
            sql.push_back(InsertReservationItemSql(item, row.managerId, row.Number(), row.Period(), 0));
        // The same store that the screen's start-up load and its list dialog read.
        Execute(kReservationDatabase, sql);
    }

    std::vector<std::string> ReportLines() const
    {
        // m_root.Native maps the report path into the test's own temporary root; lines are split
        // on CRLF.
        return TempDataRoot::ReadCrLfLines(m_root.Native(kReservationReportPath));
    }
    bool WaitForReports(std::size_t count)
    {
        // Waits for at least count lines, so callers pass the count seen before plus one.
        return PumpUntil([&] { return ReportLines().size() >= count; });
    }
    std::vector<CString> Statuses()
    {
        // Ordered by ID, that is, in the order Store inserted the rows.
        return Column(
            kReservationDatabase, "SELECT [reservation_status] FROM [Reservation_Table] ORDER BY [ID]");
    }
    static CString Named(long number, const std::string& address, const CString& text)
    {
        return CString::Formatted("Reservation %ld to %s: ", number, address.c_str()) + text;
    }
    std::vector<CString> Boxes() const
    {
        // In the order the boxes were shown, so comparisons also check the order.
        std::vector<CString> texts;
        for (const MessageBoxRecord& record : m_boxes.Records())
            texts.push_back(record.text);
        return texts;
    }
    // The offset 9 is the length of "Report = ". Searching from the end finds the last field of
    // the line.
    static std::string ReportOf(const std::string& line) { return line.substr(line.rfind("Report = ") + 9); }
};

// Two item rows. The packet checks trace the first column to item_num at payload offset 2, "1200"
// to the unit price, the name column to offset 2+50 and "123" to the five-digit POS code "00123".
// The apostrophe in "Kim's pear" has to survive the insert and reach the scale whole.
const std::vector<std::vector<CString>> kTwoItems {
    { "5", "Apple", "0", "1200", "0", "3", "20", "123", "1", "0", "0", "0", "1", "3", "2" },
    { "6", "Kim's pear", "Pear", "900", "0", "0", "0", "0", "0", "0", "0", "1", "0", "0", "0" },
};

// Starting a reservation does not send anything; only the clock reaching its minute starts the
// run, which sends one packet per item and then the closing packet.
TEST_F(ReservationRunTest, OnceReservationSendsItsCopiesAtItsMinuteAndReports)
{
    // Without a script the simulated scale answers every packet.
    TcpScale scale;
    ASSERT_TRUE(scale.Start());
    Store(Row(4, 0, "kim", scale.Address()), kTwoItems);
    // The first free slot is 0, because the fixture starts with no reservation threads.
    const int slot = m_screen->Reservations().StartReservationTransfer(Row(4, 0, "kim", scale.Address()));
    ASSERT_EQ(slot, 0);
    // 150 ms of pumping at 09:06:30 gives the thread time to connect early if it were going to.
    PumpFor(std::chrono::milliseconds(150));
    EXPECT_EQ(scale.Connections(), 0u); // 09:06 is not its minute

    SetClock(CTime(2007, 3, 5, 9, 7, 0));
    ASSERT_TRUE(WaitForReports(1));
    const std::vector<TcpPacket> packets = scale.Received();
    // Two item records followed by command 0x4120.
    // WithoutCopiesOnlyTheResetGoesAndTheReportCountsNone shows that this packet goes alone when
    // there are no items.
    ASSERT_EQ(packets.size(), 3u);
    EXPECT_EQ(packets[0].command, 0x0003);
    // The field offsets below are counted from byte 2 of the payload.
    ASSERT_EQ(packets[0].payload.size(), 114u);
    EXPECT_EQ(packets[0].payload[0], 0); // PLU table
    EXPECT_EQ(packets[0].payload[2], 5); // item_num
    // Only the low byte is checked: 1200 & 0xFF is 176.
    EXPECT_EQ(packets[0].payload[2 + 14], 1200 & 0xFF); // unitprice
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&packets[0].payload[2 + 50]), 5), "Apple");
    EXPECT_EQ(packets[0].payload[2 + 80], 0); // a copied "0" name stays empty
    // POS code from the builder: kind 0 pads "123" to five digits.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&packets[0].payload[2 + 30]), 5), "00123");
    EXPECT_EQ(packets[1].payload[2], 6);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&packets[1].payload[2 + 50]), 10), "Kim's pear");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&packets[1].payload[2 + 30]), 7), "0000000");
    EXPECT_EQ(packets[2].command, 0x4120);
    EXPECT_TRUE(packets[2].payload.empty());

    const std::vector<std::string> lines = ReportLines();
    ASSERT_EQ(lines.size(), 1u);
    // The fields are right-aligned to widths 10, 12 and 15. The time field is the row's year,
    // month, day, hour and minute strings ("2007", "3", "5", "9", "7") run together without
    // padding.
    EXPECT_EQ(lines[0],
        CString::Formatted("Mangaer = %10s||Time = %12s||IP = %15s||Communication = Trans||Report = %14s",
            "kim", "20073597", scale.Address().c_str(), "OK, 2 of 2 records sent")
            .Str());
    // A once-reservation ends as "Trans Stop" after a successful run.
    EXPECT_EQ(Statuses(), (std::vector<CString> { "Trans Stop" }));
    EXPECT_EQ(Boxes(), (std::vector<CString> { Named(4, scale.Address(), "Trans Complete") }));
    // A once-reservation's thread ends after its run, and its slot is taken again.
    ASSERT_TRUE(PumpUntil([&] { return m_screen->Reservations().GetReservationThread(0)->HasEnded(); }));
    // The year "2030" keeps the new reservation waiting; getting slot 0 back shows that an ended
    // thread's slot is free again.
    EXPECT_EQ(
        m_screen->Reservations().StartReservationTransfer(Row(5, 0, "kim", scale.Address(), "2030")), 0);
}

// One scale behaviour and what it has to lead to. The script gets each packet and its index in the
// order received.
struct OutcomeCase {
    const char* name;
    std::function<TcpReply(const TcpPacket&, std::size_t)> script;
    // The number of packets the scale has received by the time the report is written.
    std::size_t packets; // what the scale receives
    // The report text before ", N of 2 records sent".
    const char* report;
    // The box text after the reservation prefix, before the count.
    const char* how; // the ending after the count
    // How many of the two item records the scale acknowledged, which gives N.
    int acked; // of the two copies
};

// Every case has to end in exactly one report line, its boxes and "Trans Stop"; a case that never
// stopped waiting would fail WaitForReports.
TEST_F(ReservationRunTest, EveryWaitForTheScaleEndsWithAReport)
{
    const OutcomeCase cases[] = {
        { "silent", [](const TcpPacket&, std::size_t) { return TcpReply::Silence(); }, 4, "3 times out",
            "No answer", 0 },
        { "memory full",
            [](const TcpPacket& p, std::size_t) {
                // Refuses each item record and acknowledges everything else. The refusal ends the
                // run before the second item is sent, so the scale receives only two packets.
                return p.command == 3 ? TcpReply::Nak(0x2025) : TcpReply::Ack();
            },
            2, "SCALE memory full", "Trans Failed (SCALE memory full)", 0 },
        { "process error",
            [](const TcpPacket& p, std::size_t) {
                return p.command == 3 ? TcpReply::Nak(0x2027) : TcpReply::Ack();
            },
            2, "SCALE PROCESS ERROR", "Trans Failed (SCALE PROCESS ERROR)", 0 },
        // "No item" leaves nothing to do: the reply timer guards the wait.
        { "no item", [](const TcpPacket&, std::size_t) { return TcpReply::Nak(0x2028); }, 4, "3 times out",
            "No answer", 0 },
        { "data instead of an ACK", [](const TcpPacket&, std::size_t) { return TcpReply::EndOfData(); }, 4,
            "3 times out", "No answer", 0 },
        { "second record refused",
            [](const TcpPacket& p, std::size_t i) {
                // Refuses only the second record (index 1), so one of the two counts as sent and
                // the scale receives three packets.
                return p.command == 3 && i == 1 ? TcpReply::Nak(0x2023) : TcpReply::Ack();
            },
            3, "SCALE DATA LENGTH MISS", "Trans Failed (SCALE DATA LENGTH MISS)", 1 },
    };
    // Incremented before use, so the cases use numbers 11 to 16; each case has its own row, which
    // the status query below selects by number.
    long number = 10;
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(c.name);
        MessageBoxScript::Reset();
        // Counted before the case starts, so the case waits for exactly one new line.
        const std::size_t before = ReportLines().size();
        // Only a run its reply timer ends waits on the timer; the greeting
        // is waited for with it too, four times over.
        const bool timesOut = std::string(c.report) == "3 times out";
        // A short reply timeout only where a timeout is the expected ending. Everywhere else 60 s
        // keeps a slow machine from turning a refusal case into a timeout.
        CReservationTransThread::SetReplyTimeout(
            timesOut ? static_cast<UINT>(TestDeadline(std::chrono::milliseconds(150)).count()) : 60000);
        TcpScale scale;
        ASSERT_TRUE(scale.Start(c.script));
        // Puts the clock back before the start, so the run begins only with the jump to 09:07:01.
        SetClock(CTime(2007, 3, 5, 9, 6, 30));
        const ReservationRow row = Row(++number, 0, "kim", scale.Address());
        Store(row, kTwoItems);
        ASSERT_GE(m_screen->Reservations().StartReservationTransfer(row), 0);
        // One second into the minute still counts as 9:07.
        SetClock(CTime(2007, 3, 5, 9, 7, 1));
        ASSERT_TRUE(WaitForReports(before + 1));
        // For example, acked = 1 gives "1 of 2 records sent".
        const CString count = CString::Formatted("%d of 2 records sent", c.acked);
        EXPECT_EQ(ReportOf(ReportLines().back()), (CString(c.report) + ", " + count).Str());
        EXPECT_EQ(scale.Received().size(), c.packets);
        if (timesOut) {
            for (const TcpPacket& p : scale.Received())
                EXPECT_EQ(p.payload, scale.Received()[0].payload); // the same packet again
        }
        std::vector<CString> boxes;
        // A run that timed out first shows a "3 times out" box, then the box that ends it.
        if (timesOut)
            boxes.push_back(Named(number, scale.Address(), "3 times out"));
        boxes.push_back(Named(number, scale.Address(), CString(c.how) + ", " + count + "."));
        EXPECT_EQ(Boxes(), boxes);
        // Even a failed once-run leaves its row as "Trans Stop".
        EXPECT_EQ(Column(kReservationDatabase,
                      CString::Formatted("SELECT [reservation_status] FROM [Reservation_Table] WHERE "
                                         "[reservation_num] = '%ld'",
                          number)),
            (std::vector<CString> { "Trans Stop" }));
    }
}

TEST_F(ReservationRunTest, WithoutCopiesOnlyTheResetGoesAndTheReportCountsNone)
{
    TcpScale scale;
    ASSERT_TRUE(scale.Start());
    // Stored without items, so the run has nothing to send but the closing packet.
    Store(Row(4, 0, "kim", scale.Address()));
    m_screen->Reservations().StartReservationTransfer(Row(4, 0, "kim", scale.Address()));
    // 9:07:59 is the last second of the reservation's minute and still starts it.
    SetClock(CTime(2007, 3, 5, 9, 7, 59));
    ASSERT_TRUE(WaitForReports(1));
    ASSERT_EQ(scale.Received().size(), 1u);
    EXPECT_EQ(scale.Received()[0].command, 0x4120);
    EXPECT_EQ(ReportOf(ReportLines()[0]), "OK, 0 of 0 records sent");
}

// While the host's own transfer is marked active, a reservation of the logged-in manager is
// refused when its minute comes, without connecting, and a reservation of another manager still
// runs.
TEST_F(ReservationRunTest, TheSameManagersTransferRefusesAtTheStart)
{
    TcpScale scale;
    ASSERT_TRUE(scale.Start());
    Store(Row(4, 0, "kim", scale.Address()), kTwoItems);
    Store(Row(5, 0, "lee", scale.Address()), kTwoItems);
    // Marks the host's transfer as running; it is cleared at the end of the test.
    m_screen->Transfers().Hosts().Host().SetTransferActive(1);
    m_screen->Reservations().StartReservationTransfer(Row(4, 0, "kim", scale.Address()));
    SetClock(CTime(2007, 3, 5, 9, 7, 0));
    ASSERT_TRUE(WaitForReports(1));
    // It did not go: the box names it and its scale, the report and the
    // list say so.
    EXPECT_EQ(ReportOf(ReportLines()[0]), "Because basic Communication(Stop), not sent");
    EXPECT_EQ(Boxes(),
        (std::vector<CString> { Named(4, scale.Address(),
            "Since the manager is proceeding with the communication, the advance transmission is not "
            "available. The reservation was not sent.") }));
    EXPECT_EQ(scale.Connections(), 0u);
    // Only kim's row becomes "Not sent"; lee's row stays waiting until it is started below.
    EXPECT_EQ(Statuses(), (std::vector<CString> { "Not sent", "wait" }));
    OpenReservationList();
    CReservationListDlg* list = m_screen->Reservations().GetReservationListDlg();
    // Only the logged-in manager's reservations appear in the list.
    ASSERT_EQ(InfoLines(list).GetItemCount(), 1); // kim's
    // The status appears inside the row's text as a "#R_status=...#" token.
    EXPECT_NE(InfoLines(list).GetItemText(0, 0).Find("#R_status=Not sent#"), -1)
        << InfoLines(list).GetItemText(0, 0);

    // Another manager's reservation runs all the same.
    MessageBoxScript::Reset();
    // Started with the clock still at 9:07, so it runs at once.
    m_screen->Reservations().StartReservationTransfer(Row(5, 0, "lee", scale.Address()));
    ASSERT_TRUE(WaitForReports(2));
    EXPECT_EQ(ReportOf(ReportLines()[1]), "OK, 2 of 2 records sent");
    EXPECT_EQ(scale.Received().size(), 3u);
    // Clears the flag set at the start of the test.
    m_screen->Transfers().Hosts().Host().SetTransferActive(0);
}

TEST_F(ReservationRunTest, AScaleThatCannotBeReachedKeepsItWaiting)
{
    Store(Row(4, 0, "kim", "127.0.0.254"), kTwoItems);
    m_screen->Reservations().StartReservationTransfer(Row(4, 0, "kim", "127.0.0.254"));
    SetClock(CTime(2007, 3, 5, 9, 7, 0));
    ASSERT_TRUE(WaitForReports(1));
    // The report says "Connection Fail", while the box below says "Connection Failed".
    EXPECT_EQ(ReportOf(ReportLines()[0]), "Connection Fail, 0 of 2 records sent");
    // The box can appear after the report line is written, so the test waits for it.
    EXPECT_TRUE(PumpUntil([&] { return m_boxes.Records().size() == 1; }));
    EXPECT_EQ(Boxes(),
        (std::vector<CString> { Named(4, "127.0.0.254", "Connection Failed, 0 of 2 records sent.") }));
    EXPECT_EQ(Statuses(), (std::vector<CString> { "wait" }));
}

// An every-day reservation runs once when its minute comes on each day and keeps its thread and a
// running status between runs.
TEST_F(ReservationRunTest, AnEveryDayReservationRunsOnceEachDay)
{
    TcpScale scale;
    ASSERT_TRUE(scale.Start());
    // Period 1 with year, month and day "0": only the hour and minute, 8:00, decide when it runs.
    const ReservationRow row = Row(4, 1, "kim", scale.Address(), "0", "0", "0", "8", "0");
    Store(row, kTwoItems);
    // Started at 07:59:40, so its first run comes from the jump to 8:00:03.
    SetClock(CTime(2007, 3, 5, 7, 59, 40));
    m_screen->Reservations().StartReservationTransfer(row);
    SetClock(CTime(2007, 3, 5, 8, 0, 3));
    ASSERT_TRUE(WaitForReports(1));
    // Between runs the status stays "Trans..ing", not "Trans Stop".
    EXPECT_EQ(Statuses(), (std::vector<CString> { "Trans..ing" }));
    CReservationTransThread* thread = m_screen->Reservations().GetReservationThread(0);
    EXPECT_EQ(thread->GetRunCount(), 1);

    // Later in the same minute, and later that day: nothing more.
    SetClock(CTime(2007, 3, 5, 8, 0, 50));
    SetClock(CTime(2007, 3, 5, 20, 0, 0));
    PumpFor(std::chrono::milliseconds(200));
    EXPECT_EQ(thread->GetRunCount(), 1);
    EXPECT_FALSE(thread->HasEnded());

    // Its minute on the next day, and the day after.
    SetClock(CTime(2007, 3, 6, 8, 0, 0));
    ASSERT_TRUE(WaitForReports(2));
    SetClock(CTime(2007, 3, 7, 8, 0, 30));
    ASSERT_TRUE(WaitForReports(3));
    EXPECT_EQ(thread->GetRunCount(), 3);
    // Three packets per run and one new connection per run.
    EXPECT_EQ(scale.Received().size(), 9u);
    EXPECT_EQ(scale.Connections(), 3u);
}

// Deleting a reservation in the list ends every thread of its number, the running one and the
// waiting one, removes its rows and items, and writes no report.
TEST_F(ReservationRunTest, DeletingARunningReservationEndsItWithoutAReport)
{
    TcpScale scale;
    // The scale answers item records with silence, so the run stays waiting on the first record.
    ASSERT_TRUE(scale.Start([](const TcpPacket& p, std::size_t) {
        return p.command == 3 ? TcpReply::Silence() : TcpReply::Ack();
    }));
    Store(Row(4, 0, "kim", scale.Address()), kTwoItems);
    // The same number 4 at an unreachable address, with no items of its own.
    Store(Row(4, 0, "kim", "127.0.0.254")); // a second scale of the same reservation, still waiting
    m_screen->Reservations().StartReservationTransfer(Row(4, 0, "kim", scale.Address()));
    // Set before the jump to 9:07:00, so the run starts with that jump and not while the thread is
    // being set up.
    SetClock(CTime(2007, 3, 5, 9, 6, 59));
    CReservationTransThread* running = m_screen->Reservations().GetReservationThread(0);
    SetClock(CTime(2007, 3, 5, 9, 7, 0));
    // Waits until the run is waiting on its first record.
    ASSERT_TRUE(PumpUntil([&] { return scale.Received().size() >= 1; }));
    // Puts the clock back to 9:06, so the second thread waits and does not connect.
    SetClock(CTime(2007, 3, 5, 9, 6, 0));
    m_screen->Reservations().StartReservationTransfer(Row(4, 0, "kim", "127.0.0.254"));
    CReservationTransThread* waiting = m_screen->Reservations().GetReservationThread(1);

    OpenReservationList();
    CReservationListDlg* list = m_screen->Reservations().GetReservationListDlg();
    // Both rows of number 4 are kim's.
    ASSERT_EQ(InfoLines(list).GetItemCount(), 2);
    InfoLines(list).ClickItem(0);
    MessageBoxScript::PushAnswer(IDYES);
    // The button with this id is the list's Delete button; the pushed IDYES confirms.
    AfxClickDlgButton(*list, IDC_WORK_RECV_ALL);

    ASSERT_TRUE(PumpUntil([&] { return running->HasEnded() && waiting->HasEnded(); }));
    EXPECT_EQ(InfoLines(list).GetItemCount(), 0);
    EXPECT_TRUE(ReportLines().empty());
    // Both rows of number 4 are gone, and with them the items of the first one.
    EXPECT_TRUE(Statuses().empty());
    EXPECT_TRUE(Column(kReservationDatabase, "SELECT [item_num] FROM [Item]").empty());
    // The connection was closed: the scale's next connection is a new one.
    SetClock(CTime(2007, 3, 5, 9, 8, 0));
    PumpFor(std::chrono::milliseconds(100));
    EXPECT_EQ(scale.Received().size(), 1u);
    EXPECT_EQ(scale.Connections(), 1u);
    // The slots of ended threads are taken again.
    EXPECT_EQ(
        m_screen->Reservations().StartReservationTransfer(Row(6, 0, "kim", scale.Address(), "2030")), 0);
    EXPECT_EQ(
        m_screen->Reservations().StartReservationTransfer(Row(7, 0, "kim", scale.Address(), "2030")), 1);
    // A job id that matches no thread is answered with 1 and changes nothing.
    EXPECT_EQ(m_screen->SendMessage(WM_RESV_SOCKET_DATA, 0x7FFFFFFF), 1); // no such job
}

// At 09:07:30 the load deletes rows whose once-minute has passed, of either kind, together with
// their items. It keeps an every-day row and a week row and starts threads for the current minute,
// the future row and the every-day row, but not for the week row.
TEST_F(ReservationRunTest, StartUpDeletesExpiredReservationsAndStartsTheOthers)
{
    SetClock(CTime(2007, 3, 5, 9, 7, 30));
    Store(Row(1, 0, "kim", "127.0.0.254", "2007", "3", "5", "9", "6"), kTwoItems); // expired
    Store(Row(2, 0, "kim", "127.0.0.254", "2006", "12", "31", "23", "59")); // expired
    Store(Row(3, 0, "kim", "127.0.0.254", "2007", "3", "5", "9", "7")); // its minute: started
    Store(Row(4, 1, "kim", "127.0.0.254", "0", "0", "0", "3", "0")); // every day
    Store(Row(5, 2, "kim", "127.0.0.254", "2001", "1", "1", "1", "1")); // week: kept, not started
    ReservationRow other = Row(6, 0, "lee", "127.0.0.254", "2006", "1", "1", "1", "1");
    other.kind = "2";
    Store(other); // expired, another kind
    Store(Row(7, 0, "kim", "127.0.0.254", "2100", "1", "1", "0", "0")); // later: started
    // A 50 ms connect timeout, so the threads that start here against the unreachable address fail
    // quickly.
    CReservationTransThread::SetConnectTimeout(50);
    m_screen->Reservations().LoadReservations();
    // Rows 1, 2 and 6 are gone.
    EXPECT_EQ(Column(kReservationDatabase, "SELECT [reservation_num] FROM [Reservation_Table] ORDER BY [ID]"),
        (std::vector<CString> { "3", "4", "5", "7" }));
    // The only items stored belonged to the expired row 1, so none are left.
    EXPECT_TRUE(Column(kReservationDatabase, "SELECT [item_num] FROM [Item]").empty());
    std::vector<long> started;
    // Stops at the first empty slot, so this relies on the started threads filling slots 0, 1, 2
    // without a gap.
    for (std::size_t slot = 0; m_screen->Reservations().GetReservationThread(slot); ++slot)
        started.push_back(m_screen->Reservations().GetReservationThread(slot)->GetReservationNumber());
    EXPECT_EQ(started, (std::vector<long> { 3, 4, 7 }));
    // Each thread's timer id is 600 plus its slot: 600 for slot 0, 602 for slot 2.
    EXPECT_EQ(m_screen->Reservations().GetReservationThread(0)->GetTimerId(), 600u);
    EXPECT_EQ(m_screen->Reservations().GetReservationThread(2)->GetTimerId(), 602u);
    for (int id : { IDC_WORK_RESERVATION_LAMP, IDC_WORK_RESV_SEND_LAMP, IDC_WORK_RESV_RECV_LAMP,
             IDC_WORK_RESV_PC_LABEL, IDC_WORK_RESV_SCALE_LABEL, IDC_WORK_RESERVATION_LABEL })
        EXPECT_TRUE(Visible(id)) << id;
    // The send and receive lamps rest on the same picture.
    Snapshot send(*m_screen->GetDlgItem(IDC_WORK_RESV_SEND_LAMP));
    Snapshot receive(*m_screen->GetDlgItem(IDC_WORK_RESV_RECV_LAMP));
    // Equal sizes first, so the pixel loop can index both snapshots with the same bounds.
    ASSERT_EQ(send.All(), receive.All());
    int differing = 0;
    for (int y = 0; y < send.Height(); ++y) {
        for (int x = 0; x < send.Width(); ++x)
            differing += send.At(x, y) != receive.At(x, y);
    }
    EXPECT_EQ(differing, 0);
    // A lamp that is not blank, so the comparison cannot pass on two empty places.
    EXPECT_FALSE(send.Ink(send.At(0, 0)).IsRectEmpty());
}

// Shows the lamps on both the item screen and the land addition screen and checks that each lamp
// is drawn whole inside its place.
TEST_F(ReservationRunTest, TheLampRowShowsItsLampsWhole)
{
    // A lamp cut by its place runs its black rim into the place's edge; a
    // whole one has its rim all round inside the place.
    CReservationTransThread::SetConnectTimeout(50);
    // A reservation waiting until 2030 keeps the lamp row shown.
    m_screen->Reservations().StartReservationTransfer(Row(1, 0, "kim", "127.0.0.254", "2030"));
    for (const auto& [screen, word] :
        { std::pair { Screen::Item, "Item_Read" }, std::pair { Screen::LandAddition, "Land_Add_Read" } }) {
        Switch(screen, word, "kim", MakeItemDatabase());
        for (int id : { IDC_WORK_RESERVATION_LAMP, IDC_WORK_RESV_SEND_LAMP, IDC_WORK_RESV_RECV_LAMP }) {
            SCOPED_TRACE(id);
            ASSERT_TRUE(Visible(id));
            Snapshot lamp(*m_screen->GetDlgItem(id));
            ASSERT_TRUE(lamp.Ok());
            // The bounding box of the black pixels, the lamp's rim.
            const CRect rim = lamp.InkOf(RGB(0, 0, 0), lamp.All());
            // A rim that touched the top or bottom edge would mean the lamp was cut.
            EXPECT_GT(rim.top, 0);
            EXPECT_LT(rim.bottom, lamp.Height());
            // Round: about as high as it is wide.
            EXPECT_NEAR(rim.Height(), rim.Width(), 1);
        }
    }
}

// Selected grid rows give their item numbers in a buffer of kReservationItemLimit entries, with a
// 0 after the last number. The grid's last row and cells without a number are skipped.
TEST_F(ReservationRunTest, PickedRowsGiveTheItemNumbers)
{
    const CString db = MakeItemDatabase();
    for (int number = 10; number <= 40; number += 10)
        Execute(db,
            { CString::Formatted("INSERT INTO [Item]([item_num], [mg_id]) VALUES('%d', 'kim')", number) });
    Switch(Screen::Item, "Item_Read", "kim", db);
    CGridCtrl& grid = Grid();
    // A header row, four data rows for 10 to 40, and the trailing row that is not a data row.
    ASSERT_EQ(grid.GetRowCount(), 6);
    // A value in the trailing row must not be picked up.
    grid.SetItemText(5, 1, "99"); // the last row is no data row
    std::vector<int> numbers;
    // Rows 1 to 3 give 10, 20, 30 and then the 0 after them.
    DragCells(3, 1);
    m_screen->Reservations().CollectSelectedItemNumbers(numbers);
    ASSERT_EQ(numbers.size(), kReservationItemLimit);
    EXPECT_EQ(std::vector<int>(numbers.begin(), numbers.begin() + 4), (std::vector<int> { 10, 20, 30, 0 }));
    ClickCell(5, 2);
    // A shift-click from row 5 up to row 4 covers row 4 and the trailing row, and only 40 comes
    // back.
    ClickCell(4, 2, MK_SHIFT);
    m_screen->Reservations().CollectSelectedItemNumbers(numbers);
    EXPECT_EQ(std::vector<int>(numbers.begin(), numbers.begin() + 2), (std::vector<int> { 40, 0 }));
    ClickCell(4, 2);
    // With row 2 added by ctrl-click the numbers come as 40, 20, not in grid order.
    ClickCell(2, 2, MK_CONTROL);
    m_screen->Reservations().CollectSelectedItemNumbers(numbers);
    EXPECT_EQ(std::vector<int>(numbers.begin(), numbers.begin() + 3), (std::vector<int> { 40, 20, 0 }));
    // A row without a number gives none.
    grid.SetItemText(2, 1, "");
    m_screen->Reservations().CollectSelectedItemNumbers(numbers);
    EXPECT_EQ(std::vector<int>(numbers.begin(), numbers.begin() + 2), (std::vector<int> { 40, 0 }));
}

// One setup dialog with two scale addresses stores one row and starts one thread per scale, all
// with reservation number 1, and copies only the picked items into the reservation store.
TEST_F(ReservationRunTest, SetupStartsOneThreadPerScaleWithThePickedItems)
{
    const CString db = MakeItemDatabase();
    Execute(db,
        { "INSERT INTO [Item]([item_num], [item_name], [unitprice], [mg_id]) VALUES('41', 'Apple', '1500', "
          "'kim')",
            "INSERT INTO [Item]([item_num], [item_name], [unitprice], [mg_id]) VALUES('42', 'Pear', '900', "
            "'kim')",
            "INSERT INTO [Item]([item_num], [item_name], [unitprice], [mg_id]) VALUES('43', 'Plum', '100', "
            "'kim')" });
    Switch(Screen::Item, "Item_Read", "kim", db);
    // A header row, three data rows and the trailing row.
    ASSERT_EQ(Grid().GetRowCount(), 5);
    // Picks the rows of 42 and 43.
    DragCells(3, 2);
    TcpScale a;
    TcpScale b;
    ASSERT_TRUE(a.Start());
    ASSERT_TRUE(b.Start());
    auto setup = [&](int button) {
        // button is captured by value because the script runs later, when the dialog opens; the
        // scales are captured by reference and outlive the test's dialogs.
        ModalDialogScript::Push([&, button](CDialog& d) {
            d.SetDlgItemText(IDC_RESV_YEAR, "2007");
            d.SetDlgItemText(IDC_RESV_MONTH, "3");
            d.SetDlgItemText(IDC_RESV_DAY, "5");
            d.SetDlgItemText(IDC_RESV_HOUR, "9");
            d.SetDlgItemText(IDC_RESV_MINUTE, "7");
            d.SetDlgItemText(
                IDC_RESV_SCALES, CString(a.Address().c_str()) + "\r\n" + b.Address().c_str() + "\r\n");
            AfxClickDlgButton(d, button);
        });
        ClickControl(IDC_WORK_RESERVATION_SETUP);
    };
    // Cancelled: nothing is stored or started.
    setup(IDCANCEL);
    EXPECT_TRUE(Statuses().empty());
    EXPECT_EQ(m_screen->Reservations().GetReservationThread(0), nullptr);

    setup(IDOK);
    EXPECT_EQ(Statuses(), (std::vector<CString> { "wait", "wait" }));
    EXPECT_EQ(Column(kReservationDatabase, "SELECT [item_num] FROM [Item] ORDER BY [ID]"),
        (std::vector<CString> { "42", "43" }));
    for (std::size_t slot : { 0u, 1u }) {
        ASSERT_NE(m_screen->Reservations().GetReservationThread(slot), nullptr) << slot;
        EXPECT_EQ(m_screen->Reservations().GetReservationThread(slot)->GetReservationNumber(), 1) << slot;
        // Timer ids 600 and 601, one per slot.
        EXPECT_EQ(m_screen->Reservations().GetReservationThread(slot)->GetTimerId(), 600 + slot) << slot;
    }
    EXPECT_EQ(m_screen->Reservations().GetReservationThread(2), nullptr);

    // Both run in the same minute, each answered through its own token.
    SetClock(CTime(2007, 3, 5, 9, 7, 0));
    ASSERT_TRUE(WaitForReports(2));
    // Each scale gets the same two items, then the closing packet.
    for (const TcpScale* scale : { &a, &b }) {
        const std::vector<TcpPacket> packets = scale->Received();
        ASSERT_EQ(packets.size(), 3u);
        EXPECT_EQ(packets[0].payload.at(2), 42);
        EXPECT_EQ(packets[1].payload.at(2), 43);
        EXPECT_EQ(packets[2].command, 0x4120);
    }
    for (const std::string& line : ReportLines())
        EXPECT_EQ(ReportOf(line), "OK, 2 of 2 records sent");
    // The two boxes can come in either order, so each address is counted.
    const std::vector<CString> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    for (const TcpScale* scale : { &a, &b })
        EXPECT_EQ(std::count(boxes.begin(), boxes.end(), Named(1, scale->Address(), "Trans Complete")), 1);
}

// A WM_TIMER with id 600 plus a slot reaches only that slot's thread and makes it resend its
// pending packet. Ids without a thread and the ids of other timers change nothing.
TEST_F(ReservationRunTest, ReplyTimersReachTheThreadOfTheirSlot)
{
    TcpScale a;
    TcpScale b;
    // Both scales stay silent, so both runs wait on their first record.
    ASSERT_TRUE(a.Start([](const TcpPacket&, std::size_t) { return TcpReply::Silence(); }));
    ASSERT_TRUE(b.Start([](const TcpPacket&, std::size_t) { return TcpReply::Silence(); }));
    Store(Row(4, 0, "kim", a.Address()), kTwoItems);
    Store(Row(5, 0, "kim", b.Address()), kTwoItems);
    ASSERT_EQ(m_screen->Reservations().StartReservationTransfer(Row(4, 0, "kim", a.Address())), 0);
    ASSERT_EQ(m_screen->Reservations().StartReservationTransfer(Row(5, 0, "kim", b.Address())), 1);
    SetClock(CTime(2007, 3, 5, 9, 7, 0));
    ASSERT_TRUE(PumpUntil([&] { return a.Received().size() == 1 && b.Received().size() == 1; }));
    auto timer = [&](UINT id) { m_screen->SendMessage(WM_TIMER, id, 0); };

    // Slot 1's timer makes b alone receive the same packet again.
    timer(601);
    ASSERT_TRUE(PumpUntil([&] { return b.Received().size() == 2; }));
    EXPECT_EQ(b.Received()[1].payload, b.Received()[0].payload);
    EXPECT_EQ(a.Received().size(), 1u);
    timer(600);
    ASSERT_TRUE(PumpUntil([&] { return a.Received().size() == 2; }));
    // Slots without a thread, transfer timers and stray socket data touch neither.
    for (UINT id : { 602u, 779u, 200u, 201u })
        timer(id);
    EXPECT_EQ(m_screen->SendMessage(WM_RESV_SOCKET_DATA, 0x7FFFFFFF), 1);
    PumpFor(std::chrono::milliseconds(50));
    EXPECT_EQ(a.Received().size(), 2u);
    EXPECT_EQ(b.Received().size(), 2u);
    // Resends alone end no run, so no report is written.
    EXPECT_TRUE(ReportLines().empty());
}

// At most 180 threads, one per slot, with timer ids 600 + slot. Beyond that
// StartReservationTransfer returns -1 and shows a box, and the slot of a deleted reservation is
// the one taken next.
TEST_F(ReservationRunTest, AtMost180ReservationsWaitAndAnEndedSlotIsTakenAgain)
{
    // The year 2030 keeps all 180 waiting; each start returns the next slot in order.
    for (int i = 0; i < 180; ++i)
        ASSERT_EQ(
            m_screen->Reservations().StartReservationTransfer(Row(100 + i, 0, "kim", "127.0.0.254", "2030")),
            i);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(
        m_screen->Reservations().StartReservationTransfer(Row(999, 0, "kim", "127.0.0.254", "2030")), -1);
    EXPECT_EQ(Boxes(),
        (std::vector<CString> {
            "No more reservations can wait: 180 are running. Delete a reservation first." }));
    EXPECT_EQ(m_screen->Reservations().GetReservationThread(180), nullptr);
    // Deleting reservation 105 in the list ends its thread.
    MessageBoxScript::Reset();
    // Only reservation 105 is in the store, so the list shows just that one.
    Store(Row(105, 0, "kim", "127.0.0.254", "2030"));
    OpenReservationList();
    CReservationListDlg* list = m_screen->Reservations().GetReservationListDlg();
    ASSERT_EQ(InfoLines(list).GetItemCount(), 1);
    InfoLines(list).ClickItem(0);
    MessageBoxScript::PushAnswer(IDYES);
    AfxClickDlgButton(*list, IDC_WORK_RECV_ALL); // Delete
    EXPECT_EQ(InfoLines(list).GetItemCount(), 0);
    // Reservation 105 was started at slot 5 (105 - 100). Its thread ends, and the thread at slot 4
    // keeps waiting.
    ASSERT_TRUE(PumpUntil([&] { return m_screen->Reservations().GetReservationThread(5)->HasEnded(); }));
    EXPECT_FALSE(m_screen->Reservations().GetReservationThread(4)->HasEnded());
    EXPECT_EQ(
        m_screen->Reservations().StartReservationTransfer(Row(999, 0, "kim", "127.0.0.254", "2030")), 5);
    EXPECT_EQ(m_screen->Reservations().GetReservationThread(5)->GetReservationNumber(), 999);
    EXPECT_EQ(m_screen->Reservations().GetReservationThread(5)->GetTimerId(), 605u);
}

// Opening the list again must not add its rows a second time. Only the logged-in manager's rows
// appear: kim's once row and every-day row, not lee's.
TEST_F(ReservationRunTest, TheListShowsEachReservationOnceHoweverOftenItIsOpened)
{
    Store(Row(4, 0, "kim", "127.0.0.254", "2030"));
    Store(Row(5, 1, "kim", "127.0.0.253", "0", "0", "0", "8", "0"));
    Store(Row(6, 0, "lee", "127.0.0.252", "2030"));
    // The dialog object exists before the first opening, and the same pointer stays valid across
    // both openings.
    CReservationListDlg* list = m_screen->Reservations().GetReservationListDlg();
    ASSERT_NE(list, nullptr);
    for (int open = 0; open < 2; ++open) {
        OpenReservationList();
        EXPECT_EQ(InfoLines(list).GetItemCount(), 2) << open; // kim's only
        EXPECT_EQ(InfoLines(list).GetColumnCount(), 1) << open;
        EXPECT_TRUE(list->IsWindowVisible()) << open;
    }
    EXPECT_EQ(list->GetManagerId(), "kim");
}

// WriteReservationReport creates a missing manager folder's store and a missing report, writes no
// line of its own, and keeps existing report lines and statuses.
TEST_F(ReservationRunTest, StartUpMakesTheStoreAndTheReportAndKeepsEarlierLines)
{
    std::filesystem::remove_all(m_root.Native(kManagerFolder));
    std::filesystem::remove_all(m_root.Native(kReservationReportFolder));
    // With both folders removed, this call has to create the store file and an empty report.
    m_screen->Reservations().WriteReservationReport();
    EXPECT_GT(std::filesystem::file_size(m_root.Native(kReservationDatabase)), 0u);
    EXPECT_TRUE(Statuses().empty());
    EXPECT_EQ(TempDataRoot::ReadAll(m_root.Native(kReservationReportPath)), "");
    Store(Row(4, 0, "kim", "127.0.0.254", "2030"));
    // A line already present must survive the next call, and the stored row keeps its "wait"
    // status.
    ASSERT_TRUE(AppendReservationReport("earlier"));
    m_screen->Reservations().WriteReservationReport();
    EXPECT_EQ(ReportLines(), std::vector<std::string> { "earlier" });
    EXPECT_EQ(Statuses(), std::vector<CString> { "wait" });
}

} // namespace
