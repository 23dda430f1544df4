// Geometry with explicit sizes, scroll bars, and the pixels that matter.

#include <functional>

#include "grid_window_fixture.h"
#include "platform/gdi/image_list.h"
#include "platform/wnd/core/client_dc.h"
#include "tests/support/pixels.h"

namespace {

TEST_F(GridWindowTest, CellRectanglesAndHitTests)
{
    CRect rect;
    ASSERT_TRUE(grid.GetCellRect(0, 0, rect));
    // Cell rectangles include their right and bottom pixels: cell (0, 0) covers 0..49 by 0..19, so
    // columns are 50 pixels wide and rows 20 high. Cell (2, 3) therefore starts at 3 × 50 = 150
    // across and 2 × 20 = 40 down.
    EXPECT_EQ(rect, CRect(0, 0, 49, 19));
    ASSERT_TRUE(grid.GetCellRect(2, 3, rect));
    EXPECT_EQ(rect, CRect(150, 40, 199, 59));
    EXPECT_EQ(grid.GetCellFromPt(CPoint(151, 41)), CGridCellCoord(2, 3));
    // The point (10, 10) lies in the fixed corner cell. The second argument decides whether such a
    // point yields (-1, -1) or the fixed cell (0, 0).
    EXPECT_EQ(grid.GetCellFromPt(CPoint(10, 10), FALSE), CGridCellCoord(-1, -1));
    EXPECT_EQ(grid.GetCellFromPt(CPoint(10, 10), TRUE), CGridCellCoord(0, 0));
    // x = 380 is past the last column, which ends at 6 × 50 = 300, so no column is found there.
    EXPECT_EQ(grid.GetCellFromPt(CPoint(380, 41)).col, -1);
    CPoint origin(7, 7);
    // Row 20 and column 6 are one past the last index. Both lookups fail and leave the origin
    // exactly as it was passed in.
    EXPECT_FALSE(grid.GetCellOrigin(20, 1, &origin));
    EXPECT_FALSE(grid.GetCellOrigin(1, 6, &origin));
    EXPECT_EQ(origin, CPoint(7, 7));
    // A zero width hides column 2, so column 3 moves left into its place: 150 − 50 = 100.
    grid.SetColumnWidth(2, 0);
    ASSERT_TRUE(grid.GetCellRect(2, 3, rect));
    EXPECT_EQ(rect.left, 100);
}

TEST_F(GridWindowTest, VerticalBarOnlyWhenRowsOverflow)
{
    CRect client;
    grid.GetClientRect(client);
    // 0x02 goes with WS_VSCROLL alone, meaning a vertical bar only. The 0x01 expected below goes
    // with horizontal overflow alone.
    EXPECT_EQ(grid.GetScrollBarState(), 0x02);
    EXPECT_TRUE(grid.GetStyle() & WS_VSCROLL);
    EXPECT_FALSE(grid.GetStyle() & WS_HSCROLL);
    // The window is 400 wide, and the vertical bar takes its width out of the client area.
    EXPECT_EQ(client.Width(), 400 - kScrollBarSize);

    // Five rows of 20 pixels fit in the window, so there are no bars and a line down cannot move
    // the position.
    Shape(5, 6);
    EXPECT_EQ(grid.GetScrollBarState(), 0);
    EXPECT_FALSE(grid.GetStyle() & (WS_VSCROLL | WS_HSCROLL));
    grid.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(grid.GetScrollPos32(SB_VERT), 0);

    // Twelve columns of 50 pixels overflow the 400-pixel width, while five rows still fit.
    Shape(5, 12);
    EXPECT_EQ(grid.GetScrollBarState(), 0x01);
}

TEST_F(GridWindowTest, TheVerticalRangeFollowsEveryChangeOfTheRowHeights)
{
    // After each change the bar's range ends at the rows' total height.
    auto rangeEnd = [this] {
        // Only the range is asked for, and nMax is the last position of that range.
        SCROLLINFO si {};
        si.cbSize = sizeof(si);
        si.fMask = SIF_RANGE;
        EXPECT_TRUE(GetScrollInfo(grid.GetSafeHwnd(), SB_VERT, &si));
        return si.nMax;
    };
    auto total = [this] {
        int sum = 0;
        for (int row = 0; row < grid.GetRowCount(); ++row)
            sum += grid.GetRowHeight(row);
        return sum;
    };
    // The changes run in order on the same grid, so each one starts from the rows the earlier ones
    // left.
    const std::pair<const char*, std::function<void()>> changes[] = {
        { "append", [this] { grid.InsertRow("List 21"); } },
        { "insert", [this] { grid.InsertRow(nullptr, 3); } },
        { "height", [this] { grid.SetRowHeight(5, 60); } },
        { "delete", [this] { grid.DeleteRow(5); } },
        { "auto-size rows", [this] { grid.AutoSizeRows(); } },
        { "fewer rows", [this] { grid.SetRowCount(15); } },
        { "more rows", [this] { grid.SetRowCount(40); } },
        { "auto-size", [this] { grid.AutoSize(); } },
        { "expand rows", [this] { grid.ExpandRowsToFit(); } },
        { "append again", [this] { grid.InsertRow("List 40"); } },
    };
    for (const auto& [name, change] : changes) {
        rangeEnd(); // the sum is known before the change
        change();
        // The range starts at 0, so its end is one less than the sum of heights: rows totalling
        // 420 pixels give nMax 419.
        EXPECT_EQ(rangeEnd(), total() - 1) << name;
    }
}

TEST_F(GridWindowTest, AnInsertedRowIsAsHighAsItsHeadingMeasures)
{
    struct Case {
        const char* heading;
        LONG fontHeight; // 0: the grid's font
        LONG escapement;
        DWORD format;
    };
    const Case cases[] = {
        { "List 7", 0, 0, DT_SINGLELINE },
        { "List 12345", -30, 0, DT_SINGLELINE },
        { "Wide heading", -18, 900, DT_SINGLELINE },
        { "Down heading", -18, -900, DT_SINGLELINE },
        { "two\nlines", -18, 0, DT_WORDBREAK },
    };
    CGridDefaultCell* headings = grid.GetDefaultCell(FALSE, TRUE);
    for (const Case& c : cases) {
        // Each case copies the heading font as the earlier cases left it. A zero height therefore
        // keeps the current height, which on the first case is the grid's own.
        LOGFONT lf = *headings->GetFont();
        if (c.fontHeight)
            lf.lfHeight = c.fontHeight;
        // Escapement is in tenths of a degree, so 900 turns the text up and −900 turns it down.
        lf.lfEscapement = lf.lfOrientation = c.escapement;
        // The font and format go on the default heading cell before the insert, so the new row's
        // heading measures with them.
        headings->SetFont(&lf);
        headings->SetFormat(c.format);
        const int row = grid.InsertRow(c.heading);
        ASSERT_GE(row, 0);
        // The row height is expected to equal the vertical extent that the heading cell reports
        // for its own text. This covers the turned fonts and the two-line word-broken text too.
        EXPECT_EQ(grid.GetRowHeight(row), grid.GetCell(row, 0)->GetTextExtent(c.heading).cy) << c.heading;
    }
}

TEST_F(GridWindowTest, ScrollingMovesTheTopLeftCellAndSkipsHiddenRows)
{
    grid.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    // A line down moves by one row height, 20, so row 2 becomes the first body row shown.
    EXPECT_EQ(grid.GetScrollPos32(SB_VERT), 20);
    EXPECT_EQ(grid.GetTopleftNonFixedCell(), CGridCellCoord(2, 1));
    CRect rect;
    // Row 1 has scrolled out, so it has no rectangle. Row 2 sits directly under the 20-pixel
    // heading row.
    EXPECT_FALSE(grid.GetCellRect(1, 1, rect));
    ASSERT_TRUE(grid.GetCellRect(2, 1, rect));
    EXPECT_EQ(rect.top, 20);
    grid.SetRowHeight(2, 0);
    grid.SetRowHeight(3, 35);
    grid.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    // The hidden row 2 adds nothing, so the next line down passes row 3: 20 + 0 + 35 = 55, and row
    // 4 comes to the top.
    EXPECT_EQ(grid.GetScrollPos32(SB_VERT), 55);
    EXPECT_EQ(grid.GetTopleftNonFixedCell().row, 4);
    // SB_THUMBTRACK carries no position in the message here. The grid reads the tracking position
    // that was set on the bar.
    SetScrollTrackPos(grid.GetSafeHwnd(), SB_VERT, 100);
    grid.SendMessage(WM_VSCROLL, SB_THUMBTRACK, 0);
    EXPECT_EQ(grid.GetScrollPos32(SB_VERT), 100);
    grid.SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_TRUE(grid.IsCellVisible(19, 1));
    grid.SendMessage(WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(grid.GetScrollPos32(SB_VERT), 0);
    // From a row one pixel high, Page Up, Line Up and Top come back to the top.
    for (const UINT back : { SB_PAGEUP, SB_LINEUP, SB_TOP }) {
        // A 1-pixel row 1 makes a line down move only one pixel. Each backward command must then
        // return all the way to 0 from less than a full row.
        grid.SetRowHeight(1, 1);
        grid.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
        ASSERT_EQ(grid.GetScrollPos32(SB_VERT), 1);
        grid.SendMessage(WM_VSCROLL, back, 0);
        EXPECT_EQ(grid.GetScrollPos32(SB_VERT), 0) << back;
        EXPECT_EQ(grid.GetTopleftNonFixedCell().row, 1) << back;
    }
}

TEST_F(GridWindowTest, EnsureVisibleScrollsTheCellIntoView)
{
    EXPECT_FALSE(grid.IsCellVisible(18, 2));
    grid.EnsureVisible(18, 2);
    EXPECT_TRUE(grid.IsCellVisible(18, 2));
    CRect rect, client;
    grid.GetClientRect(client);
    ASSERT_TRUE(grid.GetCellRect(18, 2, rect));
    // The bottom edge is checked as well, so the cell must be wholly inside the client area, not
    // just partly shown.
    EXPECT_LE(rect.bottom, client.bottom);
}

TEST_F(GridWindowTest, ExpandColumnsToFitSpreadsTheRemainderFromTheLeft)
{
    struct Case {
        const char* name;
        int widths[3]; // columns 1 to 3
        int spare; // client width less all columns
        int expected[3];
    } const cases[] = {
        { "grow", { 10, 10, 10 }, 7, { 13, 12, 12 } },
        { "shrink", { 10, 10, 10 }, -7, { 7, 8, 8 } },
        { "shrink a narrow column away", { 2, 100, 100 }, -4, { 0, 99, 99 } },
        { "hidden columns stay hidden", { 10, 0, 10 }, 5, { 13, 0, 12 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shape(5, 4);
        CRect client;
        grid.GetClientRect(client);
        for (int i = 0; i < 3; ++i)
            grid.SetColumnWidth(i + 1, c.widths[i]);
        // Column 0 absorbs the rest of the width, so the columns fall short of the client width by
        // exactly the spare. A negative spare means they overflow it.
        grid.SetColumnWidth(0, client.Width() - c.spare - c.widths[0] - c.widths[1] - c.widths[2]);
        // The spare is split evenly over the shown columns 1 to 3, and the leftover goes to the
        // leftmost first. Growing by 7 gives +2 each plus 1 to column 1 (13, 12, 12). Shrinking by
        // 7 gives 7, 8, 8. With column 2 hidden, 5 over two columns gives 13 and 12.
        grid.ExpandColumnsToFit(FALSE);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(grid.GetColumnWidth(i + 1), c.expected[i]) << i + 1;
    }
}

TEST_F(GridWindowTest, AutoSizeKeepsHiddenColumnsAndRowsHidden)
{
    grid.SetColumnWidth(2, 0);
    grid.SetRowHeight(3, 0);
    grid.AutoSize();
    EXPECT_EQ(grid.GetColumnWidth(2), 0);
    EXPECT_EQ(grid.GetRowHeight(3), 0);
    EXPECT_GT(grid.GetColumnWidth(1), 0);
    EXPECT_GT(grid.GetRowHeight(2), 0);
    // Auto-sizing a hidden column or row refuses and returns FALSE, leaving it at 0.
    EXPECT_FALSE(grid.AutoSizeColumn(2));
    EXPECT_FALSE(grid.AutoSizeRow(3));
    EXPECT_EQ(grid.GetColumnWidth(2), 0);
    EXPECT_EQ(grid.GetRowHeight(3), 0);
    // A row or column one pixel thin is shown and fitted.
    grid.SetRowHeight(4, 1);
    grid.SetColumnWidth(3, 1);
    // One pixel counts as shown, so these succeed and grow.
    EXPECT_TRUE(grid.AutoSizeRow(4));
    EXPECT_TRUE(grid.AutoSizeColumn(3));
    EXPECT_GT(grid.GetRowHeight(4), 1);
    EXPECT_GT(grid.GetColumnWidth(3), 1);
}

TEST_F(GridWindowTest, PaintShowsSelectionFocusFrameAndFixedEdges)
{
    Blank();
    grid.SetSelectedRange(3, 3, 3, 3);
    grid.SetFocusCell(2, 2);
    GridPixels pixels(grid);
    // Selected cell (3, 3): highlight inside.
    EXPECT_EQ(pixels.At(175, 70), GetSysColor(COLOR_HIGHLIGHT));
    // Focus cell (2, 2), not selected: window colour inside, a frame in the
    // text colour on its edge.
    EXPECT_EQ(pixels.At(125, 50), GetSysColor(COLOR_WINDOW));
    // x = 100 is the left edge of column 2, and row 2 spans 40..59, so this pixel lies on the
    // focus frame.
    EXPECT_EQ(pixels.At(100, 50), GetSysColor(COLOR_WINDOWTEXT));
    // Heading cell (5, 0), not in the focus row: raised lines.
    EXPECT_EQ(pixels.At(0, 105), GetSysColor(COLOR_3DHIGHLIGHT));
    // Row 5 spans 100..119. Its heading has a light left edge at 0, a dark right edge at 49, and
    // face colour between.
    EXPECT_EQ(pixels.At(49, 105), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(pixels.At(25, 105), GetSysColor(COLOR_3DFACE));
    // Grid line at the right edge of a body cell; none inside the headings.
    EXPECT_EQ(pixels.At(249, 110), RGB(192, 192, 192));
    EXPECT_EQ(pixels.At(110, 59), RGB(192, 192, 192));
    // Outside the cells: the grid background.
    EXPECT_EQ(pixels.At(350, 50), GetSysColor(COLOR_3DSHADOW));
}

TEST_F(GridWindowTest, PaintDrawsTheSortArrowInTheSortColumnHeading)
{
    Blank(true);
    // Widening columns 1 and 2 to 80 puts column 1 at 50..129 and column 2 at 130..209. A 30-pixel
    // heading row gives room for the arrow.
    grid.SetColumnWidth(1, 80);
    grid.SetColumnWidth(2, 80);
    grid.SetRowHeight(0, 30);
    grid.SetSortColumn(1);
    GridPixels pixels(grid);
    const COLORREF shadow = GetSysColor(COLOR_3DSHADOW);
    EXPECT_TRUE(pixels.Has(shadow, CRect(52, 2, 128, 28)));
    // Only the sorted column's heading shows shadow ink; column 2's heading shows none.
    EXPECT_FALSE(pixels.Has(shadow, CRect(132, 2, 208, 28)));
    // At the heading's right, its light copy one pixel down and to the right.
    const CRect dark = pixels.InkOf(shadow, CRect(52, 2, 129, 29));
    CRect light = pixels.InkOf(GetSysColor(COLOR_3DHIGHLIGHT), CRect(52, 2, 129, 29));
    // The light copy is shifted back by one pixel, so matching bottom-right corners prove the
    // one-pixel offset.
    light.OffsetRect(-1, -1);
    EXPECT_EQ(light.BottomRight(), dark.BottomRight());
    // The arrow starts past x = 100, in the right part of the 50..129 heading.
    EXPECT_GT(dark.left, 100);
}

TEST_F(GridWindowTest, WindowPaintGoesThroughTheOffscreenBufferToTheScreen)
{
    Blank();
    grid.SetSelectedRange(3, 3, 3, 3);
    // Both paint paths must put the same colours on the screen.
    for (BOOL buffered : { TRUE, FALSE }) {
        grid.SetDoubleBuffering(buffered);
        Snapshot shot(grid);
        // A failed capture stops the case before any pixel is compared.
        ASSERT_TRUE(shot.Ok());
        EXPECT_EQ(shot.At(175, 70), GetSysColor(COLOR_HIGHLIGHT)) << buffered;
        EXPECT_EQ(shot.At(25, 105), GetSysColor(COLOR_3DFACE)) << buffered;
        EXPECT_EQ(shot.At(350, 50), GetSysColor(COLOR_3DSHADOW)) << buffered;
    }
}

// Pixels of colour in area of what the grid's window shows now.
int ScreenCount(CGridCtrl& grid, COLORREF colour, const CRect& area)
{
    // This reads the window's client DC, so it sees what has been painted there so far, not a
    // fresh paint.
    CClientDC dc(&grid);
    int n = 0;
    // The area's right and bottom are excluded from the count.
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            n += dc.GetPixel(x, y) == colour ? 1 : 0;
    return n;
}

TEST_F(GridWindowTest, CornerHeadingCellHasRaisedLinesAtItsEdges)
{
    Blank(true);
    GridPixels pixels(grid);
    // The corner cell spans 0..49 by 0..19. It has light lines on its left and top, and dark lines
    // on its right (49) and bottom (19).
    EXPECT_EQ(pixels.At(0, 10), GetSysColor(COLOR_3DHIGHLIGHT));
    EXPECT_EQ(pixels.At(25, 0), GetSysColor(COLOR_3DHIGHLIGHT));
    EXPECT_EQ(pixels.At(49, 10), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(pixels.At(25, 19), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(pixels.At(25, 10), GetSysColor(COLOR_3DFACE));
}

TEST_F(GridWindowTest, RedrawCellOnADcDrawsTheCellAndItsLinesByMode)
{
    grid.SetItemText(3, 2, "");
    const COLORREF line = grid.GetGridLineColor();
    struct Case {
        int mode;
        bool bottom, right;
    } const cases[] = { { 0, false, false }, { 1, true, false }, { 2, false, true }, { 3, true, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Mode 1 draws only the bottom line, 2 only the right line, and 3 both; 0 draws neither.
        grid.SetGridLines(c.mode);
        // The blue background shows any pixel that the redraw did not touch.
        Canvas canvas(400, 300, RGB(0, 0, 255));
        ASSERT_TRUE(grid.RedrawCell(3, 2, &canvas.Dc()));
        // Cell (3, 2): 100..149 x 60..79.
        EXPECT_EQ(canvas.At(120, 79) == line, c.bottom);
        EXPECT_EQ(canvas.At(149, 70) == line, c.right);
        EXPECT_EQ(canvas.At(120, 70), GetSysColor(COLOR_WINDOW));
        EXPECT_EQ(canvas.At(99, 70), RGB(0, 0, 255)) << "nothing left of the cell";
        EXPECT_EQ(canvas.At(120, 81), RGB(0, 0, 255)) << "nothing below it";
    }
    Canvas canvas(400, 300);
    // Row 20 and column 6 are out of range. Row 18 exists but is not in view, so all three calls
    // draw nothing and return FALSE.
    EXPECT_FALSE(grid.RedrawCell(20, 2, &canvas.Dc()));
    EXPECT_FALSE(grid.RedrawCell(3, 6, &canvas.Dc()));
    EXPECT_FALSE(grid.RedrawCell(18, 2, &canvas.Dc())) << "scrolled out of view";
}

TEST_F(GridWindowTest, HeadingsOfTheFocusRowAndColumnFollowTheFocus)
{
    Blank();
    const COLORREF light = GetSysColor(COLOR_3DHIGHLIGHT);
    // The light top line of a raised heading: row heading (r, 0), column
    // heading (0, c).
    const auto rowRaised
        = [&](int r) { return ScreenCount(grid, light, CRect(5, r * 20, 45, r * 20 + 1)) > 30; };
    const auto colRaised
        = [&](int c) { return ScreenCount(grid, light, CRect(c * 50 + 5, 0, c * 50 + 45, 1)) > 30; };
    // The checks read the window itself, so pending paints must be flushed first.
    grid.UpdateWindow();
    ASSERT_TRUE(rowRaised(3));
    ASSERT_TRUE(colRaised(2));
    grid.SetFocusCell(3, 2);
    grid.UpdateWindow();
    EXPECT_FALSE(rowRaised(3));
    EXPECT_FALSE(colRaised(2));
    // Row 5 never holds the focus, so its heading stays raised throughout.
    EXPECT_TRUE(rowRaised(5));
    // Along the same row: the old column heading comes back up.
    grid.SetFocusCell(3, 4);
    grid.UpdateWindow();
    EXPECT_TRUE(colRaised(2));
    EXPECT_FALSE(colRaised(4));
    EXPECT_FALSE(rowRaised(3));
    // Down the same column: the old row heading comes back up.
    grid.SetFocusCell(6, 4);
    grid.UpdateWindow();
    EXPECT_TRUE(rowRaised(3));
    EXPECT_FALSE(rowRaised(6));
    EXPECT_FALSE(colRaised(4));
}

TEST_F(GridWindowTest, TheFocusRowsHeadingIsSunkenAndItsTextStartsWhereItDid)
{
    Blank();
    grid.SetItemText(3, 0, "3");
    grid.SetItemFormat(3, 0, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
    // The inner part of row 3's heading (60..79 down) is inset 2 pixels from each edge.
    const CRect heading(2, 62, 48, 78);
    const int raisedLeft = GridPixels(grid).InkOf(ink, heading).left;
    grid.SetFocusCell(3, 2);
    GridPixels pixels(grid);
    // Sunken is the reverse of raised: the dark shadow colour sits on the top (y = 60) and left (x
    // = 0) edges.
    EXPECT_EQ(pixels.At(25, 60), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(pixels.At(0, 70), GetSysColor(COLOR_3DDKSHADOW));
    // The text must not shift when the heading sinks.
    EXPECT_EQ(pixels.InkOf(ink, heading).left, raisedLeft);
}

TEST_F(GridWindowTest, ACellsOwnFontIsTheOneDrawn)
{
    grid.SetColumnWidth(2, 150);
    grid.SetRowHeight(3, 40);
    grid.SetRowHeight(4, 40);
    LOGFONT big = *grid.GetItemFont(3, 2);
    big.lfHeight = -30;
    grid.SetItemFont(4, 2, &big);
    for (int row : { 3, 4 })
        grid.SetItemText(row, 2, "WWW");
    GridPixels pixels(grid);
    // The background is sampled 3 pixels inside cell (3, 2), away from the text.
    const COLORREF back = pixels.At(2 * kCellWidth + 3, 3 * kCellHeight + 3);
    CRect small, large;
    ASSERT_TRUE(grid.GetCellRect(3, 2, small));
    ASSERT_TRUE(grid.GetCellRect(4, 2, large));
    small.DeflateRect(2, 2);
    large.DeflateRect(2, 2);
    // The 30-pixel font must draw ink more than one and a half times as tall as the cell's default
    // font.
    EXPECT_GT(pixels.Ink(back, large).Height(), pixels.Ink(back, small).Height() * 3 / 2);
}

TEST_F(GridWindowTest, CellImagesShowWhereTheyFitAndTheTextFollows)
{
    constexpr COLORREF kGreen = RGB(0, 160, 0);
    CImageList images;
    // The 16 × 15 images use magenta as the mask colour. A bitmap filled with plain green is
    // therefore fully opaque.
    images.Create(16, 15, ILC_COLOR32 | ILC_MASK, 1, 1);
    CBitmap bitmap;
    bitmap.CreateBitmap(16, 15, 1, 32, nullptr);
    {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap* old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 16, 15, kGreen);
        // The bitmap is selected back out of the memory DC before the image list takes it.
        dc.SelectObject(old);
    }
    ASSERT_EQ(images.Add(&bitmap, RGB(255, 0, 255)), 0);
    const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
    grid.SetItemText(3, 2, "WW");
    grid.SetItemFormat(3, 2, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    // This is where the text starts with no image list, the baseline for the shift checked below.
    const int plainLeft = GridPixels(grid).InkOf(ink, CRect(100, 60, 150, 80)).left;
    grid.SetImageList(&images);
    struct Case {
        int height, width;
        bool shown;
    } const cases[] = { { 20, 50, true }, { 16, 50, true }, { 5, 50, false }, { 20, 12, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        Shape(20, 6);
        // The image list is set again after Shape for each case.
        grid.SetImageList(&images);
        grid.SetRowHeight(3, c.height);
        grid.SetColumnWidth(2, c.width);
        grid.SetItemImage(3, 2, 0);
        grid.SetItemText(3, 2, "WW");
        grid.SetItemFormat(3, 2, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        CRect cell;
        ASSERT_TRUE(grid.GetCellRect(3, 2, cell));
        GridPixels pixels(grid);
        // Cell rectangles include their right and bottom pixels, so the area is widened by one to
        // cover them.
        const CRect area(cell.left, cell.top, cell.right + 1, cell.bottom + 1);
        const int green = pixels.Count(kGreen, area);
        if (!c.shown) {
            EXPECT_EQ(green, 0);
            continue;
        }
        // The image draws at most 15 rows, clipped to one less than the row height. A 20- or
        // 16-high row gives 16 × 15 = 240 green pixels. A 5-high row or a 12-wide column shows no
        // image at all.
        EXPECT_EQ(green, 16 * std::min(15, c.height - 1));
        const CRect image = pixels.InkOf(kGreen, area);
        const int m = static_cast<int>(grid.GetCell(3, 2)->GetMargin());
        EXPECT_EQ(image.left, cell.left + m);
        // The text moves right by the image, a pixel and the margin.
        const CRect text = pixels.InkOf(ink, CRect(cell.left, cell.top, cell.right, cell.bottom));
        // For example, with a 16-pixel image and margin m, the text starts 17 + m pixels to the
        // right of where it started without an image.
        EXPECT_EQ(text.left, plainLeft + image.Width() + 1 + m);
    }
    // The image list goes before the local list is destroyed at the end of the test.
    grid.SetImageList(nullptr);
}

} // namespace
