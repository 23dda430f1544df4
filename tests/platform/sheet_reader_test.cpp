// The BIFF8 and BIFF5 workbook reader: cell records as other programs write them
// (formulas with their stored results, RK numbers, inline texts), strings cut
// by CONTINUE records, cut streams, protected workbooks, and memory that
// follows the cells present.

#include <gtest/gtest.h>

#include <cmath>

#include <sys/resource.h>

#include "platform/dao/ole_date_time.h"
#include "platform/sheet/biff8_reader.h"
#include "platform/sheet/biff8_writer.h"
#include "platform/sheet/xls_reader.h"
#include "tests/platform/sheet_test_util.h"
#include "tests/support/temp_data_root.h"
#include "tests/support/temp_folder.h"

namespace {

// Starts the body of a cell record with row, column and format index, two little-endian bytes
// each; callers append the value. Bytes 4 and 5 hold the format index, which some tests overwrite
// to pick a format.
ByteBuffer Cell(std::uint16_t row, std::uint16_t column)
{
    ByteBuffer out;
    PutU16LE(out, row);
    PutU16LE(out, column);
    PutU16LE(out, 15); // the default cell format
    return out;
}

// A one-sheet workbook whose sheet also holds records.
ByteBuffer StreamWith(const ByteBuffer& records)
{
    // The text in A1 gives every stream a shared string and at least one cell, so each read below
    // expects A1 besides the records inserted into sheet 0.
    WorkbookData book;
    book.sheets.emplace_back();
    book.sheets[0].name = "Item";
    book.sheets[0].cells[{ 0, 0 }].value = COleVariant("ID");
    ByteBuffer stream = BuildWorkbookStream(book);
    InsertIntoSheet(stream, 0, records);
    return stream;
}

// Appends the records that the reading test expects. Row 1 holds formula results and row 2 holds
// an RK number, two MULRK numbers, a label and an error. A chart substream holds a cell at row 5,
// column 5 that must not reach the sheet.
ByteBuffer OtherProgramsCells()
{
    ByteBuffer r;
    PutBytes(r, FormulaRecord(1, 0, NumberResult(12.5)));
    PutBytes(r, FormulaRecord(1, 6, FormulaResult(1, 1))); // TRUE
    PutBytes(r, FormulaRecord(1, 2, FormulaResult(2, 0x07))); // #DIV/0!
    PutBytes(r, FormulaRecord(1, 3, FormulaResult(3, 0))); // empty text: an empty cell
    // A text result in the STRING record after it, cut by a CONTINUE that
    // goes on in UTF-16.
    PutBytes(r, FormulaRecord(1, 4, FormulaResult(0, 0)));
    // The count of 6 characters spans both records: three one-byte letters here, then the
    // CONTINUE's leading 1 switches the remaining three to two-byte units, which the test expects
    // as 가나다.
    PutBytes(r, BiffRecordBytes(0x0207, { 6, 0, 0, 'a', 'b', 'c' }));
    PutBytes(r, BiffRecordBytes(0x003C, { 1, 0x00, 0xAC, 0x98, 0xB0, 0xE4, 0xB2 }));
    // An embedded substream (a chart): its cells are not the sheet's, and the
    // sheet goes on after its EOF.
    ByteBuffer chartBof = { 0x00, 0x06, 0x20, 0x00 };
    // The BOF body is padded with zeros to 16 bytes.
    chartBof.resize(16, 0);
    PutBytes(r, BiffRecordBytes(0x0809, chartBof));
    // This number lies inside the chart's substream, so the reader must skip it, and the sheet's
    // count stays at 10.
    ByteBuffer chartNumber = Cell(5, 5);
    PutBytes(chartNumber, NumberResult(1.0));
    PutBytes(r, BiffRecordBytes(0x0203, chartNumber));
    // The chart's EOF has an empty body, and the records after it belong to the sheet again.
    PutBytes(r, BiffRecordBytes(0x000A, {}));
    ByteBuffer rk = Cell(2, 5);
    // The value sits in the top 30 bits and the low two bits are flags, so 12345 reads as 12345.0.
    PutU32LE(rk, (12345u << 2) | 2u); // integer
    PutBytes(r, BiffRecordBytes(0x027E, rk));
    ByteBuffer mulrk = Cell(2, 1);
    // Cutting back to 4 bytes keeps the row and first column and drops the format index Cell
    // wrote, because a MULRK puts a format index before each value.
    mulrk.resize(4); // row, first column
    PutU16LE(mulrk, 15);
    // -7 times 4 places -7 in the top 30 bits in two's complement, so the reader must shift with
    // the sign to get -7.0.
    PutU32LE(mulrk, static_cast<std::uint32_t>(-7 * 4) | 2u);
    PutU16LE(mulrk, 15);
    PutU32LE(mulrk, (125u << 2) | 3u); // 125 / 100
    // The run from column 1 to 2 fills B3 with -7 and C3 with 1.25.
    PutU16LE(mulrk, 2); // last column
    PutBytes(r, BiffRecordBytes(0x00BD, mulrk));
    ByteBuffer label = Cell(2, 3);
    // The label body is a two-byte count of 5, a flag of 0 for one-byte characters, then the
    // letters.
    PutBytes(label, ByteBuffer { 5, 0, 0, 'p', 'l', 'a', 'i', 'n' });
    PutBytes(r, BiffRecordBytes(0x0204, label));
    ByteBuffer boolerr = Cell(2, 4);
    // The second byte 1 marks the first as an error code rather than a boolean.
    PutBytes(boolerr, ByteBuffer { 0x2A, 1 }); // #N/A
    PutBytes(r, BiffRecordBytes(0x0205, boolerr));
    return r;
}

TEST(SheetReader, ReadsFormulaResultsAndTheCellsOtherProgramsWrite)
{
    WorkbookData book;
    CString error;
    ASSERT_TRUE(ReadBiff8Stream(StreamWith(OtherProgramsCells()), book, &error)) << error.GetString();
    ASSERT_EQ(book.sheets.size(), 1u);
    const auto& cells = book.sheets[0].cells;
    // map::at throws on a missing cell, so a cell the reader dropped fails the test instead of
    // reading a default value.
    auto at = [&](long row, long column) -> const COleVariant& { return cells.at({ row, column }).value; };
    EXPECT_EQ(at(0, 0).bstrVal, "ID");
    EXPECT_EQ(at(1, 0).vt, VT_R8);
    EXPECT_EQ(at(1, 0).dblVal, 12.5);
    EXPECT_EQ(at(1, 6).vt, VT_BOOL);
    EXPECT_EQ(at(1, 6).boolVal, VARIANT_TRUE);
    EXPECT_EQ(at(1, 2).vt, VT_ERROR);
    EXPECT_EQ(at(1, 2).lVal, kCellErrorDiv0);
    // An empty text result leaves no cell at all.
    EXPECT_EQ(cells.count({ 1, 3 }), 0u);
    EXPECT_EQ(at(1, 4).bstrVal, "abc가나다");
    EXPECT_EQ(cells.count({ 1, 5 }), 0u);
    EXPECT_EQ(at(2, 5).dblVal, 12345.0);
    EXPECT_EQ(at(2, 1).dblVal, -7.0);
    EXPECT_EQ(at(2, 2).dblVal, 1.25);
    EXPECT_EQ(at(2, 3).bstrVal, "plain");
    EXPECT_EQ(at(2, 4).lVal, kCellErrorNA);
    // Ten cells: A1, four formula results and the five cells of row 2. The empty text and the
    // chart's number are not among them.
    EXPECT_EQ(cells.size(), 10u);
}

// Every prefix of the stream is read, from empty to one byte short. The reader may fail or
// succeed, but a success may hold no more than the 10 cells of the whole stream.
TEST(SheetReader, CutStreamsAndProtectedWorkbooksAreReadSafely)
{
    const ByteBuffer stream = StreamWith(OtherProgramsCells());
    for (std::size_t cut = 0; cut < stream.size(); ++cut) {
        WorkbookData book;
        const ByteBuffer part(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(cut));
        if (ReadBiff8Stream(part, book)) {
            EXPECT_LE(book.sheets.empty() ? 0u : book.sheets[0].cells.size(), 10u);
        }
    }
    ByteBuffer locked = stream;
    const ByteBuffer filePass = BiffRecordBytes(0x002F, { 0, 0 });
    // At offset 20 the password-protection record becomes the first record after the workbook's
    // BOF, and the reader must refuse the workbook, naming the password.
    locked.insert(locked.begin() + 20, filePass.begin(), filePass.end()); // after the BOF
    WorkbookData book;
    CString error;
    EXPECT_FALSE(ReadBiff8Stream(locked, book, &error));
    EXPECT_NE(error.Find("password"), -1) << error.GetString();
    // A BOF header whose body is empty is too little to be a workbook.
    EXPECT_FALSE(ReadBiff8Stream(ByteBuffer { 0x09, 0x08, 0, 0 }, book, &error));
}

ByteBuffer WithBytes(ByteBuffer data, const ByteBuffer& more)
{
    PutBytes(data, more);
    return data;
}

// A cell whose value runs past its record, or names a shared string that is
// not there, refuses the workbook naming the sheet and the cell.
TEST(SheetReader, ACellThatRunsPastItsRecordRefusesTheWorkbookNamingIt)
{
    // Each case adds records to the sheet and gives a piece of the expected message. Some pieces
    // are only the cell name, so those cases check where the fault is reported, not its wording.
    const struct {
        const char* name;
        ByteBuffer records;
        const char* cell;
    } cases[] = {
        { "shared string not in the table", BiffRecordBytes(0x00FD, WithBytes(Cell(3, 0), { 1, 0, 0, 0 })),
            "cell A4 of sheet \"Item\" names a text the workbook does not hold" },
        { "RK one byte short", BiffRecordBytes(0x027E, WithBytes(Cell(3, 1), { 2, 0, 0 })), "cell B4" },
        { "label claiming 200 more characters",
            BiffRecordBytes(0x0204, WithBytes(Cell(11, 27), { 205, 0, 0, 'p', 'l', 'a', 'i', 'n' })),
            "cell AB12 of sheet \"Item\" runs past its record" },
        { "number cut", BiffRecordBytes(0x0203, WithBytes(Cell(4, 2), { 0, 0, 0, 0, 0, 0, 0xF0 })),
            "cell C5" },
        { "MULRK with a cut value",
            BiffRecordBytes(0x00BD, WithBytes(Cell(5, 0), { 0, 0, 0, 0, 15, 0, 9, 0, 1, 0 })), "cell A6" },
        { "boolean cut", BiffRecordBytes(0x0205, WithBytes(Cell(6, 0), { 1 })), "cell A7" },
        { "formula cut", BiffRecordBytes(0x0006, WithBytes(Cell(7, 3), NumberResult(1.0))), "cell D8" },
        { "formula text cut",
            WithBytes(FormulaRecord(8, 0, FormulaResult(0, 0)), BiffRecordBytes(0x0207, { 9, 0, 0, 'a' })),
            "cell A9" },
        { "no room for an address", BiffRecordBytes(0x0203, { 1, 0, 2 }), "a cell of sheet \"Item\"" },
        { "number NaN", BiffRecordBytes(0x0203, WithBytes(Cell(2, 2), NumberResult(std::nan("")))),
            "cell C3 of sheet \"Item\" holds a number that is not finite" },
        { "number +Infinity", BiffRecordBytes(0x0203, WithBytes(Cell(2, 2), NumberResult(HUGE_VAL))),
            "cell C3 of sheet \"Item\" holds a number that is not finite" },
        { "formula result -Infinity", FormulaRecord(2, 4, NumberResult(-HUGE_VAL)), "cell E3" },
        { "text result missing before the next cell",
            WithBytes(FormulaRecord(1, 5, FormulaResult(0, 0)),
                BiffRecordBytes(0x0203, WithBytes(Cell(1, 6), NumberResult(1.0)))),
            "cell F2 of sheet \"Item\" is a formula whose text result is missing" },
        { "text result missing at the sheet's end", FormulaRecord(3, 1, FormulaResult(0, 0)),
            "cell B4 of sheet \"Item\" is a formula whose text result is missing" },
        { "cell past the 256 columns", BiffRecordBytes(0x0203, WithBytes(Cell(1, 300), NumberResult(1.0))),
            "cell KO2 of sheet \"Item\" lies past the sheet's last column" },
        { "cell of three letters", BiffRecordBytes(0x0203, WithBytes(Cell(1, 702), NumberResult(1.0))),
            "cell AAA2 of sheet" },
        { "MULRK running past the 256 columns",
            BiffRecordBytes(0x00BD, WithBytes(Cell(4, 255), { 0, 0, 0, 0, 15, 0, 9, 0, 0, 0, 0, 1 })),
            "cell IW5 of sheet \"Item\" lies past the sheet's last column" },
        { "its address only", BiffRecordBytes(0x0203, { 4, 0, 1, 0 }), "cell B5" },
    };
    // Every refusal starts with the same 25-character prefix and names the cell in column letters
    // with a one-based row. Row 11, column 27 is AB12. Column 300 is KO, since 300 is 11 times 26
    // plus 14, and column 702 is AAA.
    for (const auto& c : cases) {
        WorkbookData book;
        CString error;
        EXPECT_FALSE(ReadBiff8Stream(StreamWith(c.records), book, &error)) << c.name;
        EXPECT_EQ(error.Left(25), "The workbook is damaged: ") << c.name;
        EXPECT_NE(error.Find(c.cell), -1) << c.name << ": " << error.GetString();
    }
    // Excel 95: every tenth name claims 200 bytes more than its record holds.
    ByteBuffer names;
    // Byte 10 is the low byte of the label's length, after the four-byte record header and six
    // bytes of row, column and format index. Rows 9, 19 and 29 are damaged, and the first of them,
    // C10, is the one reported.
    for (std::uint16_t row = 0; row < 30; ++row) {
        ByteBuffer label = Biff5Label(row, 2, "Item name");
        if (row % 10 == 9)
            label[10] = static_cast<std::uint8_t>(label[10] + 200);
        PutBytes(names, label);
    }
    WorkbookData book;
    CString error;
    EXPECT_FALSE(ReadBiff5Stream(Biff5Stream(1252, { { "Item", names } }), book, &error));
    EXPECT_EQ(error, "The workbook is damaged: cell C10 of sheet \"Item\" runs past its record.");
}

TEST(SheetReader, StringsBeyondTheCountsTheirRecordsGiveAreNotRead)
{
    // The shared string table says one string but holds two: the second is
    // no string of the workbook, and the cell naming it is damaged.
    WorkbookData book;
    book.sheets.emplace_back();
    book.sheets[0].name = "Item";
    book.sheets[0].cells[{ 0, 0 }].value = COleVariant("one");
    book.sheets[0].cells[{ 0, 1 }].value = COleVariant("two");
    ByteBuffer stream = BuildWorkbookStream(book);
    ByteBuffer counted = stream;
    // Byte 8 is the low byte of the unique-string count, after the four-byte header and the
    // four-byte total count. It is set to 1 while two strings follow.
    for (const BiffRecord& record : WalkRecords(stream))
        if (record.type == 0x00FC)
            counted[record.offset + 8] = 1; // unique strings
    WorkbookData read;
    CString error;
    // B1 names string 1, the second, which lies past the count of 1.
    EXPECT_FALSE(ReadBiff8Stream(counted, read, &error));
    EXPECT_EQ(
        error, "The workbook is damaged: cell B1 of sheet \"Item\" names a text the workbook does not hold.");
    // A text result comes before the next cell (a MULBLANK): one after it
    // is no result of that formula, which is damaged.
    ByteBuffer cells = FormulaRecord(1, 0, FormulaResult(0, 0));
    // A blank run in row 1 from column 2 to 3, with two format indexes, so C2 and D2 come between
    // the formula and its text.
    PutBytes(cells, BiffRecordBytes(0x00BE, { 1, 0, 2, 0, 15, 0, 15, 0, 3, 0 }));
    PutBytes(cells, BiffRecordBytes(0x0207, { 4, 0, 0, 'l', 'a', 't', 'e' }));
    // The stream with the correct count gets these cells, so the text that comes too late is the
    // only fault.
    InsertIntoSheet(stream, 0, cells);
    EXPECT_FALSE(ReadBiff8Stream(stream, read, &error));
    EXPECT_EQ(error,
        "The workbook is damaged: cell A2 of sheet \"Item\" is a formula whose text result is missing.");
}

// A1 and IV65536, the last row and column, are written and read back. Reading may raise the
// process's peak resident size by less than 64 MB.
TEST(SheetReader, MemoryFollowsTheCellsPresent)
{
    TempFolder folder;
    WorkbookData book;
    book.sheets.emplace_back();
    book.sheets[0].name = "Item";
    book.sheets[0].cells[{ 0, 0 }].value = COleVariant("ID");
    book.sheets[0].cells[{ 65535, 255 }].value = COleVariant("IV65536");
    const std::string path = folder.File("stray.xls");
    ASSERT_TRUE(WriteWorkbookFile(path.c_str(), book));
    // ru_maxrss is the peak so far and never falls, so the difference is how far reading raised
    // the peak. On Linux it is in kilobytes.
    auto peakKb = [] {
        rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_maxrss;
    };
    const long before = peakKb();
    WorkbookData read;
    ASSERT_TRUE(ReadWorkbookFile(path.c_str(), read));
    // A reader that sized the sheet by its last address would take hundreds
    // of megabytes here.
    EXPECT_LT(peakKb() - before, 64 * 1024);
    ASSERT_EQ(read.sheets.size(), 1u);
    EXPECT_EQ(read.sheets[0].cells.size(), 2u);
    EXPECT_EQ(read.sheets[0].cells.at({ 65535, 255 }).value.bstrVal, "IV65536");
}

// A FORMAT record with its text, and an XF record that uses it.
ByteBuffer FormatRecords(std::uint16_t index, const std::string& text)
{
    // The FORMAT body is the format index, the text length, a flag of 0 for one-byte characters,
    // then the text. The XF is 20 zero bytes with the format index at bytes 2 and 3.
    ByteBuffer format;
    PutU16LE(format, index);
    PutU16LE(format, static_cast<std::uint16_t>(text.size()));
    PutU8(format, 0);
    PutBytes(format, ByteBuffer(text.begin(), text.end()));
    ByteBuffer xf(20, 0);
    xf[2] = static_cast<std::uint8_t>(index);
    xf[3] = static_cast<std::uint8_t>(index >> 8);
    ByteBuffer out = BiffRecordBytes(0x041E, format);
    PutBytes(out, BiffRecordBytes(0x00E0, xf));
    return out;
}

} // namespace

