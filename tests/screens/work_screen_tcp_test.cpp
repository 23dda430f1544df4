/*
 * Sets the work screen up to transfer over Ethernet through its transports object, then drives its
 * transfer buttons the way a user would. A click or a raw WM_COMMAND starts a job, and messages
 * are pumped until the job list is empty. The results are then read back from simulated scales
 * (TcpScale packets, ScaleMemory tables and counters), from the recorded message boxes and from
 * the per-scale databases of received data. The chosen scales are lines of text in the
 * communication settings, built by ChooseScales. Where a long first timing keeps reply timers from
 * firing, the test sends WM_TIMER itself, and HoldingScale keeps one answer back so that user
 * actions fall inside a running transfer.
 */
#include <algorithm>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "ethernet/transfer_jobs.h"
#include "platform/base/datetime.h"
#include "platform/base/file_system.h"
#include "platform/wnd/controls/treectrl.h"
#include "platform/wnd/core/input_seam.h"
#include "protocol/scale_records.h"
#include "resources/calvorn_ids.h"
#include "screens/transfer_ports.h"
#include "serial/serial_transfer.h"
#include "shell/screen_table.h"
#include "tests/screens/work_screen_fixture.h"
#include "tests/support/click_at.h"
#include "tests/support/command.h"
#include "tests/support/dlg_item.h"
#include "tests/support/mailbox_probe.h"
#include "tests/support/scale_memory.h"

// The work screen's transfer buttons over TCP, against simulated scales on
// 127.0.0.x:1239: every line of the scale list is a target; items, preset
// pages and scale settings reach the scales, and what the scales hold comes
// back into the received-data database of the hour. Reply timers and socket
// messages reach their own job; a refused start leaves running jobs alone.

namespace {

using scalesim::ScaleMemory;
using scalesim::TcpPacket;
using scalesim::TcpReply;
using scalesim::TcpScale;

class WorkScreenTcpTest : public WorkScreenFixture {
protected:
    // Fixture for the TCP tests: each test gets a work screen sending over Ethernet through its
    // transports object.
    void SetUp() override
    {
        WorkScreenFixture::SetUp();
        // A fatal failure in SetUp skips the test body, so no test runs with a null transports
        // object as its port.
        ASSERT_NE(m_screen->Transfers().GetTransports(), nullptr);
        m_screen->Transfers().SetTransferPort(m_screen->Transfers().GetTransports());
        // The timings apply to every job; tests that want time-outs only from their own WM_TIMER
        // messages set a much longer first timing.
        m_screen->Transfers().GetTransports()->Jobs().SetTimings({ 250, 2000, 1000 });
        // In Ethernet mode the chosen lines are taken as IP targets.
        m_screen->Scales().CommSettings().SelectMode(Transport::Ethernet);
    }
    void TearDown() override
    {
        // Clears the clock hook before the base teardown runs.
        AfxSetClock(nullptr);
        WorkScreenFixture::TearDown();
    }

    // Pumps messages until no job is left or the deadline passes; false means a job still runs.
    // The default is 8 s.
    bool WaitForJobs(std::chrono::milliseconds deadline = std::chrono::milliseconds(8000))
    {
        return PumpUntil(
            [&] { return m_screen->Transfers().GetTransports()->Jobs().JobCount() == 0; }, deadline);
    }
    // Each scale named "S" unless names gives its name.
    void ChooseScales(const std::vector<const TcpScale*>& scales, const std::vector<const char*>& names = {})
    {
        // Clears first, so each call replaces the choice; each line is "Scale name = <name>,
        // IP=<address>".
        m_screen->Scales().CommSettings().ClearChosen();
        for (std::size_t i = 0; i < scales.size(); ++i)
            m_screen->Scales().CommSettings().AddChosen(CString("Scale name = ")
                + (i < names.size() ? names[i] : "S") + ", IP=" + scales[i]->Address().c_str());
    }
    // Boxes of the text, alone or after the scale's name (several scales).
    std::size_t Boxes(const char* text) const
    {
        // Matches a box whose text, up to its first comma, is the text itself or ends in ": " plus
        // the text.
        const std::string named = std::string(": ") + text;
        std::size_t n = 0;
        for (const MessageBoxRecord& r : MessageBoxScript::Records()) {
            // A read's ending goes on with what it stored.
            const std::string_view v = r.text.View().substr(0, r.text.View().find(','));
            // e.g. "S (addr): Trans Complete, 2 records stored in ..." is cut at its comma and
            // counts for "Trans Complete".
            n += v == std::string_view(text) || v.ends_with(named);
        }
        return n;
    }
    // Items 1 to 12 on the item screen.
    void ShowTwelveItems()
    {
        // Twelve items with unquoted numeric values and a unit price of 1, shown on the item
        // screen; the answer cases need more records than one scale memory takes.
        const CString db = MakeItemDatabase();
        std::vector<CString> sql;
        for (int n = 1; n <= 12; ++n)
            sql.push_back(CString::Formatted("INSERT INTO [Item]([item_num], [item_name], [unitprice], "
                                             "[mg_id]) VALUES(%d, 'I%d', 1, 'vexo')",
                n, n));
        Execute(db, sql);
        Switch(Screen::Item, "Item_Read", "vexo", db);
    }
    std::vector<CString> Texts() const
    {
        // Every box text, in the order the boxes came up.
        std::vector<CString> out;
        for (const MessageBoxRecord& r : MessageBoxScript::Records())
            out.push_back(r.text);
        return out;
    }
    // Each entry supplies item number, name and unit price as SQL literals that the caller quotes;
    // the user id is added, and the path comes back without a screen switch.
    CString ItemsWith(std::initializer_list<const char*> rows)
    {
        const CString db = MakeItemDatabase();
        std::vector<CString> sql;
        for (const char* values : rows)
            sql.push_back(CString("INSERT INTO [Item]([item_num], [item_name], [unitprice], [mg_id]) VALUES(")
                + values + ", 'vexo')");
        Execute(db, sql);
        return db;
    }
};

// The settings database that the scale settings screens read; tests write rows into it directly.
constexpr const char* kSettingsDb = "C:\\Windows\\system\\Manager\\Manager_ScaleInfo.mdb";

// Reads four bytes low-first. The top byte is shifted as a uint32 so that a byte of 0x80 or more
// does not overflow int; e.g. bytes 0x50 0xC3 0 0 give 50000.
std::uint32_t U32(const scalesim::Bytes& b, std::size_t at)
{
    return static_cast<std::uint32_t>(b.at(at) | b.at(at + 1) << 8 | b.at(at + 2) << 16)
        | std::uint32_t(b.at(at + 3)) << 24;
}

// Reads two bytes low-first, e.g. 0x3C 0x00 gives 60.
std::uint16_t U16(const scalesim::Bytes& b, std::size_t at)
{
    return static_cast<std::uint16_t>(b.at(at) | b.at(at + 1) << 8);
}

// A preset page as a scale holds it: 3, 1, page, then (item, key) per key.
scalesim::Bytes PresetPayload(
    std::uint32_t page, const std::vector<std::pair<std::uint32_t, std::uint16_t>>& keys)
{
    scalesim::Bytes b { 3, 1 };
    // Appends the low bytes bytes of v, lowest first.
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    // Layout: 2 header bytes, a 4-byte page, then 60 keys of a 4-byte item and a 2-byte key
    // number: 2 + 4 + 60 * 6 = 366 bytes.
    put(page, 4);
    for (std::size_t k = 0; k < 60; ++k) {
        put(k < keys.size() ? keys[k].first : 0, 4);
        // Keys past the list get item 0 and their 1-based position; e.g. with two keys given, key
        // index 2 gets item 0 and number 3.
        put(k < keys.size() ? keys[k].second : static_cast<std::uint16_t>(k + 1), 2);
    }
    return b;
}

// A 16-cell row with the number in cell 1, the name in cell 2 and "990" in cell 4, turned into a
// PLU record's payload.
scalesim::Bytes PluPayload(int number, const std::string& name)
{
    RecordRow row(16);
    row[1] = std::to_string(number);
    row[2] = name;
    row[4] = "990";
    return BuildPluRecord(row).Payload();
}

TEST_F(WorkScreenTcpTest, SendAllReachesEveryScaleOfTheListAndClearsTheActiveFlag)
{
    // The second name holds an apostrophe, doubled in the SQL; the scale must receive it with one.
    const CString db = ItemsWith({ "'41', 'Apple', '1500'", "'42', 'Kim''s pear', '2500'" });
    Switch(Screen::Item, "Item_Read", "vexo", db);
    ScaleMemory first;
    ScaleMemory second;
    TcpScale a;
    TcpScale b;
    // The first scale greets with WelcomeNuls and the second with the default greeting, so both
    // are handled within one transfer.
    ASSERT_TRUE(a.Start(first.Script(), TcpScale::Greeting::WelcomeNuls));
    ASSERT_TRUE(b.Start(second.Script()));
    ChooseScales({ &a, &b }, { "S", "SHIP=2" }); // a name may hold "IP="
    m_screen->Transfers().GetTransports()->Jobs().SetTimings({ 60000, 2000, 1000 }); // both answer
    MessageBoxScript::Reset();
    // The delete-all confirmation is the one box that needs an answer here; IDYES lets the send go
    // on.
    MessageBoxScript::PushAnswer(IDYES);

    ClickControl(IDC_WORK_TRANS_ALL);
    // The active flag is already 1 right after the click, before any answer comes.
    EXPECT_EQ(m_screen->Transfers().GetTransferActive(), 1);
    ASSERT_TRUE(WaitForJobs());

    for (const ScaleMemory* memory : { &first, &second }) {
        const auto table = memory->Table(0);
        ASSERT_EQ(table.size(), 2u);
        PluRecord record;
        // The stored record for item 42 is decoded from its third byte on.
        ASSERT_TRUE(PluRecord::Decode(std::span(table.at(42)).subspan(2), record));
        EXPECT_EQ(record.itemName, "Kim's pear");
        EXPECT_EQ(record.unitPrice, 2500u);
        // Each scale got one clear of table 0 and one task reset.
        EXPECT_EQ(memory->Clears(0), 1);
        EXPECT_EQ(memory->TaskResets(), 1);
    }
    // Two completions, one per scale; the loop below checks that each names its own scale with
    // name and address, so the name holding "IP=" kept its own address.
    EXPECT_EQ(Boxes("Trans Complete"), 2u);
    const auto records = MessageBoxScript::Records();
    for (const auto& [scale, name] : { std::pair { &a, "S" }, std::pair { &b, "SHIP=2" } }) {
        const CString named = CString(name) + " (" + scale->Address().c_str() + "): Trans Complete";
        EXPECT_EQ(
            std::count_if(records.begin(), records.end(), [&](const auto& r) { return r.text == named; }), 1)
            << named;
    }
    // Back to 0 once both jobs have ended.
    EXPECT_EQ(m_screen->Transfers().GetTransferActive(), 0);
    CEthTransStatusDlg& status = m_screen->Transfers().GetTransports()->StatusDialog();
    const auto& lines = status.SentLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().Find("Data Send Finished"), -1);
    // Both scales' packets are in the window's lists: clear, two records and
    // the reset each, and the end of each job.
    ASSERT_TRUE(PumpUntil([&] { return DlgItem<CListBox>(status, IDC_ETH_SENT_LIST).GetCount() == 10; }));
    EXPECT_EQ(DlgItem<CListBox>(status, IDC_ETH_SENT_LIST).GetCount(), 10);
    // Eight received lines; the first records the receipt of packet 1.
    EXPECT_EQ(DlgItem<CListBox>(status, IDC_ETH_RECEIVED_LIST).GetCount(), 8);
    CString line;
    DlgItem<CListBox>(status, IDC_ETH_RECEIVED_LIST).GetText(0, line);
    EXPECT_NE(line.Find("Data Recving......Packet Num =     1"), -1);
    // Stop and Close set the work screen's Ethernet stop flag.
    ASSERT_TRUE(ClickButton(status, IDC_ETH_STOP));
    EXPECT_EQ(m_screen->Transfers().Hosts().Host().GetEthernetStop(), 1);
    // Reset to 0 so the check after OK shows that Close sets the flag on its own.
    m_screen->Transfers().Hosts().Host().SetEthernetStop(0);
    ASSERT_TRUE(ClickButton(status, IDOK));
    EXPECT_EQ(m_screen->Transfers().Hosts().Host().GetEthernetStop(), 1);
    // Close also hides the window.
    EXPECT_FALSE(status.IsWindowVisible());
}

