// What the work screen reads and checks before it acts: the manager's item
// default values, the saved communication settings, the POS codes of the
// rows to send, and the transfer commands' checks up to the mode split.

#include "db/db_messages.h"
#include "resources/calvorn_ids.h"
#include "screens/grid_cells.h"
#include "screens/pos_codes.h"
#include "screens/reply_row.h"
#include "shell/manager_settings.h"
#include "shell/screen_table.h"
#include "tests/screens/work_screen_fixture.h"

namespace {

// Fixture that adds file writers and a grid filler to WorkScreenFixture; every path goes through
// m_root, so each test's files stay under its own temporary data root.
class WorkScreenSettingsTest : public WorkScreenFixture {
protected:
    // Writes the bytes as the whole file at the native location that m_root maps the given Windows
    // path to.
    void WriteFile(const char* windowsPath, const std::string& bytes)
    {
        TempDataRoot::WriteAll(m_root.Native(windowsPath), bytes);
    }
    // The settings path is built from the stem and the left pane's current user id, so LogIn must
    // run first or the file goes to another manager's name.
    void WriteSetting(const char* stem, const std::string& bytes)
    {
        TempDataRoot::WriteAll(
            m_root.Native(ManagerSettingsPath(stem, LeftPane()->UserId()).GetString()), bytes);
    }
    // The item screen loaded with rows of (item number, kind, code).
    CString FillPosGrid(const std::vector<std::array<const char*, 3>>& rows)
    {
        // Inserts one Item row per entry for manager "vexo", then switches to the item screen and
        // checks that the grid holds two rows beyond the data rows; seven entries give nine grid
        // rows.
        const CString db = MakeItemDatabase();
        CGeneralDaoHelper helper; // boxes of earlier steps may be recorded
        for (const auto& row : rows) {
            helper.OpenDatabase(db);
            helper.Execute(
                CString::Formatted("INSERT INTO [Item]([item_num], [pos_kind], [pos_code], [mg_id]) "
                                   "VALUES('%s', '%s', '%s', 'vexo')",
                    row[0], row[1], row[2]));
        }
        Switch(Screen::Item, "Item_Read", "vexo", db);
        EXPECT_EQ(Grid().GetRowCount(), static_cast<int>(rows.size()) + 2);
        return db;
    }
};

} // namespace

// Each case writes the default value file again and reloads it, so no case depends on an earlier
// one.
TEST_F(WorkScreenSettingsTest, DefaultValuesAreOnOnlyForTheirOwnManager)
{
    LogIn("vexo");
    struct Case {
        std::string file;
        int on;
    };
    // A value is on only when the first line names the logged-in manager: "kim" gives 0 under
    // "vexo". After that, FALSE, an empty line or no second line gives 0, and other text such as
    // "yes please" gives 1. A later TRUE after FALSE gives 1, and bare LF line ends also work.
    for (const Case& c : { Case { "vexo\r\nTRUE", 1 }, Case { "vexo\r\nFALSE", 0 }, Case { "vexo\r\n", 0 },
             Case { "vexo", 0 }, Case { "kim\r\nTRUE", 0 }, Case { "vexo\r\nyes please", 1 },
             Case { "vexo\r\nFALSE\r\nTRUE", 1 }, Case { "vexo\nTRUE\n", 1 } }) {
        WriteSetting(kDefaultValueFile, c.file);
        EXPECT_EQ(m_screen->GetItemDefaults().LoadDefaultValues(), c.on) << c.file;
    }
    // No file has been written under "nobody"'s id, so a missing file reads as off.
    LogIn("nobody");
    EXPECT_EQ(m_screen->GetItemDefaults().LoadDefaultValues(), 0);
}

