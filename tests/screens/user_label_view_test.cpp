/*
 * Drives the user-label designer through a work-screen fixture. Each case switches to the
 * user-label screen with a label database, then shows a grid row in the designer with ClickCell
 * followed by ClickControl on the label image button. It then types into edits, changes combo
 * selections and drags fields with the mouse. Results are read from the designer's field and label
 * rectangles, from pixel snapshots compared with bitmap resources, and from the UserLabel columns
 * after Accept writes them. One rule holds throughout: the label's corner is at 50, 60, a
 * millimetre is 5 pixels, and a stored field coordinate is twice its pixel offset from that
 * corner.
 */
#include <cstdlib>

#include "platform/wnd/core/input_seam.h"
#include "resources/calvorn_ids.h"
#include "screens/user_label_screen.h"
#include "screens/user_label_view.h"
#include "shell/right_container_view.h"
#include "shell/screen_table.h"
#include "tests/screens/work_screen_fixture.h"
#include "tests/support/input_feeder.h"
#include "tests/support/pixels.h"

// The user-label designer below the work screen: sizes typed, fields dragged
// with the mouse, font sizes, lines and bar code forms chosen, a grid row
// shown as a picture and written back to the database by DB Save.

namespace {

// Field indices as the designer numbers them; adding one to IDC_UL_FIRST_FONT gives that field's
// font-size list, which is how Choose and Shown reach it below.
constexpr int kWeight = 5;
constexpr int kPrice = 7;
constexpr int kCount = 9;
constexpr int kAdvertisement = 11;

class UserLabelViewTest : public WorkScreenFixture {
protected:
    // The designer is looked up only after the fixture's own SetUp has run, and the ASSERT stops
    // the case before any helper dereferences a null m_designer.
    void SetUp() override
    {
        WorkScreenFixture::SetUp();
        m_designer = CUserLabelScreen::FindDesigner();
        ASSERT_NE(m_designer, nullptr);
        // The feeder's window must exist before DragField, which performs its drags through it.
        ASSERT_TRUE(m_feeder.Create());
    }
    void TearDown() override
    {
        // Teardown runs in the reverse of SetUp's order: the feeder goes before the fixture.
        m_feeder.DestroyWindow();
        WorkScreenFixture::TearDown();
    }
    // One label of kim's: the item name at X 41, Y 61 with font size 1, the
    // advertisement at 0, 20 with font size 2 on two lines, 40 x 30 mm.
    CString OneLabel()
    {
        const CString db = MakeItemDatabase();
        // Traced through the halving rule, the item name's 41, 61 shows at 70, 90 after integer
        // division. The advertisement's 0, 20 shows at 50, 70 as 200 by 60 pixels: the label's
        // full width, and two lines of font size 2 at 30 pixels each. The 40 x 30 mm label is 200
        // by 150 pixels.
        Execute(db,
            { "INSERT INTO [UserLabel]([file_num], [item_nameX], [item_nameY], [item_nameKind], "
              "[barcodeLength], "
              "[advX], [advY], [advKind], [advLine], [labelX], [labelY], [label_Gab], [mg_id]) "
              "VALUES('3', '41', '61', '1', '0', '0', '20', '2', '2', '40', '30', '2', 'kim')" });
        return db;
    }
    HWND Designer() const { return m_designer->GetSafeHwnd(); }
    int UpperPaneHeight() const
    {
        int current = 0;
        int minimum = 0;
        // GetRowInfo reports the splitter's upper row height; it is 350 on the user-label screen
        // and taller on the others.
        GetMainFrame()->GetRightContainerView()->m_wndSplitter.GetRowInfo(0, current, minimum);
        return current;
    }
    void Type(int id, const char* digits)
    {
        HWND edit = m_designer->GetDlgItem(id)->GetSafeHwnd();
        // Keys go in one character at a time, so the edit sees each prefix: typing "61" passes
        // through 6 before reaching 61.
        for (const char* d = digits; *d; ++d)
            AfxSimulateKey(edit, static_cast<UINT>(*d), CString(*d, 1).GetString());
    }
    void Choose(int id, int item)
    {
        auto* combo = static_cast<CComboBox*>(m_designer->GetDlgItem(id));
        // SetCurSel does not notify the parent, so the CBN_SELCHANGE a user's choice would send is
        // sent by hand, with the combo's handle as lParam.
        combo->SetCurSel(item);
        m_designer->SendMessage(
            WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo->GetSafeHwnd()));
    }
    bool Shown(int id) const
    {
        CWnd* control = m_designer->GetDlgItem(id);
        // Only the control's own WS_VISIBLE style is checked; a control that is not found counts
        // as hidden.
        return control && (control->GetStyle() & WS_VISIBLE) != 0;
    }
    // Drags field index by the point 5 pixels into its top-left corner so
    // that the corner lands at to.
    void DragField(int index, CPoint to)
    {
        // The corner is read before the drag, so a field still at its palette home is dragged from
        // there. The 5-pixel offset keeps the press inside the field and moves the corner by
        // exactly the drag distance.
        const CPoint corner = m_designer->GetFieldRect(index).TopLeft();
        ASSERT_TRUE(
            m_feeder.Drag(Designer(), CPoint(corner.x + 5, corner.y + 5), CPoint(to.x + 5, to.y + 5)));
    }
    void ClickDesigner(int id)
    {
        CRect place;
        // The control's screen rectangle is turned into designer client coordinates, so the click
        // point is relative to the designer window.
        m_designer->GetDlgItem(id)->GetWindowRect(&place);
        m_designer->ScreenToClient(&place);
        ASSERT_TRUE(AfxSimulateClickAt(Designer(), place.CenterPoint()));
    }
    // Pixels of the designer at corner that differ from bitmap resource id.
    int PictureMismatches(CPoint corner, UINT id)
    {
        // Pumping with a predicate that is never true and a zero wait lets pending paints run
        // before the snapshot is taken.
        AfxPumpUntil([] { return false; }, 0);
        Snapshot shot(*m_designer);
        CBitmap picture;
        // A failed snapshot or resource load returns -1, so the comparison with 0 fails instead of
        // passing with no pixels checked.
        if (!shot.Ok() || !picture.LoadBitmap(id))
            return -1;
        BITMAP size {};
        picture.GetBitmap(&size);
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap* old = dc.SelectObject(&picture);
        int mismatches = 0;
        for (int y = 0; y < size.bmHeight; ++y)
            for (int x = 0; x < size.bmWidth; ++x)
                mismatches += shot.At(corner.x + x, corner.y + y) != dc.GetPixel(x, y);
        // The original bitmap goes back into the DC before the DC is destroyed, so the picture is
        // not left selected in it.
        dc.SelectObject(old);
        return mismatches;
    }
    // Pixels of shot inside rect that differ from bitmap id stretched over it.
    static int StretchedMismatches(Snapshot& shot, const CRect& rect, UINT id)
    {
        CBitmap picture;
        if (!picture.LoadBitmap(id))
            return -1;
        BITMAP size {};
        picture.GetBitmap(&size);
        // The expected canvas is exactly the rectangle's size, so after StretchBlt each of its
        // pixels lines up with the snapshot pixel at the same offset.
        Canvas expected(rect.Width(), rect.Height());
        CDC memory;
        memory.CreateCompatibleDC(nullptr);
        CBitmap* old = memory.SelectObject(&picture);
        expected.Dc().StretchBlt(
            0, 0, rect.Width(), rect.Height(), &memory, 0, 0, size.bmWidth, size.bmHeight, SRCCOPY);
        memory.SelectObject(old);
        int mismatches = 0;
        for (int y = 0; y < rect.Height(); ++y)
            for (int x = 0; x < rect.Width(); ++x)
                mismatches += shot.At(rect.left + x, rect.top + y) != expected.At(x, y);
        return mismatches;
    }
    CString Stored(const CString& db, const char* columns)
    {
        // The result is compared as one string, in which each column's value is followed by the
        // separator seen in the expected strings below.
        return FirstRow(db, CString("SELECT ") + columns + " FROM [UserLabel]");
    }

