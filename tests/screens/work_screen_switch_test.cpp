// The screen switch: which controls each hint shows and enables, what the
// log-in hints leave alone, and the lock that drops a hint during a load.

#include <map>

#include "db/db_messages.h"
#include "db/item_db_worker.h"
#include "platform/wnd/core/input_seam.h"
#include "resources/calvorn_ids.h"
#include "shell/screen_table.h"
#include "tests/screens/work_screen_fixture.h"
#include "tests/support/command.h"
#include "tests/support/mailbox_probe.h"

namespace {

// Helpers that read the work screen's controls straight from their window styles and texts, so
// each test compares what a user would see after a switch.
class WorkScreenSwitchTest : public WorkScreenFixture {
protected:
    // Only the grid's own WS_VISIBLE style bit is read, not whether its parents are shown.
    bool GridVisible() const { return (Grid().GetStyle() & WS_VISIBLE) != 0; }
    // Counts the key edits that carry WS_VISIBLE, from IDC_PRESET_FIRST_KEY over kPresetKeyEdits
    // ids; the table below expects 60 on the preset screen and none elsewhere.
    int VisiblePresetKeys() const
    {
        int n = 0;
        for (UINT id = IDC_PRESET_FIRST_KEY; id < IDC_PRESET_FIRST_KEY + kPresetKeyEdits; ++id)
            n += (m_screen->GetDlgItem(id)->GetStyle() & WS_VISIBLE) ? 1 : 0;
        return n;
    }
    bool ScaleListVisible() const { return Visible(IDC_SCALE_REGISTER_LIST); }
    // The texts of the form's visible controls in the order of their ids (up
    // to a line's end), "_" for one without text; the caption panel, the grid
    // and the preset keys aside.
    std::string ShownTexts() const
    {
        std::string texts;
        // Walks ids 1 to 1999 upward, so a row lists controls in id order, not in screen order;
        // ids with no control fall out at the null check below.
        for (UINT id = 1; id < 2000; ++id) {
            // The skip spans twice kPresetKeyEdits ids from the first key, wider than the range
            // VisiblePresetKeys counts, so the block of ids right after the key edits never
            // appears in a row either.
            const bool presetKey
                = id >= IDC_PRESET_FIRST_KEY && id < IDC_PRESET_FIRST_KEY + 2 * kPresetKeyEdits;
            // These controls are checked on their own elsewhere (caption text, grid rows, key
            // count), so they are kept out of the rows, which list only buttons, labels and edits.
            if (presetKey || id == IDC_PRESET_PAGE || id == IDC_WORK_CAPTION || id == IDC_WORK_GRID)
                continue;
            // A missing control and a hidden one both add nothing.
            if (CWnd* control = m_screen->GetDlgItem(id); control && (control->GetStyle() & WS_VISIBLE)) {
                const std::string text = GetWindowTextString(control->GetSafeHwnd()).GetString();
                // Joins with "|" and no leading separator, so an empty form gives "" as the start
                // check expects; a multi-line text is cut at its first CR, e.g. "A\r\nB" adds "A",
                // while a text with no CR makes find return npos and stays whole.
                texts += (texts.empty() ? "" : "|") + (text.empty() ? "_" : text.substr(0, text.find('\r')));
            }
        }
        // Print is handled after the loop, so when it is shown its text always comes last, which
        // is why the preset rows end in "|Print".
        if (Visible(ID_FILE_PRINT))
            texts
                += "|" + std::string(GetWindowTextString(m_screen->GetDlgItem(ID_FILE_PRINT)->GetSafeHwnd()));
        return texts;
    }
};

} // namespace