// A missing file or one with only a blank line gives an empty list. Listed names are bracketed in
// file order, and "[ID]" is always added last.
TEST_F(WorkScreenSettingsTest, ColumnListAndTablesFollowTheManagersFiles)
{
    LogIn("vexo");
    EXPECT_EQ(m_screen->GetItemDefaults().BuildItemColumnList(), "");
    WriteSetting(kDefaultUncheckIndexFile, "\r\n");
    EXPECT_EQ(m_screen->GetItemDefaults().BuildItemColumnList(), "");
    WriteSetting(kDefaultUncheckIndexFile, "item_name\r\nunitprice\r\n");
    EXPECT_EQ(m_screen->GetItemDefaults().BuildItemColumnList(), "[item_name], [unitprice], [ID]");

    // A name longer than the old 199-byte lines stays one line.
    WriteSetting(kDefaultCheckValueFile,
        "land\r\n300\r\n" + std::string(250, 'x') + "\r\n9\r\nfmark\r\n2\r\nunitprice");
    // Each name and the line after it fill a fixed pair of slots: "land" goes to 10 and 11, and
    // "fmark" to 20 and 21. The trailing "unitprice" has no value line, so slot 7 keeps "-1", as
    // does untouched slot 0.
    m_screen->GetItemDefaults().LoadCheckValues();
    EXPECT_EQ(m_screen->GetItemDefaults().GetCheckValues()[10], "land");
    EXPECT_EQ(m_screen->GetItemDefaults().GetCheckValues()[11], "300");
    EXPECT_EQ(m_screen->GetItemDefaults().GetCheckValues()[20], "fmark");
    EXPECT_EQ(m_screen->GetItemDefaults().GetCheckValues()[21], "2");
    EXPECT_EQ(m_screen->GetItemDefaults().GetCheckValues()[6], "unitprice");
    EXPECT_EQ(m_screen->GetItemDefaults().GetCheckValues()[7], "-1");
    EXPECT_EQ(m_screen->GetItemDefaults().GetCheckValues()[0], "-1");
}

// The loaded row belongs to "kim", so the read must be run as "kim" for it to show.
TEST_F(WorkScreenSettingsTest, TheItemScreenShowsOnlyTheListedColumnsWhenDefaultsAreOn)
{
    const CString db = MakeItemDatabase();
    Execute(db,
        { "INSERT INTO [Item]([item_num], [item_name], [unitprice], [mg_id]) VALUES('7', 'Apple', '900', "
          "'kim')" });
    LogIn("kim");
    WriteSetting(kDefaultValueFile, "kim\r\nTRUE");
    WriteSetting(kDefaultUncheckIndexFile, "unitprice\r\nitem_name\r\n");
    Switch(Screen::Item, "Item_Read", "kim", db);
    // Headers come out upper-cased, in the order the uncheck file lists them, followed by ID.
    EXPECT_EQ(RowTexts(0), (std::vector<CString> { "UNITPRICE", "ITEM_NAME", "ID" }));
    EXPECT_EQ(RowTexts(1), (std::vector<CString> { "900", "Apple", "1" }));
    // No list is left over: with the defaults off the next load has every column.
    WriteSetting(kDefaultValueFile, "kim\r\nFALSE");
    // Switching back to FALSE and loading again shows that the earlier column list was not kept.
    Switch(Screen::Item, "Item_Read", "kim", db);
    EXPECT_GT(RowTexts(0).size(), 3u);
}