    // Not owned by the fixture; it is found in SetUp and used for the rest of the case.
    CUserLabelView* m_designer = nullptr;
    InputFeeder m_feeder;
};

// While the designer is shown, Accept and Clear stand at fixed client rectangles and the upper
// pane is 350 high. Switching to any other screen hides the designer, its edits and buttons, and a
// font list made visible by a drag, and lets the upper pane grow.
TEST_F(UserLabelViewTest, ShownOnlyOnTheUserLabelsScreen)
{
    const CString db = OneLabel();
    Switch(Screen::UserLabel, "User_Label_Read", "kim", db);
    EXPECT_TRUE(m_designer->IsShown());
    EXPECT_TRUE(Shown(IDC_UL_WIDTH) && Shown(IDC_UL_ACCEPT) && Shown(IDC_UL_CLEAR));
    for (const auto& [id, expected] : { std::pair { IDC_UL_ACCEPT, CRect(500, 100, 580, 150) },
             std::pair { IDC_UL_CLEAR, CRect(500, 160, 580, 210) } }) {
        CRect place;
        m_designer->GetDlgItem(id)->GetWindowRect(&place);
        m_designer->ScreenToClient(&place);
        EXPECT_EQ(place, expected) << id;
    }
    EXPECT_EQ(UpperPaneHeight(), 350);
    // Hints 7-9 keep the screen as it is.
    for (Screen hint : { Screen::CommMode, Screen::LoggedIn, Screen::LoggedOut }) {
        LeftPane()->SendHint(hint, nullptr);
        EXPECT_TRUE(m_designer->IsShown()) << HintOf(hint);
    }
    const std::pair<Screen, const char*> others[] = { { Screen::Item, "Item_Read" },
        { Screen::Ingredient, "Add_Read" }, { Screen::ScaleRootInfo, "Scale_Root_Info" },
        { Screen::LandAddition, "Land_Add_Read" }, { Screen::Management, "Mg_Reg_Read" } };
    for (const auto& [hint, query] : others) {
        Switch(Screen::UserLabel, "User_Label_Read", "kim", db);
        // Showing a row and dragging the weight makes its font list visible first, so the hiding
        // after the switch is checked on a control that was really showing.
        ClickCell(1, 2);
        ClickControl(IDC_WORK_LABEL_IMAGE);
        DragField(kWeight, CPoint(70, 90));
        ASSERT_TRUE(Shown(IDC_UL_FIRST_FONT + kWeight));
        Switch(hint, query, "kim", db);
        EXPECT_FALSE(m_designer->IsShown()) << HintOf(hint);
        EXPECT_FALSE(Shown(IDC_UL_WIDTH) || Shown(IDC_UL_ACCEPT) || Shown(IDC_UL_FIRST_FONT + kWeight))
            << HintOf(hint);
        EXPECT_GT(UpperPaneHeight(), 350) << HintOf(hint);
    }
}