// A number is read as a date only when its format has date or time letters outside quotes,
// backslash escapes and colour brackets. The elapsed-hours code [h] counts as a date, while the d
// in "days" and \d do not.
TEST(SheetReader, NumbersWithADateOrTimeFormatAreDates)
{
    const std::string formats[] = { "[h]", "yyyy-mm-dd", "[Red]0.00", "\"days\" 0", "0\\d", "General" };
    const bool dates[] = { true, true, false, false, false, false };
    ByteBuffer globals;
    for (std::size_t i = 0; i < std::size(formats); ++i)
        PutBytes(globals, FormatRecords(static_cast<std::uint16_t>(164 + i), formats[i]));
    ByteBuffer stream = StreamWith({});
    // The cells take the new XFs to follow the stream's own, so format i is XF xfCount + i.
    std::size_t xfCount = 0;
    for (const BiffRecord& record : WalkRecords(stream))
        xfCount += record.type == 0x00E0;
    ByteBuffer cells;
    for (std::size_t i = 0; i < std::size(formats); ++i) {
        ByteBuffer number = Cell(1, static_cast<std::uint16_t>(i));
        // Byte 4 is the low byte of the cell's format index.
        number[4] = static_cast<std::uint8_t>(xfCount + i);
        PutBytes(number, NumberResult(45000.5));
        PutBytes(cells, BiffRecordBytes(0x0203, number));
    }
    ByteBuffer unknownFormat = Cell(2, 0);
    unknownFormat[5] = 0x40; // XF 16384: no such format
    PutBytes(unknownFormat, NumberResult(45000.5));
    PutBytes(cells, BiffRecordBytes(0x0203, unknownFormat));
    InsertIntoSheet(stream, 0, cells);
    // The globals are added after the cells are inserted into the sheet.
    stream = WithGlobals(stream, globals);

    WorkbookData book;
    ASSERT_TRUE(ReadBiff8Stream(stream, book));
    ASSERT_EQ(book.sheets.size(), 1u);
    for (std::size_t i = 0; i < std::size(formats); ++i) {
        SCOPED_TRACE(formats[i]);
        const COleVariant& value = book.sheets[0].cells.at({ 1, static_cast<long>(i) }).value;
        EXPECT_EQ(value.vt, dates[i] ? VT_DATE : VT_R8);
    }
    EXPECT_EQ(book.sheets[0].cells.at({ 2, 0 }).value.vt, VT_R8);
    // A date keeps the stored serial unchanged.
    EXPECT_EQ(book.sheets[0].cells.at({ 1, 1 }).value.date, 45000.5);
    // A workbook that counts from 1904.
    for (const BiffRecord& record : WalkRecords(stream))
        if (record.type == 0x0022)
            stream[record.offset + 4] = 1;
    // With the 1904 flag set, each date moves by 1462 days, the gap between the 1904 and 1900
    // epochs, so the value read is the same moment in the 1900 count.
    ASSERT_TRUE(ReadBiff8Stream(stream, book));
    EXPECT_EQ(book.sheets[0].cells.at({ 1, 1 }).value.date, 45000.5 + 1462);
}