// The file holds "Auto", the mode, a port line, and then one line per chosen scale. Without the
// leading "Auto" line, the read returns 0 and leaves the mode unset.
TEST_F(WorkScreenSettingsTest, CommunicationSettingsAreRestoredFromTheFile)
{
    struct Case {
        std::string file;
        int result;
        std::optional<Transport> mode;
        int port;
        int comPort;
        std::vector<CString> scales;
    };
    // A name of 230 bytes shows that a long scale line is kept whole.
    const std::string longName(230, 'n');
    const Case cases[] = {
        { "Auto\r\nserial\r\ncom3\r\nScale name = A, Scale ID=01\r\nScale name = B, Scale ID=02\r\n", 1,
            Transport::Serial, 2, 3, { "Scale name = A, Scale ID=01", "Scale name = B, Scale ID=02" } },
        // The COM port stays as the first file set it.
        { "Auto\r\nethernet\r\nsocket\r\nScale name = " + longName + ", IP=10.0.0.7\r\n", 1,
            Transport::Ethernet, -1, 3, { CString("Scale name = " + longName + ", IP=10.0.0.7") } },
        // A scale a file names twice is chosen once.
        { "Auto\r\nserial\r\ncom3\r\nScale name = B, Scale ID=02\r\nScale name = B, Scale ID=02\r\n", 1,
            Transport::Serial, 2, 3, { "Scale name = B, Scale ID=02" } },
        { "ethernet\r\nsocket\r\n", 0, std::nullopt, -1, 3, {} },
        { "", 0, std::nullopt, -1, 3, {} },
    };
    for (const Case& c : cases) {
        // The comm settings and the flag are reset for each case, but the COM port is not; that is
        // why every later case still expects 3.
        m_screen->Scales().CommSettings() = CCommSettings();
        m_screen->SetCommSetupFlag(0);
        WriteFile("C:\\Windows\\system\\Manager\\Auto_Comset_File.bin", c.file);
        // "com3" gives COM port 3 and port 2; "socket" gives port -1.
        EXPECT_EQ(m_screen->Scales().ReadCommMode(), c.result) << c.file;
        EXPECT_EQ(m_screen->Scales().CommSettings().GetMode(), c.mode) << c.file;
        EXPECT_EQ(m_screen->Scales().CommSettings().GetPort(), c.port) << c.file;
        EXPECT_EQ(m_screen->Scales().GetComPort(), c.comPort) << c.file;
        EXPECT_EQ(m_screen->Scales().CommSettings().GetChosen(), c.scales) << c.file;
        // The setup flag ends equal to what ReadCommMode returned.
        EXPECT_EQ(m_screen->GetCommSetupFlag(), c.result) << c.file;
        if (c.result) { // the screen's manager, which no control shows
            EXPECT_EQ(m_screen->Context().UserId(), "vexo");
        }
        // For Ethernet, GetScaleIpFromList takes the text after "IP=" in the chosen line. An index
        // past the list gives an empty string.
        if (c.mode == Transport::Ethernet) {
            EXPECT_EQ(m_screen->Scales().GetScaleIpFromList(0), "10.0.0.7");
            EXPECT_EQ(m_screen->Scales().GetScaleIpFromList(1), "");
        }
    }
}

// With no settings file, the port is 0 while the COM port is 1, which is the same one-below
// relation that "com3" gives with port 2.
TEST_F(WorkScreenSettingsTest, WithoutSettingsTheScreenStartsAsAdministratorOnSerialComOne)
{
    EXPECT_EQ(m_screen->Context().UserId(), "vexo"); // shown by no control
    EXPECT_EQ(m_screen->Scales().CommSettings().ModeText(), "Serial");
    EXPECT_EQ(m_screen->Scales().CommSettings().GetPort(), 0);
    EXPECT_EQ(m_screen->Scales().GetComPort(), 1);
    EXPECT_EQ(m_screen->GetCommSetupFlag(), 1);
}

// Kind 1 fails above 9999999, kind 0 above 999999, kind 2 above ten digits and kind 3 above
// 99999999. The row with an empty kind and the rows within their limits pass.
TEST_F(WorkScreenSettingsTest, PosCheckNamesEveryFailingRow)
{
    const CString db = FillPosGrid(
        { { "1", "1", "9999999" }, { "42", "1", "10000000" }, { "3", "0", "1000000" }, { "4", "", "999999" },
            { "5", "2", "12345678901" }, { "6", "2", "1234567890" }, { "7", "3", "123456789" } });
    // Failing rows are listed in grid order, each with its item number right-aligned in seven
    // characters; "42" becomes five spaces then "42".
    EXPECT_EQ(m_screen->Transfers().CheckPosCodes(TransferScope::All),
        "     42 number : pos code Err\r\n      3 number : pos code Err\r\n      5 number : pos code Err\r\n"
        "      7 number : pos code Err\r\n");
    // "select": the Ctrl-picked rows, else the Shift range, else the mouse rows.
    ClickCell(5, 1);
    ClickCell(1, 1, MK_CONTROL);
    EXPECT_EQ(
        m_screen->Transfers().CheckPosCodes(TransferScope::Select), "      5 number : pos code Err\r\n");
    // A plain click on row 3 and a Shift-click on row 2 make the range of rows 2 to 3, which holds
    // items 42 and 3.
    ClickCell(3, 1);
    ClickCell(2, 1, MK_SHIFT);
    EXPECT_EQ(m_screen->Transfers().CheckPosCodes(TransferScope::Select),
        "     42 number : pos code Err\r\n      3 number : pos code Err\r\n");
    // A single plain click replaces the earlier pick, and item 6 passes.
    ClickCell(6, 1);
    EXPECT_EQ(m_screen->Transfers().CheckPosCodes(TransferScope::Select), "");
    // Without the POS columns (the manager's default values show only the
    // item number) there is nothing to check.
    LogIn("vexo");
    WriteSetting(kDefaultValueFile, "vexo\r\nTRUE");
    WriteSetting(kDefaultUncheckIndexFile, "item_num\r\n");
    Switch(Screen::Item, "Item_Read", "vexo", db);
    ASSERT_EQ(Grid().GetColumnCount(), 3); // the item number and the key
    EXPECT_EQ(m_screen->Transfers().CheckPosCodes(TransferScope::All), "");
}