TEST_F(UserLabelViewTest, PaintsTheLabelThePaletteLineAndTheFieldPictures)
{
    // The frame is enlarged so that the snapshot reaches past x 900 and the palette right of the
    // blue line near x 600 is in view.
    GetMainFrame()->MoveWindow(0, 0, 1600, 1200);
    Switch(Screen::UserLabel, "User_Label_Read", "kim", OneLabel());
    DragField(kWeight, CPoint(70, 90));
    Choose(IDC_UL_FIRST_FONT + kWeight, 2);
    AfxPumpUntil([] { return false; }, 0);
    Snapshot shot(*m_designer);
    ASSERT_TRUE(shot.Ok());
    ASSERT_GT(shot.Width(), 900);
    const COLORREF white = RGB(255, 255, 255);
    EXPECT_EQ(shot.InkOf(RGB(0, 0, 0), CRect(40, 50, 320, 270)), CRect(49, 59, 300, 260));
    // The blue palette line covers x 600 to 602, is at most 5 pixels wide and runs down to the
    // snapshot's bottom edge.
    const CRect line = shot.InkOf(RGB(0, 0, 255), CRect(590, 0, 610, 950));
    EXPECT_TRUE(line.left <= 600 && line.right >= 602 && line.Width() <= 5 && line.bottom == shot.Height());
    // The moved field fills its rectangle, the others stand on the palette.
    for (int i : { kWeight, kPrice, int(kFieldBarcode) }) {
        const CRect field = m_designer->GetFieldRect(i);
        EXPECT_GT(shot.CountOther(white, field), field.Width() * field.Height() / 4) << i;
    }
    // Font size 2 gives the weight a 30-pixel-high rectangle, and the white band from y 121 to 140
    // shows that nothing is drawn below it.
    EXPECT_EQ(m_designer->GetFieldRect(kWeight), CRect(70, 90, 160, 120));
    EXPECT_EQ(shot.CountOther(white, CRect(70, 121, 160, 140)), 0);
}