// One work screen takes every hint in turn, so each row also proves that the previous screen's
// panels went away; Item and Preset come twice, the second time after the database-changed screen.
TEST_F(WorkScreenSwitchTest, EachHintShowsItsOwnPanels)
{
    const CString db = MakeItemDatabase();
    // One expected outcome per hint; printKind is "" for screens that set no print kind.
    struct Case {
        Screen hint;
        const char* query;
        const char* caption;
        bool grid;
        bool editGroup;
        bool scaleData;
        bool scaleInfo;
        bool scaleList;
        int presetKeys;
        bool reservation;
        bool posHelp;
        const char* printKind;
    };
    const Case cases[] = {
        { Screen::Item, "Item_Read", "Item Display", true, true, false, false, false, 0, true, true,
            "ItemPrint" },
        { Screen::Preset, "Pre_Read", "Preset Display", false, false, true, false, false, 60, false, false,
            "PresetPrint" },
        { Screen::Ingredient, "Add_Read", "Ingredient Display", true, true, false, false, false, 0, false,
            false, "AddPrint" },
        { Screen::ScaleInfo, "Scale_Info_Read", "Scale Information", true, false, false, true, false, 0,
            false, false, "" },
        { Screen::Advertisement, "Adv_Read", "Advertisement Display", true, true, false, false, false, 0,
            false, false, "AdvPrint" },
        { Screen::ScaleReg, "Scale_Reg_Read", "Scale Register", false, false, false, false, true, 0, false,
            false, "" },
        { Screen::LandAddition, "Land_Add_Read", "Land Addition Dispaly", true, true, false, false, false, 0,
            false, false, "LandPrint" },
        { Screen::ScaleRootInfo, "Scale_Root_Info_Read", "Scale Information2", true, false, false, true,
            false, 0, false, false, "" },
        { Screen::DatabaseChanged, "", "Initial Display", false, false, false, false, false, 0, false, false,
            "" },
        { Screen::Item, "Item_Read", "Item Display", true, true, false, false, false, 0, true, true,
            "ItemPrint" },
        { Screen::ScaleTotal, "Scale_Result_All_Read", "Scale Total Result", true, false, false, false, false,
            0, false, false, "ResultAllPrint" },
        { Screen::Preset, "Pre_Read", "Preset Display", false, false, true, false, false, 60, false, false,
            "PresetPrint" },
        { Screen::OneDay, "Scale_Result_Day_Read", "One Day Total Result", true, false, false, false, false,
            0, false, false, "ResultDayPrint" },
        { Screen::Refresh, "", "Initial Display", false, false, false, false, false, 0, false, false, "" },
    };
    for (const Case& c : cases) {
        // Every switch passes the hint with its read query, the same user id and the same item
        // database.
        Switch(c.hint, c.query, "vexo", db);
        // The numeric hint labels each failure, since one loop runs all the rows.
        const std::string label = std::to_string(HintOf(c.hint));
        EXPECT_EQ(Caption(), c.caption) << label;
        EXPECT_EQ(GridVisible(), c.grid) << label;
        // The progress group shows wherever something can be sent or fetched;
        // the totals' buttons on their screens only (Clear on the scale total).
        const bool totals = c.hint == Screen::ScaleTotal || c.hint == Screen::OneDay;
        // These six are shown exactly when the screen has an edit, scale-data or scale-info panel
        // or is a totals screen; e.g. ScaleReg has none of these and must hide all six.
        for (int id : { IDC_WORK_PROGRESS_GROUP, IDC_WORK_PROGRESS, IDC_WORK_PC_LABEL, IDC_WORK_SEND_LAMP,
                 IDC_WORK_SCALE_LABEL, IDC_WORK_RECV_LAMP })
            EXPECT_EQ(Visible(id), c.editGroup || c.scaleData || c.scaleInfo || totals)
                << label << " control " << id;
        for (int id : { IDC_WORK_RESULT_RECV, IDC_WORK_RESULT_RELOAD, IDC_WORK_RESULT_SUM })
            EXPECT_EQ(Visible(id), totals) << label << " control " << id;
        // Only the scale total shows Clear; One Day shares the other totals buttons but not this
        // one.
        EXPECT_EQ(Visible(IDC_WORK_RESULT_CLEAR), c.hint == Screen::ScaleTotal) << label;
        EXPECT_EQ(ScaleListVisible(), c.scaleList) << label;
        EXPECT_EQ(VisiblePresetKeys(), c.presetKeys) << label;
        // The note beside the keys follows them: shown exactly when any key is.
        EXPECT_EQ(Visible(IDC_WORK_PRESET_NOTE), c.presetKeys > 0) << label;
        // For true, both buttons must show; for false, the && proves only that at least one of
        // them is hidden. The POS help pair below works the same way.
        EXPECT_EQ(Visible(IDC_WORK_RESERVATION_VIEW) && Visible(IDC_WORK_RESERVATION_SETUP), c.reservation)
            << label;
        EXPECT_EQ(Visible(IDC_WORK_POS_HELP) && Visible(IDC_WORK_POS_HELP_GROUP), c.posHelp) << label;
        // Screens with no print kind expect "", so a kind left over from the previous screen fails
        // here.
        EXPECT_EQ(m_screen->Print().GetPrintKind(), c.printKind) << label;
        // The transfer buttons are usable, the stop button is not.
        for (int id : { IDC_WORK_TRANS_ALL, IDC_WORK_TRANS_SELECT, IDC_WORK_RECV_ALL, IDC_WORK_RECV_SELECT,
                 IDC_WORK_SCALE_TRANS, IDC_WORK_SCALE_RECV_ALL, IDC_WORK_SCALE_RECV_SELECT })
            EXPECT_TRUE(Enabled(id)) << label << " control " << id;
        // With no transfer running, Stop stays grey on every screen, and so does the COM port
        // toggle, which only its command reaches.
        EXPECT_FALSE(Enabled(IDC_WORK_TRANS_STOP)) << label;
        EXPECT_FALSE(Enabled(IDC_WORK_COM_PORT_TOGGLE)) << label;
        // HasSheetFrame returns a BOOL, hence TRUE/FALSE; only Preset has the frame.
        EXPECT_EQ(m_screen->GetPresetKeys().HasSheetFrame(), c.hint == Screen::Preset ? TRUE : FALSE)
            << label;
    }
    // No screen hint sets the communication setup flag; the log-in hints test below shows which
    // hints do.
    EXPECT_EQ(m_screen->GetCommSetupFlag(), 0); // hint 10 is the log-out screen
}