namespace {

// An Excel 95 workbook in code page 949: sheet "품목" with a text, numbers, a
// boolean, a date, a formula's text result and a rich text; sheet "Two" empty.
ByteBuffer Excel95Stream()
{
    ByteBuffer globals = BiffRecordBytes(
        0x0031, { 200, 0, 0, 0, 0xFF, 0x7F, 0x90, 1, 0, 0, 0, 0, 0, 0, 5, 'A', 'r', 'i', 'a', 'l' });
    for (std::uint16_t xf = 0; xf < 17; ++xf) { // XF 16 shows a date (format 14)
        // Byte 2 of the XF body is the format index, as in FormatRecords.
        ByteBuffer data = { 0, 0, static_cast<std::uint8_t>(xf == 16 ? 14 : 0), 0 };
        data.resize(16, 0);
        PutBytes(globals, BiffRecordBytes(0x00E0, data));
    }
    ByteBuffer cells = Biff5Label(0, 0, "\xBB\xE7\xB0\xFA"); // 사과
    ByteBuffer number = Cell(0, 1);
    PutBytes(number, NumberResult(42.5));
    PutBytes(cells, BiffRecordBytes(0x0203, number));
    ByteBuffer rk = Cell(0, 2);
    PutU32LE(rk, (7u << 2) | 2u);
    PutBytes(cells, BiffRecordBytes(0x027E, rk));
    ByteBuffer boolean = Cell(0, 3);
    PutBytes(boolean, ByteBuffer { 1, 0 });
    PutBytes(cells, BiffRecordBytes(0x0205, boolean));
    ByteBuffer date = Cell(1, 0);
    // XF 16 makes this number a date.
    date[4] = 16;
    PutBytes(date, NumberResult(45356.0));
    PutBytes(cells, BiffRecordBytes(0x0203, date));
    PutBytes(cells, FormulaRecord(1, 1, FormulaResult(0, 0)));
    // The BIFF5 text result has no flag byte: a two-byte length of 4, then the bytes.
    PutBytes(cells, BiffRecordBytes(0x0207, { 4, 0, 'p', 'e', 'a', 'r' }));
    ByteBuffer rich = Biff5Label(1, 2, "plain");
    // The label is retyped to its rich-text record, and the low byte of its length grows by the
    // three bytes appended after it.
    rich[0] = 0xD6;
    rich[1] = 0x00;
    rich[2] = static_cast<std::uint8_t>(rich[2] + 3);
    PutBytes(rich, ByteBuffer { 1, 0, 0 }); // one formatting run
    PutBytes(cells, rich);
    return Biff5Stream(949, { { "\xC7\xB0\xB8\xF1", cells }, { "Two", {} } }, globals); // 품목
}

} // namespace