TEST_F(WorkScreenTcpTest, ReceivesGoIntoTheDatabaseOfTheHourAndTheScale)
{
    // The fixed clock picks the date and hour folder of the file the reads fill.
    SetLocalClock(2007, 3, 3, 9, 41);
    const CString db = ItemsWith({ "'1', 'Kept', '1'" });
    Switch(Screen::Item, "Item_Read", "vexo", db);
    ScaleMemory memory;
    memory.Put(0, 1, PluPayload(1, "One"));
    memory.Put(0, 3, PluPayload(3, "O'Three"));
    TcpScale scale;
    ASSERT_TRUE(scale.Start(memory.Script()));
    ChooseScales({ &scale });
    // One file per scale, named by its address, under the clock's date and hour.
    const CString target
        = CString("C:\\ZUVAR\\ScaleData\\2007-03-03\\9Hour\\") + scale.Address().c_str() + ".mdb";

    ClickControl(IDC_WORK_RECV_ALL); // all
    ASSERT_TRUE(WaitForJobs());
    // The field takes a comma list; item 7 is not on the scale.
    m_screen->SetDlgItemText(IDC_WORK_RECV_NUMBERS, "1,7,3");
    ClickControl(IDC_WORK_RECV_SELECT); // by numbers, 7 missing
    ASSERT_TRUE(WaitForJobs());

    // Both reads append to the same file: 1 and 3 from the read of all, then 1 and 3 again from
    // the numbers, in ID order.
    EXPECT_EQ(Column(target, "SELECT [item_name] FROM [Item] ORDER BY [ID]"),
        (std::vector<CString> { "One", "O'Three", "One", "O'Three" }));
    // Each stored row carries the logged-in user id.
    EXPECT_EQ(Column(target, "SELECT [mg_id] FROM [Item] WHERE [item_num] = '3'"),
        (std::vector<CString> { "vexo", "vexo" }));
    EXPECT_EQ(Boxes("Trans Complete"), 2u);
    EXPECT_EQ(Boxes("3 times out"), 0u);
    // The item database shown on the screen is left as it was.
    EXPECT_EQ(Column(db, "SELECT [item_name] FROM [Item]"), std::vector<CString> { "Kept" });
    CString progress;
    m_screen->GetDlgItemText(IDC_WORK_PROGRESS, progress);
    EXPECT_EQ(progress, "2"); // records stored by the last read
    // The last statement stays in the worker's mailbox (shown nowhere), not
    // signalled.
    EXPECT_EQ(MailboxProbe::Text(m_screen->Context().DbMailbox(), IDC_MAILBOX_NAME), "ITEM_REV");
    // The statement text sits at the start of that control's text in the mailbox, and the name's
    // apostrophe is doubled.
    EXPECT_EQ(
        MailboxProbe::Text(m_screen->Context().DbMailbox(), IDC_WORK_RECV_SELECT).Find("INSERT INTO [Item]"),
        0);
    EXPECT_NE(
        MailboxProbe::Text(m_screen->Context().DbMailbox(), IDC_WORK_RECV_SELECT).Find("'O''Three'"), -1);
}