// Each screen shows its own controls with their texts and no other: a
// control left out of a screen's panels, or shown on a screen it does not
// belong to, changes a row. Server mode adds the synchronisation buttons.
TEST_F(WorkScreenSwitchTest, EachScreenShowsItsControlsAndNoOthers)
{
    const CString db = MakeItemDatabase();
    // The row shared by the table screens (Ingredient, Advertisement, Land addition); Item adds
    // its reservation and POS help texts.
    constexpr const char* kTable
        = "All Receive|Select Receive|Insert|Delete|Trans|Select Trans|_|Trans Stop|Edit|"
          "Trans|_|_|_|PC -->|SCALE -->|~Ing|EX)1 or 1,2 or 1-4";
    // Both scale settings screens show this row, and server mode adds nothing to it.
    constexpr const char* kSettings = "Insert|Delete|Trans|Update|_|_|_|PC -->|SCALE -->|~Ing";
    // One Day and Item total share this row; the scale total has its own row, with Result Clear.
    constexpr const char* kTotals = "_|_|_|PC -->|SCALE -->|~Ing|Result Receive|Reload Result|Result DB Sum";
    const std::string table = kTable;
    const std::string posHelp = "Pos Kind => 0 : Kan-13, 1 : Kan-8, 2 : Kan-13 Fixation, 3 : 4State_37";
    struct Case {
        Screen hint;
        const char* query;
        std::string shown;
        std::string shownInServerMode;
    };
    const Case cases[] = {
        { Screen::Item, "Item_Read", table + "|Reservation Info View|Reservation Setup|" + posHelp + "|_",
            table + "|Synchronization|Reservation Info View|Reservation Setup|" + posHelp + "|_" },
        { Screen::Preset, "Pre_Read",
            "Trans|All Receive|_|Select Receive|Trans|_|_|_|PC -->|SCALE -->|~Ing| Last Line => Only "
            "Q-series "
            "Scale|Print",
            "Trans|All Receive|_|Select Receive|Trans|_|_|_|PC -->|SCALE -->|~Ing|Synchronization| Last Line "
            "=> "
            "Only Q-series Scale|Print" },
        { Screen::Ingredient, "Add_Read", table, table + "|Synchronization" },
        { Screen::ScaleInfo, "Scale_Info_Read", kSettings, kSettings },
        { Screen::Advertisement, "Adv_Read", table, table + "|Synchronization" },
        { Screen::ScaleReg, "Scale_Reg_Read", "_|UPDATE|INSERT|DELETE", "_|UPDATE|INSERT|DELETE" },
        { Screen::LandAddition, "Land_Add_Read", table, table + "|Synchronization" },
        { Screen::ScaleRootInfo, "Scale_Root_Info_Read", kSettings, kSettings },
        { Screen::DatabaseChanged, "", "", "" },
        { Screen::ScaleTotal, "Scale_Result_All_Read",
            "_|_|_|PC -->|SCALE -->|~Ing|Result Receive|Result Clear|Reload Result|Result DB Sum",
            "_|_|_|PC -->|SCALE -->|~Ing|Result Receive|Result Clear|Reload Result|Result DB Sum" },
        { Screen::OneDay, "Scale_Result_Day_Read", kTotals, kTotals },
        { Screen::ItemTotal, "Scale_Result_Plu_Read", kTotals, kTotals },
        { Screen::Management, "Mg_Reg_Read", "_|User ID|Register|Delete|_", "_|User ID|Register|Delete|_" },
        { Screen::UserLabel, "User_Label_Read",
            "_|_|_|PC -->|SCALE -->|~Ing|Insert|Delete|Receive|Trans|Select Trans|Image Display",
            "_|_|_|PC -->|SCALE -->|~Ing|Insert|Delete|Receive|Trans|Select Trans|Image "
            "Display|Synchronization" },
        { Screen::Refresh, "", "", "" },
    };
    // Before any hint, none of the controls that ShownTexts counts is visible.
    EXPECT_EQ(ShownTexts(), "") << "start";
    // Runs the whole table twice. Server mode stays on once started, so the second pass expects
    // Synchronization on the table screens, Preset and User label, and on no settings, register,
    // totals or management screen.
    for (const bool server : { false, true }) {
        if (server) // No user door sets server mode without a listening socket.
            LeftPane()->ServerStarted("", "");
        for (const Case& c : cases) {
            // Management gets an empty database path; every other screen gets the item database.
            Switch(c.hint, c.query, "vexo", c.hint == Screen::Management ? CString() : db);
            EXPECT_EQ(ShownTexts(), server ? c.shownInServerMode : c.shown)
                << HintOf(c.hint) << " server " << server;
        }
    }
}