// The workbook is written to a file, so that both the external dump and ReadWorkbookFile read the
// same bytes.
TEST(SheetReader, Excel95WorkbooksAreReadInTheirCodePage)
{
    TempFolder folder;
    const std::string path = folder.File("old.xls");
    ASSERT_TRUE(WriteWorkbookStreamFile(path.c_str(), Excel95Stream()));
    // xlrd, a reader of its own, reads the file as we build it.
    const std::string dump = XlrdDump(path);
    EXPECT_TRUE(HasLine(dump, "S 품목"));
    EXPECT_TRUE(HasLine(dump, "C 0 0 1 0 사과"));
    EXPECT_TRUE(HasLine(dump, "C 1 1 1 0 pear"));

    WorkbookData book;
    CString error;
    ASSERT_TRUE(ReadWorkbookFile(path.c_str(), book, &error)) << error.GetString();
    ASSERT_EQ(book.sheets.size(), 2u);
    EXPECT_EQ(book.sheets[0].name, "품목");
    EXPECT_EQ(book.sheets[1].name, "Two");
    EXPECT_TRUE(book.sheets[1].cells.empty());
    const auto& cells = book.sheets[0].cells;
    auto at = [&](long row, long column) -> const COleVariant& { return cells.at({ row, column }).value; };
    EXPECT_EQ(at(0, 0).bstrVal, "사과");
    EXPECT_EQ(at(0, 1).dblVal, 42.5);
    EXPECT_EQ(at(0, 2).dblVal, 7.0);
    EXPECT_EQ(at(0, 3).vt, VT_BOOL);
    EXPECT_EQ(at(1, 0).vt, VT_DATE);
    EXPECT_EQ(at(1, 1).bstrVal, "pear");
    EXPECT_EQ(at(1, 2).bstrVal, "plain");
    // Seven cells, all on the first sheet, one for each record written.
    EXPECT_EQ(cells.size(), 7u);

    // Windows-1252; 1255 and 1258, whose converters hold a letter back until
    // they know no combining mark follows, keep every text's last letter.
    const struct {
        std::uint16_t codePage;
        const char* bytes;
        const char* text;
    } pages[] = {
        { 1252, "na\xEFve", "naïve" },
        { 1255, "\xF9\xEC\xE5\xED", "שלום" },
        { 1258, "caf\xE9", "café" },
        { 1258, "Ph\xF5\xD2 \xFF", "Phở ÿ" },
    };
    // The sheet name and A1 both use the same bytes, so names and cells go through the same
    // conversion.
    for (const auto& page : pages) {
        const ByteBuffer one = Biff5Stream(page.codePage, { { page.bytes, Biff5Label(0, 0, page.bytes) } });
        ASSERT_TRUE(ReadBiff5Stream(one, book, &error)) << error.GetString();
        EXPECT_EQ(book.sheets[0].name, page.text) << page.codePage;
        EXPECT_EQ(book.sheets[0].cells.at({ 0, 0 }).value.bstrVal, page.text) << page.codePage;
    }
    // Without a CODEPAGE record the texts are Windows-1252.
    ByteBuffer plain = Biff5Stream(1252, { { "caf\xE9", Biff5Label(0, 0, "caf\xE9") } });
    // The assert checks that the six bytes erased are the code page record: its four-byte header
    // and two-byte value. Each sheet entry's stream position then moves back by 6 to match.
    ASSERT_EQ(plain[12], 0x42);
    plain.erase(plain.begin() + 12, plain.begin() + 18);
    for (const BiffRecord& record : WalkRecords(plain))
        if (record.type == 0x0085)
            plain[record.offset + 4] = static_cast<std::uint8_t>(plain[record.offset + 4] - 6);
    ASSERT_TRUE(ReadBiff5Stream(plain, book, &error)) << error.GetString();
    EXPECT_EQ(book.sheets[0].cells.at({ 0, 0 }).value.bstrVal, "café");
    // A code page this system has no table for is said, not guessed.
    EXPECT_FALSE(ReadBiff5Stream(Biff5Stream(4711, { { "caf\xE9", {} } }), book, &error));
    EXPECT_EQ(error, "The workbook's texts are in code page 4711, which this program cannot read.");
    // Bytes that are no CP949 character.
    ASSERT_TRUE(ReadBiff5Stream(Biff5Stream(949, { { "a", Biff5Label(0, 0, "x\xFF\xB0") } }), book));
    // Bytes that make no CP949 character come out as question marks, two here, while x is kept.
    EXPECT_EQ(book.sheets[0].cells.at({ 0, 0 }).value.bstrVal, "x??");
}

