// Writes while the item worker streams a load: each is refused with a
// message, nothing is stored, and the load still ends whole.

#include <functional>

#include "db/db_messages.h"
#include "db/item_db_worker.h"
#include "db/store_paths.h"
#include "resources/calvorn_ids.h"
#include "results/server_store.h"
#include "shell/file_helpers.h"
#include "shell/screen_table.h"
#include "tests/screens/work_screen_fixture.h"
#include "tests/support/command.h"
#include "tests/support/mailbox_probe.h"

namespace {

// Enough rows that each load is still streaming when a test acts; a whole load ends with kItems +
// 2 grid rows, and row 1500 shows item number 1500.
constexpr int kItems = 1500;
constexpr const char* kBusyText
    = "The work screen is still reading its table.\nTry again when it has finished.";
// Settings database that the scale test seeds with one root record and then reads back to show it
// unchanged.
constexpr const char* kSettingsDb = "C:\\Windows\\system\\Manager\\Manager_ScaleInfo.mdb";

// Scales to register: each takes a line in the shown communication dialog.
constexpr int kScales = 200;

// count rows of a table, numbered from 1, in one statement.
CString Numbered(const char* table, const char* columns, const char* values, int count = kItems)
{
    // A recursive CTE counts x from 1 to count, and values may use x. With the defaults, Item gets
    // 1500 rows numbered 1 to 1500, each priced '100'.
    return CString::Formatted("INSERT INTO [%s](%s) WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 "
                              "FROM n WHERE x < %d) SELECT %s FROM n",
        table, columns, count, values);
}

// Before each test, seeds 1500 items in group "vexo", provisions the server database and puts the
// left pane in server mode.
class WorkScreenBusyTest : public WorkScreenFixture {
protected:
    void SetUp() override
    {
        WorkScreenFixture::SetUp();
        m_db = MakeItemDatabase();
        Execute(m_db, { Numbered("Item", "[item_num], [unitprice], [mg_id]", "x, '100', 'vexo'") });
        // SetUp stops here if the server database cannot be provisioned, so no test runs without
        // it.
        ASSERT_TRUE(ProvisionDatabaseFile(kServerTemplateId, kServerDatabase));
        // No user door sets server mode without a listening socket.
        LeftPane()->ServerStarted(kServerDatabase, "");
    }
    // Starts a screen's load and returns while its rows stream.
    void StartLoad(Screen hint = Screen::Item, const char* query = "Item_Read")
    {
        // The mailbox carries the read query's name and "vexo", the mg_id every seeded row has.
        MailboxProbe::SetText(LeftPane()->Mailbox(), IDC_MAILBOX_NAME, query);
        MailboxProbe::SetText(LeftPane()->Mailbox(), IDC_MAILBOX_TEXT, "vexo");
        CString path = m_db;
        LeftPane()->SendHint(hint, &path);
        // The heading and two item rows are in.
        ASSERT_TRUE(PumpUntil([this] { return Grid().GetRowCount() >= 4; }));
        // The load must still be in flight here, or the act that follows would not reach the busy
        // path.
        ASSERT_TRUE(m_screen->GetItemWorker()->IsRequestInFlight());
    }
    // Texts of every recorded message box, in order, so one comparison checks both their count and
    // their wording.
    std::vector<CString> BoxTexts() const
    {
        std::vector<CString> texts;
        for (const MessageBoxRecord& box : m_boxes.Records())
            texts.push_back(box.text);
        return texts;
    }

    CString m_db;
};

} // namespace

TEST_F(WorkScreenBusyTest, ItemWritesDuringTheLoadAreRefusedAndTheLoadEndsWhole)
{
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    // Each case is one write door. The insert case scripts its line-count dialog so that, had the
    // insert gone through, a dialog record would appear.
    const Case cases[] = {
        { "cell edit", [this] { EditCell(1, 4, "5"); } },
        { "insert",
            [this] {
                ModalDialogScript::Push([](CDialog& dialog) {
                    dialog.SetDlgItemText(IDC_GRID_LINE_COUNT, "1");
                    AfxClickDlgButton(dialog, IDOK);
                });
                ClickControl(IDC_WORK_INSERT);
            } },
        { "delete", [this] { ClickControl(IDC_WORK_DELETE); } },
        { "synchronization", [this] { ClickControl(IDC_WORK_SYNC_TABLES); } },
        { "column fill",
            [this] {
                ClickCell(1, 1);
                ClickToolbar(ID_AUTO_VALUE);
            } },
    };
    for (const Case& c : cases) {
        // Both scripts are reset per case, since each case starts its own load after the last one
        // has ended.
        MessageBoxScript::Reset();
        ModalDialogScript::Reset();
        StartLoad();
        c.act();
        // Exactly one box, with the busy text, and no modal dialog: the write was refused before
        // any dialog opened.
        EXPECT_EQ(BoxTexts(), std::vector<CString> { kBusyText }) << c.name;
        EXPECT_TRUE(ModalDialogScript::Records().empty()) << c.name;
        ASSERT_TRUE(WaitForLoad()) << c.name;
        EXPECT_EQ(Grid().GetRowCount(), kItems + 2) << c.name;
        EXPECT_EQ(Grid().GetItemText(kItems, 1), CString::Formatted("%d", kItems)) << c.name;
        // 1500 rows at 100 each give "1500/150000"; an edit, insert, delete or fill would change
        // the count or the sum.
        EXPECT_EQ(Column(m_db, "SELECT COUNT(*) || '/' || SUM([unitprice]) FROM [Item]"),
            std::vector<CString> { CString::Formatted("%d/%d", kItems, kItems * 100) })
            << c.name;
        // The server database still holds no items, so the synchronization case copied nothing.
        EXPECT_EQ(Column(m_root.Native(kServerDatabase).c_str(), "SELECT COUNT(*) FROM [Item]"),
            std::vector<CString> { "0" })
            << c.name;
    }
}