TEST_F(UserLabelViewTest, EveryFieldStartsAtItsPlaceOnThePaletteWithAPictureOfItsOwn)
{
    GetMainFrame()->MoveWindow(0, 0, 1600, 1200);
    Switch(Screen::UserLabel, "User_Label_Read", "kim", OneLabel());
    // All homes lie right of the palette line at 600. Index 6's home is 150 by 80, the size bar
    // code form 0 takes further down, and its picture 193 is the one checked for form 0.
    const CRect homes[] = { { 720, 180, 820, 210 }, { 610, 35, 700, 50 }, { 610, 60, 710, 75 },
        { 610, 85, 710, 100 }, { 610, 110, 700, 125 }, { 610, 135, 700, 150 }, { 720, 10, 870, 90 },
        { 610, 160, 700, 175 }, { 720, 110, 770, 125 }, { 610, 185, 700, 200 }, { 610, 210, 700, 225 },
        { 610, 235, 700, 250 }, { 720, 130, 820, 145 }, { 720, 150, 820, 165 } };
    for (int i = 0; i < kLabelFieldCount; ++i) {
        EXPECT_EQ(m_designer->GetFieldRect(i), homes[i]) << i;
        // Every field starts at height value 25, the value font size 1 gives.
        EXPECT_EQ(m_designer->GetFieldHeight(i), 25) << i;
    }
    // Each shows its own picture, stretched over its rectangle.
    const UINT pictures[] = { 188, 191, 194, 195, 196, 197, 193, 198, 199, 200, 201, 202, 203, 204 };
    AfxPumpUntil([] { return false; }, 0);
    Snapshot shot(*m_designer);
    ASSERT_TRUE(shot.Ok());
    // Each home rectangle is compared with its own picture stretched to fill it.
    for (int i = 0; i < kLabelFieldCount; ++i)
        EXPECT_EQ(StretchedMismatches(shot, homes[i], pictures[i]), 0) << i;
}