TEST_F(WorkScreenTcpTest, SelectSendTakesThePickedRowsInPickOrder)
{
    const CString db = ItemsWith({ "'41', 'A', '1'", "'42', 'B', '2'", "'43', 'C', '3'" });
    Switch(Screen::Item, "Item_Read", "vexo", db);
    ScaleMemory memory;
    TcpScale scale;
    ASSERT_TRUE(scale.Start(memory.Script()));
    ChooseScales({ &scale });
    // Row 3 is picked first, then row 1 with Ctrl.
    ClickCell(3, 2);
    ClickCell(1, 2, MK_CONTROL);

    ClickControl(IDC_WORK_TRANS_SELECT);
    ASSERT_TRUE(WaitForJobs());

    std::vector<std::uint32_t> sent;
    for (const auto& p : scale.Received()) {
        if (p.command == 0x0003)
            sent.push_back(scalesim::RecordNumber(p.payload));
    }
    // Records go in pick order (43 before 41), not in grid order, and a select send does not clear
    // the table first.
    EXPECT_EQ(sent, (std::vector<std::uint32_t> { 43, 41 }));
    EXPECT_EQ(memory.Clears(0), 0);
}

TEST_F(WorkScreenTcpTest, StartsThatCannotRunAreRefusedBeforeAnyConnection)
{
    m_screen->Transfers().GetTransports()->Jobs().SetTimings({ 60000, 2000, 1000 });
    const CString db = ItemsWith({ "'41', 'Apple', '1500'" });
    Switch(Screen::Item, "Item_Read", "vexo", db);
    // A silent scale never answers, so the later job ends only through the test's timer messages.
    ScaleMemory silent(ScaleMemory::Mode::Silent);
    TcpScale scale;
    ASSERT_TRUE(scale.Start(silent.Script()));

    // More than 180 scales.
    m_screen->Scales().CommSettings().SetChosen(
        std::vector<CString>(181, CString("Scale name = S, IP=") + scale.Address().c_str()));
    MessageBoxScript::Reset();
    ClickControl(IDC_WORK_RECV_ALL);
    ASSERT_EQ(MessageBoxScript::Count(), 1u);
    EXPECT_EQ(MessageBoxScript::Records()[0].text, "At most 180 scales can take part in one transfer.");
    // More than 999 numbers.
    ChooseScales({ &scale });
    // "1-1000" stands for 1000 numbers, one over the limit.
    m_screen->SetDlgItemText(IDC_WORK_RECV_NUMBERS, "1-1000");
    MessageBoxScript::Reset();
    ClickControl(IDC_WORK_RECV_SELECT);
    ASSERT_EQ(MessageBoxScript::Count(), 1u);
    EXPECT_EQ(MessageBoxScript::Records()[0].text, "At most 999 numbers can be read at once.");
    // Neither refusal opened a connection.
    EXPECT_EQ(scale.Connections(), 0u);
    // A start while a job runs: the buttons are grey, and Trans sent all the
    // same (as a key would) is refused before its question.
    ClickControl(IDC_WORK_RECV_ALL);
    for (int id : { IDC_WORK_TRANS_ALL, IDC_WORK_TRANS_SELECT, IDC_WORK_RECV_ALL, IDC_WORK_RECV_SELECT })
        EXPECT_FALSE(Enabled(id)) << id;
    MessageBoxScript::Reset();
    // Clicking a grey button does nothing, not even a box.
    ClickControl(IDC_WORK_RECV_ALL);
    EXPECT_EQ(MessageBoxScript::Count(), 0u);
    m_screen->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_WORK_TRANS_ALL, 0), 0);
    ASSERT_EQ(MessageBoxScript::Count(), 1u);
    EXPECT_EQ(MessageBoxScript::Records()[0].text, "A transfer is still running. Wait until it ends.");
    // Waits until the scale has the first request.
    ASSERT_TRUE(PumpUntil([&] { return scale.Received().size() == 1; }));
    // The first three timer messages resend the request and the fourth ends the job with one "3
    // times out" box.
    for (int i = 0; i < 4; ++i)
        m_screen->SendMessage(WM_TIMER, 200, 0);
    ASSERT_TRUE(WaitForJobs());
    // One connection served the whole job, resends included.
    EXPECT_EQ(scale.Connections(), 1u);
    EXPECT_EQ(Boxes("3 times out"), 1u);
}

TEST_F(WorkScreenTcpTest, PresetSendCarriesTheChosenPageAndItsKeysThenResets)
{
    Switch(Screen::Preset, "Pre_Read", "vexo", MakeItemDatabase());
    ScaleMemory memory;
    TcpScale scale;
    ASSERT_TRUE(scale.Start(memory.Script()));
    ChooseScales({ &scale });
    // Combo index 1 is the second page.
    dynamic_cast<CComboBox*>(m_screen->GetDlgItem(IDC_PRESET_PAGE))->SetCurSel(1);
    m_screen->GetDlgItem(IDC_PRESET_FIRST_KEY)->SetWindowText("41");
    // Only the number before the line break becomes the key's item, 7.
    m_screen->GetDlgItem(IDC_PRESET_FIRST_KEY + 1)->SetWindowText("7\r\nfresh");
    // The edit with id 659 is the key whose item the payload holds at index 59.
    m_screen->GetDlgItem(659)->SetWindowText("50000");
    MessageBoxScript::Reset();

    ClickControl(IDC_WORK_SCALE_TRANS);
    EXPECT_EQ(m_screen->Transfers().GetTransferActive(), 1);
    ASSERT_TRUE(WaitForJobs());

    // One page packet and a task reset: no clear before it.
    EXPECT_EQ(Commands(scale), (std::vector<std::uint16_t> { 0x0003, 0x4120 }));
    const scalesim::Bytes page = scale.Received().at(0).payload;
    ASSERT_EQ(page.size(), 366u);
    EXPECT_EQ(page[0], 3);
    EXPECT_EQ(U32(page, 2), 2u); // "Page 2"
    const std::pair<std::size_t, std::uint32_t> keys[] = { { 0, 41 }, { 1, 7 }, { 2, 0 }, { 59, 50000 } };
    for (const auto& [key, item] : keys) {
        // The item of key k sits at byte 6 + 6k and its number at 10 + 6k; e.g. key 59 has its
        // item at 360 and its number at 364, the last two bytes of 366.
        EXPECT_EQ(U32(page, 6 + 6 * key), item) << key;
        EXPECT_EQ(U16(page, 10 + 6 * key), key + 1) << key;
    }
    EXPECT_EQ(memory.TaskResets(), 1);
    // The preset table is not cleared.
    EXPECT_EQ(memory.Clears(3), 0);
    // No confirmation: the one box is the end of the job.
    ASSERT_EQ(MessageBoxScript::Count(), 1u);
    EXPECT_EQ(MessageBoxScript::Records()[0].text, "Trans Complete");
    EXPECT_EQ(m_screen->Transfers().GetTransferActive(), 0);
}