TEST_F(WorkScreenSwitchTest, AScreensPanelsAreGoneOnTheNextScreen)
{
    const CString db = MakeItemDatabase();
    // No user door sets server mode without a listening socket.
    LeftPane()->ServerStarted("", "");
    // Every panel control the cases toggle starts hidden, so a later hidden check reflects a
    // switch and not the form's first state.
    for (int id : { IDC_WORK_SYNC_TABLES, IDC_WORK_SYNC_PRESET_LABEL, IDC_WORK_INSERT, IDC_WORK_DELETE,
             IDC_WORK_TRANS_ALL, IDC_WORK_TRANS_SELECT, IDC_WORK_RECV_ALL, IDC_WORK_RECV_SELECT,
             IDC_WORK_RECV_NUMBERS, IDC_WORK_SCALE_TRANS, IDC_WORK_SCALE_RECV_ALL, IDC_WORK_SCALE_RECV_PAGE,
             IDC_WORK_SCALE_RECV_SELECT, IDC_WORK_SCALE_TRANS_GROUP, IDC_WORK_RANGE_HINT, IDC_WORK_TRANS_STOP,
             IDC_WORK_EDIT_GROUP, IDC_WORK_TRANS_GROUP, IDC_WORK_SEND_LAMP, IDC_WORK_RECV_LAMP,
             IDC_WORK_PC_LABEL, IDC_WORK_SCALE_LABEL, IDC_WORK_PROGRESS, IDC_WORK_PROGRESS_GROUP,
             IDC_WORK_RESULT_RECV, IDC_WORK_RESULT_CLEAR, IDC_WORK_RESULT_RELOAD, IDC_WORK_RESULT_SUM,
             IDC_WORK_USER_LIST, IDC_WORK_LABEL_INSERT })
        EXPECT_FALSE(Visible(id)) << "start, control " << id;
    // The user management panel shown by Management.
    const std::vector<int> users = { IDC_WORK_USER_LIST, IDC_WORK_USER_LABEL, IDC_WORK_USER_REGISTER,
        IDC_WORK_USER_DELETE, IDC_WORK_USER_GROUP };
    // The user label panel shown by UserLabel.
    const std::vector<int> labels = { IDC_WORK_LABEL_INSERT, IDC_WORK_LABEL_DELETE, IDC_WORK_LABEL_RECV,
        IDC_WORK_LABEL_TRANS_ALL, IDC_WORK_LABEL_TRANS_SELECT, IDC_WORK_LABEL_IMAGE };
    struct Case {
        Screen hint;
        const char* query;
        std::vector<int> shown;
        std::vector<int> hidden;
    };
    // Each case lists the controls that must show and those that must be gone. The hidden list
    // names panels of the case just before it: e.g. Management after Item hides Item's stop,
    // progress and sync controls, and the last Item hides the label panel.
    const Case cases[] = {
        { Screen::Item, "Item_Read",
            { IDC_WORK_TRANS_STOP, IDC_WORK_PROGRESS_GROUP, IDC_WORK_PROGRESS, IDC_WORK_SYNC_TABLES },
            users },
        { Screen::Management, "Mg_Reg_Read", users,
            { IDC_WORK_TRANS_STOP, IDC_WORK_PROGRESS_GROUP, IDC_WORK_PROGRESS, IDC_WORK_SYNC_TABLES,
                IDC_WORK_SYNC_PRESET_LABEL } },
        { Screen::Preset, "Pre_Read", { IDC_WORK_SYNC_PRESET_LABEL }, users },
        { Screen::ScaleReg, "Scale_Reg_Read", { IDC_SCALE_REGISTER_LIST },
            { IDC_WORK_SYNC_TABLES, IDC_WORK_SYNC_PRESET_LABEL } },
        { Screen::Preset, "Pre_Read", { IDC_WORK_SYNC_PRESET_LABEL }, {} },
        { Screen::Management, "Mg_Reg_Read", users, { IDC_WORK_SYNC_PRESET_LABEL } },
        { Screen::Item, "Item_Read", { IDC_WORK_SYNC_TABLES }, {} },
        { Screen::ScaleTotal, "Scale_Result_All_Read",
            { IDC_WORK_RESULT_RECV, IDC_WORK_RESULT_CLEAR, IDC_WORK_RESULT_RELOAD, IDC_WORK_RESULT_SUM,
                IDC_WORK_PROGRESS_GROUP },
            { IDC_WORK_SYNC_TABLES, IDC_WORK_TRANS_STOP } },
        { Screen::UserLabel, "User_Label_Read", labels,
            { IDC_WORK_RESULT_RECV, IDC_WORK_RESULT_CLEAR, IDC_WORK_RESULT_RELOAD, IDC_WORK_RESULT_SUM } },
        { Screen::Item, "Item_Read", {}, labels },
    };
    for (const Case& c : cases) {
        Switch(c.hint, c.query, "vexo", c.hint == Screen::Management ? CString() : db);
        for (int id : c.shown)
            EXPECT_TRUE(Visible(id)) << HintOf(c.hint) << " control " << id;
        for (int id : c.hidden)
            EXPECT_FALSE(Visible(id)) << HintOf(c.hint) << " control " << id;
    }
}

