/*
 * Runs the work screen's four sales-total screens against simulated scales and a temporary item
 * database. It checks whose rows each screen shows and the receive and clear over TCP and RS-232.
 * It also checks that a silent, refusing or hanging-up scale ends only its own exchange, and that
 * the sum move into the result summary is all or nothing. SetUp makes Ethernet the transfer port
 * with short job timings and a fresh item database. Each test then switches to a screen as some
 * manager, resets the message-box script so the switch's boxes are not counted, clicks a button,
 * and waits for the result loop or the load. Results are read back from box texts, the grid, the
 * databases and the scale models.
 */
#include <functional>

#include "db/totals_move.h"
#include "ethernet/eth_trans_status_dlg.h"
#include "ethernet/transfer_jobs.h"
#include "platform/dao/dao_database.h"
#include "platform/serial/serial_port.h"
#include "resources/calvorn_ids.h"
#include "screens/result_kinds.h"
#include "screens/result_loop.h"
#include "screens/result_screens.h"
#include "screens/table_bridge.h"
#include "screens/transfer_ports.h"
#include "serial/scale_link.h"
#include "serial/serial_trans_engine.h"
#include "serial/serial_transfer.h"
#include "shell/file_helpers.h"
#include "shell/screen_table.h"
#include "tests/screens/work_screen_fixture.h"
#include "tests/support/click_at.h"
#include "tests/support/db_lock.h"
#include "tests/support/scale_memory.h"
#include "tests/support/serial_scale_model.h"

// The four sales-total screens: what each shows to whom, the receive and the
// clear of every scale of the list over TCP and RS-232 (a scale that is silent
// or refuses does not stop the others), and the accumulation into the result
// summary database.

namespace {

using scalesim::Bytes;
using scalesim::ScaleMemory;
using scalesim::TcpScale;

// Table codes the scale models file records under. Total() appends eight extra bytes only for
// kTotalAll records.
constexpr std::uint8_t kTotalAll = 0x3D;
constexpr std::uint8_t kTotalItem = 0x3E;
// COM port whose device path the serial test points at the simulated line. TearDown clears it
// again so later tests do not inherit the redirection.
constexpr int kPort = 4;

// A totals record as a scale holds it: number, count 2, 2024-06-day, price, weight.
Bytes Total(std::uint8_t table, std::uint8_t number, std::uint8_t day, std::uint8_t price)
{
    // The arguments land at fixed offsets: table at 0, number at 2, day at 11, price at 14. So
    // Total(kTotalItem, 5, 3, 100) and Total(kTotalItem, 6, 4, 120) differ in exactly three bytes.
    // An item record is these 22 bytes.
    Bytes b { table, 1, number, 0, 0, 0, 2, 0, 0xE8, 0x07, 6, day, 0, 0, price, 0, 0, 0, 50, 0, 0, 0 };
    // Only all-totals records grow to 30 bytes; item records stay at 22.
    if (table == kTotalAll) {
        for (std::uint8_t memory : { 9, 0, 8, 0, 7, 0, 6, 0 })
            b.push_back(memory);
    }
    return b;
}

// Fixture that wires the work screen's transfers to TCP and gives every test its own item database
// in m_db.
class WorkScreenResultsTest : public WorkScreenFixture {
protected:
    void SetUp() override
    {
        WorkScreenFixture::SetUp();
        // A failed assertion here returns only from SetUp, so the null check must come before the
        // transports are used on the next line.
        ASSERT_NE(m_screen->Transfers().GetTransports(), nullptr);
        // Making the transports the transfer port is what routes every receive and clear in these
        // tests over TCP, unless a test selects the serial mode itself.
        m_screen->Transfers().SetTransferPort(m_screen->Transfers().GetTransports());
        // Short timings keep the silent-scale cases within WaitForLoop's ten seconds; the clear
        // test raises the first value to 60000 so a slow scale still answers.
        m_screen->Transfers().GetTransports()->Jobs().SetTimings({ 100, 2000, 1000 });
        m_screen->Scales().CommSettings().SelectMode(Transport::Ethernet);
        m_db = MakeItemDatabase();
    }
    void TearDown() override
    {
        // The serial line is stopped before the port's path is reset, so the screen is never left
        // pointed at a live simulated device.
        m_line.Stop();
        SetSerialDevicePath(kPort, "");
        WorkScreenFixture::TearDown();
    }
    bool WaitForLoop()
    {
        // Returns false if the result loop is still running after ten seconds; the tests ASSERT on
        // it so that a hung loop fails instead of blocking.
        return PumpUntil(
            [&] { return !m_screen->GetResultScreens().IsLoopRunning(); }, std::chrono::milliseconds(10000));
    }
    void ChooseScales(const std::vector<const TcpScale*>& scales)
    {
        // The chosen list is replaced, not appended to, and scales are asked in the order added.
        // Every entry is named S, so the boxes tell scales apart only by address.
        m_screen->Scales().CommSettings().ClearChosen();
        for (const TcpScale* s : scales)
            m_screen->Scales().CommSettings().AddChosen(
                CString("Scale name = S, IP=") + s->Address().c_str());
    }
    std::vector<CString> Texts() const
    {
        // Texts come in recording order, which is the order the boxes closed, not the order they
        // opened.
        std::vector<CString> out;
        for (const MessageBoxRecord& r : MessageBoxScript::Records())
            out.push_back(r.text);
        return out;
    }
    void AddTotals(
        const CString& path, const char* table, const std::vector<std::pair<const char*, const char*>>& rows)
    {
        // print_cnt is always '3'. Values are placed into the SQL as given, so a caller wanting a
        // quote passes it doubled, as the sum test does with it''s.
        std::vector<CString> sql;
        for (const auto& [day, owner] : rows)
            sql.push_back(CString::Formatted(
                "INSERT INTO [%s]([day], [print_cnt], [mg_id]) VALUES('%s', '3', '%s')", table, day, owner));
        Execute(path, sql);
    }
    // The grid's data rows, one text per row of its first column.
    std::vector<CString> FirstColumn() const
    {
        // Row 0 holds the titles and the last row is the trailing empty row, so a grid of 2 rows
        // yields an empty vector. Column 0 holds row labels such as "List 1", so data starts at
        // column 1.
        std::vector<CString> values;
        for (int r = 1; r < Grid().GetRowCount() - 1; ++r)
            values.push_back(Grid().GetItemText(r, 1));
        return values;
    }