TEST_F(WorkScreenTcpTest, PresetReadsAskForTheTypedPageOrForAllAndStoreTheKeys)
{
    SetLocalClock(2024, 3, 9, 0, 15);
    Switch(Screen::Preset, "Pre_Read", "vexo", MakeItemDatabase());
    ScaleMemory memory;
    // Two pages on the scale: 12 with two keys and 1 with one key.
    memory.Put(3, 12, PresetPayload(12, { { 41, 1 }, { 7, 2 } }));
    memory.Put(3, 1, PresetPayload(1, { { 5, 1 } }));
    TcpScale scale;
    ASSERT_TRUE(scale.Start(memory.Script()));
    ChooseScales({ &scale });
    const CString target
        = CString("C:\\ZUVAR\\ScaleData\\2024-03-09\\0Hour\\") + scale.Address().c_str() + ".mdb";
    m_screen->SetDlgItemText(IDC_WORK_SCALE_RECV_PAGE, "12");

    ClickControl(IDC_WORK_SCALE_RECV_SELECT); // the page of edit IDC_WORK_SCALE_RECV_PAGE
    ASSERT_TRUE(WaitForJobs());
    ASSERT_TRUE(scale.WaitForPackets(2, 5000)); // the request, the acknowledgement of the page
    const std::vector<TcpPacket> asked = scale.Received();
    ASSERT_EQ(asked.size(), 2u);
    // The request is checked after the acknowledgement because the two are compared by index in
    // Received().
    EXPECT_EQ(asked[1].command, 0x0101);
    EXPECT_EQ(asked[0].command, 0x0004);
    ASSERT_EQ(asked[0].payload.size(), 6u);
    // Six bytes: table 3 first, then record number 12.
    EXPECT_EQ(asked[0].payload[0], 3);
    EXPECT_EQ(scalesim::RecordNumber(asked[0].payload), 12u);
    // Rows with str '0' are left out; these are the keys the scale's page filled with item 0. ||
    // concatenates the three columns.
    const std::vector<CString> page12 = Column(target,
        "SELECT [page_num] || '|' || [num] || '|' || [str] FROM [Preset] WHERE [str] <> '0' ORDER BY [ID]");
    EXPECT_EQ(page12, (std::vector<CString> { "12|1|41", "12|2|7" }));
    // A preset page names no request word; its statements reach the SQL edit
    // of the worker's mailbox (shown nowhere).
    EXPECT_NE(MailboxProbe::Text(m_screen->Context().DbMailbox(), IDC_MAILBOX_NAME), "ITEM_REV");
    EXPECT_EQ(MailboxProbe::Text(m_screen->Context().DbMailbox(), IDC_WORK_RECV_SELECT)
                  .Find("INSERT INTO [Preset]"),
        0);

    ClickControl(IDC_WORK_SCALE_RECV_ALL); // every page
    ASSERT_TRUE(WaitForJobs());
    std::vector<scalesim::Bytes> requestsForAll;
    for (const TcpPacket& p : scale.Received()) {
        if (p.command == 0x0006)
            requestsForAll.push_back(p.payload);
    }
    // A single request for every page, with payload {3, 1}, not one request per page.
    EXPECT_EQ(requestsForAll, (std::vector<scalesim::Bytes> { { 3, 1 } }));
    // After both reads the file holds pages 1 and 12 only.
    EXPECT_EQ(Column(target, "SELECT DISTINCT [page_num] FROM [Preset] ORDER BY [page_num]"),
        (std::vector<CString> { "1", "12" }));
    EXPECT_EQ(Boxes("Trans Complete"), 2u);
    EXPECT_EQ(Boxes("3 times out"), 0u);
}

TEST_F(WorkScreenTcpTest, SettingsSendsTakeTheClickedRowThenRestartTheScale)
{
    struct Case {
        const char* name;
        Screen hint;
        const char* query;
        std::vector<CString> rows;
        int columns;
        // Turns a row of cells into the record bytes the screen is expected to send for that row.
        ByteBuffer (*build)(const RecordRow&);
    };
    const Case cases[] = {
        { "scale information", Screen::ScaleInfo, "Scale_Info_Read",
            { "INSERT INTO [Scale_Info]([WeightNum], [PriceNum], [VAT]) VALUES('2', '3', '10')",
                "INSERT INTO [Scale_Info]([WeightNum], [PriceNum], [VAT]) VALUES('4', '5', '20')" },
            19, BuildScaleInfoRecord },
        { "network settings", Screen::ScaleRootInfo, "Scale_Root_Info_Read",
            { "INSERT INTO [Scale_Root_Info]([Ethernet_Init], [Ethernet_Stat], [MyID], [IP], [MASK], "
              "[Destination_IP], [Destination_Port]) VALUES('1', '0', '7', '10.0.0.7', '255.0.0.0', "
              "'10.0.0.1', '4000')",
                "INSERT INTO [Scale_Root_Info]([Ethernet_Init], [Ethernet_Stat], [MyID], [IP], [MASK], "
                "[Destination_IP], [Destination_Port]) VALUES('1', '2', '8', '10.0.0.8', '255.0.0.0', "
                "'10.0.0.1', '5000')" },
            7, BuildScaleRootInfoRecord },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageBoxScript::Reset();
        // The rows go into the settings database the screen reads; two rows give four grid rows.
        Execute(kSettingsDb, c.rows);
        Switch(c.hint, c.query, "vexo", MakeItemDatabase());
        ASSERT_EQ(Grid().GetRowCount(), 4);
        ScaleMemory memory;
        TcpScale scale;
        ASSERT_TRUE(scale.Start(memory.Script()));
        ChooseScales({ &scale });
        // Rebuilds the expected record from grid cells 1 to columns, with cell 0 left empty.
        auto rowRecord = [&](int row) {
            RecordRow cells(static_cast<std::size_t>(c.columns) + 1);
            for (int col = 1; col <= c.columns; ++col)
                cells[static_cast<std::size_t>(col)] = Grid().GetItemText(row, col).Str();
            const ByteBuffer record = c.build(cells);
            return scalesim::Bytes(record.begin(), record.end());
        };
        // The two rows must differ, so sending the wrong one fails the payload check.
        ASSERT_NE(rowRecord(1), rowRecord(2));
        ClickCell(2, 1);
        MessageBoxScript::Reset();

        ClickControl(IDC_WORK_SCALE_INFO_TRANS);
        EXPECT_EQ(m_screen->Transfers().GetTransferActive(), 1);
        ASSERT_TRUE(WaitForJobs());

        // One record packet and 0x4130; the scale counts a scale reset, not a task reset.
        EXPECT_EQ(Commands(scale), (std::vector<std::uint16_t> { 0x0003, 0x4130 }));
        EXPECT_EQ(scale.Received().at(0).payload, rowRecord(2));
        EXPECT_EQ(memory.ScaleResets(), 1);
        EXPECT_EQ(memory.TaskResets(), 0);
        ASSERT_EQ(MessageBoxScript::Count(), 1u);
        EXPECT_EQ(MessageBoxScript::Records()[0].text, "Trans Complete");
        EXPECT_EQ(m_screen->Transfers().GetTransferActive(), 0);
    }
}

TEST_F(WorkScreenTcpTest, SelectSendsTakeOnlyDataRowsOfThePickRangeOrDrag)
{
    const CString db = ItemsWith({ "'41', 'A', '1'", "'42', 'B', '2'", "'43', 'C', '3'" });
    Switch(Screen::Item, "Item_Read", "vexo", db);
    // Five rows: heading row 0, data rows 1 to 3, and row 4 past the data.
    ASSERT_EQ(Grid().GetRowCount(), 5);
    ScaleMemory memory;
    TcpScale scale;
    ASSERT_TRUE(scale.Start(memory.Script()));
    ChooseScales({ &scale });
    struct Case {
        const char* name;
        std::function<void()> pick;
        std::vector<std::uint32_t> sent;
    };
    const Case cases[] = {
        { "picks past the data rows", [this] { ClickCell(4, 2), ClickCell(2, 2, MK_CONTROL); }, { 42 } },
        { "drag upwards", [this] { DragCells(3, 2); }, { 42, 43 } },
        { "one row", [this] { ClickCell(1, 2); }, { 41 } },
        { "range over heading and last row", [this] { ClickCell(4, 1), ClickCell(0, 0, MK_SHIFT); },
            { 41, 42, 43 } },
    };
    for (const Case& c : cases) {
        // Counting from the packets before each case makes each case see only its own job's
        // packets.
        const std::size_t before = scale.Received().size();
        c.pick();
        ClickControl(IDC_WORK_TRANS_SELECT);
        ASSERT_TRUE(WaitForJobs()) << c.name;
        std::vector<std::uint32_t> sent;
        const std::vector<TcpPacket> packets = scale.Received();
        for (std::size_t i = before; i < packets.size(); ++i) {
            if (packets[i].command == 0x0003)
                sent.push_back(scalesim::RecordNumber(packets[i].payload));
        }
        EXPECT_EQ(sent, c.sent) << c.name;
        // Each job ends with the task reset.
        EXPECT_EQ(packets.back().command, 0x4120) << c.name;
    }
    CString progress;
    m_screen->GetDlgItemText(IDC_WORK_PROGRESS, progress);
    EXPECT_EQ(progress, "3"); // the last job sent three records
    // No select send cleared the table.
    EXPECT_EQ(memory.Clears(0), 0);
}