TEST_F(WorkScreenSwitchTest, ItemTypeScreensPlaceTheGridAndTheProgressGroup)
{
    const CString db = MakeItemDatabase();
    // Maps a control's screen rectangle into the work screen's client coordinates, so the expected
    // rectangles are in the form's own frame.
    auto rectOf = [this](CWnd* window) {
        CRect rect;
        window->GetWindowRect(&rect);
        m_screen->ScreenToClient(&rect);
        return rect;
    };
    Switch(Screen::Item, "Item_Read", "vexo", db);
    // Item and ScaleInfo put the grid in different places, so a screen that did not move it would
    // keep the previous screen's rectangle.
    EXPECT_EQ(rectOf(&Grid()), CRect(30, 70, 750, 470));
    EXPECT_EQ(rectOf(m_screen->GetDlgItem(IDC_WORK_PROGRESS_GROUP)), CRect(200, 492, 330, 612));
    EXPECT_EQ(rectOf(m_screen->GetDlgItem(IDC_WORK_RECV_LAMP)), CRect(280, 565, 330, 615));
    Switch(Screen::ScaleInfo, "Scale_Info_Read", "vexo", db);
    EXPECT_EQ(rectOf(&Grid()), CRect(50, 60, 750, 410));
    EXPECT_EQ(GetWindowTextString(m_screen->GetDlgItem(IDC_WORK_SCALE_INFO_INSERT)->GetSafeHwnd()), "Insert");
    Switch(Screen::Preset, "Pre_Read", "vexo", db);
    // The keys are 57 px squares (109 - 52); the edit with id 659 is expected nine key widths to
    // the right of the first, at x 52 + 57 * 9 = 565.
    EXPECT_EQ(rectOf(m_screen->GetDlgItem(IDC_PRESET_FIRST_KEY)), CRect(52, 52, 109, 109));
    EXPECT_EQ(rectOf(m_screen->GetDlgItem(659)), CRect(52 + 57 * 9, 357, 109 + 57 * 9, 414));
    EXPECT_EQ(rectOf(m_screen->GetDlgItem(IDC_WORK_SCALE_TRANS_GROUP)), CRect(780, 60, 930, 310));
    // Only the page combo's top-left corner is checked.
    EXPECT_EQ(rectOf(m_screen->GetDlgItem(IDC_PRESET_PAGE)).TopLeft(), CPoint(630, 292));
    // No user door sets server mode without a listening socket.
    LeftPane()->ServerStarted("", "");
    // In server mode the user label screen puts its buttons, the progress group and the sync label
    // on rows 260 to 340.
    Switch(Screen::UserLabel, "User_Label_Read", "vexo", db);
    const std::pair<int, CRect> places[] = { { IDC_WORK_LABEL_INSERT, CRect(50, 270, 110, 300) },
        { IDC_WORK_LABEL_DELETE, CRect(120, 270, 180, 300) },
        { IDC_WORK_LABEL_TRANS_ALL, CRect(480, 270, 550, 300) },
        { IDC_WORK_LABEL_TRANS_SELECT, CRect(560, 270, 660, 300) },
        { IDC_WORK_LABEL_RECV, CRect(680, 270, 750, 300) },
        { IDC_WORK_LABEL_IMAGE, CRect(50, 310, 180, 340) },
        { IDC_WORK_PROGRESS_GROUP, CRect(190, 260, 475, 340) },
        { IDC_WORK_PC_LABEL, CRect(200, 278, 255, 298) }, { IDC_WORK_SEND_LAMP, CRect(200, 303, 245, 333) },
        { IDC_WORK_PROGRESS, CRect(270, 278, 365, 298) }, { IDC_WORK_SCALE_LABEL, CRect(375, 278, 460, 298) },
        { IDC_WORK_RECV_LAMP, CRect(375, 303, 420, 333) },
        { IDC_WORK_SYNC_PRESET_LABEL, CRect(480, 310, 610, 340) } };
    for (const auto& [id, rect] : places)
        EXPECT_EQ(rectOf(m_screen->GetDlgItem(id)), rect) << id;
}

