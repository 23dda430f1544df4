/*
 * Tests the Ethernet transfer status dialog, both on its own and while transfer jobs run against
 * simulated TCP scales. The fixture creates the dialog and attaches it to the host view and the
 * jobs before each test, then detaches it afterwards. Some tests feed the logs directly through
 * AddSent and AddReceived. Others start real transfers and wait for them to end. Results are
 * checked in the log vectors and, after pumping messages until the list boxes catch up, in the
 * list boxes.
 */
#include <gtest/gtest.h>

#include "ethernet/eth_trans_status_dlg.h"
#include "tests/ethernet/transfer_jobs_fixture.h"
#include "tests/support/click_at.h"
#include "tests/support/dlg_item.h"

// The TCP transfers' progress window: its texts and lamps, the log lines the
// jobs write into it packet by packet, and its buttons.

namespace {

using namespace transfertest;
using scalesim::TcpPacket;

// Builds the expected per-packet log line; %5ld right-pads the number to five places, so number 3
// gives "Packet Num =     3", and the cast to long matches %ld.
CString Line(const std::string& ip, const char* what, int number)
{
    return CString::Formatted(
        "IP address = %s.....%s......Packet Num = %5ld", ip.c_str(), what, static_cast<long>(number));
}

// Reads items in index order so the result can be compared directly with a log vector; an empty
// list gives an empty vector.
std::vector<CString> ListTexts(const CListBox& list)
{
    std::vector<CString> out;
    for (int i = 0; i < list.GetCount(); ++i) {
        CString text;
        list.GetText(i, text);
        out.push_back(text);
    }
    return out;
}

class TransferStatusTest : public TransferJobsTest {
protected:
    void SetUp() override
    {
        // The window must exist before it is handed to the host view and the jobs; the assert
        // stops the setup if creation fails.
        ASSERT_TRUE(m_status.Create(nullptr));
        m_status.SetOwnerView(&m_host);
        m_host.jobs->SetStatusDialog(&m_status);
    }
    // Detaching here means the jobs hold no pointer to m_status, a fixture member, once the test
    // object goes away.
    void TearDown() override { m_host.jobs->SetStatusDialog(nullptr); }