TEST_F(UserLabelViewTest, FieldsShownFromARowTakeTheirKindsWidths)
{
    // Every field but the bar code and the two texts at X 20, Y 40, font size 1.
    const char* const fields[] = { "item_name", "Origin", "PackDate", "LimitDate", "PiecePrice", "weight",
        "price", "item_num", "Count", "vat", "vatprice" };
    CString columns;
    CString values;
    for (const char* field : fields) {
        columns += CString::Formatted("[%sX], [%sY], [%sKind], ", field, field, field);
        values += "'20', '40', '1', ";
    }
    const CString db = MakeItemDatabase();
    Execute(db,
        { "INSERT INTO [UserLabel]([file_num], " + columns + "[labelX], [labelY], [mg_id]) VALUES('3', "
            + values + "'40', '30', 'kim')" });
    Switch(Screen::UserLabel, "User_Label_Read", "kim", db);
    ClickCell(1, 2);
    ClickControl(IDC_WORK_LABEL_IMAGE);
    // 50 for the item number, 100 for the dates and the tax fields, 90 for the rest.
    const std::pair<int, int> widths[] = { { 0, 90 }, { 1, 90 }, { 2, 100 }, { 3, 100 }, { 4, 90 }, { 5, 90 },
        { 7, 90 }, { 8, 50 }, { 9, 90 }, { 12, 100 }, { 13, 100 } };
    // Indices 6, 10 and 11 are left out, matching the three fields given no columns in the insert.
    for (const auto& [field, width] : widths) {
        // X 20, Y 40 show at 60, 80: 50 + 20 / 2 and 60 + 40 / 2.
        EXPECT_EQ(m_designer->GetFieldRect(field).TopLeft(), CPoint(60, 80)) << field;
        EXPECT_EQ(m_designer->GetFieldRect(field).Width(), width) << field;
    }
}

TEST_F(UserLabelViewTest, LabelSizeFollowsTheTypedMillimetresUpTo60)
{
    Switch(Screen::UserLabel, "User_Label_Read", "kim", OneLabel());
    struct Case {
        const char* width;
        const char* length;
        CRect label;
        const char* message;
        bool lengthFirst;
    };
    // 60 mm gives 300 pixels of width. 61 is refused with a box, the width edit is set back to 60,
    // and the label stays 300 wide. 20 x 40 gives 100 by 200 pixels whichever edit is typed first.
    // A side left blank keeps the cleared designer's value: 190 high or 240 wide.
    const Case cases[] = {
        { "60", "", CRect(50, 60, 350, 250), nullptr, false },
        { "61", "", CRect(50, 60, 350, 250), "Max Width : 60mm", false },
        { "", "40", CRect(50, 60, 290, 260), nullptr, false },
        { "20", "40", CRect(50, 60, 150, 260), nullptr, false },
        { "20", "40", CRect(50, 60, 150, 260), nullptr, true },
    };
    for (const Case& c : cases) {
        // Clear runs before each case, and again before the swapped order, so earlier typing does
        // not carry over.
        ClickDesigner(IDC_UL_CLEAR);
        MessageBoxScript::Reset();
        Type(IDC_UL_WIDTH, c.width);
        Type(IDC_UL_LENGTH, c.length);
        if (c.lengthFirst) {
            ClickDesigner(IDC_UL_CLEAR);
            Type(IDC_UL_LENGTH, c.length);
            Type(IDC_UL_WIDTH, c.width);
        }
        EXPECT_EQ(m_designer->GetLabelRect(), c.label) << c.width << " x " << c.length;
        CString width;
        m_designer->GetDlgItem(IDC_UL_WIDTH)->GetWindowText(width);
        if (c.message) {
            ASSERT_EQ(MessageBoxScript::Count(), 1u);
            EXPECT_EQ(MessageBoxScript::Records()[0].text, c.message);
            EXPECT_EQ(width, "60");
        } else {
            EXPECT_EQ(MessageBoxScript::Count(), 0u) << c.width;
        }
    }
}

TEST_F(UserLabelViewTest, CaptionsAndListsStandWhereTheDesignerPutsThem)
{
    Switch(Screen::UserLabel, "User_Label_Read", "kim", OneLabel());
    // The ingredient and advertisement line lists share one place; the later checks show that only
    // one of them is visible at a time.
    const std::pair<int, CRect> places[] = { { IDC_UL_FORM_CAPTION, CRect(350, 60, 480, 85) },
        { IDC_UL_INGREDIENT_LINES, CRect(480, 33, 580, 250) },
        { IDC_UL_ADVERTISEMENT_LINES, CRect(480, 33, 580, 250) } };
    for (const auto& [id, rect] : places) {
        CRect place;
        m_designer->GetDlgItem(id)->GetWindowRect(&place);
        m_designer->ScreenToClient(&place);
        EXPECT_EQ(place, rect) << id;
    }
}