TEST_F(WorkScreenSwitchTest, LogInHintsKeepTheItemScreenEditableAndTheMailboxUntouched)
{
    const CString db = MakeItemDatabase();
    // One item is stored, so the grid has a data row to edit at the end.
    Execute(db, { "INSERT INTO [Item]([item_num], [item_name], [mg_id]) VALUES('7', 'Apple', 'vexo')" });
    Switch(Screen::Item, "Item_Read", "vexo", db);
    // A word of a request being served, in the worker's mailbox no screen shows.
    MailboxProbe::SetText(m_screen->Context().DbMailbox(), IDC_MAILBOX_NAME, "Busy_Request");
    // The left pane's menu update rule: only the user id, then hint 8 or 9.
    for (Screen hint : { Screen::LoggedOut, Screen::LoggedIn, Screen::CommMode }) {
        // The user id is placed in the left pane's mailbox before each hint, following the menu
        // update rule described above.
        MailboxProbe::SetText(LeftPane()->Mailbox(), IDC_MAILBOX_TEXT, "vexo");
        CString empty;
        LeftPane()->SendHint(hint, &empty);
        // Only LoggedOut leaves the communication setup flag at 0; LoggedIn and CommMode set it to
        // 1.
        EXPECT_EQ(m_screen->GetCommSetupFlag(), hint == Screen::LoggedOut ? 0 : 1) << HintOf(hint);
        // None of the three hints changes the screen: caption, grid rows and Insert button stay as
        // they were.
        EXPECT_EQ(Caption(), "Item Display") << HintOf(hint);
        // Communication Setup reads the scales into the mailbox's request.
        if (hint != Screen::CommMode) {
            EXPECT_EQ(MailboxProbe::Text(m_screen->Context().DbMailbox(), IDC_MAILBOX_NAME), "Busy_Request")
                << HintOf(hint);
        }
        // One item gives three grid rows; the hints leave them in place.
        EXPECT_EQ(Grid().GetRowCount(), 3) << HintOf(hint);
        EXPECT_TRUE(Visible(IDC_WORK_INSERT)) << HintOf(hint);
    }
    // The edit is made only after the item screen's load has ended.
    ASSERT_TRUE(WaitForLoad());
    EditCell(1, ColumnOf("ITEM_NAME"), "Banana");
    EXPECT_EQ(FirstRow(db, "SELECT [item_name] FROM [Item]"), "Banana\tjo/");
}