    CEthTransStatusDlg m_status;
};

TEST_F(TransferStatusTest, TheWindowOpensHiddenWithItsTextsAndLampsAtRest)
{
    CString text;
    m_status.GetWindowText(text);
    EXPECT_EQ(text, "Ethernet ~Ing Dialog");
    DlgItem<CXPButton>(m_status, IDC_ETH_STOP).GetWindowText(text);
    EXPECT_EQ(text, "Stop");
    DlgItem<CXPButton>(m_status, IDOK).GetWindowText(text);
    EXPECT_EQ(text, "Close");
    for (const CStatusLamp* lamp : { &DlgItem<CStatusLamp>(m_status, IDC_ETH_SEND_LAMP),
             &DlgItem<CStatusLamp>(m_status, IDC_ETH_RECEIVE_LAMP) }) {
        EXPECT_NE(lamp->GetSafeHwnd(), nullptr);
        // Both lamps must draw from the same source row and start at the rest column, not
        // flashing.
        EXPECT_EQ(lamp->GetSourceRow(), 32);
        EXPECT_EQ(lamp->GetColumn(), CStatusLamp::kRestColumn);
        EXPECT_FALSE(lamp->IsFlashing());
    }
    EXPECT_FALSE(m_status.IsWindowVisible());
}

TEST_F(TransferStatusTest, EachLogFlashesItsOwnLampAndShowsItsNewestLines)
{
    m_status.AddSent("first sent");
    EXPECT_TRUE(DlgItem<CStatusLamp>(m_status, IDC_ETH_SEND_LAMP).IsFlashing());
    EXPECT_FALSE(DlgItem<CStatusLamp>(m_status, IDC_ETH_RECEIVE_LAMP).IsFlashing());
    // The flash ends on its own only while messages are pumped; afterwards the lamp is back at its
    // rest column.
    ASSERT_TRUE(PumpUntil([&] { return !DlgItem<CStatusLamp>(m_status, IDC_ETH_SEND_LAMP).IsFlashing(); }));
    EXPECT_EQ(DlgItem<CStatusLamp>(m_status, IDC_ETH_SEND_LAMP).GetColumn(), CStatusLamp::kRestColumn);
    m_status.AddReceived("first received");
    EXPECT_TRUE(DlgItem<CStatusLamp>(m_status, IDC_ETH_RECEIVE_LAMP).IsFlashing());
    EXPECT_FALSE(DlgItem<CStatusLamp>(m_status, IDC_ETH_SEND_LAMP).IsFlashing());

    // The lists follow the logs by themselves shortly after.
    ASSERT_TRUE(PumpUntil([&] {
        return DlgItem<CListBox>(m_status, IDC_ETH_SENT_LIST).GetCount() == 1
            && DlgItem<CListBox>(m_status, IDC_ETH_RECEIVED_LIST).GetCount() == 1;
    }));
    EXPECT_EQ(
        ListTexts(DlgItem<CListBox>(m_status, IDC_ETH_SENT_LIST)), std::vector<CString> { "first sent" });
    EXPECT_EQ(ListTexts(DlgItem<CListBox>(m_status, IDC_ETH_RECEIVED_LIST)),
        std::vector<CString> { "first received" });

    // A full log drops its older half; the list shows the newest lines only.
    for (std::size_t i = 2; i <= CEthTransStatusDlg::kMaxLogLines + 1; ++i)
        m_status.AddSent(CString::Formatted("sent %d", static_cast<int>(i)));
    const auto& sent = m_status.SentLines();
    ASSERT_EQ(sent.size(), CEthTransStatusDlg::kMaxLogLines / 2 + 1);
    EXPECT_EQ(sent.front(),
        CString::Formatted("sent %d", static_cast<int>(CEthTransStatusDlg::kMaxLogLines / 2 + 1)));
    EXPECT_EQ(
        sent.back(), CString::Formatted("sent %d", static_cast<int>(CEthTransStatusDlg::kMaxLogLines + 1)));
    // Forces the lists to match the logs now instead of waiting for the dialog to update them.
    m_status.RefreshLists();
    const std::vector<CString> shown = ListTexts(DlgItem<CListBox>(m_status, IDC_ETH_SENT_LIST));
    ASSERT_EQ(shown.size(), CEthTransStatusDlg::kShownLines);
    // With kMaxLogLines = 100 and kShownLines = 20, the list shows "sent 82" through "sent 101".
    EXPECT_EQ(shown.front(),
        CString::Formatted("sent %d",
            static_cast<int>(CEthTransStatusDlg::kMaxLogLines + 2 - CEthTransStatusDlg::kShownLines)));
    EXPECT_EQ(shown.back(), sent.back());
    EXPECT_EQ(ListTexts(DlgItem<CListBox>(m_status, IDC_ETH_RECEIVED_LIST)),
        std::vector<CString> { "first received" });

    // A new transfer starts with empty logs, shown without being activated.
    m_status.BeginTransfer();
    EXPECT_TRUE(m_status.SentLines().empty());
    EXPECT_TRUE(m_status.ReceivedLines().empty());
    EXPECT_EQ(DlgItem<CListBox>(m_status, IDC_ETH_SENT_LIST).GetCount(), 0);
    EXPECT_EQ(DlgItem<CListBox>(m_status, IDC_ETH_RECEIVED_LIST).GetCount(), 0);
    // BeginTransfer both empties the logs and lists and makes the window visible.
    EXPECT_TRUE(m_status.IsWindowVisible());
}

TEST_F(TransferStatusTest, StopAndCloseSetTheStopFlagAndCloseHides)
{
    m_status.BeginTransfer();
    // SendMessage runs the command handler synchronously, so the stop flag can be checked on the
    // next line; Stop leaves the window open.
    m_status.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ETH_STOP, 0), 0);
    EXPECT_EQ(m_host.ethernetStop, 1);
    EXPECT_TRUE(m_status.IsWindowVisible());
    // Clearing the flag first proves that Close sets it by itself.
    m_host.ethernetStop = 0;
    m_status.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, 0), 0);
    EXPECT_EQ(m_host.ethernetStop, 1);
    EXPECT_FALSE(m_status.IsWindowVisible());
}