TEST_F(UserLabelViewTest, FontSizesLinesAndBarcodeFormsSizeTheField)
{
    Switch(Screen::UserLabel, "User_Label_Read", "kim", OneLabel());
    Type(IDC_UL_WIDTH, "40");
    Type(IDC_UL_LENGTH, "30");
    DragField(kWeight, CPoint(70, 90));
    const struct {
        int kind;
        int heightValue;
        int rectHeight;
    } kinds[] = { { 1, 25, 15 }, { 3, 25, 15 }, { 4, 32, 22 }, { 2, 40, 30 }, { 5, 40, 30 }, { 7, 40, 30 },
        { 9, 47, 37 }, { 6, 55, 45 }, { 8, 55, 45 } };
    // In every row the rectangle height is the height value less 10; for example, kind 4 gives 32
    // and 22. The kind is the list position passed to Choose.
    for (const auto& k : kinds) {
        Choose(IDC_UL_FIRST_FONT + kWeight, k.kind);
        EXPECT_EQ(m_designer->GetFieldHeight(kWeight), k.heightValue) << k.kind;
        EXPECT_EQ(m_designer->GetFieldRect(kWeight), CRect(70, 90, 160, 90 + k.rectHeight)) << k.kind;
    }
    // List position 0 sends the field back to its palette home.
    Choose(IDC_UL_FIRST_FONT + kWeight, 0);
    EXPECT_EQ(m_designer->GetFieldRect(kWeight), FieldHomeRect(kWeight, 600));
    DragField(0, CPoint(70, 150));
    Choose(IDC_UL_FIRST_FONT, 4);
    EXPECT_EQ(m_designer->GetFieldHeight(0), 32);

    // A text's height is the font's times its lines; no lines send it home.
    DragField(kAdvertisement, CPoint(60, 100));
    // Dropped at its default size, the advertisement is 200 wide and 15 high.
    EXPECT_EQ(m_designer->GetFieldRect(kAdvertisement), CRect(60, 100, 260, 115));
    EXPECT_TRUE(Shown(IDC_UL_ADVERTISEMENT_LINES) && Shown(IDC_UL_LINES_CAPTION)
        && Shown(IDC_UL_FIRST_FONT + kAdvertisement) && !Shown(IDC_UL_INGREDIENT_LINES));
    Choose(IDC_UL_FIRST_FONT + kAdvertisement, 2);
    Choose(IDC_UL_ADVERTISEMENT_LINES, 2);
    // Two lines of font size 2 give 2 x 40 = 80 as the height value and 2 x 30 = 60 pixels; zero
    // lines then send the field home.
    EXPECT_EQ(m_designer->GetFieldHeight(kAdvertisement), 80);
    EXPECT_EQ(m_designer->GetFieldRect(kAdvertisement).Height(), 60);
    Choose(IDC_UL_ADVERTISEMENT_LINES, 0);
    EXPECT_EQ(m_designer->GetFieldRect(kAdvertisement), FieldHomeRect(kAdvertisement, 600));
    DragField(kFieldIngredient, CPoint(60, 100));
    ASSERT_TRUE(Shown(IDC_UL_INGREDIENT_LINES) && !Shown(IDC_UL_ADVERTISEMENT_LINES));
    // The ingredient takes 0 to 10 lines.
    auto* ingredientLines = dynamic_cast<CComboBox*>(m_designer->GetDlgItem(IDC_UL_INGREDIENT_LINES));
    ASSERT_NE(ingredientLines, nullptr);
    // Eleven entries cover 0 through 10 lines.
    EXPECT_EQ(ingredientLines->GetCount(), 11);
    Choose(IDC_UL_INGREDIENT_LINES, 0);
    EXPECT_EQ(m_designer->GetFieldRect(kFieldIngredient), FieldHomeRect(kFieldIngredient, 600));

    DragField(kFieldBarcode, CPoint(60, 70));
    ASSERT_TRUE(Shown(IDC_UL_BARCODE_FORM) && Shown(IDC_UL_BARCODE_LENGTH)
        && !Shown(IDC_UL_FIRST_FONT + kFieldBarcode));
    // Forms 1 and 2 stand 80 wide by 150 high and form 0 lies 150 by 80; each form is also
    // compared with its own picture at the drop point.
    const std::pair<int, CSize> forms[]
        = { { 1, CSize(80, 150) }, { 2, CSize(80, 150) }, { 0, CSize(150, 80) } };
    for (const auto& [form, size] : forms) {
        Choose(IDC_UL_BARCODE_FORM, form);
        EXPECT_EQ(m_designer->GetFieldRect(kFieldBarcode), CRect(CPoint(60, 70), size)) << form;
        EXPECT_EQ(PictureMismatches(CPoint(60, 70), form == 0 ? 193 : 212 + form), 0) << form;
    }
    // A press beside every field hides the field's controls.
    ASSERT_TRUE(AfxSimulateMouse(Designer(), WM_LBUTTONDOWN, CPoint(300, 300), MK_LBUTTON));
    ASSERT_TRUE(AfxSimulateMouse(Designer(), WM_LBUTTONUP, CPoint(300, 300), 0));
    EXPECT_FALSE(Shown(IDC_UL_BARCODE_FORM) || Shown(IDC_UL_BARCODE_LENGTH));
}