    // Path of the item database the screens are switched onto and the receives store into.
    CString m_db;
    // Simulated RS-232 scale line; only the serial test starts it.
    scalesim::SerialScale m_line;
};

TEST_F(WorkScreenResultsTest, EachManagerSeesHisOwnTotalsUnderTheKindsTitlesAndVexoSeesAll)
{
    // One screen's expectations: columns counts the data columns only, and kims and lees are the
    // first-column values of the two managers' rows.
    struct Case {
        Screen hint;
        const char* word;
        const char* table;
        const char* firstTitle;
        int columns;
        const char* kims; // first column of kim's row and of lee's
        const char* lees;
    };
    const Case cases[] = {
        { Screen::ScaleTotal, "Scale_Result_All_Read", "TotalResult", "Result Start day", 11, "d1", "d2" },
        { Screen::ItemTotal, "Scale_Result_Item_All_Read", "TotalItemResult", "Item number", 8, "n1", "n2" },
        { Screen::ItemDay, "Scale_Result_Item_Day_Read", "TotalItemDay", "Item number", 8, "m1", "m2" },
        { Screen::OneDay, "Scale_Result_Day_Read", "TotalDayResult", "Result day", 7, "y1", "y2" },
    };
    // One row per manager in each of the four tables, so the filtered view must show exactly one
    // data row.
    Execute(m_db,
        { "INSERT INTO [TotalResult]([begin_day], [mg_id]) VALUES('d1', 'kim')",
            "INSERT INTO [TotalResult]([begin_day], [mg_id]) VALUES('d2', 'lee')",
            "INSERT INTO [TotalItemResult]([num], [mg_id]) VALUES('n1', 'kim')",
            "INSERT INTO [TotalItemResult]([num], [mg_id]) VALUES('n2', 'lee')",
            "INSERT INTO [TotalItemDay]([num], [mg_id]) VALUES('m1', 'kim')",
            "INSERT INTO [TotalItemDay]([num], [mg_id]) VALUES('m2', 'lee')" });
    AddTotals(m_db, "TotalDayResult", { { "y1", "kim" }, { "y2", "lee" } });
    // Each screen is checked first as one manager and then as the id that sees every manager's
    // rows.
    for (const Case& c : cases) {
        const std::string label = c.word;
        Switch(c.hint, c.word, "kim", m_db);
        // The extra column is the row-label column 0; the last data column is expected to be
        // titled "ID".
        ASSERT_EQ(Grid().GetColumnCount(), c.columns + 1) << label;
        EXPECT_EQ(Grid().GetItemText(0, 1), c.firstTitle) << label;
        EXPECT_EQ(Grid().GetItemText(0, c.columns), "ID") << label;
        EXPECT_EQ(FirstColumn(), std::vector<CString> { c.kims }) << label;
        EXPECT_EQ(Grid().GetItemText(1, 0), "List 1") << label;
        // With one data row, row 2 is the trailing empty row, labelled "-->". With two data rows
        // it moves down and row 2 becomes "List 2", as checked below.
        EXPECT_EQ(Grid().GetItemText(2, 0), "-->") << label;
        // Data cells are read-only.
        EXPECT_FALSE(Grid().IsCellEditable(1, 1)) << label;
        Switch(c.hint, c.word, "vexo", m_db);
        EXPECT_EQ(FirstColumn(), (std::vector<CString> { c.kims, c.lees })) << label;
        EXPECT_EQ(Grid().GetItemText(2, 0), "List 2") << label;
    }
    // The caption is that of the last case's screen, the one-day totals.
    EXPECT_EQ(Caption(), "One Day Total Result");
    MessageBoxScript::Reset();
    // A manager with no rows gets exactly one box and a grid of titles plus the trailing row, 2
    // rows in all.
    Switch(Screen::ItemTotal, "Scale_Result_Item_All_Read", "park", m_db);
    EXPECT_EQ(Texts(), std::vector<CString> { "Not exist a Result Data" });
    EXPECT_EQ(Grid().GetRowCount(), 2);
    // In Korean, the Korean titles and caption.
    m_screen->SetLanguage(1);
    Switch(Screen::ItemDay, "Scale_Result_Item_Day_Read", "kim", m_db);
    // Column 2 is checked because the item-day screen's second data column carries the day title.
    EXPECT_EQ(Grid().GetItemText(0, 2), "집계 날짜");
    EXPECT_EQ(Caption(), "상품별 일일 총집계");
}

TEST_F(WorkScreenResultsTest, ReceiveGoesOnPastASilentAndARefusingScaleAndReloadShowsTheRows)
{
    // Three behaviours in one list: a scale that never answers, one that answers with a refusal
    // code, and one holding two item records.
    ScaleMemory silent(ScaleMemory::Mode::Silent);
    ScaleMemory refusing(ScaleMemory::Mode::Nak, 0x2027);
    ScaleMemory holding;
    holding.Put(kTotalItem, 5, Total(kTotalItem, 5, 3, 100));
    holding.Put(kTotalItem, 6, Total(kTotalItem, 6, 4, 120));
    TcpScale a;
    TcpScale b;
    TcpScale c;
    ASSERT_TRUE(a.Start(silent.Script()));
    ASSERT_TRUE(b.Start(refusing.Script()));
    ASSERT_TRUE(c.Start(holding.Script()));
    ChooseScales({ &a, &b, &c });
    // The switch comes before the reset so that only the receive's boxes are recorded.
    Switch(Screen::ItemTotal, "Scale_Result_Item_All_Read", "kim", m_db);
    MessageBoxScript::Reset();

    ClickControl(IDC_WORK_RESULT_RECV);
    ASSERT_TRUE(WaitForLoop());
    // Also waits for the transports' job queue to empty, so the connection counts checked below
    // are final.
    ASSERT_TRUE(PumpUntil([&] { return m_screen->Transfers().GetTransports()->Jobs().JobCount() == 0; }));

    const std::vector<CString> texts = Texts();
    // Six boxes: two for the silent scale, two process errors, then the refused scale's and the
    // holding scale's endings.
    ASSERT_EQ(texts.size(), 6u);
    EXPECT_EQ(texts[0], CString::Formatted("S (%s): 3 times out", a.Address().c_str()));
    const CString silentEnd = CString::Formatted("S (%s): No answer, receive", a.Address().c_str());
    // Only the prefix is compared; the box text goes on past it.
    EXPECT_EQ(texts[1].Left(silentEnd.GetLength()), silentEnd);
    EXPECT_EQ(texts[2], "SCALE PROCESS ERROR");
    EXPECT_EQ(texts[3], "SCALE PROCESS ERROR");
    const CString refusedEnd = CString::Formatted("S (%s): Trans Failed (SCALE", b.Address().c_str());
    EXPECT_EQ(texts[4].Left(refusedEnd.GetLength()), refusedEnd);
    EXPECT_EQ(texts[5],
        CString::Formatted(
            "S (%s): Trans Complete, 2 records stored in C:\\items.mdb.", c.Address().c_str()));
    // Each scale was asked once, in list order, the next only after the last had ended.
    for (TcpScale* scale : { &a, &b, &c })
        EXPECT_EQ(scale->Connections(), 1u) << scale->Address();
    // Column joins each row's values: the record number, the user id, and the address of the scale
    // it came from. Only the holding scale's two records are stored.
    EXPECT_EQ(Column(m_db, "SELECT [num], [mg_id], [current_scale] FROM [TotalItemResult] ORDER BY [num]"),
        (std::vector<CString> {
            CString("5kim") + c.Address().c_str(), CString("6kim") + c.Address().c_str() }));
    // The grid changes only on reload.
    EXPECT_EQ(Grid().GetRowCount(), 2);
    ClickControl(IDC_WORK_RESULT_RELOAD);
    ASSERT_TRUE(WaitForLoad());
    EXPECT_EQ(FirstColumn(), (std::vector<CString> { "5", "6" }));
}

// The first scale cannot be reached; its box stays open until the second
// scale's exchange has ended, which does not wait for it.
TEST_F(WorkScreenResultsTest, ReceiveAsksTheNextScaleWhileTheFirstScalesBoxIsOpen)
{
    // An address where nothing answers, so the first exchange ends in a connection failure.
    scalesim::OffScale gone;
    ASSERT_TRUE(gone.Start());
    ScaleMemory holding;
    holding.Put(kTotalItem, 5, Total(kTotalItem, 5, 3, 100));
    TcpScale b;
    ASSERT_TRUE(b.Start(holding.Script()));
    m_screen->Scales().CommSettings().ClearChosen();
    for (const std::string& address : { gone.Address(), b.Address() })
        m_screen->Scales().CommSettings().AddChosen(CString("Scale name = S, IP=") + address.c_str());
    Switch(Screen::ItemTotal, "Scale_Result_Item_All_Read", "kim", m_db);
    MessageBoxScript::Reset();
    // The first box is answered only once the loop has stopped, within a five-second deadline. A
    // zero timeout count therefore proves the second scale's exchange ran while that box was open.
    MessageBoxScript::PushAnswerWhen(
        IDOK, [&] { return !m_screen->GetResultScreens().IsLoopRunning(); },
        static_cast<DWORD>(TestDeadline(std::chrono::seconds(5)).count()));

    ClickControl(IDC_WORK_RESULT_RECV);
    ASSERT_TRUE(WaitForLoop());

    EXPECT_EQ(MessageBoxScript::TimedOutCount(), 0u);
    // A box is recorded as it closes: the second scale's closed first.
    EXPECT_EQ(Texts(),
        (std::vector<CString> {
            CString::Formatted(
                "S (%s): Trans Complete, 1 record stored in C:\\items.mdb.", b.Address().c_str()),
            CString::Formatted("S (%s): Connection Failed", gone.Address().c_str()) }));
}

TEST_F(WorkScreenResultsTest, ClearReachesEveryScaleAndASecondStartWhileItRunsIsRefused)
{
    ScaleMemory first;
    // The second scale answers with a 20 ms delay, keeping the clear loop running while the
    // receive button is clicked.
    ScaleMemory second(ScaleMemory::Mode::Slow, 0, std::chrono::milliseconds(20));
    m_screen->Transfers().GetTransports()->Jobs().SetTimings({ 60000, 2000, 1000 }); // both answer
    first.Put(kTotalAll, 1, Total(kTotalAll, 1, 3, 100));
    second.Put(kTotalAll, 1, Total(kTotalAll, 1, 3, 100));
    TcpScale a;
    TcpScale b;
    ASSERT_TRUE(a.Start(first.Script()));
    ASSERT_TRUE(b.Start(second.Script()));
    ChooseScales({ &a, &b });
    Switch(Screen::ScaleTotal, "Scale_Result_All_Read", "vexo", m_db);
    ASSERT_TRUE(Visible(IDC_WORK_RESULT_CLEAR));
    MessageBoxScript::Reset();

    ClickControl(IDC_WORK_RESULT_CLEAR);
    // Clicked while the clear still runs: this start is refused with kTransferRunningText, which
    // is the first box recorded.
    ClickControl(IDC_WORK_RESULT_RECV);
    ASSERT_TRUE(WaitForLoop());

    EXPECT_EQ(Texts().front(), kTransferRunningText);
    // Each scale received exactly one clear of the all-totals table despite the second click.
    EXPECT_EQ(first.Clears(kTotalAll), 1);
    EXPECT_EQ(second.Clears(kTotalAll), 1);
    EXPECT_TRUE(second.Table(kTotalAll).empty());
    // The clear empties the local all-totals table too.
    EXPECT_EQ(Column(m_db, "SELECT [ID] FROM [TotalResult]"), std::vector<CString> {});
    Switch(Screen::ItemTotal, "Scale_Result_Item_All_Read", "vexo", m_db);
    // The clear button is shown on the scale-total screen but hidden on the item-total screen, for
    // the same user.
    EXPECT_FALSE(Visible(IDC_WORK_RESULT_CLEAR));
}

TEST_F(WorkScreenResultsTest, OverTheSerialLineEveryScaleIsReadAndClearedByItsOwnId)
{
    // A two-second reply timeout and a 1 ms link pause keep the three serial exchanges short.
    m_screen->Transfers().GetSerialTransfer()->GetEngine().SetReplyTimeout(2000);
    m_screen->Transfers().GetSerialTransfer()->GetLink().SetPause(1);
    m_screen->Scales().CommSettings().SelectMode(Transport::Serial);
    ChooseComPort(kPort);
    // IDs are written as 7, 08 and 9 but the model answers only 07, 08 and 09, so receiving from
    // all three shows each ID sent as two digits.
    m_screen->Scales().CommSettings().SetChosen(
        { "Scale name = A, Scale ID=7", "Scale name = B, Scale ID=08", "Scale name = C, Scale ID=9" });
    scalesim::SerialScaleModel model({ "07", "08", "09" });
    model.Put("07", Total(kTotalItem, 1, 3, 100));
    // Scale 09 holds one record of each table, while the item-total screen stores only item
    // records.
    model.Put("09", Total(kTotalItem, 2, 3, 100));
    model.Put("09", Total(kTotalAll, 1, 3, 100));
    ASSERT_TRUE(m_line.Start(model.Script()));
    SetSerialDevicePath(kPort, m_line.DevicePath());
    Switch(Screen::ItemTotal, "Scale_Result_Item_All_Read", "kim", m_db);

    MessageBoxScript::Reset();
    ClickControl(IDC_WORK_RESULT_RECV);
    ASSERT_TRUE(WaitForLoop());
    // One item record each from 07 and 09; the all-totals record of 09 is not stored, and 08 has
    // none.
    EXPECT_EQ(Column(m_db, "SELECT [num], [mg_id] FROM [TotalItemResult] ORDER BY [num]"),
        (std::vector<CString> { "1kim", "2kim" }));
    // The database named as the user knows it, as over TCP.
    EXPECT_EQ(Texts(),
        (std::vector<CString> { "A (ID 07): Trans Complete, 1 record stored in C:\\items.mdb.",
            "B (ID 08): Trans Complete, no records stored.",
            "C (ID 09): Trans Complete, 1 record stored in C:\\items.mdb." }));

    // The clear is started from the scale-total screen, where its button is shown.
    Switch(Screen::ScaleTotal, "Scale_Result_All_Read", "kim", m_db);
    ClickControl(IDC_WORK_RESULT_CLEAR);
    ASSERT_TRUE(WaitForLoop());
    for (const char* id : { "07", "08", "09" }) {
        const auto commands = model.CommandsTo(id);
        // Each ID saw this command exactly once, so no scale was cleared twice.
        EXPECT_EQ(std::count(commands.begin(), commands.end(), 0x0002), 1) << id;
        // Both tables of every scale end empty, including the item table, though the clear was
        // started from the all-totals screen.
        EXPECT_TRUE(model.TablesOf(id)[kTotalAll].empty()) << id;
        EXPECT_TRUE(model.TablesOf(id)[kTotalItem].empty()) << id;
    }
    // Nothing was sent to an ID outside the chosen list.
    EXPECT_TRUE(model.CommandsTo("99").empty());
}

TEST_F(WorkScreenResultsTest, DbSumMovesTheShownRowsIntoANewSummaryUnderTheUsersId)
{
    // The third day is stored as it's; only the first and third rows belong to the signed-in
    // manager.
    AddTotals(m_db, "TotalDayResult", { { "y1", "kim" }, { "y2", "lee" }, { "it''s", "kim" } });
    const std::string sum = m_root.Native(kResultSumPath);
    TempDataRoot::WriteAll(sum, ""); // an empty file is made a database
    Switch(Screen::OneDay, "Scale_Result_Day_Read", "kim", m_db);
    ASSERT_TRUE(Visible(IDC_WORK_RESULT_SUM));
    MessageBoxScript::Reset();
    // Answers the confirmation question with yes so the move goes ahead.
    MessageBoxScript::PushAnswer(IDYES);

    ClickControl(IDC_WORK_RESULT_SUM);
    ASSERT_TRUE(WaitForLoad());

    EXPECT_EQ(Texts(), std::vector<CString> { "'This Result information be lost', To be continued?" });
    const CString summary(sum.c_str());
    // Only the signed-in manager's two rows arrive, in their original order, with the quote kept.
    EXPECT_EQ(Column(summary, "SELECT [day], [print_cnt], [mg_id] FROM [TotalDayResult] ORDER BY [ID]"),
        (std::vector<CString> { "y13kim", "it's3kim" }));
    // The other manager's row is not shown and so is not moved; it stays in the item database.
    EXPECT_EQ(Column(m_db, "SELECT [day] FROM [TotalDayResult]"), std::vector<CString> { "y2" });
    // The titles and the empty trailing row are left.
    ASSERT_EQ(Grid().GetRowCount(), 2);
    // The trailing row holds one empty text for each column after column 0.
    EXPECT_EQ(RowTexts(1), std::vector<CString>(static_cast<std::size_t>(Grid().GetColumnCount() - 1)));
    // The summary's own keys: a second sum appends behind the first.
    MessageBoxScript::Reset();
    AddTotals(m_db, "TotalDayResult", { { "y3", "kim" } });
    MessageBoxScript::PushAnswer(IDYES);
    ClickControl(IDC_WORK_RESULT_SUM);
    ASSERT_TRUE(WaitForLoad());
    // The third moved row gets key 3, after the summary's highest key of 2, so the first move's
    // rows keep their keys.
    EXPECT_EQ(Column(summary, "SELECT [ID], [day] FROM [TotalDayResult] ORDER BY [ID]"),
        (std::vector<CString> { "1y1", "2it's", "3y3" }));

    // The summary itself open, under another spelling of its path: no sum.
    CString spelled(m_root.Native("C:\\zuvar\\resultdata").c_str());
    // A second spelling of the summary path, with "/./" and upper case, still counts as the
    // summary itself: the sum button is hidden while reload stays.
    Switch(Screen::OneDay, "Scale_Result_Day_Read", "kim", spelled + "/./RESULT_SUM.MDB");
    EXPECT_FALSE(Visible(IDC_WORK_RESULT_SUM));
    EXPECT_TRUE(Visible(IDC_WORK_RESULT_RELOAD));
}

// A move that fails anywhere (the item database held by another process, a
// full disk at the second copy) moves nothing and says so; the rows stay
// shown, and the next sum moves them once.
TEST_F(WorkScreenResultsTest, DbSumMovesEveryRowOrNone)
{
    const CString summary(m_root.Native(kResultSumPath).c_str());
    DbLockHolder holder;
    struct Case {
        const char* name;
        std::function<void()> hinder;
        std::function<void()> release;
    };
    // Two ways of making the move fail, each set just before the click and undone after the load.
    const Case cases[] = {
        { "item database held",
            [&] { ASSERT_TRUE(holder.Hold(m_root.Native(m_db.GetString()), DbLockHolder::Kind::Write)); },
            [&] { holder.Release(); } },
        // The reload, four deletes, the summary's highest key, then the copies.
        { "disk full", [] { CDaoDatabase::TEST_InjectFault(DaoFault::DiskFull, 8); },
            [] { CDaoDatabase::TEST_InjectFault(DaoFault::None); } },
    };
    for (const Case& c : cases) {
        MessageBoxScript::Reset();
        // Each case starts from the same four rows of one manager, so the counts below do not
        // depend on the previous case.
        Execute(m_db, { "DELETE FROM [TotalDayResult]" });
        AddTotals(
            m_db, "TotalDayResult", { { "y1", "kim" }, { "y2", "kim" }, { "y3", "kim" }, { "y4", "kim" } });
        Switch(Screen::OneDay, "Scale_Result_Day_Read", "kim", m_db);
        MessageBoxScript::Reset();
        // The yes is given only once Locked() is false.
        MessageBoxScript::PushAnswerWhen(IDYES, [&] { return !Locked(); });
        c.hinder();
        ClickControl(IDC_WORK_RESULT_SUM);
        ASSERT_TRUE(WaitForLoad()) << c.name;
        c.release();
        const auto texts = Texts();
        // Two boxes: the confirmation question and the failure report.
        ASSERT_EQ(texts.size(), 2u) << c.name;
        EXPECT_NE(texts[1].Find("No totals were moved"), -1) << c.name << texts[1].GetString();
        EXPECT_EQ(Column(m_db, "SELECT COUNT(*) FROM [TotalDayResult]"), std::vector<CString> { "4" })
            << c.name;
        EXPECT_EQ(Column(summary, "SELECT COUNT(*) FROM [TotalDayResult]"), std::vector<CString> { "0" })
            << c.name;
        // Titles, four data rows and the trailing row: the failed move leaves the grid as it was.
        EXPECT_EQ(Grid().GetRowCount(), 6) << c.name;

        MessageBoxScript::PushAnswer(IDYES);
        // With nothing in the way, a second sum moves all four rows exactly once.
        ClickControl(IDC_WORK_RESULT_SUM);
        ASSERT_TRUE(WaitForLoad()) << c.name;
        EXPECT_EQ(Column(m_db, "SELECT COUNT(*) FROM [TotalDayResult]"), std::vector<CString> { "0" })
            << c.name;
        EXPECT_EQ(Column(summary, "SELECT COUNT(*) FROM [TotalDayResult]"), std::vector<CString> { "4" })
            << c.name;
        MessageBoxScript::Reset();
        // The summary is emptied so that the next case's zero and four counts start from nothing.
        Execute(summary, { "DELETE FROM [TotalDayResult]" });
    }
}

// Another program moves two of the totals shown while this one's question
// is open: the sum moves only the one the item database still holds, says so,
// and the summary counts each total once.
TEST_F(WorkScreenResultsTest, DbSumAddsNoTotalAnotherProgramMovedFirst)
{
    const std::string sum = m_root.Native(kResultSumPath);
    TempDataRoot::WriteAll(sum, "");
    // The summary is then written from resource 150.
    ASSERT_TRUE(WriteResourceFile(150, sum.c_str()));
    AddTotals(m_db, "TotalDayResult", { { "y1", "kim" }, { "y2", "kim" }, { "y3", "kim" } });
    Switch(Screen::OneDay, "Scale_Result_Day_Read", "kim", m_db);
    MessageBoxScript::Reset();
    bool movedFirst = false;
    // The answer predicate may be polled many times. movedFirst makes the other program's move of
    // the rows with keys 1 and 2 run exactly once, and only after the screen is unlocked, before
    // yes is returned.
    MessageBoxScript::PushAnswerWhen(IDYES, [&] {
        if (!Locked() && !movedFirst) {
            movedFirst = true;
            const TotalsMove other { m_db, sum.c_str(), "TotalDayResult", { "day", "print_cnt" }, "lee",
                { 1, 2 } };
            EXPECT_EQ(MoveTotals(other).moved, 2);
        }
        return movedFirst;
    });
    ClickControl(IDC_WORK_RESULT_SUM);
    ASSERT_TRUE(WaitForLoad());
    ASSERT_EQ(Texts().size(), 2u);
    // The report is formatted with the 2 rows already gone and the 3 rows shown.
    EXPECT_EQ(Texts()[1], CString::Formatted(kTotalsGoneText, 2, 3));
    const CString summary(sum.c_str());
    EXPECT_EQ(Column(summary, "SELECT [day], [mg_id] FROM [TotalDayResult] ORDER BY [ID]"),
        (std::vector<CString> { "y1lee", "y2lee", "y3kim" }));
    EXPECT_EQ(Column(m_db, "SELECT COUNT(*) FROM [TotalDayResult]"), std::vector<CString> { "0" });
    EXPECT_EQ(Grid().GetRowCount(), 2);
}

} // namespace

