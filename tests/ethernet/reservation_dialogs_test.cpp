// The reservation dialogs against real databases: what Setup refuses and
// stores (rows per scale, item copies once), how Scale List picks scales, and
// what the Info List shows and deletes.

#include <functional>

#include "db/store_paths.h"
#include "ethernet/reservation_dialogs.h"
#include "ethernet/reservation_host.h"
#include "platform/wnd/controls/button.h"
#include "resources/calvorn_ids.h"
#include "tests/ethernet/reservation_fixture.h"
#include "tests/support/click_at.h"
#include "tests/support/icon_check.h"
#include "tests/support/pixels.h"

namespace {

// A host that answers the dialogs with fixed values: no window, no transfer running, and "kim" as
// the logged-in manager. Its one piece of state is m_cancelled, which collects every number passed
// to CancelReservationThreads so the delete tests can check which reservations had their threads
// cancelled, and in what order.
class RecordingHost : public CReservationHost {
public:
    virtual ~RecordingHost() = default;
    HWND GetReservationWindow() const override { return nullptr; }
    int GetTransferActive() const override { return 0; }
    CString GetLoggedInManagerId() const override { return "kim"; }
    void FlashReservationLamp() override { }
    void CancelReservationThreads(long number) override { m_cancelled.push_back(number); }
    // The boxes as the user sees them.
    int JobMessageBox(const CString& text, UINT type) override { return AfxMessageBox(text, type); }
    // The delete test reads this question's text, caption and type back from MessageBoxScript. So
    // the call goes to the plain ::MessageBox rather than being answered inside the host.
    int JobQuestion(const CString& text, const CString& caption, UINT type) override
    {
        return ::MessageBox(nullptr, text, caption, type);
    }
    // Appended in call order and never cleared by the host, so a test sees every cancellation made
    // since the fixture was built.
    std::vector<long> m_cancelled;
};

class ReservationDialogTest : public ReservationFixture {
protected:
    // Each test starts with three items in the test item database. Item 5 is kim's and fills every
    // column. Item 6 is kim's, has a quote in its name and leaves most columns NULL. Item 7
    // belongs to lee, so a Setup run as kim must not copy it.
    ReservationDialogTest()
    {
        Execute(kTestItemDb,
            {
                "INSERT INTO [Item]([item_num], [item_name], [item_name2], [unitprice], [fix_price], [land], "
                "[pos_flg], [pos_code], [piece], [weight], [fmark], [pos_kind], [dateprint], [limit_day], "
                "[additem], [mg_id]) VALUES('5', 'Apple', NULL, '1200', '0', '3', '20', '123', '1', '0', "
                "'0', "
                "'0', '1', '3', '2', 'kim')",
                "INSERT INTO [Item]([item_num], [item_name], [item_name2], [unitprice], [mg_id]) "
                "VALUES('6', 'Kim''s pear', '배', '900', 'kim')",
                "INSERT INTO [Item]([item_num], [item_name], [mg_id]) VALUES('7', 'Lee plum', 'lee')",
            });
    }

    // Runs dialog with action; the focused control's id afterwards goes to focus.
    INT_PTR Run(CDialog& dialog, std::function<void(CDialog&)> action, int* focus = nullptr)
    {
        // The script is pushed before DoModal so it runs while the dialog is live. The focus is
        // read after the action, so a refusal's box has already moved the focus to the field it
        // blames. The return value is DoModal's result; anything but IDOK means OK did not end the
        // dialog.
        ModalDialogScript::Push([action, focus](CDialog& d) {
            action(d);
            if (focus) {
                // With no focused window the recorded id is 0, which matches no control id.
                CWnd* focused = CWnd::GetFocus();
                *focus = focused ? focused->GetDlgCtrlID() : 0;
            }
        });
        return dialog.DoModal();
    }

    // Fills all five time edits in one call. A period that blanks or zeroes some of them must be
    // checked before this, or the dialog may overwrite what was filled.
    static void FillTime(CDialog& d, const char* year, const char* month, const char* day, const char* hour,
        const char* minute)
    {
        d.SetDlgItemText(IDC_RESV_YEAR, year);
        d.SetDlgItemText(IDC_RESV_MONTH, month);
        d.SetDlgItemText(IDC_RESV_DAY, day);
        d.SetDlgItemText(IDC_RESV_HOUR, hour);
        d.SetDlgItemText(IDC_RESV_MINUTE, minute);
    }

    // A period chosen by a click at its place, inside the "Period" group box.
    static void Check(CDialog& d, int radio) { EXPECT_TRUE(ClickAtControl(d, radio)) << radio; }