TEST(SheetReader, DamagedExcel95WorkbooksAreRefusedWithinTheirBytes)
{
    const ByteBuffer stream = Excel95Stream();
    // A record whose length runs past the stream: the last LABEL's.
    ByteBuffer cut = stream;
    std::size_t label = 0;
    for (const BiffRecord& record : WalkRecords(stream))
        if (record.type == 0x00D6)
            label = record.offset;
    ASSERT_NE(label, 0u);
    // A length of 0xFFFF reaches far past the bytes left after this record.
    cut[label + 2] = 0xFF;
    cut[label + 3] = 0xFF;
    // A sheet entry that names no sheet.
    ByteBuffer moved = stream;
    for (const BiffRecord& record : WalkRecords(stream))
        if (record.type == 0x0085) {
            // Flipping the lowest bit of the first sheet entry's position points it one byte away
            // from its BOF.
            moved[record.offset + 4] ^= 0x01;
            break;
        }
    WorkbookData book;
    CString error;
    EXPECT_FALSE(ReadBiff5Stream(cut, book, &error));
    EXPECT_EQ(error, "The workbook is damaged: a record runs past the end of its stream.");
    EXPECT_FALSE(ReadBiff5Stream(moved, book, &error));
    EXPECT_EQ(error, "The workbook is damaged: sheet \"품목\" is not where it says.");

    // Three bytes changed anywhere: read within the stream (the address
    // sanitizer watches), refused as damaged or read with no more cells.
    for (std::size_t at = 0; at + 3 <= 400; ++at) {
        // At each offset from 0 to 397, three bytes are flipped with 0xA5 and the stream is read
        // again.
        ByteBuffer damaged = stream;
        for (std::size_t i = 0; i < 3; ++i)
            damaged[at + i] = static_cast<std::uint8_t>(damaged[at + i] ^ 0xA5);
        // The error is emptied first, so a failed read is judged by its own message.
        error.Empty();
        if (ReadBiff5Stream(damaged, book, &error)) {
            std::size_t count = 0;
            for (const SheetData& sheet : book.sheets)
                count += sheet.cells.size();
            EXPECT_LE(count, 9u) << at;
        } else {
            // A refusal must be one of the four known kinds of message.
            EXPECT_TRUE(error.Find("damaged") != -1 || error.Find("not an Excel") != -1
                || error.Find("password") != -1 || error.Find("code page") != -1)
                << at << ": " << error.GetString();
        }
    }
}