namespace {

TEST_F(WorkScreenResultsTest, AHangUpEndsOnlyItsScaleAndCloseNamesTheScalesNotAsked)
{
    // The second scale hangs up after its first record: it is told, its one
    // record kept, and the third scale is still asked.
    ScaleMemory memories[3];
    for (ScaleMemory& m : memories) {
        m.Put(kTotalItem, 5, Total(kTotalItem, 5, 3, 100));
        m.Put(kTotalItem, 6, Total(kTotalItem, 6, 4, 120));
    }
    TcpScale scales[3];
    ASSERT_TRUE(scales[0].Start(memories[0].Script()));
    // The second scale answers from its memory but closes the connection with its reply to the
    // first packet, after one record has been sent.
    ASSERT_TRUE(scales[1].Start([&](const scalesim::TcpPacket& p, std::size_t index) {
        scalesim::TcpReply reply = memories[1].Answer(p);
        reply.close = index == 0;
        return reply;
    }));
    ASSERT_TRUE(scales[2].Start(memories[2].Script()));
    ChooseScales({ &scales[0], &scales[1], &scales[2] });
    Switch(Screen::ItemTotal, "Scale_Result_Item_All_Read", "kim", m_db);
    MessageBoxScript::Reset();
    ClickControl(IDC_WORK_RESULT_RECV);
    ASSERT_TRUE(WaitForLoop());
    const std::vector<CString> texts = Texts();
    ASSERT_EQ(texts.size(), 3u);
    // Each ending names its scale; the database by its Windows path.
    EXPECT_EQ(texts[0],
        CString::Formatted(
            "S (%s): Trans Complete, 2 records stored in C:\\items.mdb.", scales[0].Address().c_str()));
    EXPECT_EQ(texts[1],
        CString::Formatted(
            "S (%s): Connection closed by the scale, receive incomplete: 1 record stored in C:\\items.mdb.",
            scales[1].Address().c_str()));
    EXPECT_EQ(texts[2],
        CString::Formatted(
            "S (%s): Trans Complete, 2 records stored in C:\\items.mdb.", scales[2].Address().c_str()));
    // 5 rows: 2 from the first scale, 1 kept from the one that hung up, and 2 from the third.
    EXPECT_EQ(Column(m_db, "SELECT [num] FROM [TotalItemResult]").size(), 5u);

    // Close in the progress window while the first scale is asked: the loop
    // ends and says which scales it left out.
    MessageBoxScript::Reset();
    // A 300 ms delay keeps the first scale's exchange open long enough to click close in the
    // status window.
    ScaleMemory slow(ScaleMemory::Mode::Slow, 0, std::chrono::milliseconds(300));
    TcpScale first;
    ASSERT_TRUE(first.Start(slow.Script()));
    ChooseScales({ &first, &scales[0], &scales[2] });
    ClickControl(IDC_WORK_RESULT_RECV);
    CEthTransStatusDlg& status = m_screen->Transfers().GetTransports()->StatusDialog();
    // Waits until the status window shows and the slow scale has received one packet, so the stop
    // lands inside its exchange.
    ASSERT_TRUE(PumpUntil([&] { return status.IsWindowVisible() && first.Received().size() == 1; }));
    ASSERT_TRUE(ClickAtControl(status, IDOK));
    ASSERT_TRUE(WaitForLoop());
    ASSERT_EQ(Texts().size(), 2u);
    EXPECT_EQ(Texts()[0].Find(": Trans Stopped, receive incomplete: no records"),
        static_cast<int>(first.Address().size()) + 4);
    EXPECT_EQ(Texts()[1],
        CString::Formatted("Stopped; these scales were not asked: S (%s), S (%s).",
            scales[0].Address().c_str(), scales[2].Address().c_str()));

    // The next start asks every scale again: the stop was this loop's.
    MessageBoxScript::Reset();
    // The same two scales as before the stop are asked again and both complete. The first box
    // equals the very first run's text because the scale's memory was never cleared.
    ChooseScales({ &scales[0], &scales[2] });
    ClickControl(IDC_WORK_RESULT_RECV);
    ASSERT_TRUE(WaitForLoop());
    EXPECT_EQ(Texts(),
        (std::vector<CString> { texts[0],
            CString::Formatted("S (%s): Trans Complete, 2 records stored in C:\\items.mdb.",
                scales[2].Address().c_str()) }));
}

// Two of the scale's twelve totals equal line for line: both are stored, as
// their sum is the day's sales. After a resend of the PC's acknowledgement
// the scale starts the read over: its copies are dropped and counted, the
// equal total still stored.
TEST_F(WorkScreenResultsTest, EqualTotalsAreStoredEachAndOnlyAResendsCopiesAreDropped)
{
    std::vector<Bytes> totals;
    // The twelfth total reuses number 11, so totals 11 and 12 are byte for byte equal.
    for (std::uint8_t n = 1; n <= 12; ++n)
        totals.push_back(Total(kTotalItem, n == 12 ? 11 : n, 3, 100));
    // Run once plainly and once with a single silence midway that makes the scale restart its
    // read.
    for (const bool resend : { false, true }) {
        SCOPED_TRACE(resend);
        MessageBoxScript::Reset();
        Execute(m_db, { "DELETE FROM [TotalItemResult]" });
        std::size_t next = 0;
        bool silentOnce = resend;
        TcpScale scale;
        ASSERT_TRUE(scale.Start([&](const scalesim::TcpPacket& p, std::size_t) {
            using scalesim::TcpReply;
            // This command resets the read position and answers with an ack plus a packet carrying
            // the first total, so next is 1 after it.
            if (p.command == 0x0006) {
                next = 0;
                TcpReply reply = TcpReply::Ack();
                reply.writes.push_back(TcpReply::Packet(5, totals[next++]));
                return reply;
            }
            // Any command other than the two handled here gets no answer.
            if (p.command != 0x0101)
                return TcpReply::Silence();
            // In the resend run, after totals 1 to 4 the scale stays silent once and starts over
            // at total 1. The four totals it sends again are the copies the final box counts.
            if (silentOnce && next == 4) {
                silentOnce = false;
                next = 0; // silent, then the read again from its first total
                return TcpReply::Silence();
            }
            return next < totals.size() ? TcpReply::Data(totals[next++]) : TcpReply::EndOfData();
        }));
        ChooseScales({ &scale });
        Switch(Screen::ItemTotal, "Scale_Result_Item_All_Read", "kim", m_db);
        ClickControl(IDC_WORK_RESULT_RECV);
        ASSERT_TRUE(WaitForLoop());
        // Twelve rows in both runs: the resent copies are dropped, but the two equal totals are
        // both kept.
        EXPECT_EQ(Column(m_db, "SELECT COUNT(*) FROM [TotalItemResult]"), std::vector<CString> { "12" });
        EXPECT_EQ(Column(m_db, "SELECT COUNT(*) FROM [TotalItemResult] WHERE [num] = 11"),
            std::vector<CString> { "2" });
        ASSERT_FALSE(Texts().empty());
        EXPECT_EQ(Texts().back(),
            CString("Trans Complete, 12 records stored in C:\\items.mdb")
                + (resend ? "; 4 copies the scale sent again were not stored." : "."));
    }
}

// Without a port chosen a receive asks for one and no scale is asked.
TEST_F(WorkScreenResultsTest, ReceiveWithoutAPortAsksForOne)
{
    ScaleMemory holding;
    TcpScale a;
    ASSERT_TRUE(a.Start(holding.Script()));
    ChooseScales({ &a });
    // Clearing the transport mode leaves no port chosen for the receive.
    m_screen->Scales().CommSettings().SelectMode(std::nullopt);
    Switch(Screen::ItemTotal, "Scale_Result_Item_All_Read", "kim", m_db);
    MessageBoxScript::Reset();
    ClickControl(IDC_WORK_RESULT_RECV);
    // Exactly one box, the request for a port, and the scale below saw no connection.
    ASSERT_EQ(MessageBoxScript::Count(), 1u);
    EXPECT_EQ(MessageBoxScript::Records()[0].text, "Select a port.");
    EXPECT_EQ(a.Connections(), 0u);
}

} // namespace