TEST_F(WorkScreenSwitchTest, AHintDuringALoadIsDroppedAndOtherHintsOnlyMoveTheMailbox)
{
    const CString db = MakeItemDatabase();
    Switch(Screen::Item, "Item_Read", "vexo", db);
    // A load's lock and the words it leaves, set alone (a real load ends too
    // soon to be caught; the worker's mailbox shows nowhere).
    m_screen->Context().SetUpdateLock(1);
    MailboxProbe::SetText(LeftPane()->Mailbox(), IDC_MAILBOX_NAME, "Add_Read");
    MailboxProbe::SetText(LeftPane()->Mailbox(), IDC_MAILBOX_TEXT, "vexo");
    CString path = db;
    // With the update lock at 1, the Ingredient hint is dropped: the caption stays Item Display
    // and the left pane's mailbox keeps its query word.
    LeftPane()->SendHint(Screen::Ingredient, &path);
    EXPECT_EQ(Caption(), "Item Display");
    EXPECT_EQ(MailboxProbe::Text(LeftPane()->Mailbox(), IDC_MAILBOX_NAME), "Add_Read");
    // The lock is released first; a hint sent while it is still set would be dropped like the last
    // one.
    m_screen->Context().SetUpdateLock(0);
    // A hint above 19 moves the words into the screen (its query is a value
    // the next load takes; the worker's mailbox is left alone) and resets
    // the print kind, nothing else.
    m_screen->OnUpdate(LeftPane(), 42, &path);
    // The left pane's query word and user id are both emptied once the hint takes them.
    EXPECT_EQ(MailboxProbe::Text(LeftPane()->Mailbox(), IDC_MAILBOX_NAME), "");
    EXPECT_EQ(MailboxProbe::Text(LeftPane()->Mailbox(), IDC_MAILBOX_TEXT), "");
    // The user id from the left pane's text now sits in the screen's context.
    EXPECT_EQ(m_screen->Context().UserId(), "vexo");
    EXPECT_EQ(MailboxProbe::Text(m_screen->Context().DbMailbox(), IDC_MAILBOX_NAME), "");
    EXPECT_EQ(Caption(), "Item Display");
    EXPECT_EQ(m_screen->Print().GetPrintKind(), "");
    // The raw hint number is kept as the screen's current hint.
    EXPECT_EQ(m_screen->Context().Hint(), 42);
}

// The scale screens drop the left pane's choices from their hint on, until
// the scale register's load ends.
TEST_F(WorkScreenSwitchTest, TheScaleScreensLockFromTheirHint)
{
    const CString db = MakeItemDatabase();
    // Each pass waits for its load to end, because the lock this hint sets would otherwise drop
    // the next scale hint.
    for (const auto& [hint, query] : { std::pair { Screen::ScaleInfo, "Scale_Info_Read" },
             std::pair { Screen::ScaleRootInfo, "Scale_Root_Info_Read" },
             std::pair { Screen::ScaleReg, "Scale_Reg_Read" } }) {
        MailboxProbe::SetText(LeftPane()->Mailbox(), IDC_MAILBOX_NAME, query);
        MailboxProbe::SetText(LeftPane()->Mailbox(), IDC_MAILBOX_TEXT, "vexo");
        CString path = db;
        LeftPane()->SendHint(hint, &path);
        // The lock is already set when SendHint returns, before the load ends.
        EXPECT_TRUE(Locked()) << query;
        ASSERT_TRUE(WaitForLoad()) << query;
    }
}