TEST_F(WorkScreenSettingsTest, TransferCommandsCheckBeforeTheyHandOver)
{
    // Kind 0 with the seven-digit code 1234567 fails its check.
    const CString db = MakeItemDatabase();
    Execute(db,
        { "INSERT INTO [Item]([item_num], [pos_kind], [pos_code], [mg_id]) VALUES('42', '0', '1234567', "
          "'vexo')" });
    Switch(Screen::Item, "Item_Read", "vexo", db);
    // A failing row goes to the message window; nothing starts.
    ClickCell(1, 2);
    ClickControl(IDC_WORK_TRANS_SELECT);
    EXPECT_EQ(m_screen->Transfers().MessageDialog().GetMessageText(), "     42 number : pos code Err\r\n");
    EXPECT_TRUE(m_port.m_ethernet.empty() && m_port.m_serial.empty());
    // With the code edited to 123 the row passes, so the later commands reach the transport.
    EditCell(1, ColumnOf("POS_CODE"), "123");
    // Send all asks first; No stops it.
    MessageBoxScript::Reset();
    MessageBoxScript::PushAnswer(IDNO);
    ClickControl(IDC_WORK_TRANS_ALL);
    // Exactly one box is asked before a send all, and the No answer leaves the serial list empty.
    ASSERT_EQ(MessageBoxScript::Count(), 1u);
    EXPECT_EQ(MessageBoxScript::Records()[0].text, "All item Data Delete, Are you OK?");
    EXPECT_EQ(MessageBoxScript::Records()[0].caption, "Attention");
    EXPECT_EQ(MessageBoxScript::Records()[0].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    EXPECT_TRUE(m_port.m_serial.empty());
    // Serial mode (the default without settings) goes to the serial transport.
    MessageBoxScript::PushAnswer(IDYES);
    // The serial status text is set beforehand so the test can see that starting the transfer
    // clears it.
    m_screen->Transfers().Hosts().SerialHost().SetSerialText(IDC_SERIAL_STATUS, "CLOSE");
    ClickControl(IDC_WORK_TRANS_ALL);
    ASSERT_EQ(m_port.m_serial.size(), 1u);
    EXPECT_EQ(m_port.m_serial[0].command, TransferCommand::Trans);
    EXPECT_EQ(m_port.m_serial[0].kind, DataKind::Item);
    EXPECT_EQ(m_port.m_serial[0].scope, TransferScope::All);
    // COM port 1 comes from the defaults the screen starts with when no settings exist.
    EXPECT_EQ(m_port.m_serial[0].comPort, 1);
    EXPECT_EQ(m_port.m_serial[0].languageIndex, 2);
    EXPECT_EQ(m_screen->Transfers().Hosts().SerialHost().GetSerialText(IDC_SERIAL_STATUS), "");
    // Ethernet without scales: a message; with one: an order for it.
    m_screen->Scales().CommSettings().SelectMode(Transport::Ethernet);
    m_screen->Scales().CommSettings().ClearChosen();
    MessageBoxScript::Reset();
    ClickControl(IDC_WORK_RECV_ALL);
    ASSERT_EQ(MessageBoxScript::Count(), 1u);
    EXPECT_EQ(MessageBoxScript::Records()[0].text, "Communication Setting error");
    m_screen->Scales().CommSettings().SetChosen({ "Scale name = A, IP=10.0.0.7" });
    // "3-5" is expanded into each number of the range.
    m_screen->SetDlgItemText(IDC_WORK_RECV_NUMBERS, "3-5");
    ClickControl(IDC_WORK_RECV_SELECT);
    ASSERT_EQ(m_port.m_ethernet.size(), 1u);
    EXPECT_EQ(m_port.m_ethernet[0].command, TransferCommand::Recv);
    EXPECT_EQ(m_port.m_ethernet[0].scope, TransferScope::Select);
    EXPECT_EQ(m_port.m_ethernet[0].receiveNumbers, (std::vector<int> { 3, 4, 5 }));
    EXPECT_EQ(m_port.m_ethernet[0].languageIndex, 2);
    // The Ethernet order carries exactly the chosen scale lines.
    EXPECT_EQ(
        RecordingTransferPort::Lines(m_port.m_ethernet[0]), m_screen->Scales().CommSettings().GetChosen());
    // No mode chosen.
    m_screen->Scales().CommSettings().SelectMode(std::nullopt);
    MessageBoxScript::Reset();
    ClickControl(IDC_WORK_RECV_ALL);
    EXPECT_EQ(MessageBoxScript::Records().at(0).text, "Select a port.");
    // Trans Stop stays greyed while nothing runs.
    EXPECT_FALSE(Enabled(IDC_WORK_TRANS_STOP));
}

// Each case clears the recorded orders and boxes, so the counts it checks are its own.
TEST_F(WorkScreenSettingsTest, ReceiveNumbersAreReadAsARangeAListOrOneNumber)
{
    m_screen->Scales().CommSettings().SelectMode(Transport::Ethernet);
    m_screen->Scales().CommSettings().SetChosen({ "Scale name = A, IP=10.0.0.7" });
    struct Case {
        const char* text;
        const char* kind;
        std::vector<int> numbers; // empty: refused
        const char* message;
    };
    // Repeated numbers are dropped and first order is kept: "5,1,5,1" gives 5 and 1. A descending
    // range such as "4-2" sends nothing and shows no message. Mixed or doubled ranges and decimals
    // give "Input Error". On the land addition screen any number outside 201 to 500, at either end
    // of a range, is refused.
    const Case cases[] = {
        { "1,2,5", "Item", { 1, 2, 5 }, nullptr },
        { "5,1,5,1", "Item", { 5, 1 }, nullptr },
        { "7", "Item", { 7 }, nullptr },
        { "4-2", "Item", {}, nullptr },
        { "1-3,4", "Item", {}, "Input Error" },
        { "1-3-4", "Item", {}, "Input Error" },
        { "1.5", "Item", {}, "Input Error" },
        { "201,202", "Land_addition", { 201, 202 }, nullptr },
        { "200-202", "Land_addition", {}, "Land Addition Number is a 201 ~ 500." },
        { "500", "Land_addition", { 500 }, nullptr },
        { "499-501", "Land_addition", {}, "Land Addition Number is a 201 ~ 500." },
    };
    const CString db = MakeItemDatabase();
    for (const Case& c : cases) {
        // The kind decides which screen is loaded, since the 201 to 500 limit is checked only for
        // land additions.
        if (CString(c.kind) == "Item")
            Switch(Screen::Item, "Item_Read", "vexo", db);
        else
            Switch(Screen::LandAddition, "Land_Add_Read", "vexo", db);
        m_port.m_ethernet.clear();
        MessageBoxScript::Reset();
        m_screen->SetDlgItemText(IDC_WORK_RECV_NUMBERS, c.text);
        ClickControl(IDC_WORK_RECV_SELECT);
        if (c.message) {
            EXPECT_TRUE(m_port.m_ethernet.empty()) << c.text;
            ASSERT_EQ(MessageBoxScript::Count(), 1u) << c.text;
            EXPECT_EQ(MessageBoxScript::Records()[0].text, c.message) << c.text;
        } else {
            ASSERT_EQ(m_port.m_ethernet.size(), 1u) << c.text;
            EXPECT_EQ(m_port.m_ethernet[0].receiveNumbers, c.numbers) << c.text;
        }
    }
}

TEST_F(WorkScreenSettingsTest, OnlyTheReadByNumbersCarriesTheTypedNumbers)
{
    // This row passes the POS check, so the select send is not stopped before its order is made.
    FillPosGrid({ { "1", "0", "" } });
    m_screen->Scales().CommSettings().SelectMode(Transport::Ethernet);
    m_screen->Scales().CommSettings().SetChosen({ "Scale name = A, IP=10.0.0.7" });
    m_screen->SetDlgItemText(IDC_WORK_RECV_NUMBERS, "3,5");
    // Send all, select send, read all here; scale data send and reads on
    // the preset screen.
    for (const int id : { IDC_WORK_TRANS_ALL, IDC_WORK_TRANS_SELECT, IDC_WORK_RECV_ALL, IDC_WORK_SCALE_TRANS,
             IDC_WORK_SCALE_RECV_ALL, IDC_WORK_SCALE_RECV_SELECT }) {
        // Once an earlier command has moved to the preset screen, the read-by-numbers button is
        // hidden there, so the item grid is refilled to bring it back.
        if (!Visible(IDC_WORK_RECV_SELECT))
            FillPosGrid({ { "1", "0", "" } });
        m_port.m_ethernet.clear();
        // Each pass first shows that the typed "3,5" still reaches a read by numbers, so the empty
        // list checked later comes from the command and not from the text box.
        ClickControl(IDC_WORK_RECV_SELECT);
        ASSERT_EQ(m_port.m_ethernet.size(), 1u) << id;
        EXPECT_EQ(m_port.m_ethernet[0].receiveNumbers, (std::vector<int> { 3, 5 })) << id;
        // Commands not shown on the item screen are run on the preset screen.
        if (!Visible(id))
            Switch(Screen::Preset, "Pre_Read", "vexo", MakeItemDatabase());
        if (id == IDC_WORK_TRANS_SELECT)
            ClickCell(1, 1); // a select send takes a picked row
        // A Yes is queued for the confirmation that a send all asks, as the earlier test shows.
        MessageBoxScript::PushAnswer(IDYES);
        ClickControl(id);
        ASSERT_EQ(m_port.m_ethernet.size(), 2u) << id;
        EXPECT_TRUE(m_port.m_ethernet[1].receiveNumbers.empty()) << id;
    }
}

TEST(ReplyRowTest, ValuesEndAtTabJoSlashOnly)
{
    // Values are split at "\tjo/" only; "\tj/" stays inside a value. The return value counts the
    // values found.
    std::vector<CString> fields(3);
    EXPECT_EQ(SplitReplyRow("a\tjo/b\tj/c\tjo/", fields), 2);
    EXPECT_EQ(fields[0], "a");
    EXPECT_EQ(fields[1], "b\tj/c");
    EXPECT_EQ(fields[2], "");
    // Values past the table are counted but dropped.
    EXPECT_EQ(SplitReplyRow("1\tjo/2\tjo/3\tjo/4\tjo/5\tjo/", fields), 5);
    EXPECT_EQ(fields[2], "3");
    // Text without a closing "\tjo/" yields 0 values and empties slot 0, which the previous call
    // had filled.
    EXPECT_EQ(SplitReplyRow("tail\tjo", fields), 0);
    EXPECT_EQ(fields[0], "");
}

TEST(PosCodeTest, EachKindAdmitsItsCodes)
{
    struct Case {
        const char* kind;
        const char* code;
        bool accepted;
    };
    // The limits per kind are 0: 999999, 1: 9999999, 2: 9999999999, 3: 99999999. An unknown kind
    // with an empty code is accepted, and leading zeros do not count against the limit.
    for (const Case& c : { Case { "1", "9999999", true }, Case { "1", "10000000", false },
             Case { "0", "1000000", false }, Case { "0", "999999", true }, Case { "2", "9999999999", true },
             Case { "2", "99999999999", false }, Case { "3", "99999999", true },
             Case { "3", "100000000", false }, Case { "9", "", true }, Case { "1", "0010000", true },
             Case { "3", "1000000000", false } })
        EXPECT_EQ(PosCodeAccepted(c.kind, c.code) != FALSE, c.accepted) << c.kind << " " << c.code;
    // The message for each kind states that kind's upper limit, and separate English and Korean
    // texts are kept.
    EXPECT_STREQ(PosCodeMessageFor("1").english, "Pos code is a 1 - 9999999.");
    EXPECT_STREQ(PosCodeMessageFor("3").korean, "Pos code is a 1 - 99999999.");
}