// Plain text, a compound file header with no workbook, and a stream whose BOF claims BIFF4 are all
// refused with the same message.
TEST(SheetReader, OnlyExcel5AndLaterCompoundFilesAreRead)
{
    TempFolder folder;
    WorkbookData book;
    CString error;
    ByteBuffer foreign = Excel95Stream();
    // Bytes 4 and 5 are the BOF's version field, little-endian, here 0x0400.
    foreign[4] = 0x00;
    foreign[5] = 0x04; // BIFF4
    const std::string files[] = { "plain text", CompoundHeaderOnly() };
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string path = folder.File("bad" + std::to_string(i) + ".xls");
        if (i < 2)
            TempDataRoot::WriteAll(path, files[i]);
        else
            ASSERT_TRUE(WriteWorkbookStreamFile(path.c_str(), foreign));
        error.Empty();
        EXPECT_FALSE(ReadWorkbookFile(path.c_str(), book, &error)) << i;
        EXPECT_EQ(error, "The file is not an Excel workbook, or it is damaged.") << i;
    }
}

TEST(SheetReader, WhatAFileCanMakeTheReaderHoldIsBoundedByItsSize)
{
    // A sheet of 501 cells that holds an embedded substream of 500 more.
    ByteBuffer cells = BiffRecordBytes(0x0809, { 0x00, 0x06, 0x10, 0x00, 0, 0, 0, 0 });
    // The column A cells lie inside the embedded substream and are not counted. The 500 in column
    // B plus A1 make 501.
    for (std::uint16_t r = 1; r <= 500; ++r) {
        ByteBuffer number = Cell(r, 0);
        PutBytes(number, NumberResult(r));
        PutBytes(cells, BiffRecordBytes(0x0203, number));
    }
    PutBytes(cells, BiffRecordBytes(0x000A, {}));
    for (std::uint16_t r = 1; r <= 500; ++r) {
        ByteBuffer number = Cell(r, 1);
        PutBytes(number, NumberResult(r));
        PutBytes(cells, BiffRecordBytes(0x0203, number));
    }
    const ByteBuffer stream = StreamWith(cells);
    // The offsets of the three BOFs let sheet entries point at the sheet and at the embedded
    // substream.
    std::vector<std::uint32_t> bofs;
    for (const BiffRecord& record : WalkRecords(stream))
        if (record.type == 0x0809)
            bofs.push_back(static_cast<std::uint32_t>(record.offset));
    ASSERT_EQ(bofs.size(), 3u); // globals, sheet, embedded

    WorkbookData book;
    CString error;
    ASSERT_TRUE(ReadBiff8Stream(stream, book, &error)) << error.GetString();
    ASSERT_EQ(book.sheets.size(), 1u);
    EXPECT_EQ(book.sheets[0].cells.size(), 501u);
    // Many entries over one sheet: damaged, said at the second, read once.
    ByteBuffer many;
    // All 3000 entries point at the same sheet's BOF.
    for (int i = 0; i < 3000; ++i)
        PutBytes(many, SheetEntry(bofs[1]));
    EXPECT_FALSE(ReadBiff8Stream(WithGlobals(stream, many), book, &error));
    EXPECT_EQ(error, "The workbook is damaged: sheet \"Item\" is where another sheet is.");

    // An entry that starts inside another sheet walks its records again.
    EXPECT_FALSE(ReadBiff8Stream(WithGlobals(stream, SheetEntry(bofs[2])), book, &error));
    EXPECT_NE(error.Find("damaged"), -1) << error.GetString();

    // One long shared string named by many cells.
    ByteBuffer sst;
    // The shared string table body is a total count of 1, a unique count of 1, then one string of
    // 8000 one-byte characters.
    PutU32LE(sst, 1);
    PutU32LE(sst, 1);
    PutU16LE(sst, 8000);
    PutU8(sst, 0);
    sst.resize(sst.size() + 8000, 'x');
    ByteBuffer labels;
    // 20000 labels naming that string would come to 160,000,000 characters of cell text from about
    // 290 KB of records. The test expects the workbook to be refused as damaged.
    for (std::uint16_t r = 1; r <= 20000; ++r) {
        ByteBuffer label = Cell(r, 1);
        PutU32LE(label, 0);
        PutBytes(labels, BiffRecordBytes(0x00FD, label));
    }
    error.Empty();
    EXPECT_FALSE(
        ReadBiff8Stream(WithGlobals(StreamWith(labels), BiffRecordBytes(0x00FC, sst)), book, &error));
    EXPECT_NE(error.Find("damaged"), -1) << error.GetString();
}