// A field dropped left of the label and below it still lands on the label's
// edge; one sent home is saved as zeros, a text field's lines too.
TEST_F(UserLabelViewTest, AFieldLeftOfTheLabelLandsOnItAndOneSentHomeIsSavedAsZeros)
{
    const CString db = OneLabel();
    Switch(Screen::UserLabel, "User_Label_Read", "kim", db);
    ClickCell(1, 2);
    ClickControl(IDC_WORK_LABEL_IMAGE);
    // 30, 300 is left of the label's x 50 and below its bottom at 210, yet the field is kept on
    // the label instead of being sent home.
    DragField(kCount, CPoint(30, 300));
    EXPECT_NE(m_designer->GetFieldRect(kCount), FieldHomeRect(kCount, 600));
    // The advertisement shown from the row is 60 pixels tall from y 70, so 55 below its corner
    // lands on its second line.
    const CPoint adv = m_designer->GetFieldRect(kAdvertisement).TopLeft() + CPoint(3, 55);
    ASSERT_TRUE(AfxSimulateMouse(Designer(), WM_LBUTTONDBLCLK, adv, MK_LBUTTON));
    ASSERT_EQ(m_designer->GetFieldRect(kAdvertisement), FieldHomeRect(kAdvertisement, 600));
    ClickDesigner(IDC_UL_ACCEPT);
    // All four advertisement columns are stored as 0, its line count included.
    EXPECT_EQ(Stored(db, "[advX], [advY], [advKind], [advLine]"), "0\tjo/0\tjo/0\tjo/0\tjo/");
}