TEST_F(TransferStatusTest, JobsLogEveryPacketWithItsNumberAndTheirEnd)
{
    // This line is not in the expected log below, which shows that starting a transfer clears what
    // was logged before.
    m_status.AddSent("from before");
    ScaleMemory memory;
    TcpScale scale;
    ASSERT_TRUE(scale.Start(memory.Script()));
    const std::string ip = scale.Address();
    m_host.SetRows({ ItemRow(1, "A", 1), ItemRow(2, "B", 2) });
    ASSERT_TRUE(Start(TransferCommand::Trans, DataKind::Item, TransferScope::All, { &scale }));
    EXPECT_TRUE(m_status.IsWindowVisible());
    ASSERT_TRUE(WaitForEnd());

    // Clear, two records, the reset; four acknowledgements.
    std::vector<CString> sent;
    // Sent packets are numbered 1 to 4 in order; the closing "Data Send Finished" line carries no
    // packet number.
    for (int n = 1; n <= 4; ++n)
        sent.push_back(Line(ip, "Data Sending", n));
    sent.push_back(CString::Formatted("IP address = %s.....Data Send Finished", ip.c_str()));
    EXPECT_EQ(m_status.SentLines(), sent);
    std::vector<CString> received;
    for (int n = 1; n <= 4; ++n)
        received.push_back(Line(ip, "Data Recving", n));
    EXPECT_EQ(m_status.ReceivedLines(), received);
    // The list box fills after the log does, so messages are pumped until all five lines appear.
    ASSERT_TRUE(PumpUntil([&] { return DlgItem<CListBox>(m_status, IDC_ETH_SENT_LIST).GetCount() == 5; }));
    EXPECT_EQ(ListTexts(DlgItem<CListBox>(m_status, IDC_ETH_SENT_LIST)), sent);

    // A silent scale: the resends are counted as packets, nothing comes back.
    ScaleMemory quiet(ScaleMemory::Mode::Silent);
    TcpScale silent;
    ASSERT_TRUE(silent.Start(quiet.Script()));
    const std::string silentIp = silent.Address();
    MessageBoxScript::Reset();
    ASSERT_TRUE(Start(TransferCommand::Trans, DataKind::Item, TransferScope::All, { &silent }));
    ASSERT_TRUE(WaitForEnd());
    sent.clear();
    // Against the silent scale the same four sent lines appear, so resends add no packet lines;
    // the received log stays empty.
    for (int n = 1; n <= 4; ++n)
        sent.push_back(Line(silentIp, "Data Sending", n));
    sent.push_back(CString::Formatted("IP address = %s.....Data Send Finished", silentIp.c_str()));
    EXPECT_EQ(m_status.SentLines(), sent);
    EXPECT_TRUE(m_status.ReceivedLines().empty());
    // The timeout message comes first, then the scale's summary reporting none of the two records
    // sent.
    EXPECT_EQ(Texts(),
        (std::vector<CString> {
            "3 times out", CString::Formatted("%s: No answer, 0 of 2 records sent.", silentIp.c_str()) }));
}

// A send longer than the lists: each list keeps its newest line in view.
TEST_F(TransferStatusTest, TheListsFollowTheNewestPacket)
{
    ScaleMemory memory;
    TcpScale scale;
    ASSERT_TRUE(scale.Start(memory.Script()));
    std::vector<std::vector<CString>> rows;
    // 150 records produce far more packets than the list can show, so the list must scroll to stay
    // at the newest one.
    for (int i = 1; i <= 150; ++i)
        rows.push_back(ItemRow(i, "A", i));
    m_host.SetRows(rows);
    ASSERT_TRUE(Start(TransferCommand::Trans, DataKind::Item, TransferScope::All, { &scale }));
    ASSERT_TRUE(WaitForEnd());
    for (int id : { IDC_ETH_SENT_LIST, IDC_ETH_RECEIVED_LIST }) {
        const CListBox& list = DlgItem<CListBox>(m_status, id);
        const std::vector<CString>& log
            = id == IDC_ETH_SENT_LIST ? m_status.SentLines() : m_status.ReceivedLines();
        ASSERT_TRUE(PumpUntil([&] {
            CString last;
            // GetText returns the text length, or an error value when the index is out of range
            // (as -1 is for an empty list), so a positive result means a real last item was read.
            return list.GetText(list.GetCount() - 1, last) > 0 && last == log.back();
        }));
        CRect window;
        CRect newest;
        list.GetWindowRect(&window);
        ASSERT_EQ(list.GetItemRect(list.GetCount() - 1, &newest), 0);
        // The newest item's rectangle lies within the list's visible height only if the list has
        // scrolled it into view.
        EXPECT_TRUE(newest.top >= 0 && newest.bottom <= window.Height()) << newest.top;
    }
}