TEST_F(WorkScreenBusyTest, AScreenChosenDuringALoadIsDroppedAndTheLoadEndsWhole)
{
    // The user-label and ingredient tables get 1500 rows too, so their loads also stream long
    // enough to be interrupted.
    Execute(m_db,
        { Numbered("UserLabel", "[file_num], [mg_id]", "x, 'vexo'"),
            Numbered("Add", "[num], [mg_id]", "x, 'vexo'") });
    const std::pair<Screen, const char*> screens[] = { { Screen::Item, "Item_Read" },
        { Screen::UserLabel, "User_Label_Read" }, { Screen::Ingredient, "Add_Read" } };
    for (const auto& [hint, query] : screens) {
        StartLoad(hint, query);
        const CString caption = Caption();
        MailboxProbe::SetText(LeftPane()->Mailbox(), IDC_MAILBOX_NAME, "Land_Add_Read");
        CString path = m_db;
        // The Land_Add_Read hint arrives mid-load. The caption is unchanged both at once and after
        // the load, so the hint was dropped rather than queued.
        LeftPane()->SendHint(Screen::LandAddition, &path);
        EXPECT_EQ(Caption(), caption) << query;
        ASSERT_TRUE(WaitForLoad()) << query;
        EXPECT_EQ(Caption(), caption) << query;
        EXPECT_EQ(Grid().GetRowCount(), kItems + 2) << query;
    }
}

TEST_F(WorkScreenBusyTest, ScaleWritesAndTheScaleListWaitForTheLoadToEnd)
{
    // 200 scales replace the ScaleMG rows, one dialog line each.
    Execute(kManagerDatabase,
        { "DELETE FROM [ScaleMG]",
            Numbered("ScaleMG", "[scale_name], [ip], [mg_id]", "x, '10.0.0.1', 'vexo'", kScales) });
    Execute(kSettingsDb, { "INSERT INTO [Scale_Root_Info]([MyID]) VALUES('7')" });
    Switch(Screen::ScaleRootInfo, "Scale_Root_Info_Read", "vexo", m_db);
    ClickCell(1, 1);
    m_screen->Scales().CommSettings().SelectMode(Transport::Ethernet);
    // Communication Setup reads the register; a second one meanwhile is told.
    ASSERT_TRUE(Command(*GetMainFrame(), ID_COMM_SETUP)); // Communication Setup > Setup
    // Three registered scales show the register read is under way; with 200 to read, it is not yet
    // done.
    ASSERT_TRUE(PumpUntil([this] { return m_screen->Scales().CommSettings().GetRegistered().size() >= 3; }));
    for (const int id : { IDC_WORK_SCALE_INFO_INSERT, IDC_WORK_SCALE_INFO_TRANS, IDC_WORK_SCALE_INFO_UPDATE,
             IDC_WORK_SCALE_INFO_DELETE }) {
        // Each click happens while the load is in flight, so each of the four refusals comes from
        // the busy check.
        ASSERT_TRUE(m_screen->GetItemWorker()->IsRequestInFlight()) << id;
        ClickControl(id);
    }
    ASSERT_TRUE(Command(*GetMainFrame(), ID_COMM_SETUP)); // Communication Setup > Setup
    // Five busy boxes: one for each of the four scale buttons and one for the second Communication
    // Setup.
    EXPECT_EQ(BoxTexts(), std::vector<CString>(5, kBusyText));
    EXPECT_TRUE(ModalDialogScript::Records().empty());
    // Nothing was sent over Ethernet, the transport selected above.
    EXPECT_TRUE(m_port.m_ethernet.empty());
    ASSERT_TRUE(WaitForLoad());
    EXPECT_EQ(m_screen->Scales().CommSettings().GetRegistered().size(), static_cast<std::size_t>(kScales));
    // MyID still reads '7', so no scale write reached the settings database.
    EXPECT_EQ(Column(kSettingsDb, "SELECT [MyID] FROM [Scale_Root_Info]"), std::vector<CString> { "7" });
    EXPECT_EQ(Grid().GetRowCount(), 3);
}