    // Row 0 of the item grid, and the cells below and right of it that a user
    // could edit.
    static std::vector<CString> Headings(CGridCtrl& grid)
    {
        // Reads row 0 across every column, fixed ones included, so the first heading is the fixed
        // column's "*".
        std::vector<CString> headings;
        for (int c = 0; c < grid.GetColumnCount(); ++c)
            headings.push_back(grid.GetItemText(0, c));
        return headings;
    }
    static int EditableCells(CGridCtrl& grid)
    {
        // Counts only non-fixed cells. A result of 0 means the user can edit nothing in the item
        // grid.
        int editable = 0;
        for (int r = grid.GetFixedRowCount(); r < grid.GetRowCount(); ++r)
            for (int c = grid.GetFixedColumnCount(); c < grid.GetColumnCount(); ++c)
                editable += grid.IsCellEditable(r, c) ? 1 : 0;
        return editable;
    }

    // The item grid (1112) the user sees.
    static CGridCtrl& Grid(CDialog& d) { return *dynamic_cast<CGridCtrl*>(d.GetDlgItem(IDC_RESV_ITEM_GRID)); }
    // The list box the user sees.
    static CListBox& List(CDialog& d, int id) { return *dynamic_cast<CListBox*>(d.GetDlgItem(id)); }
    static std::vector<CString> Lines(CListBox& list)
    {
        // Copies every line in index order, so an empty list gives an empty vector and a repeated
        // line appears twice.
        std::vector<CString> lines;
        for (int i = 0; i < list.GetCount(); ++i) {
            CString line;
            list.GetText(i, line);
            lines.push_back(line);
        }
        return lines;
    }

    // The icon button's tip.
    static CString Tip(CDialog& d, int id)
    {
        // A control that is not an icon button returns a marker text instead of being
        // dereferenced. A wrong control type then shows up as a failed comparison, not a crash.
        auto* button = dynamic_cast<CIconButton*>(d.GetDlgItem(id));
        if (!button)
            return "<no icon button>";
        CString tip;
        button->GetToolTip().GetText(tip, button, 1);
        return tip;
    }
    static CString Text(CDialog& d, int id)
    {
        CString text;
        d.GetDlgItemText(id, text);
        return text;
    }

    void Setup(CReservationSetupDlg& dialog, int kind, std::vector<int> numbers)
    {
        // Pads the item numbers with zeros up to kReservationItemLimit. For example, { 6, 5, 7 }
        // becomes 6, 5, 7 followed by zeros. The input always names manager "kim" and the test
        // item database.
        numbers.resize(kReservationItemLimit, 0);
        dialog.SetInput({ "kim", kind, kTestItemDb, numbers });
    }

    std::vector<std::string> ReservationRows()
    {
        // Each row comes back as its columns joined by "|", in ID order, which is the order the
        // dialog stored them.
        return Rows(kReservationDatabase,
            "SELECT [reservation_num], [reservation_period], [mg_id], [year], [month], [day], [hour], [min], "
            "[reservation_kind], [ip], [reservation_trans], [reservation_status] FROM [Reservation_Table] "
            "ORDER BY "
            "[ID]");
    }
    std::vector<std::string> CopyRows()
    {
        // The item copies kept in the reservation database, with the reservation number, period
        // and transfer columns each copy carries.
        return Rows(kReservationDatabase,
            "SELECT [item_num], [item_name], [item_name2], [unitprice], [fix_price], [pos_code], [additem], "
            "[mg_id], [reservation_num], [reservation_period], [reservation_trans] FROM [Item] ORDER BY "
            "[ID]");
    }