// Two scales, one with nothing at its address: each box names its scale, and
// the list tells that the unreached scale was sent nothing.
TEST_F(TransferStatusTest, AScaleNotReachedIsNamedAndNotSentTo)
{
    scalesim::OffScale gone;
    ASSERT_TRUE(gone.Start());
    ScaleMemory memory;
    TcpScale scale;
    ASSERT_TRUE(scale.Start(memory.Script()));
    m_host.SetRows({ ItemRow(1, "A", 1) });
    TransferOrder order;
    // The first scale is given the name "Far", so its message reads "Far (address)"; the unnamed
    // scale is reported by its address alone.
    order.scales = { ScaleAt(CString(gone.Address()), "Far"), ScaleAt(CString(scale.Address())) };
    ASSERT_TRUE(m_host.StartJobs(order));
    ASSERT_TRUE(WaitForEnd());
    const std::vector<CString> texts = Texts();
    EXPECT_EQ(
        std::count(texts.begin(), texts.end(), CString("Far (" + gone.Address() + "): Connection Failed")),
        1);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), CString(scale.Address() + ": Trans Complete")), 1);
    EXPECT_EQ(texts.size(), 2u);
    const std::vector<CString>& sent = m_status.SentLines();
    EXPECT_EQ(
        std::count(sent.begin(), sent.end(),
            CString::Formatted("IP address = %s.....Not Connected, Nothing Sent", gone.Address().c_str())),
        1);
    EXPECT_EQ(std::count(sent.begin(), sent.end(),
                  CString::Formatted("IP address = %s.....Data Send Finished", gone.Address().c_str())),
        0);
    // Only the reachable scale stored the single row.
    EXPECT_EQ(memory.Table(kPlu).size(), 1u);
}

// The window's Stop ends a read that waits on a silent scale at once, not at
// its reply timer.
TEST_F(TransferStatusTest, StopEndsAWaitingReadAtOnce)
{
    // The first timing is set very long, so an ending within the test's wait shows that Stop did
    // not wait for the reply timer.
    m_host.jobs->SetTimings({ 600000, 2000, 1000 });
    TcpScale scale;
    ASSERT_TRUE(scale.Start([](const TcpPacket&, std::size_t index) {
        return index == 0 ? TcpReply::Ack() : TcpReply::Silence(); // the request taken, no record comes
    }));
    m_status.BeginTransfer();
    ASSERT_TRUE(Start(TransferCommand::Recv, DataKind::Item, TransferScope::All, { &scale }));
    // Stop is pressed only once the scale has taken the request, so the read is already waiting.
    ASSERT_TRUE(PumpUntil([&] { return scale.Received().size() == 1; }));
    ASSERT_TRUE(ClickButton(m_status, IDC_ETH_STOP));
    ASSERT_TRUE(WaitForEnd());
    // The stop message reports zero records stored.
    EXPECT_EQ(Texts(), std::vector<CString> { Stored(scale, "Trans Stopped", 0) });
}

// Stop pressed while the scale is silent: nothing more is sent, the record in
// flight is awaited as long as it would be before "3 times out", and the
// ending says it went unanswered.
TEST_F(TransferStatusTest, StopDuringASilenceEndsWhenTheAnswerIsOverdue)
{
    // The reply timer is scaled by the test time factor, and the elapsed-time bound below is
    // derived from it.
    const UINT reply = 300u * static_cast<UINT>(TestTimeScale());
    m_host.jobs->SetTimings({ reply, 2000, 1000 });
    ScaleMemory memory;
    TcpScale scale;
    ASSERT_TRUE(scale.Start([&memory](const TcpPacket& p, std::size_t index) {
        // Packets 0 to 3 are answered (the clear and three records), and packet 4, the fourth
        // record, gets silence, so three records reach memory.
        return index == 4 ? TcpReply::Silence() : memory.Answer(p);
    }));
    std::vector<std::vector<CString>> rows;
    for (int i = 1; i <= 12; ++i)
        rows.push_back(ItemRow(i, "A", i));
    m_host.SetRows(rows);
    m_status.BeginTransfer();
    ASSERT_TRUE(Start(TransferCommand::Trans, DataKind::Item, TransferScope::All, { &scale }));
    // Five packets received means the unanswered record is in flight when Stop is pressed.
    ASSERT_TRUE(PumpUntil([&] { return scale.Received().size() == 5; }));
    const auto pressed = std::chrono::steady_clock::now();
    ASSERT_TRUE(ClickButton(m_status, IDC_ETH_STOP));
    // Right after Stop the connection stays open because the answer is still awaited.
    EXPECT_EQ(m_host.jobs->InSlot(0)->IsClosed(), FALSE) << "the answer is still due";
    ASSERT_TRUE(WaitForEnd());
    // Five reply periods bound the wait for the overdue answer and leave room for scheduling.
    EXPECT_LE(std::chrono::steady_clock::now() - pressed, std::chrono::milliseconds(5 * reply));
    EXPECT_EQ(Texts(),
        std::vector<CString> {
            Sent(scale, "Trans Stopped", 3, 12) + " 1 record was sent and not answered." });
    EXPECT_EQ(memory.Table(kPlu).size(), 3u);
    EXPECT_EQ(scale.Received().size(), 5u) << "no resend after the stop";
}

} // namespace