TEST_F(UserLabelViewTest, ARowShownDraggedAndSavedIsReadBackFromTheDatabase)
{
    const CString db = OneLabel();
    Switch(Screen::UserLabel, "User_Label_Read", "kim", db);
    MessageBoxScript::Reset();
    // Accept before any row is shown only asks for a grid line.
    ClickDesigner(IDC_UL_ACCEPT);
    ASSERT_EQ(MessageBoxScript::Count(), 1u);
    EXPECT_EQ(MessageBoxScript::Records()[0].text, "Select a label information grid line");

    ClickCell(1, 2);
    ClickControl(IDC_WORK_LABEL_IMAGE);
    // 40 x 30 mm at 5 pixels a millimetre, measured from the corner at 50, 60.
    EXPECT_EQ(m_designer->GetLabelRect(), CRect(50, 60, 250, 210));
    EXPECT_EQ(m_designer->GetFieldRect(kFieldItemName).TopLeft(), CPoint(70, 90));
    EXPECT_EQ(m_designer->GetFieldRect(kAdvertisement), CRect(50, 70, 250, 130));
    EXPECT_EQ(m_designer->GetFieldRect(kFieldBarcode), FieldHomeRect(kFieldBarcode, 600));

    DragField(kWeight, CPoint(70, 90)); // 20 right of and 30 below the corner
    Choose(IDC_UL_FIRST_FONT + kWeight, 4);
    DragField(kPrice, CPoint(100, 50)); // 10 above the label: onto its edge
    EXPECT_EQ(m_designer->GetFieldRect(kPrice).TopLeft(), CPoint(100, 60));
    Choose(IDC_UL_FIRST_FONT + kPrice, 1);
    DragField(kCount, CPoint(400, 100)); // right of the label: home again
    EXPECT_EQ(m_designer->GetFieldRect(kCount), FieldHomeRect(kCount, 600));
    DragField(kFieldBarcode, CPoint(30, 150)); // left of the label: onto its edge
    Choose(IDC_UL_BARCODE_FORM, 2);
    Type(IDC_UL_BARCODE_LENGTH, "13");
    Choose(IDC_UL_ADVERTISEMENT_LINES, 1); // the advertisement on one line, its font size kept
    // A double click sends the item name home.
    const CPoint name = m_designer->GetFieldRect(kFieldItemName).CenterPoint();
    ASSERT_TRUE(AfxSimulateMouse(Designer(), WM_LBUTTONDBLCLK, name, MK_LBUTTON));
    EXPECT_EQ(m_designer->GetFieldRect(kFieldItemName), FieldHomeRect(kFieldItemName, 600));

    // Each stored value traces back to a step above. The weight at 70, 90 is 20, 30 from the
    // corner and is stored as 40, 60. The price snapped to 100, 60 stores 100, 0, and the bar code
    // snapped to x 50 at y 150 stores 0, 180. Fields sent home store zeros, and the label keeps
    // 40, 30 and gap 2.
    ClickDesigner(IDC_UL_ACCEPT);
    EXPECT_EQ(Stored(db,
                  "[weightX], [weightY], [weightKind], [priceX], [priceY], [CountX], [CountY], [CountKind], "
                  "[item_nameX], [item_nameKind], [barcodeX], [barcodeY], [barcode form], [barcodeLength], "
                  "[advX], [advY], [advKind], [advLine], [labelX], [labelY], [label_Gab]"),
        "40\tjo/60\tjo/4\tjo/100\tjo/0\tjo/0\tjo/0\tjo/0\tjo/0\tjo/0\tjo/0\tjo/180\tjo/2\tjo/13\tjo/0\tjo/"
        "20\tjo/"
        "2\tjo/1\tjo/40\tjo/30\tjo/2\tjo/");

    // Cleared, then read again from the database.
    ClickDesigner(IDC_UL_CLEAR);
    // Clear only resets the designer; the reading that follows still finds the saved values in the
    // database.
    EXPECT_EQ(m_designer->GetFieldRect(kWeight), FieldHomeRect(kWeight, 600));
    Switch(Screen::UserLabel, "User_Label_Read", "kim", db);
    ClickCell(1, 2);
    ClickControl(IDC_WORK_LABEL_IMAGE);
    // Read back, kind 4 makes the weight 22 pixels high and 90 wide; the bar code's stored 0, 180
    // in form 2 gives 50, 150 and 80 by 150.
    EXPECT_EQ(m_designer->GetFieldRect(kWeight), CRect(70, 90, 160, 112));
    EXPECT_EQ(m_designer->GetFieldRect(kPrice).TopLeft(), CPoint(100, 60));
    EXPECT_EQ(m_designer->GetFieldRect(kFieldBarcode), CRect(50, 150, 130, 300));
    EXPECT_EQ(m_designer->GetFieldRect(kFieldItemName), FieldHomeRect(kFieldItemName, 600));
}

} // namespace