    RecordingHost m_host;
};

// The three items are given as 6, 5, 7, but only kim's 6 and 5 are copied, in that order, and only
// once for both scales. Two scale addresses end in a line end, so two reservation rows are stored.
// The third address has no line end and is dropped.
TEST_F(ReservationDialogTest, SetupStoresOneRowPerScaleAndTheItemCopiesOnce)
{
    CReservationSetupDlg dialog { m_host };
    Setup(dialog, 1, { 6, 5, 7 }); // 7 is another manager's item
    CString number, manager;
    BOOL managerEnabled = TRUE, numberEnabled = TRUE, scalesEnabled = TRUE;
    int rows = 0;
    int fixed = 0;
    CString row1, row2, nameCell, emptyCell, marker;
    std::vector<CString> headings;
    int editable = -1;
    const INT_PTR result = Run(dialog, [&](CDialog& d) {
        number = Text(d, IDC_RESV_NUMBER);
        manager = Text(d, IDC_RESV_MANAGER);
        managerEnabled = d.GetDlgItem(IDC_RESV_MANAGER)->IsWindowEnabled();
        numberEnabled = d.GetDlgItem(IDC_RESV_NUMBER)->IsWindowEnabled();
        scalesEnabled = d.GetDlgItem(IDC_RESV_SCALES)->IsWindowEnabled();
        rows = Grid(d).GetRowCount();
        // Packs both fixed counts into one number as rows × 10 + columns. The expected 11 means
        // one fixed row and one fixed column.
        fixed = Grid(d).GetFixedRowCount() * 10 + Grid(d).GetFixedColumnCount();
        row1 = Grid(d).GetItemText(1, 0);
        row2 = Grid(d).GetItemText(2, 0);
        nameCell = Grid(d).GetItemText(1, 2);
        emptyCell = Grid(d).GetItemText(2, 3);
        // Reads the last row. With two items, rows is 4, so this is row 3: heading, item 6, item
        // 5, marker.
        marker = Grid(d).GetItemText(rows - 1, 0);
        headings = Headings(Grid(d));
        editable = EditableCells(Grid(d));
        FillTime(d, "2007", "3", "5", "9", "8");
        d.SetDlgItemText(
            IDC_RESV_SCALES, "127.0.0.5\r\n127.0.0.6\r\n10.0.0.9"); // the last line has no line end
        AfxClickDlgButton(d, IDOK);
    });
    ASSERT_EQ(result, IDOK);
    EXPECT_EQ(number, "1");
    EXPECT_EQ(manager, "kim");
    EXPECT_FALSE(managerEnabled);
    EXPECT_FALSE(numberEnabled);
    EXPECT_FALSE(scalesEnabled);
    // The grid's order follows the given numbers. Row 1 is item 6, whose name cell holds the
    // quote, and row 2 is item 5, whose NULL item_name2 is the empty cell at column 3.
    EXPECT_EQ(rows, 4); // heading, two items, marker
    EXPECT_EQ(fixed, 11);
    EXPECT_EQ(row1, "List 1");
    EXPECT_EQ(row2, "List 2");
    EXPECT_EQ(nameCell, "Kim's pear");
    EXPECT_EQ(emptyCell, ""); // NULL is shown empty
    EXPECT_EQ(marker, "-->");
    EXPECT_EQ(headings,
        (std::vector<CString> { "*", "ITEM_NUM", "ITEM_NAME", "ITEM_NAME2", "UNITPRICE", "FIX_PRICE", "LAND",
            "POS_FLG", "POS_CODE", "PIECE", "WEIGHT", "FMARK", "POS_KIND", "DATEPRINT", "LIMIT_DAY",
            "INGREDIENT", "ID" }));
    // The grid only displays items; no data cell is editable.
    EXPECT_EQ(editable, 0);
    EXPECT_EQ(dialog.GetNumber(), 1);
    // Both rows share number 1, period 0, the same time and kind 1. They differ only in the scale
    // address and start as "wait".
    EXPECT_EQ(ReservationRows(),
        (std::vector<std::string> {
            "1|0|kim|2007|3|5|9|8|1|127.0.0.5|0|wait",
            "1|0|kim|2007|3|5|9|8|1|127.0.0.6|0|wait",
        }));
    // Empty cells are stored as "0"; a quote in a name is stored intact.
    EXPECT_EQ(CopyRows(),
        (std::vector<std::string> {
            "6|Kim's pear|배|900|0|0|0|kim|1|0|0",
            "5|Apple|0|1200|0|123|2|kim|1|0|0",
        }));
    // A successful store shows no box at all.
    EXPECT_EQ(m_boxes.Records().size(), 0u);
}

// Item 8's long name must widen column 2 (ITEM_NAME) beyond column 6 (LAND), whose texts are
// short.
TEST_F(ReservationDialogTest, ItemColumnsAreWideEnoughForTheirTexts)
{
    Execute(kTestItemDb,
        { "INSERT INTO [Item]([item_num], [item_name], [mg_id]) VALUES('8', "
          "'Extra large watermelon, sliced', 'kim')" });
    CReservationSetupDlg dialog { m_host };
    Setup(dialog, 1, { 8 });
    int nameWidth = 0, landWidth = 0;
    Run(dialog, [&](CDialog& d) {
        nameWidth = Grid(d).GetColumnWidth(2);
        landWidth = Grid(d).GetColumnWidth(6);
    });
    EXPECT_GT(nameWidth, landWidth);
}

// Numbers 1 (lee's) and 3 (kim's) are taken, so the lowest free number is 2. Another manager's
// reservation still occupies its number.
TEST_F(ReservationDialogTest, SetupTakesTheFirstFreeNumberOfAnyManager)
{
    StoreReservation(MakeRow(1, 0, "lee", "1.1.1.1"));
    StoreReservation(MakeRow(3, 0, "kim", "1.1.1.1"));
    CReservationSetupDlg dialog { m_host };
    Setup(dialog, 1, {});
    CString number;
    Run(dialog, [&](CDialog& d) { number = Text(d, IDC_RESV_NUMBER); });
    EXPECT_EQ(number, "2");
    EXPECT_EQ(dialog.IsNumberFree(), 2);
}

TEST_F(ReservationDialogTest, SetupRefusesAndKeepsTheFocusOnTheField)
{
    // Each case names the period radio, the five time fields, the scale text, the one box expected
    // and the control that must hold the focus after it.
    struct Case {
        int radio;
        const char *year, *month, *day, *hour, *minute, *scales;
        const char* message;
        int focus;
    } cases[] = {
        { IDC_RESV_ONCE, "2007", "3", "5", "9", "6", "1.1.1.1\r\n", "Minute Input error.", IDC_RESV_MINUTE },
        { IDC_RESV_ONCE, "2007", "2", "5", "9", "6", "1.1.1.1\r\n", "Month Input error.", IDC_RESV_MONTH },
        { IDC_RESV_ONCE, "2007", "4", "31", "9", "6", "1.1.1.1\r\n", "Day Input error.", IDC_RESV_DAY },
        { IDC_RESV_ONCE, "2007", "3", "5", "24", "0", "1.1.1.1\r\n", "Hour Input error.", IDC_RESV_HOUR },
        { IDC_RESV_ONCE, "07", "3", "5", "10", "0", "1.1.1.1\r\n", "Year Input error.", IDC_RESV_YEAR },
        { IDC_RESV_ONCE, "2007", "3", "5", "10", "0", "", "Select Scales.", IDC_RESV_SCALES },
        { IDC_RESV_ONCE, "2007", "3", "5", "10", "0", "1.1.1.1", "Select Scales.",
            IDC_RESV_SCALES }, // no line end
        { IDC_RESV_EVERY_DAY, "", "", "", "8", "60", "1.1.1.1\r\n", "Minute Input error.", IDC_RESV_MINUTE },
        { IDC_RESV_WEEK, "", "", "", "", "", "", "Select Scales.", IDC_RESV_SCALES },
    };
    // Every case uses a fresh dialog and item 5. No case may leave anything in the reservation
    // database, which is checked once after the loop.
    for (const auto& c : cases) {
        // The trace names the period, the time and the expected message, so a failure points at
        // the case that failed.
        SCOPED_TRACE(testing::Message() << c.radio << " " << c.hour << ":" << c.minute << " " << c.message);
        // Cleared per case, so Count() reports only this case's boxes and exactly one is required.
        MessageBoxScript::Reset();
        CReservationSetupDlg dialog { m_host };
        Setup(dialog, 1, { 5 });
        int focus = 0;
        const INT_PTR result = Run(
            dialog,
            [&](CDialog& d) {
                Check(d, c.radio);
                // The every-day period fills the date edits with "0", the values that period shows
                // itself. Only hour and minute are then put to the test.
                if (c.radio != IDC_RESV_EVERY_DAY)
                    FillTime(d, c.year, c.month, c.day, c.hour, c.minute);
                else
                    FillTime(d, "0", "0", "0", c.hour, c.minute);
                // A scale line without "\r\n" is refused like an empty box, with the same message
                // and focus.
                d.SetDlgItemText(IDC_RESV_SCALES, c.scales);
                AfxClickDlgButton(d, IDOK);
            },
            &focus);
        EXPECT_EQ(result, IDCANCEL);
        ASSERT_EQ(MessageBoxScript::Count(), 1u);
        EXPECT_EQ(MessageBoxScript::Records()[0].text, c.message);
        EXPECT_EQ(focus, c.focus);
    }
    // Neither Reservation_Table nor the item copies gained a row from any refused case.
    EXPECT_TRUE(ReservationRows().empty());
    EXPECT_TRUE(CopyRows().empty());
}

TEST_F(ReservationDialogTest, WithoutAReservationDatabaseNothingIsNumberedOrStored)
{
    // Overwrites the reservation database file with plain text, so every database open in the
    // dialog fails.
    TempDataRoot::WriteAll(m_root.Native(kReservationDatabase), "not a database");
    CReservationSetupDlg dialog { m_host };
    Setup(dialog, 1, { 5 });
    CString number;
    std::size_t boxesAtStart = 0;
    const INT_PTR result = Run(dialog, [&](CDialog& d) {
        number = Text(d, IDC_RESV_NUMBER);
        boxesAtStart = MessageBoxScript::Count();
        FillTime(d, "2007", "3", "5", "9", "8");
        d.SetDlgItemText(IDC_RESV_SCALES, "127.0.0.5\r\n");
        AfxClickDlgButton(d, IDOK);
    });
    EXPECT_EQ(result, IDCANCEL); // OK did not end it
    // Without a database no number is chosen, and the number edit shows "0".
    EXPECT_EQ(number, "0");
    // Exactly one box had been shown by the time the script ran: the error from opening the
    // database while the dialog started.
    EXPECT_EQ(boxesAtStart, 1u); // the database's error
    // Every box in this run carries the stop icon, including any shown when OK was clicked.
    for (const MessageBoxRecord& box : m_boxes.Records())
        EXPECT_TRUE(box.type & MB_ICONSTOP) << box.text.Str();
    // The bad file is left byte for byte as it was; nothing was written into it.
    EXPECT_EQ(TempDataRoot::ReadAll(m_root.Native(kReservationDatabase)), "not a database");
}

// Kind 2 reserves no items, so the grid has only its heading row and the marker row. The test
// walks the period radios and stores an every-day row.
TEST_F(ReservationDialogTest, PeriodsSetTheDateEditsAndAreStored)
{
    CReservationSetupDlg dialog { m_host };
    Setup(dialog, 2, { 5 });
    CString year, month, day;
    BOOL yearEnabled = TRUE, yearEnabledAgain = FALSE;
    CString yearAgain = "x";
    int gridRows = 0;
    int periodWeek = -1;
    std::vector<CString> headings;
    CString marker;
    int editable = -1;
    std::vector<LRESULT> checksAtStart;
    const INT_PTR result = Run(dialog, [&](CDialog& d) {
        // Records the radios' states before anything is clicked. Only "once" starts checked.
        for (int radio : { IDC_RESV_ONCE, IDC_RESV_EVERY_DAY, IDC_RESV_WEEK })
            checksAtStart.push_back(d.SendDlgItemMessage(radio, BM_GETCHECK, 0, 0));
        gridRows = Grid(d).GetRowCount();
        headings = Headings(Grid(d));
        marker = Grid(d).GetItemText(1, 0);
        editable = EditableCells(Grid(d));
        Check(d, IDC_RESV_WEEK);
        // Read while the week radio is checked, giving the period value 2.
        periodWeek = dialog.GetPeriod();
        Check(d, IDC_RESV_ONCE);
        FillTime(d, "2010", "1", "1", "1", "1");
        // Switching to every day replaces the filled date with "0" in year, month and day and
        // disables those edits.
        Check(d, IDC_RESV_EVERY_DAY);
        year = Text(d, IDC_RESV_YEAR);
        month = Text(d, IDC_RESV_MONTH);
        day = Text(d, IDC_RESV_DAY);
        yearEnabled = d.GetDlgItem(IDC_RESV_YEAR)->IsWindowEnabled();
        // Going back to once empties the year rather than restoring "2010", and enables it again.
        Check(d, IDC_RESV_ONCE);
        yearAgain = Text(d, IDC_RESV_YEAR);
        yearEnabledAgain = d.GetDlgItem(IDC_RESV_YEAR)->IsWindowEnabled();
        Check(d, IDC_RESV_EVERY_DAY);
        d.SetDlgItemText(IDC_RESV_HOUR, "23");
        d.SetDlgItemText(IDC_RESV_MINUTE, "5");
        d.SetDlgItemText(IDC_RESV_SCALES, "10.0.0.1\r\n");
        AfxClickDlgButton(d, IDOK);
    });
    ASSERT_EQ(result, IDOK);
    EXPECT_EQ(checksAtStart, (std::vector<LRESULT> { BST_CHECKED, BST_UNCHECKED, BST_UNCHECKED })) << "once";
    EXPECT_EQ(gridRows, 2); // another kind: no items
    EXPECT_EQ(headings, (std::vector<CString> { "*", "*" }));
    EXPECT_EQ(marker, "-->");
    EXPECT_EQ(editable, 0);
    EXPECT_EQ(periodWeek, 2);
    EXPECT_EQ(year, "0");
    EXPECT_EQ(month, "0");
    EXPECT_EQ(day, "0");
    EXPECT_FALSE(yearEnabled);
    EXPECT_EQ(yearAgain, "");
    EXPECT_TRUE(yearEnabledAgain);
    // Period 1 is every day, with a zero date, 23:05, kind 2 and one scale. Kind 2 stores no item
    // copies.
    EXPECT_EQ(ReservationRows(), (std::vector<std::string> { "1|1|kim|0|0|0|23|5|2|10.0.0.1|0|wait" }));
    EXPECT_TRUE(CopyRows().empty());
}

TEST_F(ReservationDialogTest, ScalesComeFromTheManagersRegister)
{
    CReservationSetupDlg dialog { m_host };
    Setup(dialog, 1, {});
    // With the register still empty, the scales button only shows "Not Found Scale." and opens no
    // list.
    Run(dialog, [&](CDialog& d) { AfxClickDlgButton(d, IDC_RESV_SCALES_BUTTON); });
    ASSERT_EQ(MessageBoxScript::Count(), 1u);
    EXPECT_EQ(MessageBoxScript::Records()[0].text, "Not Found Scale.");

    // Four register rows are added. The NULL-address scale and lee's scale must not be offered to
    // kim, leaving front and back.
    Execute(kManagerDatabase,
        {
            "INSERT INTO [ScaleMG]([scale_name], [ip], [mg_id]) VALUES('front', '10.0.0.1', 'kim')",
            "INSERT INTO [ScaleMG]([scale_name], [ip], [mg_id]) VALUES('serial', NULL, 'kim')",
            "INSERT INTO [ScaleMG]([scale_name], [ip], [mg_id]) VALUES('back', '10.0.0.2', 'kim')",
            "INSERT INTO [ScaleMG]([scale_name], [ip], [mg_id]) VALUES('lees', '10.0.0.3', 'lee')",
        });
    MessageBoxScript::Reset();
    std::vector<CString> offered;
    CString scales;
    CReservationSetupDlg second { m_host };
    Setup(second, 1, {});
    Run(second, [&](CDialog& d) {
        ModalDialogScript::Push([&](CDialog& list) {
            offered = Lines(List(list, IDC_SCALE_LIST_ALL));
            List(list, IDC_SCALE_LIST_ALL).SetCurSel(1);
            AfxClickDlgButton(list, IDC_SCALE_LIST_SELECT);
            AfxClickDlgButton(list, IDOK);
        });
        AfxClickDlgButton(d, IDC_RESV_SCALES_BUTTON);
        scales = Text(d, IDC_RESV_SCALES);
    });
    EXPECT_EQ(offered,
        (std::vector<CString> { "Scale name = front, IP=10.0.0.1", "Scale name = back, IP=10.0.0.2" }));
    // The chosen address is written with its line end, the form the scales edit needs to count it.
    EXPECT_EQ(scales, "10.0.0.2\r\n");
    EXPECT_EQ(second.GetScaleCount(), 1);
    EXPECT_EQ(MessageBoxScript::Count(), 0u);
}

TEST_F(ReservationDialogTest, ScaleListSelectsRemovesAndSelectsAll)
{
    CScaleListDlg dialog;
    // A name may hold "IP=": the address is what follows the last ", IP=".
    dialog.SetRows("a\tjo/1.1.1.1\tjo/b\tjo/NULL\tjo/SHIP=2\tjo/3.3.3.3\tjo/");
    // Row b has a NULL address and is not offered, so the list shows a and c. Their texts are
    // built here for the comparisons below.
    const CString a = "Scale name = a, IP=1.1.1.1", c = "Scale name = SHIP=2, IP=3.3.3.3";
    std::vector<std::vector<CString>> chosen;
    std::vector<CString> offered;
    const INT_PTR result = Run(dialog, [&](CDialog& d) {
        CListBox& all = List(d, IDC_SCALE_LIST_ALL);
        CListBox& picked = List(d, IDC_SCALE_LIST_CHOSEN);
        offered = Lines(all);
        // Select with no selected line adds nothing, which gives the first empty snapshot.
        AfxClickDlgButton(d, IDC_SCALE_LIST_SELECT); // nothing selected: nothing happens
        chosen.push_back(Lines(picked));
        all.SetCurSel(0);
        AfxClickDlgButton(d, IDC_SCALE_LIST_SELECT);
        // Selecting the same line twice adds it twice; the chosen list keeps duplicates.
        AfxClickDlgButton(d, IDC_SCALE_LIST_SELECT); // the same scale twice
        all.SetCurSel(1);
        AfxClickDlgButton(d, IDC_SCALE_LIST_SELECT);
        chosen.push_back(Lines(picked));
        picked.SetCurSel(1);
        AfxClickDlgButton(d, IDC_SCALE_LIST_REMOVE);
        chosen.push_back(Lines(picked));
        AfxClickDlgButton(d, IDC_SCALE_LIST_REMOVE); // the selection went with the line
        chosen.push_back(Lines(picked));
        // Checking "All Select" replaces the chosen list with every offered scale, a and c. It
        // does not append them to what is already chosen.
        d.SendDlgItemMessage(IDC_SCALE_LIST_ALL_SELECT, BM_SETCHECK, BST_CHECKED);
        AfxClickDlgButton(d, IDC_SCALE_LIST_ALL_SELECT);
        chosen.push_back(Lines(picked));
        // Unchecking it empties the chosen list.
        d.SendDlgItemMessage(IDC_SCALE_LIST_ALL_SELECT, BM_SETCHECK, BST_UNCHECKED);
        AfxClickDlgButton(d, IDC_SCALE_LIST_ALL_SELECT);
        chosen.push_back(Lines(picked));
        d.SendDlgItemMessage(IDC_SCALE_LIST_ALL_SELECT, BM_SETCHECK, BST_CHECKED);
        AfxClickDlgButton(d, IDC_SCALE_LIST_ALL_SELECT);
        picked.SetCurSel(0);
        AfxClickDlgButton(d, IDC_SCALE_LIST_REMOVE);
        chosen.push_back(Lines(picked));
        AfxClickDlgButton(d, IDOK);
    });
    ASSERT_EQ(result, IDOK);
    EXPECT_EQ(offered, (std::vector<CString> { a, c }));
    EXPECT_EQ(chosen,
        (std::vector<std::vector<CString>> { {}, { a, a, c }, { a, c }, { a, c }, { a, c }, {}, { c } }));
    EXPECT_EQ(dialog.GetResult(), "3.3.3.3\r\n");
    EXPECT_EQ(dialog.GetCount(), 1);
}

TEST_F(ReservationDialogTest, ScaleListButtonsShowTheirCaptionsWhole)
{
    // A caption cut by its button runs into the button's edge; a whole one
    // ends inside the border with room to spare.
    CScaleListDlg list;
    // With no register rows, the buttons are drawn with their captions alone.
    list.SetRows(kDbNoRows);
    Run(list, [&](CDialog& d) {
        for (UINT id : { IDC_SCALE_LIST_SELECT, IDC_SCALE_LIST_REMOVE, IDOK, IDCANCEL }) {
            SCOPED_TRACE(id);
            Snapshot shot(*d.GetDlgItem(id));
            ASSERT_TRUE(shot.Ok());
            // Looks for button-text colour inside a 2-pixel inset. Its right edge must end at
            // least 4 pixels inside the button; for example, a 75-pixel-wide shot needs ink.right
            // ≤ 71.
            const CRect ink
                = shot.InkOf(GetSysColor(COLOR_BTNTEXT), CRect(2, 2, shot.Width() - 2, shot.Height() - 2));
            EXPECT_FALSE(ink.IsRectEmpty());
            EXPECT_LE(ink.right, shot.Width() - 4);
        }
    });
}

TEST_F(ReservationDialogTest, ButtonsShowTheirIconsAndTips)
{
    struct Expected {
        int id;
        int icon;
        const char* tip;
    };
    // Checks each listed button's tip text and whether it shows the given icon id. The tip is used
    // as the trace, so a failure names the button.
    const auto check = [](CDialog& d, std::initializer_list<Expected> buttons) {
        for (const Expected& e : buttons) {
            SCOPED_TRACE(e.tip);
            EXPECT_EQ(Tip(d, e.id), e.tip);
            EXPECT_TRUE(ShowsIcon(d, e.id, e.icon));
        }
    };
    CReservationSetupDlg setup { m_host };
    Setup(setup, 1, {});
    Run(setup, [&](CDialog& d) { check(d, { { IDOK, 163, "Ok" }, { IDCANCEL, 162, "Cancel" } }); });
    CScaleListDlg list;
    list.SetRows(kDbNoRows);
    CString allSelect;
    int offered = -1;
    Run(list, [&](CDialog& d) {
        check(d,
            { { IDOK, 163, "Ok" }, { IDCANCEL, 162, "Cancel" }, { IDC_SCALE_LIST_SELECT, 170, "Select" },
                { IDC_SCALE_LIST_REMOVE, 171, "Remove" } });
        allSelect = Text(d, IDC_SCALE_LIST_ALL_SELECT);
        offered = List(d, IDC_SCALE_LIST_ALL).GetCount();
    });
    // "All Select" is a check box with a caption, not an icon button, so only its text is checked.
    EXPECT_EQ(allSelect, "All Select");
    EXPECT_EQ(offered, 0); // no register rows
}

// Four reservation rows are stored first. Number 1 appears twice, for two scales, with copies of
// items 5 and 6. Number 2 is lee's every-day row of kind 2. Number 3 is kim's, with a copy of item
// 9. The list dialog is created modeless and destroyed with the fixture.
class ReservationListTest : public ReservationDialogTest {
protected:
    ReservationListTest()
    {
        StoreReservation(MakeRow(1, 0, "kim", "10.0.0.1"), { { "5", "Apple" }, { "6", "Pear" } });
        StoreReservation(MakeRow(1, 0, "kim", "10.0.0.2"));
        // Number 2 shows in the list as period Day and kind Add.
        ReservationRow daily = MakeRow(2, 1, "lee", "10.0.0.3", "0", "0", "0", "8", "0", 2);
        StoreReservation(daily);
        StoreReservation(MakeRow(3, 0, "kim", "10.0.0.4"), { { "9", "Plum" } });
        m_dialog.Create(IDD_RESERVATION_LIST, nullptr);
    }
    ~ReservationListTest() override { m_dialog.DestroyWindow(); }

