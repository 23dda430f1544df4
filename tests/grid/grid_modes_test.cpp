// Virtual mode (cells from the owner), list mode (whole rows), and the text
// file the grid saves and loads.

#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/stat.h>
#include <unistd.h>

#include "grid_window_fixture.h"
#include "platform/base/cp949.h"
#include "platform/wnd/desktop/oledata.h"
#include "tests/support/store_fault.h"
#include "tests/support/temp_data_root.h"
#include "tests/support/temp_folder.h"

namespace {

// ---- Virtual mode ----

class GridVirtualTest : public GridWindowTest {
protected:
    // Virtual mode is switched on before shaping because switching it on empties the grid. The
    // owner serves "v<row>,<col>" texts and gives cell (3, 3) a green background. Events from
    // setup are cleared, so each test sees only its own.
    void SetUp() override
    {
        GridWindowTest::SetUp();
        grid.SetVirtualMode(TRUE);
        ShapeGrid(grid, 20, 6, kCellWidth, kCellHeight);
        owner.onDispInfo = [](GRIDITEM& item) {
            item.strText = CString::Formatted("v%d,%d", item.row, item.col);
            if (item.row == 3 && item.col == 3)
                item.crBkClr = RGB(0, 128, 0);
        };
        owner.events.clear();
    }
};

// Virtual mode empties the grid and turns off editing, heading sort and fixed row and column
// selection; it also sets the auto-size style to 1. The counts set while in virtual mode are
// dropped again on leaving it. Editing stays off afterwards, yet the grid keeps its own texts once
// reshaped.
TEST_F(GridWindowTest, VirtualModeEmptiesTheGridAndTurnsEditingAndHeadingClicksOff)
{
    grid.SetHeaderSort(TRUE);
    grid.SetVirtualMode(TRUE);
    EXPECT_TRUE(grid.GetVirtualMode());
    EXPECT_EQ(grid.GetRowCount(), 0);
    EXPECT_EQ(grid.GetColumnCount(), 0);
    EXPECT_FALSE(grid.IsEditable());
    EXPECT_FALSE(grid.GetHeaderSort());
    EXPECT_EQ(grid.GetAutoSizeStyle(), 1);
    EXPECT_FALSE(grid.GetFixedRowSelection());
    EXPECT_FALSE(grid.GetFixedColumnSelection());
    grid.SetRowCount(3);
    grid.SetColumnCount(2);
    grid.SetVirtualMode(FALSE);
    EXPECT_EQ(grid.GetRowCount(), 0);
    EXPECT_FALSE(grid.IsEditable());
    grid.SetRowCount(2);
    grid.SetColumnCount(2);
    EXPECT_TRUE(grid.SetItemText(1, 1, "own cell again"));
    EXPECT_EQ(grid.GetItemText(1, 1), "own cell again");
}

TEST_F(GridVirtualTest, CellsComeFromTheOwnerAndSettersRefuse)
{
    EXPECT_EQ(grid.GetItemText(4, 5), "v4,5");
    ASSERT_FALSE(owner.displayRequests.empty());
    // The request the owner gets is prefilled from the default cell: every mask bit set, no state,
    // no image (-1), empty text, and the default format, colours, margin and font.
    const GRIDITEM asked = owner.displayRequests.back();
    EXPECT_EQ(asked.row, 4);
    EXPECT_EQ(asked.col, 5);
    EXPECT_EQ(asked.mask, 0xFFFFFFFFu);
    EXPECT_EQ(asked.nState, 0u);
    const CGridDefaultCell* def = grid.GetDefaultCell(FALSE, FALSE);
    EXPECT_EQ(asked.nFormat, def->GetFormat());
    EXPECT_EQ(asked.crBkClr, def->GetBackClr());
    EXPECT_EQ(asked.crFgClr, def->GetTextClr());
    EXPECT_EQ(asked.nMargin, def->GetMargin());
    EXPECT_EQ(asked.iImage, -1);
    EXPECT_STREQ(asked.lfFont.lfFaceName, def->GetFont()->lfFaceName);
    EXPECT_EQ(asked.lfFont.lfHeight, def->GetFont()->lfHeight);
    EXPECT_TRUE(asked.strText.IsEmpty());
    EXPECT_EQ(grid.GetItemBkColour(3, 3), RGB(0, 128, 0));
    EXPECT_EQ(grid.GetItemText(4, 5), "v4,5");

    // Every setter is refused in virtual mode, and none of them marks the grid modified.
    grid.SetModified(FALSE);
    EXPECT_FALSE(grid.SetItemText(4, 5, "x"));
    EXPECT_FALSE(grid.SetItemData(4, 5, 7));
    EXPECT_FALSE(grid.SetItemImage(4, 5, 1));
    EXPECT_FALSE(grid.SetItemFormat(4, 5, DT_LEFT));
    EXPECT_FALSE(grid.SetItemBkColour(4, 5, RGB(1, 2, 3)));
    EXPECT_FALSE(grid.SetCellType(4, 5, RUNTIME_CELL_CLASS(CGridCell)));
    EXPECT_FALSE(grid.GetModified());
    EXPECT_EQ(grid.GetItemText(4, 5), "v4,5");
    // Row 20 is past the last of the 20 rows, so its text is empty.
    EXPECT_EQ(grid.GetItemText(20, 1), "");
}

TEST_F(GridVirtualTest, StateTellsSelectionFocusAndHeadings)
{
    struct Case {
        int row, col;
        UINT state;
    };
    // Cell (2, 2) is selected and focused, and cell (2, 3) is only selected; the states expected
    // below follow from that.
    grid.SetSelectedRange(2, 2, 2, 3);
    grid.SetFocusCell(2, 2);
    const Case cases[] = {
        { 2, 2, 0x03 },
        { 2, 3, 0x02 },
        { 4, 4, 0x00 },
        { 0, 2, 0x30 },
        { 2, 0, 0x50 },
        { 0, 0, 0x70 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(grid.GetItemState(c.row, c.col), c.state) << c.row << "," << c.col;
    // SetItemState returns FALSE here, yet the check below expects (5, 5) to report as selected.
    EXPECT_FALSE(grid.SetItemState(5, 5, GRIDSTATE_SELECTED));
    EXPECT_TRUE(grid.IsCellSelected(5, 5));
    EXPECT_EQ(grid.GetItemState(5, 5), 0x02u);
    grid.EnableSelection(FALSE);
    // With selection disabled, the state no longer carries the selected bit.
    EXPECT_EQ(grid.GetItemState(2, 3) & GRIDSTATE_SELECTED, 0u);
}

TEST_F(GridVirtualTest, PaintAsksForTheVisibleCellsBetweenTwoCacheHints)
{
    // The owner's margin of cell (3, 4) sets its text in.
    const auto fill = owner.onDispInfo;
    // The wrapper keeps the texts and colour from SetUp and adds only cell (3, 4)'s left format
    // and 20 px margin.
    owner.onDispInfo = [fill](GRIDITEM& item) {
        fill(item);
        if (item.row == 3 && item.col == 4) {
            item.nFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
            item.nMargin = 20;
        }
    };
    GridPixels pixels(grid);
    // The owner's colour of cell (3, 3) reaches the screen.
    EXPECT_EQ(pixels.At(3 * kCellWidth + 2, 3 * kCellHeight + 2), RGB(0, 128, 0));
    const COLORREF back = pixels.At(4 * kCellWidth + 2, 3 * kCellHeight + 2);
    const CRect ink = pixels.Ink(
        back, CRect(4 * kCellWidth + 1, 3 * kCellHeight + 2, 5 * kCellWidth - 1, 4 * kCellHeight - 2));
    ASSERT_FALSE(ink.IsRectEmpty());
    // The text ink in cell (3, 4), measured against the cell's own background, starts at least 20
    // px in from the cell's left edge, as set by the owner's margin.
    EXPECT_GE(ink.left - 4 * kCellWidth, 20);

    // The paint is bracketed by two hints: first the visible body range, then the all -1 range
    // that ends it. No cell beyond that range is requested.
    ASSERT_EQ(owner.cacheHints.size(), 2u);
    const CGridCellRange visible = grid.GetVisibleNonFixedCellRange();
    EXPECT_EQ(owner.cacheHints[0], visible);
    EXPECT_EQ(owner.cacheHints[1], CGridCellRange(-1, -1, -1, -1));
    for (const GRIDITEM& item : owner.displayRequests) {
        EXPECT_LE(item.row, visible.GetMaxRow());
        EXPECT_LE(item.col, visible.GetMaxCol());
    }
}

TEST_F(GridVirtualTest, CopyAsksForTheSelectionBetweenTwoCacheHints)
{
    grid.SetSelectedRange(2, 2, 3, 3);
    owner.cacheHints.clear();
    // After the hints are cleared, the copy command puts the selection on the clipboard with tabs
    // between columns and newlines between rows, and no final newline. The selected range is
    // announced as a hint before the cells are read, and the all -1 hint follows.
    grid.SendMessage(WM_COMMAND, CGridCtrl::kIdEditCopy, 0);
    COleDataObject data;
    ASSERT_TRUE(data.AttachClipboard());
    EXPECT_EQ(data.GetText(), "v2,2\tv2,3\nv3,2\tv3,3");
    ASSERT_EQ(owner.cacheHints.size(), 2u);
    EXPECT_EQ(owner.cacheHints[0], CGridCellRange(2, 2, 3, 3));
    EXPECT_EQ(owner.cacheHints[1], CGridCellRange(-1, -1, -1, -1));
}

TEST_F(GridVirtualTest, AutoSizeMeasuresTheOwnersHeadingTexts)
{
    owner.onDispInfo = [](GRIDITEM& item) {
        item.strText = item.row == 0 && item.col == 2 ? "a much longer heading" : "ab";
    };
    // Only cell (0, 2) gets the long text, so column 2 must come out wider than column 3.
    grid.AutoSize();
    EXPECT_GT(grid.GetColumnWidth(2), grid.GetColumnWidth(3));
    // Style 1: only the heading row was asked for.
    ASSERT_FALSE(owner.displayRequests.empty());
    for (const GRIDITEM& item : owner.displayRequests)
        EXPECT_EQ(item.row, 0);
    ASSERT_EQ(owner.cacheHints.size(), 2u);
    EXPECT_EQ(owner.cacheHints.front().GetTopLeft(), CGridCellCoord(0, 0));
    EXPECT_EQ(owner.cacheHints.front().GetMaxRow(), 0);
    EXPECT_EQ(owner.cacheHints.back(), CGridCellRange(-1, -1, -1, -1));
}

// ---- List mode ----

TEST_F(GridWindowTest, ListModeClearsSelectionAndSortAndClicksSelectWholeRows)
{
    // Both the selection and the sort column set here must be cleared by switching list mode on.
    grid.SetSelectedRange(2, 2, 3, 3);
    grid.SetSortColumn(2);
    grid.SetListMode(TRUE);
    EXPECT_TRUE(grid.GetListMode());
    EXPECT_EQ(grid.GetSelectedCount(), 0);
    EXPECT_EQ(grid.GetSortColumn(), -1);
    EXPECT_FALSE(grid.GetFixedColumnSelection());
    EXPECT_FALSE(grid.GetSingleRowSelection());

    // A click in row 4 selects the whole row, columns 1 to 5: 5 cells.
    Click(4, 3);
    EXPECT_EQ(grid.GetSelectedCount(), 5);
    for (int c = 1; c < 6; ++c)
        EXPECT_TRUE(grid.IsCellSelected(4, c)) << c;
    // Dragging from row 8 down to row 10 takes rows 8 to 10 whole.
    Drag(Centre(8, 3), Centre(10, 1));
    // Three rows of five body columns give 15 cells.
    EXPECT_EQ(grid.GetSelectedCellRange(), CGridCellRange(8, 1, 10, 5));
    EXPECT_EQ(grid.GetSelectedCount(), 15);
    EXPECT_TRUE(SelectionConsistent(grid));
}

// ---- Text file ----

class GridFileTest : public GridWindowTest {
protected:
    void TearDown() override
    {
        // The error_code overload keeps a missing file from throwing before the base teardown
        // runs.
        std::error_code ec;
        std::filesystem::remove(path, ec);
        GridWindowTest::TearDown();
    }

    std::string Bytes() const
    {
        // Binary mode keeps the \r\n pairs, so the saved bytes are compared as written.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    void Write(const std::string& bytes) const
    {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }

    // The grid is first shrunk to nothing and then sized from the table. rows must not be empty,
    // since the column count comes from its first row.
    void Table(const std::vector<std::vector<std::string>>& rows)
    {
        grid.SetRowCount(0);
        grid.SetColumnCount(0);
        grid.SetRowCount(static_cast<int>(rows.size()));
        grid.SetColumnCount(static_cast<int>(rows[0].size()));
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
                grid.SetItemText(static_cast<int>(r), static_cast<int>(c), rows[r][c].c_str());
    }

    std::vector<std::vector<std::string>> Cells() const
    {
        std::vector<std::vector<std::string>> out;
        for (int r = 0; r < grid.GetRowCount(); ++r) {
            out.emplace_back();
            for (int c = 0; c < grid.GetColumnCount(); ++c)
                out.back().push_back(grid.GetItemText(r, c).Str());
        }
        return out;
    }

    // The process id in the name keeps test processes running at the same time from sharing one
    // file.
    std::string path
        = (std::filesystem::temp_directory_path() / ("grid_file_" + std::to_string(::getpid()) + ".txt"))
              .string();
    ScopedMessageBoxScript boxes;
};

TEST_F(GridFileTest, SavedLinesAndLoadedTable)
{
    struct Case {
        std::vector<std::vector<std::string>> table;
        char separator;
        std::string bytes;
        std::vector<std::vector<std::string>> loaded;
    };
    // The save joins cells with the separator, ends each line with \r\n and quotes nothing. The
    // load splits on the separator again, so "1,5" comes back as two fields. The second line is
    // then cut to the two columns the first line set, so "x" is dropped.
    const Case cases[] = {
        { { { "a", "b" }, { "c", "d" }, { "e", "f" } }, ',', "a,b\r\nc,d\r\ne,f\r\n",
            { { "a", "b" }, { "c", "d" }, { "e", "f" } } },
        // Nothing is quoted: a comma in a cell splits it on the way back.
        { { { "h", "i" }, { "1,5", "x" } }, ',', "h,i\r\n1,5,x\r\n", { { "h", "i" }, { "1", "5" } } },
        { { { "p", "", "q" } }, ';', "p;;q\r\n", { { "p", "", "q" } } },
    };
    for (const Case& c : cases) {
        Table(c.table);
        ASSERT_TRUE(grid.SaveCSV(path.c_str(), c.separator));
        EXPECT_EQ(Bytes(), c.bytes);
        // The fixed row set here is expected to be gone after the load, which leaves no fixed rows
        // or columns.
        grid.SetFixedRowCount(1);
        ASSERT_TRUE(grid.LoadCSV(path.c_str(), c.separator));
        EXPECT_EQ(Cells(), c.loaded);
        EXPECT_EQ(grid.GetFixedRowCount(), 0);
        EXPECT_EQ(grid.GetFixedColumnCount(), 0);
    }
    EXPECT_EQ(MessageBoxScript::Count(), 0u);
}

TEST_F(GridFileTest, KoreanAndAFiveThousandCharacterLineTravelWhole)
{
    const std::string longText(5000, 'x');
    // The texts are UTF-8, the saved bytes are CP949, and the load converts them back. The
    // 5000-character cell, with a Korean ending, must come through whole.
    Table({ { "품목", "가격" }, { "사과", longText + "끝" }, { "배", "1500" } });
    ASSERT_TRUE(grid.SaveCSV(path.c_str(), ','));
    const std::string bytes = Bytes();
    EXPECT_EQ(bytes, Utf8ToCp949("품목,가격\r\n사과," + longText + "끝\r\n배,1500\r\n"));

    ASSERT_TRUE(grid.LoadCSV(path.c_str(), ','));
    EXPECT_EQ(Cells(),
        (std::vector<std::vector<std::string>> {
            { "품목", "가격" }, { "사과", longText + "끝" }, { "배", "1500" } }));
    // The columns are sized to their texts: the long one is the widest.
    EXPECT_GT(grid.GetColumnWidth(1), 20 * grid.GetColumnWidth(0));
}

TEST_F(GridFileTest, EmptyFirstLineMakesOneColumnAndDropsFurtherFields)
{
    // The first line sets the column count. An empty first line makes one column, so "x,y,z" keeps
    // only "x" and later fields are dropped.
    Write("\r\nx,y,z\r\n\r\nw\r\n");
    ASSERT_TRUE(grid.LoadCSV(path.c_str(), ','));
    EXPECT_EQ(Cells(), (std::vector<std::vector<std::string>> { { "" }, { "x" }, { "" }, { "w" } }));
    // A short line leaves its last cells empty.
    Write("a,b,c\r\nx,y\r\np,q,r,s\r\n");
    ASSERT_TRUE(grid.LoadCSV(path.c_str(), ','));
    EXPECT_EQ(Cells(),
        (std::vector<std::vector<std::string>> { { "a", "b", "c" }, { "x", "y", "" }, { "p", "q", "r" } }));
}

TEST_F(GridFileTest, FailuresAreShownAndReturnFalse)
{
    Table({ { "a", "b" } });
    // No such folder: the file error is shown, the grid stays.
    EXPECT_FALSE(grid.SaveCSV("/nonexistent-folder/grid.txt", ','));
    EXPECT_FALSE(grid.LoadCSV("/nonexistent-folder/grid.txt", ','));
    EXPECT_EQ(MessageBoxScript::Count(), 2u);
    EXPECT_EQ(grid.GetItemText(0, 1), "b");
    // In virtual mode the load is refused, and the grid has no columns, since switching to virtual
    // mode emptied it.
    grid.SetVirtualMode(TRUE);
    Write("a,b\r\n");
    EXPECT_FALSE(grid.LoadCSV(path.c_str(), ','));
    EXPECT_EQ(grid.GetColumnCount(), 0);
}

// A save is whole or not made. Killed midway it leaves the old file and a
// temporary; refused by a read-only folder, a full disk or a pipe at the
// file's name it tells why and leaves the old file (the pipe a pipe). The
// next save replaces the file and leaves nothing beside it.
TEST_F(GridFileTest, ASaveKilledOrRefusedKeepsTheOldFile)
{
    enum class Fault { Killed, ReadOnlyFolder, FullDisk, Pipe };
    TempFolder folder;
    const std::string file = folder.File("grid.txt");
    const std::string denied = "Access to " + file + " was denied.";
    // Each case is a fault paired with the one message expected. The killed save expects none.
    const std::pair<Fault, std::string> cases[] = { { Fault::Killed, "" }, { Fault::ReadOnlyFolder, denied },
        { Fault::FullDisk, "Unable to save grid list" }, { Fault::Pipe, denied } };
    const std::string big(8192, 'n'); // beyond the killed save's limit
    Table({ { "new", big } });
    const auto entries = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            names.push_back(entry.path().filename().string());
        return names;
    };
    for (const auto& [fault, box] : cases) {
        SCOPED_TRACE(box);
        // A fresh full disk and read-only guard are made for each case. Where the full disk cannot
        // be mounted, that case is skipped.
        FullDisk disk;
        ReadOnlyPath readOnly;
        if (fault == Fault::FullDisk && !disk.Mount(folder.Path().string()))
            continue;
        if (fault == Fault::Pipe) {
            // The pipe takes the file's place, so there is no old text to keep.
            ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
        } else {
            TempDataRoot::WriteAll(file, "old\r\n");
        }
        MessageBoxScript::Reset();
        if (fault == Fault::Killed) {
            // The save runs in a child that is killed after 4096 bytes, which is less than the
            // 8192-byte cell.
            ASSERT_NE(RunKilledMidWrite([&] { (void)grid.SaveCSV(file.c_str(), ','); }, 4096), 0);
        } else {
            // Only the full disk and the read-only folder need applying here; the pipe is already
            // in place.
            ASSERT_TRUE(fault == Fault::FullDisk     ? disk.Fill()
                    : fault == Fault::ReadOnlyFolder ? readOnly.Apply(folder.Path().string())
                                                     : true);
            EXPECT_FALSE(grid.SaveCSV(file.c_str(), ','));
        }
        std::vector<std::string> shown;
        for (const MessageBoxRecord& record : MessageBoxScript::Records())
            shown.push_back(record.text.Str());
        EXPECT_EQ(shown, box.empty() ? std::vector<std::string> {} : std::vector<std::string> { box });
        // The faults are lifted before the checks, so the later save can succeed.
        disk.Free();
        readOnly.Undo();
        struct stat st { };
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        if (fault == Fault::Pipe) {
            EXPECT_TRUE(S_ISFIFO(st.st_mode));
            // The pipe is removed here, which is why the folder is expected to be empty for that
            // case.
            ASSERT_EQ(::unlink(file.c_str()), 0);
        } else {
            EXPECT_EQ(TempDataRoot::ReadAll(file), "old\r\n");
        }
        // The killed save leaves the old file plus one temporary; the refused saves leave only the
        // old file.
        EXPECT_EQ(entries().size(), fault == Fault::Killed ? 2u : fault == Fault::Pipe ? 0u : 1u);
        ASSERT_TRUE(grid.SaveCSV(file.c_str(), ','));
        EXPECT_EQ(TempDataRoot::ReadAll(file), "new," + big + "\r\n");
        EXPECT_EQ(entries(), std::vector<std::string> { "grid.txt" });
        // The file is removed so the next case starts without it; mkfifo would fail on a name that
        // already exists.
        ASSERT_EQ(::unlink(file.c_str()), 0);
    }
}

} // namespace