TEST_F(WorkScreenTcpTest, ReplyTimersAndSocketMessagesReachTheirOwnJob)
{
    m_screen->Transfers().GetTransports()->Jobs().SetTimings({ 60000, 2000, 1000 });
    const CString db = ItemsWith({ "'41', 'Apple', '1500'" });
    Switch(Screen::Item, "Item_Read", "vexo", db);
    ScaleMemory silent(ScaleMemory::Mode::Silent);
    TcpScale a;
    TcpScale b;
    ASSERT_TRUE(a.Start(silent.Script()));
    ASSERT_TRUE(b.Start(silent.Script()));
    ChooseScales({ &a, &b });
    MessageBoxScript::Reset();
    CTransferJobs& jobs = m_screen->Transfers().GetTransports()->Jobs();

    ClickControl(IDC_WORK_RECV_ALL);
    // Both scales have their first request.
    ASSERT_TRUE(PumpUntil([&] { return a.Received().size() == 1 && b.Received().size() == 1; }));
    ASSERT_NE(jobs.InSlot(1), nullptr);
    // The second job's token is taken while the job exists, so a late socket message can be sent
    // for it after it ends.
    const UINT_PTR tokenB = jobs.InSlot(1)->GetToken();
    auto timer = [&](UINT id) { m_screen->SendMessage(WM_TIMER, id, 0); };

    // Timer 201 is the second scale's: its request goes again, the first's does not.
    timer(201);
    EXPECT_EQ(b.WaitForPackets(2, 5000), true);
    EXPECT_EQ(a.Received().size(), 1u);
    // The resend carries the same payload as the first request.
    EXPECT_EQ(b.Received()[1].payload, b.Received()[0].payload);
    // Ids of no job, the serial and reservation ranges leave both alone.
    for (UINT id : { 199u, 202u, 599u, 600u, 601u })
        timer(id);
    // A socket message with a token no job holds is still answered with 1 and changes nothing.
    EXPECT_EQ(m_screen->SendMessage(WM_TRANS_SOCKET_DATA, 0x7FFFFFFF, 0), 1);
    PumpFor(std::chrono::milliseconds(50));
    EXPECT_EQ(a.Received().size(), 1u);
    EXPECT_EQ(b.Received().size(), 2u);
    // The third resend's time-out ends the second job alone.
    for (int i = 0; i < 3; ++i)
        timer(201);
    // One job is left.
    ASSERT_TRUE(PumpUntil([&] { return jobs.JobCount() == 1; }));
    EXPECT_TRUE(b.WaitForPackets(4, 5000));
    EXPECT_EQ(Boxes("3 times out"), 1u);
    // The ended job's token finds no job, and a socket message for it still returns 1.
    EXPECT_EQ(jobs.Find(tokenB), nullptr);
    EXPECT_EQ(m_screen->SendMessage(WM_TRANS_SOCKET_DATA, tokenB, 0), 1);
    EXPECT_EQ(m_screen->Transfers().GetTransferActive(), 1); // the first still runs
    // Four timer messages end the first job in the same way.
    for (int i = 0; i < 4; ++i)
        timer(200);
    ASSERT_TRUE(WaitForJobs());
    EXPECT_TRUE(a.WaitForPackets(4, 5000));
    // Each scale got four packets: the request and three resends.
    EXPECT_EQ(a.Received().size(), 4u);
    EXPECT_EQ(b.Received().size(), 4u);
    EXPECT_EQ(Boxes("3 times out"), 2u);
    EXPECT_EQ(m_screen->Transfers().GetTransferActive(), 0);
}

TEST_F(WorkScreenTcpTest, TransStopLeavesATcpJobRunningAndItsButtonsGrey)
{
    m_screen->Transfers().GetTransports()->Jobs().SetTimings({ 60000, 2000, 1000 });
    const CString db = ItemsWith({ "'41', 'Apple', '1500'" });
    Switch(Screen::Item, "Item_Read", "vexo", db);
    ScaleMemory silent(ScaleMemory::Mode::Silent);
    TcpScale scale;
    ASSERT_TRUE(scale.Start(silent.Script()));
    ChooseScales({ &scale });
    MessageBoxScript::Reset();
    MessageBoxScript::PushAnswer(IDYES);
    // As a serial session that ended without its close leaves it.
    m_screen->Panels().EnableTransStopButton(TRUE);

    ClickControl(IDC_WORK_TRANS_ALL);
    ASSERT_TRUE(PumpUntil([&] { return scale.Received().size() == 1; }));
    const int buttons[] = { IDC_WORK_TRANS_ALL, IDC_WORK_TRANS_SELECT, IDC_WORK_RECV_ALL,
        IDC_WORK_RECV_SELECT, IDC_WORK_SCALE_TRANS, IDC_WORK_SCALE_RECV_ALL, IDC_WORK_SCALE_RECV_SELECT };
    // While the TCP job runs the transfer buttons are grey.
    for (int id : buttons)
        EXPECT_FALSE(Enabled(id)) << id;
    // The serial stop is grey too; enabled all the same, it leaves the job.
    EXPECT_FALSE(Enabled(IDC_WORK_TRANS_STOP));
    // Enabled by hand again so that it can be clicked.
    m_screen->Panels().EnableTransStopButton(TRUE);

    ClickControl(IDC_WORK_TRANS_STOP);
    for (int id : buttons)
        EXPECT_FALSE(Enabled(id)) << id << ": the job still runs";
    EXPECT_FALSE(Enabled(IDC_WORK_TRANS_STOP));
    // The stop reaches the serial transfer.
    EXPECT_EQ(m_screen->Transfers().GetSerialTransfer()->GetSerialStop(), 1);
    // A TCP job is stopped from its progress window only.
    EXPECT_EQ(m_screen->Transfers().Hosts().Host().GetEthernetStop(), 0);
    // The job still runs and the active flag stays set.
    EXPECT_EQ(m_screen->Transfers().GetTransports()->Jobs().JobCount(), 1u);
    EXPECT_EQ(m_screen->Transfers().GetTransferActive(), 1);
    // The job ends only through its time-outs.
    for (int i = 0; i < 4; ++i)
        m_screen->SendMessage(WM_TIMER, 200, 0);
    ASSERT_TRUE(WaitForJobs());
    EXPECT_TRUE(scale.WaitForPackets(4, 5000));
    EXPECT_EQ(Boxes("3 times out"), 1u);
    for (int id : buttons)
        EXPECT_TRUE(Enabled(id)) << id << ": the job has ended";
}

TEST_F(WorkScreenTcpTest, ClosingTheProgramEndsRunningJobsWithoutABox)
{
    m_screen->Transfers().GetTransports()->Jobs().SetTimings({ 60000, 2000, 1000 });
    const CString db = ItemsWith({ "'41', 'Apple', '1500'" });
    Switch(Screen::Item, "Item_Read", "vexo", db);
    ScaleMemory silent(ScaleMemory::Mode::Silent);
    TcpScale a;
    TcpScale b;
    ASSERT_TRUE(a.Start(silent.Script()));
    ASSERT_TRUE(b.Start(silent.Script()));
    ChooseScales({ &a, &b });
    ClickControl(IDC_WORK_RECV_ALL);
    ASSERT_TRUE(PumpUntil([&] { return a.Received().size() == 1 && b.Received().size() == 1; }));
    MessageBoxScript::Reset();

    // The main window is destroyed while two jobs wait on silent scales, and the message loop runs
    // the close through.
    m_app->m_pMainWnd->DestroyWindow();
    AfxRunMessageLoop();
    // Cleared because the screen's window went away with the main window.
    m_screen = nullptr;
    // The close brings up no box and sends no further packet.
    EXPECT_EQ(MessageBoxScript::Count(), 0u);
    EXPECT_EQ(a.Received().size(), 1u);
    EXPECT_EQ(b.Received().size(), 1u);
}