    std::vector<CString> Lines()
    {
        std::vector<CString> lines;
        for (int i = 0; i < List().GetItemCount(); ++i)
            lines.push_back(List().GetItemText(i, 0));
        return lines;
    }
    // Reload refills the list for the given manager id each time it is called.
    void Load(const char* manager) { m_dialog.Reload(manager); }
    // The list control (1127) the user sees.
    CListCtrl& List() { return *dynamic_cast<CListCtrl*>(m_dialog.GetDlgItem(IDC_RESV_LIST)); }

    CReservationListDlg m_dialog { m_host };
};

TEST_F(ReservationListTest, ListsTheManagersRowsOrEveryRowForTheAdministrator)
{
    // kim sees only his own three rows, in stored order. lee's number 2 is left out.
    Load("kim");
    EXPECT_EQ(List().GetColumnCount(), 1);
    EXPECT_EQ(List().GetColumnHeading(0), "Reservation Information");
    EXPECT_EQ(List().GetColumnWidth(0), 1000);
    EXPECT_EQ(Lines(),
        (std::vector<CString> {
            "R_Num=1#R_period=One#manager=kim#Time=200703050907#R_kind=Item#IP=10.0.0.1#R_mode=send#R_status="
            "wait#&",
            "R_Num=1#R_period=One#manager=kim#Time=200703050907#R_kind=Item#IP=10.0.0.2#R_mode=send#R_status="
            "wait#&",
            "R_Num=3#R_period=One#manager=kim#Time=200703050907#R_kind=Item#IP=10.0.0.4#R_mode=send#R_status="
            "wait#&",
        }));
    // Under "vexo" all four rows are listed, and the reload keeps a single column rather than
    // adding another.
    Load("vexo");
    EXPECT_EQ(List().GetColumnCount(), 1); // loaded again under the one column
    ASSERT_EQ(Lines().size(), 4u);
    EXPECT_EQ(Lines()[2],
        "R_Num=2#R_period=Day#manager=lee#Time=000000800#R_kind= "
        "Add#IP=10.0.0.3#R_mode=send#R_status=wait#&");
    CString hint;
    m_dialog.GetDlgItemText(IDC_RESV_LIST_HINT, hint);
    EXPECT_EQ(hint, "ENG삭제시 R_num과 동일한 정보는 모두 삭제됩니다.");
}

TEST_F(ReservationListTest, DeleteRemovesEveryRowAndCopyOfTheNumber)
{
    // The dialog was created but never shown, so it starts hidden.
    Load("vexo");
    EXPECT_FALSE(m_dialog.IsWindowVisible());
    // With no line clicked, delete only asks the user to select one. The dialog is shown again
    // after the box.
    AfxClickDlgButton(m_dialog, IDC_RESV_LIST_DELETE);
    ASSERT_EQ(MessageBoxScript::Count(), 1u);
    EXPECT_EQ(MessageBoxScript::Records()[0].text, "Select Line.");
    EXPECT_TRUE(m_dialog.IsWindowVisible()); // shown again after the box

    MessageBoxScript::Reset();
    List().ClickItem(1);
    MessageBoxScript::PushAnswer(IDNO);
    AfxClickDlgButton(m_dialog, IDC_RESV_LIST_DELETE);
    ASSERT_EQ(MessageBoxScript::Count(), 1u);
    EXPECT_EQ(MessageBoxScript::Records()[0].text, "ENG해당 예약 정보를 삭제하시겠습니까");
    EXPECT_EQ(MessageBoxScript::Records()[0].caption, "Question");
    EXPECT_EQ(MessageBoxScript::Records()[0].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(Lines().size(), 4u);
    EXPECT_TRUE(m_host.m_cancelled.empty());

    MessageBoxScript::PushAnswer(IDYES);
    // Yes deletes by number, not by line. Both rows of number 1 go, together with the copies of
    // items 5 and 6, and the host is asked to cancel number 1's threads once.
    AfxClickDlgButton(m_dialog, IDC_RESV_LIST_DELETE);
    EXPECT_EQ(m_host.m_cancelled, (std::vector<long> { 1 }));
    ASSERT_EQ(Lines().size(), 2u);
    EXPECT_EQ(ParseReservationListLine(Lines()[0]).number, "2");
    EXPECT_EQ(ParseReservationListLine(Lines()[1]).number, "3");
    EXPECT_EQ(Rows(kReservationDatabase, "SELECT [reservation_num] FROM [Reservation_Table] ORDER BY [ID]"),
        (std::vector<std::string> { "2", "3" }));
    EXPECT_EQ(Rows(kReservationDatabase, "SELECT [item_num] FROM [Item] ORDER BY [ID]"),
        (std::vector<std::string> { "9" }));

    // The remembered line is gone with it.
    MessageBoxScript::Reset();
    // The clicked line went with its row, so deleting again needs a fresh selection.
    AfxClickDlgButton(m_dialog, IDC_RESV_LIST_DELETE);
    ASSERT_EQ(MessageBoxScript::Count(), 1u);
    EXPECT_EQ(MessageBoxScript::Records()[0].text, "Select Line.");

    // A reservation of another kind has no copies to delete: number 3's stay.
    List().ClickItem(0);
    MessageBoxScript::PushAnswer(IDYES);
    AfxClickDlgButton(m_dialog, IDC_RESV_LIST_DELETE);
    EXPECT_EQ(Rows(kReservationDatabase, "SELECT [reservation_num] FROM [Reservation_Table]"),
        (std::vector<std::string> { "3" }));
    EXPECT_EQ(
        Rows(kReservationDatabase, "SELECT [item_num] FROM [Item]"), (std::vector<std::string> { "9" }));
}

TEST_F(ReservationListTest, OkAndEscapeHideTheDialog)
{
    // Both OK and Cancel, sent as WM_COMMAND, hide the dialog. The dialog is re-shown before each
    // command so each one is tested on its own.
    for (const int command : { IDOK, IDCANCEL }) {
        m_dialog.ShowWindow(SW_SHOWNA);
        EXPECT_TRUE(m_dialog.IsWindowVisible());
        m_dialog.SendMessage(WM_COMMAND, static_cast<WPARAM>(command));
        EXPECT_FALSE(m_dialog.IsWindowVisible()) << command;
    }
    // The window still exists after both commands: the modeless dialog is hidden and can be shown
    // again.
    EXPECT_TRUE(m_dialog.GetSafeHwnd() != nullptr); // hidden, not ended
}

} // namespace