TEST_F(WorkScreenSwitchTest, ACommandNeverActsOnARowClickedOnAnotherScreen)
{
    const CString db = MakeItemDatabase();
    Execute(db,
        { "INSERT INTO [Item]([item_num], [mg_id]) VALUES('7', 'vexo')",
            "INSERT INTO [Add]([num], [mg_id]) VALUES('1', 'vexo')",
            "INSERT INTO [Add]([num], [mg_id]) VALUES('2', 'vexo')" });
    // Two network settings rows give the root info screen a grid, but none of them is clicked
    // there.
    Execute("C:\\Windows\\system\\Manager\\Manager_ScaleInfo.mdb",
        { "INSERT INTO [Scale_Root_Info]([MyID]) VALUES('7')",
            "INSERT INTO [Scale_Root_Info]([MyID]) VALUES('8')" });
    // One scale is chosen, so the refusal below comes from the missing click and not from an empty
    // choice.
    m_screen->Scales().CommSettings().SetChosen({ "Scale name = A, Scale ID=1" });
    // A failed ASSERT in this lambda only leaves the lambda, not the test; it checks that row 1 is
    // clicked both in the screen's row state and in the grid's picks.
    auto clickItemRow = [&] {
        Switch(Screen::Item, "Item_Read", "vexo", db);
        ClickCell(1, 2);
        ASSERT_EQ(m_screen->Rows().GetClickedRow(), 1);
        ASSERT_EQ(Grid().Picks().clickRow, 1);
    };

    // Delete with nothing clicked here takes the last data row, not row 1.
    clickItemRow();
    Switch(Screen::Ingredient, "Add_Read", "vexo", db);
    // The switch clears the grid's pick and focus, so row 1 clicked on the item screen does not
    // carry over.
    EXPECT_EQ(Grid().Picks().clickRow, 0);
    EXPECT_EQ(Grid().GetFocusCell().row, -1);
    // With no row clicked, Delete removes the last data row: Add held 1 and 2, and only 1 is left
    // in the table and in the grid.
    ClickControl(IDC_WORK_DELETE);
    EXPECT_EQ(Column(db, "SELECT [num] FROM [Add]"), std::vector<CString> { "1" });
    EXPECT_EQ(Grid().GetItemText(1, 1), "1");

    // Trans of the network settings wants a row clicked on its own screen.
    clickItemRow();
    Switch(Screen::ScaleRootInfo, "Scale_Root_Info_Read", "vexo", db);
    ClickControl(IDC_WORK_SCALE_INFO_TRANS);
    ASSERT_EQ(m_boxes.Records().size(), 1u);
    // The send is refused with one box, and neither port log received anything.
    EXPECT_EQ(m_boxes.Records()[0].text, "Select a grid line");
    EXPECT_TRUE(m_port.m_serial.empty());
    EXPECT_TRUE(m_port.m_ethernet.empty());
}

// The form keeps button 1043 hidden and greyed: only its command reaches it.
TEST_F(WorkScreenSwitchTest, PortToggleAlternatesBetweenComOneAndComFive)
{
    // The port starts at 1, so the first command gives 5 and the second gives 1 again; the button
    // text follows the port each time.
    Command(*m_screen, IDC_WORK_COM_PORT_TOGGLE);
    EXPECT_EQ(m_screen->Scales().GetComPort(), 5);
    EXPECT_EQ(GetWindowTextString(m_screen->GetDlgItem(IDC_WORK_COM_PORT_TOGGLE)->GetSafeHwnd()), "com5");
    Command(*m_screen, IDC_WORK_COM_PORT_TOGGLE);
    EXPECT_EQ(m_screen->Scales().GetComPort(), 1);
    EXPECT_EQ(GetWindowTextString(m_screen->GetDlgItem(IDC_WORK_COM_PORT_TOGGLE)->GetSafeHwnd()), "com1");
}

TEST_F(WorkScreenSwitchTest, PresetKeysTakeCrLfLinesAndCountTheirLimitInCp949Bytes)
{
    const CString db = MakeItemDatabase();
    Switch(Screen::Preset, "Pre_Read", "vexo", db);
    CWnd& key = *m_screen->GetDlgItem(IDC_PRESET_FIRST_KEY);
    key.SetFocus();
    ASSERT_TRUE(AfxSimulateKey(key.GetSafeHwnd(), 'A', "A"));
    // A typed Enter is stored as CR LF, not a bare CR.
    ASSERT_TRUE(AfxSimulateKey(key.GetSafeHwnd(), VK_RETURN, "\r"));
    ASSERT_TRUE(AfxSimulateKey(key.GetSafeHwnd(), 'B', "B"));
    CString text;
    key.GetWindowText(text);
    EXPECT_EQ(text, "A\r\nB");
    // A text set by the program keeps its CR LF.
    key.SetWindowText("Pork\r\nbelly");
    // Pumps the queued messages once (the predicate never holds and the wait is 0), so any handler
    // that reacts to the set text has run before the text is read back.
    AfxPumpUntil([] { return false; }, 0);
    key.GetWindowText(text);
    EXPECT_EQ(text, "Pork\r\nbelly");
    // 20 bytes, what [Preset].[str] holds: ten Hangul syllables, the
    // eleventh does not go in.
    key.SetWindowText("");
    for (int i = 0; i < 11; ++i)
        AfxSimulateKey(key.GetSafeHwnd(), 0, "가");
    key.GetWindowText(text);
    EXPECT_EQ(text, "가가가가가가가가가가");
    key.SetWindowText("");
    for (int i = 0; i < 21; ++i)
        AfxSimulateKey(key.GetSafeHwnd(), 0, "x");
    key.GetWindowText(text);
    EXPECT_EQ(text, CString(std::string(20, 'x')));
}