TEST_F(WorkScreenTcpTest, ARefusedStartKeepsTheStopAskedOfTheRunningJob)
{
    m_screen->Transfers().GetTransports()->Jobs().SetTimings({ 60000, 2000, 1000 });
    Execute(
        kSettingsDb, { "INSERT INTO [Scale_Info]([WeightNum], [PriceNum], [VAT]) VALUES('2', '3', '10')" });
    const CString db = ItemsWith({ "'41', 'Apple', '1500'" });
    Switch(Screen::Item, "Item_Read", "vexo", db);
    // The scale acknowledges the clear only when released.
    TcpScale scale;
    ASSERT_TRUE(scale.Start([](const TcpPacket& p, std::size_t) {
        return p.command == 0x0002 ? TcpReply::Split(TcpReply::Packet(0x0101), 0) : TcpReply::Ack();
    }));
    ChooseScales({ &scale });
    MessageBoxScript::Reset();
    MessageBoxScript::PushAnswer(IDYES);
    ClickControl(IDC_WORK_TRANS_ALL);
    // Waits until the clear has arrived; its answer is held back.
    ASSERT_TRUE(PumpUntil([&] { return scale.Received().size() == 1; }));
    // The flag alone, as a Stop pressed while a box holds the job leaves it.
    m_screen->Transfers().Hosts().Host().SetEthernetStop(1);

    MessageBoxScript::Reset();
    m_screen->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_WORK_RECV_ALL, 0), 0); // its button is grey
    // A refused start leaves the stop flag as it was.
    EXPECT_EQ(m_screen->Transfers().Hosts().Host().GetEthernetStop(), 1);
    // The same from the scale settings screen.
    Switch(Screen::ScaleInfo, "Scale_Info_Read", "vexo", MakeItemDatabase("C:\\\\other.mdb"));
    // A row is clicked so that the settings send gets past its row check to the running-job
    // refusal.
    ClickCell(1, 1);
    ClickControl(IDC_WORK_SCALE_INFO_TRANS);
    EXPECT_EQ(m_screen->Transfers().Hosts().Host().GetEthernetStop(), 1);
    // Both refusals showed the same box.
    EXPECT_EQ(Boxes("A transfer is still running. Wait until it ends."), 2u);

    // The acknowledgement of the clear finds the stop: no record goes.
    scale.Release();
    ASSERT_TRUE(WaitForJobs());
    // Only the clear was sent.
    EXPECT_EQ(Commands(scale), std::vector<std::uint16_t> { 0x0002 });
    EXPECT_EQ(Boxes("Trans Complete"), 0u);
    // The next start that goes ahead clears the stop.
    ClickControl(IDC_WORK_SCALE_INFO_TRANS);
    // The flag is back to 0 as soon as the start goes ahead.
    EXPECT_EQ(m_screen->Transfers().Hosts().Host().GetEthernetStop(), 0);
    ASSERT_TRUE(WaitForJobs());
    // The new settings job sends one record and 0x4130, with no clear first.
    EXPECT_EQ(Commands(scale), (std::vector<std::uint16_t> { 0x0002, 0x0003, 0x4130 }));
    EXPECT_EQ(Boxes("Trans Complete"), 1u);
}

} // namespace

namespace {

// A scale that holds its answer to packet `at` until Let() is called (or its
// deadline passes), so that the user can act while a transfer runs.
class HoldingScale {
public:
    explicit HoldingScale(std::size_t at)
        : m_at(at)
    { }
    scalesim::TcpScript Script(ScaleMemory& memory)
    {
        // Runs for every packet; only packet m_at waits, up to 8 s, for Let, then answers from
        // memory as usual. The callback keeps this and memory, so both must outlive the TcpScale
        // that runs it.
        return [this, &memory](const TcpPacket& p, std::size_t index) {
            if (index == m_at) {
                std::unique_lock<std::mutex> guard(m_lock);
                // The predicate makes a Let that comes before the wait still count; the 8 s bound
                // keeps a failed test from hanging.
                m_changed.wait_for(guard, std::chrono::seconds(8), [&] { return m_let; });
            }
            return memory.Answer(p);
        };
    }
    void Let()
    {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            // Set under the lock so the waiting predicate sees it; notify runs after the lock is
            // released.
            m_let = true;
        }
        m_changed.notify_all();
    }

private:
    // Index of the packet whose answer is held.
    const std::size_t m_at;
    std::mutex m_lock;
    std::condition_variable m_changed;
    // Becomes true once, in Let, and is never reset.
    bool m_let = false;
};