// 2958465.5 is noon on 31 December 9999 and -657434 is 1 January 100, the two ends of the range.
// Half a day and a day beyond the start stays a number.
TEST(SheetReader, DatesBeyondTheYears100To9999StayNumbers)
{
    struct Case {
        double value;
        VARTYPE vt;
        const char* shown;
    };
    const Case cases[] = {
        { 1e300, VT_R8, "1e+300" },
        { 3e6, VT_R8, "3000000" },
        { 2958465.5, VT_DATE, "9999-12-31 12:00:00" },
        { -657434.0, VT_DATE, "0100-01-01" },
        { -657435.5, VT_R8, "-657435.5" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The same value goes through normalizing and display, and COleDateTime's status must
        // agree with both on whether it is a date.
        COleVariant value(c.value, VT_DATE);
        ASSERT_TRUE(NormalizeCellValue(value));
        EXPECT_EQ(value.vt, c.vt);
        EXPECT_EQ(CellDisplayText(COleVariant(c.value, VT_DATE)), c.shown);
        EXPECT_EQ(COleDateTime(c.value).GetStatus() == COleDateTime::DateTimeStatus::Valid, c.vt == VT_DATE);
    }
    // 1e300 days has no year, so GetYear returns -1.
    EXPECT_EQ(COleDateTime(1e300).GetYear(), -1);
}