TEST_F(WorkScreenTcpTest, AnotherScreenChosenDuringATransferChangesNothingItCarries)
{
    SetLocalClock(2024, 3, 9, 10, 0);
    const CString db = ItemsWith({ "'41', 'A', '1'", "'42', 'B', '2'", "'43', 'C', '3'", "'44', 'D', '4'" });
    // A second database, switched to later with another user id.
    const CString other = MakeItemDatabase("C:\\\\other.mdb");
    struct Case {
        const char* name;
        int command; // IDC_WORK_TRANS_ALL or IDC_WORK_RECV_ALL
        std::size_t holdAt; // the packet whose answer waits for the switch
    };
    const Case cases[] = {
        { "send, right after the clear", IDC_WORK_TRANS_ALL, 0 },
        { "send, mid-way", IDC_WORK_TRANS_ALL, 2 },
        { "read, mid-way", IDC_WORK_RECV_ALL, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageBoxScript::Reset();
        Switch(Screen::Item, "Item_Read", "vexo", db);
        ASSERT_TRUE(WaitForLoad());
        ScaleMemory memory;
        // Three records on the scale for the read case.
        for (int n = 1; n <= 3; ++n)
            memory.Put(0, static_cast<std::uint32_t>(n), PluPayload(n, "R"));
        HoldingScale holding(c.holdAt);
        TcpScale scale;
        ASSERT_TRUE(scale.Start(holding.Script(memory)));
        ChooseScales({ &scale });
        MessageBoxScript::PushAnswer(IDYES);
        ClickControl(c.command);
        // Waits until the held packet has arrived, so the switch happens while its answer is held.
        ASSERT_TRUE(PumpUntil([&] { return scale.Received().size() > c.holdAt; }));
        // The user picks the scale settings of another manager meanwhile.
        Switch(Screen::ScaleInfo, "Scale_Info_Read", "kim", other);
        ASSERT_TRUE(WaitForLoad());
        holding.Let();
        ASSERT_TRUE(WaitForJobs());
        // One completion for the job.
        EXPECT_EQ(Boxes("Trans Complete"), 1u);
        if (c.command == IDC_WORK_TRANS_ALL) {
            const auto items = memory.Table(0);
            // The send carried the first screen's four items, 41 to 44 named A to D in order.
            ASSERT_EQ(items.size(), 4u);
            char name = 'A';
            for (const auto& [number, record] : items) {
                std::vector<ReceivedRow> rows;
                ASSERT_TRUE(
                    ParseReceivedRecord(RecordKind::Item, record, {}, RecordCarriage::Tcp, rows).ok());
                EXPECT_EQ(rows.at(0).values.at(0), std::to_string(number));
                EXPECT_EQ(rows.at(0).values.at(1), std::string(1, name++)) << "the name of item " << number;
            }
        } else {
            // The read stored its rows with the first user id.
            const CString target
                = CString("C:\\ZUVAR\\ScaleData\\2024-03-09\\10Hour\\") + scale.Address().c_str() + ".mdb";
            EXPECT_EQ(Column(target, "SELECT [mg_id] FROM [Item]"),
                (std::vector<CString> { "vexo", "vexo", "vexo" }));
        }
    }
}

// The user clicks "Scale Info" in the left tree while a send waits for the
// scale: the settings screen comes up, and the scale still gets every item.
TEST_F(WorkScreenTcpTest, AClickInTheTreeDuringASendLeavesTheItemsItCarries)
{
    const CString db = ItemsWith({ "'41', 'A', '1'", "'42', 'B', '2'", "'43', 'C', '3'" });
    // The file dialog is scripted to return the item database.
    FileDialogScript::PushPath(db);
    Command(*GetMainFrame(), ID_FILE_OPEN); // File Open fills the tree
    Switch(Screen::Item, "Item_Read", "vexo", db);
    ASSERT_TRUE(WaitForLoad());
    ScaleMemory memory;
    HoldingScale holding(2);
    TcpScale scale;
    ASSERT_TRUE(scale.Start(holding.Script(memory)));
    ChooseScales({ &scale });
    MessageBoxScript::PushAnswer(IDYES);
    ClickControl(IDC_WORK_TRANS_ALL);
    ASSERT_TRUE(PumpUntil([&] { return scale.Received().size() > 2; }));

    auto& tree = *static_cast<CTreeCtrl*>(LeftPane()->GetDlgItem(IDC_CATEGORY_TREE));
    HTREEITEM scaleInfo = nullptr;
    // Searches each group's entries for "Scale Info" and opens its group, so that the entry has a
    // rectangle to click.
    for (HTREEITEM group = tree.GetRootItem(); group; group = tree.GetNextSiblingItem(group)) {
        for (HTREEITEM entry = tree.GetChildItem(group); entry; entry = tree.GetNextSiblingItem(entry)) {
            if (tree.GetItemText(entry) == "Scale Info") {
                scaleInfo = entry;
                tree.Expand(group, TVE_EXPAND); // the user opens its group
            }
        }
    }
    CRect place;
    // TRUE asks for the rectangle of the item's text only.
    ASSERT_TRUE(tree.GetItemRect(scaleInfo, &place, TRUE));
    ASSERT_TRUE(AfxSimulateClick(tree.GetSafeHwnd(), place.CenterPoint()));
    ASSERT_TRUE(WaitForLoad());
    // The screen changed while the send waited.
    EXPECT_EQ(Caption(), "Scale Information");
    holding.Let();
    ASSERT_TRUE(WaitForJobs());

    EXPECT_EQ(Boxes("Trans Complete"), 1u);
    std::vector<std::string> names;
    for (const auto& [number, record] : memory.Table(0)) {
        std::vector<ReceivedRow> rows;
        ASSERT_TRUE(ParseReceivedRecord(RecordKind::Item, record, {}, RecordCarriage::Tcp, rows).ok());
        names.push_back(rows.at(0).values.at(0) + " " + rows.at(0).values.at(1));
    }
    // All three items reached the scale, in order.
    EXPECT_EQ(names, (std::vector<std::string> { "41 A", "42 B", "43 C" }));
}

// A select send with no row picked is refused before anything connects, also
// with numbers typed in the example field.
TEST_F(WorkScreenTcpTest, SelectSendWithoutAPickedRowIsRefused)
{
    const CString db = ItemsWith({ "'41', 'A', '1'", "'42', 'B', '2'" });
    Switch(Screen::Item, "Item_Read", "vexo", db);
    ScaleMemory memory;
    TcpScale scale;
    ASSERT_TRUE(scale.Start(memory.Script()));
    ChooseScales({ &scale });
    // Numbers in the field do not count as a pick.
    m_screen->SetDlgItemText(IDC_WORK_RECV_NUMBERS, "2,4");
    MessageBoxScript::Reset();

    ClickControl(IDC_WORK_TRANS_SELECT);
    PumpFor(std::chrono::milliseconds(50));

    EXPECT_EQ(Boxes("No row is picked: pick the rows to send first."), 1u);
    // No other box came up, not even the confirmation.
    EXPECT_EQ(MessageBoxScript::Count(), 1u);
    EXPECT_EQ(scale.Connections(), 0u);
    EXPECT_EQ(m_screen->Transfers().GetTransports()->Jobs().JobCount(), 0u);
}

// A TCP answer carries no number. A scale that answers a record late, past
// its reply timer, answers its resend too; a slow scale answers every packet
// past it; another acknowledges every record twice, or a few with a stray
// acknowledgement. Each answer is matched to what was sent, and each ending
// says what the scale holds.
struct AnswerCase {
    const char* name;
    ScaleMemory::Faults faults;
    // Records held in the scale's table 0 at the end.
    std::size_t held;
    std::vector<CString> boxes; // "%s" the scale
    std::size_t records; // record packets the scale received (0: at least 12)
    std::chrono::milliseconds answerTime { 0 }; // each answer that late (0: at once)
};

// The reply time stretches with slower builds, at most four times: the slow
// cases answer fourteen packets each past it.
UINT AnswerCaseReplyMs()
{
    // The reply time scales with TestTimeScale, capped at 4: a scale of 1 gives 250 ms, and a
    // scale of 6 gives 1000 ms.
    return 250u * static_cast<UINT>(std::min(TestTimeScale(), 4));
}

AnswerCase AnswerCaseAt(int index)
{
    const UINT reply = AnswerCaseReplyMs();
    // With a 250 ms reply, late is 350 ms.
    const std::chrono::milliseconds late(reply * 7 / 5); // 4.2 s against 3 s
    const char* unmatched = "Trans Failed (the scale's answers could not be matched to the packets sent)";
    const CString full = "S (%s): Trans Failed (SCALE memory full), 11 of 12 records sent.";
    // Maps tenths of a second against a nominal 3 s reply; e.g. after(35) with a 250 ms reply
    // gives 250 * 35 / 30 = 291 ms after integer division.
    const auto after = [reply](int tenths) { return std::chrono::milliseconds(reply * tenths / 30); };
    const AnswerCase cases[] = {
        { "late", { 5, late, false, 0 }, 12, { "Trans Complete" }, 13 },
        { "late, memory full", { 5, late, false, 11 }, 11, { "SCALE memory full", full }, 13 },
        { "twice, memory full", { 0, {}, true, 11 }, 11,
            { CString("S (%s): ") + unmatched + ", 11 of 12 records sent for certain." }, 12 },
        { "twice", { 0, {}, true, 0 }, 12,
            { CString("S (%s): ") + unmatched + ", 12 of 12 records sent for certain." }, 12 },
        { "two strays, memory full", { 0, {}, false, 11, { 3, 7 } }, 11,
            { CString("S (%s): ") + unmatched + ", 11 of 12 records sent for certain." }, 12 },
        { "a stray, memory full", { 0, {}, false, 11, { 5 } }, 11,
            { "SCALE memory full", CString("S (%s): ") + unmatched + ", 11 of 12 records sent for certain." },
            12 },
        { "3.5 s", {}, 12, { "Trans Complete" }, 0, after(35) },
        { "3.5 s, memory full", { 0, {}, false, 11 }, 11, { "SCALE memory full", full }, 0, after(35) },
        { "4.5 s", {}, 12, { "Trans Complete" }, 0, after(45) },
        { "6.5 s", {}, 12, { "Trans Complete" }, 0, after(65) },
    };
    // Returns by value, so the local table can go away.
    return cases[index];
}

class WorkScreenTcpAnswerTest : public WorkScreenTcpTest, public ::testing::WithParamInterface<int> { };

TEST_P(WorkScreenTcpAnswerTest, EveryAnswerIsMatchedToThePacketItAnswers)
{
    const UINT reply = AnswerCaseReplyMs();
    m_screen->Transfers().GetTransports()->Jobs().SetTimings({ reply, 2000, 1000, reply / 2 });
    ShowTwelveItems();
    const AnswerCase c = AnswerCaseAt(GetParam());
    SCOPED_TRACE(c.name);
    // Slow mode when an answer time is given, with that delay on each answer.
    ScaleMemory memory(
        c.answerTime.count() > 0 ? ScaleMemory::Mode::Slow : ScaleMemory::Mode::Normal, 0x2027, c.answerTime);
    memory.SetFaults(c.faults);
    TcpScale scale;
    ASSERT_TRUE(scale.Start(memory.Script()));
    ChooseScales({ &scale });
    MessageBoxScript::Reset();
    MessageBoxScript::PushAnswer(IDYES);
    ClickControl(IDC_WORK_TRANS_ALL);
    // The deadline grows with the reply and the answer time: 16 * reply plus 60 answer times, e.g.
    // 4000 + 17460 ms for a 250 ms reply and a 291 ms answer time.
    ASSERT_TRUE(WaitForJobs(std::chrono::milliseconds(16 * reply + 20 * 3 * c.answerTime.count())));
    // The delete-all confirmation always comes first.
    std::vector<CString> boxes { "All item Data Delete, Are you OK?" };
    // %s is filled with the scale's address; texts without it pass through unchanged.
    for (const CString& b : c.boxes)
        boxes.push_back(CString::Formatted(b.GetString(), scale.Address().c_str()));
    EXPECT_EQ(Texts(), boxes);
    EXPECT_EQ(memory.Table(0).size(), c.held);
    // A records value of 0 means at least 12.
    if (c.records > 0)
        EXPECT_EQ(memory.RecordsReceived(), c.records);
    else
        EXPECT_GE(memory.RecordsReceived(), 12u);
    // The reset went last, once: the job read the scale's answers to the end.
    EXPECT_EQ(memory.TaskResets(), 1);
    EXPECT_EQ(Commands(scale).back(), 0x4120);
}

// Range(0, 10) gives indexes 0 to 9, one for each case of AnswerCaseAt.
INSTANTIATE_TEST_SUITE_P(Cases, WorkScreenTcpAnswerTest, ::testing::Range(0, 10));

// Stop or Close while a record's answer is due: nothing more is sent, the
// answer is awaited, and the count is what the scale holds.
TEST_F(WorkScreenTcpTest, AStopWaitsForTheAnswerToTheRecordInFlight)
{
    // Unlike the answer cases, this reply time has no cap.
    const UINT reply = 250u * static_cast<UINT>(TestTimeScale());
    m_screen->Transfers().GetTransports()->Jobs().SetTimings({ reply, 2000, 1000 });
    ShowTwelveItems();
    CEthTransStatusDlg& status = m_screen->Transfers().GetTransports()->StatusDialog();
    struct Case {
        const char* name;
        int button;
        std::size_t acked; // records acknowledged when it is pressed
        int scales;
    };
    for (const Case& c : { Case { "Stop", IDC_ETH_STOP, 3, 1 }, Case { "Close", IDOK, 5, 1 },
             Case { "three scales", IDC_ETH_STOP, 3, 3 } }) {
        SCOPED_TRACE(c.name);
        // Every answer held 1.2 s against the 3 s reply timer.
        std::vector<std::unique_ptr<ScaleMemory>> memories;
        std::vector<std::unique_ptr<TcpScale>> scales;
        std::vector<const TcpScale*> chosen;
        // Each scale gets its own memory.
        for (int i = 0; i < c.scales; ++i) {
            memories.push_back(std::make_unique<ScaleMemory>(
                ScaleMemory::Mode::Slow, 0, std::chrono::milliseconds(reply * 2 / 5)));
            scales.push_back(std::make_unique<TcpScale>());
            ASSERT_TRUE(scales.back()->Start(memories.back()->Script()));
            chosen.push_back(scales.back().get());
        }
        ChooseScales(chosen);
        // Clears a stop flag left over from the previous case.
        m_screen->Transfers().Hosts().Host().SetEthernetStop(0);
        MessageBoxScript::Reset();
        MessageBoxScript::PushAnswer(IDYES);
        ClickControl(IDC_WORK_TRANS_ALL);
        // The clear, the records acknowledged and the next one have arrived.
        ASSERT_TRUE(PumpUntil(
            [&] { return status.IsWindowVisible() && scales[0]->Received().size() == c.acked + 2; }));
        ASSERT_TRUE(ClickButton(status, c.button));
        ASSERT_TRUE(WaitForJobs());
        const auto texts = Texts();
        // The confirmation plus one ending per scale.
        ASSERT_EQ(texts.size(), 1u + scales.size());
        for (std::size_t i = 0; i < scales.size(); ++i) {
            const std::size_t held = memories[i]->Table(0).size();
            const CString ending = CString::Formatted("S (%s): Trans Stopped, %d of 12 records sent.",
                scales[i]->Address().c_str(), static_cast<int>(held));
            EXPECT_EQ(std::count(texts.begin(), texts.end(), ending), 1) << ending;
            EXPECT_EQ(memories[i]->RecordsReceived(), held) << "nothing sent after the stop";
        }
        // The record in flight when the button is pressed is still answered and counted: e.g. Stop
        // at 3 acknowledged leaves 4 held.
        EXPECT_EQ(memories[0]->Table(0).size(), c.acked + 1);
    }
}

// A read's ending says how many records it stored and where; a scale that
// sent nothing, or was not reached, leaves no file.
TEST_F(WorkScreenTcpTest, AReadsEndingNamesItsFileAndAnEmptyReadLeavesNone)
{
    SetLocalClock(2007, 3, 3, 9, 41);
    Switch(Screen::Item, "Item_Read", "vexo", ItemsWith({ "'1', 'Kept', '1'" }));
    ScaleMemory full;
    full.Put(0, 1, PluPayload(1, "One"));
    full.Put(0, 3, PluPayload(3, "Three"));
    ScaleMemory empty;
    TcpScale a;
    TcpScale b;
    // No scale is reached at this address; its ending is Connection Failed.
    scalesim::OffScale off;
    ASSERT_TRUE(a.Start(full.Script()));
    ASSERT_TRUE(b.Start(empty.Script()));
    ASSERT_TRUE(off.Start());
    m_screen->Scales().CommSettings().ClearChosen();
    for (const std::string& address : { a.Address(), b.Address(), off.Address() })
        m_screen->Scales().CommSettings().AddChosen(CString("Scale name = S, IP=") + address.c_str());
    auto file = [](const std::string& address) {
        return CString("C:\\ZUVAR\\ScaleData\\2007-03-03\\9Hour\\") + address.c_str() + ".mdb";
    };
    MessageBoxScript::Reset();

    ClickControl(IDC_WORK_RECV_ALL);
    ASSERT_TRUE(WaitForJobs());

    EXPECT_EQ(Column(file(a.Address()), "SELECT [item_name] FROM [Item] ORDER BY [ID]"),
        (std::vector<CString> { "One", "Three" }));
    auto texts = Texts();
    // Both lists are sorted because the three jobs end in any order.
    std::sort(texts.begin(), texts.end());
    std::vector<CString> expected { CString::Formatted("S (%s): Trans Complete, 2 records stored in %s.",
                                        a.Address().c_str(), file(a.Address()).GetString()),
        CString::Formatted("S (%s): Trans Complete, no records stored.", b.Address().c_str()),
        CString::Formatted("S (%s): Connection Failed", off.Address().c_str()) };
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(texts, expected);
    // The empty read and the failed connection leave no file behind.
    for (const std::string& address : { b.Address(), off.Address() })
        EXPECT_EQ(GetFileAttributes(file(address)), INVALID_FILE_ATTRIBUTES) << address;
}

} // namespace
