/*
 * Checks the COM-style value types the DAO layer builds on. It covers the type codes COleVariant's
 * constructors pick, COleCurrency's text form, how COleDateTime splits a day number into calendar
 * parts and formats them, and the error text CDaoException carries. Each test builds its values
 * directly and compares fields or formatted strings, so the tests share no state and can run in
 * any order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/dao/dao_exception.h"
#include "platform/dao/ole_currency.h"
#include "platform/dao/ole_date_time.h"
#include "platform/dao/ole_variant.h"

namespace {

// Each constructor takes its VARTYPE from the C++ type of its argument, unless a second argument
// names the type, as the SHORT tagged VT_BOOL and the double tagged VT_DATE show.
TEST(OleVariantTest, ConstructorsSetTypeCodeAndValue)
{
    EXPECT_EQ(COleVariant().vt, VT_EMPTY);
    EXPECT_EQ(COleVariant("abc").vt, VT_BSTR);
    EXPECT_EQ(COleVariant("abc").bstrVal, "abc");
    const COleVariant l(17);
    EXPECT_EQ(l.vt, VT_I4);
    EXPECT_EQ(l.lVal, 17);
    EXPECT_EQ(COleVariant(static_cast<SHORT>(-3)).iVal, -3);
    // A SHORT of 1 tagged VT_BOOL is stored as VARIANT_TRUE, not as the raw 1, so the boolean form
    // compares equal to the variant constant.
    EXPECT_EQ(COleVariant(static_cast<SHORT>(1), VT_BOOL).boolVal, VARIANT_TRUE);
    EXPECT_EQ(COleVariant(2.5).vt, VT_R8);
    EXPECT_EQ(COleVariant(2.5, VT_DATE).vt, VT_DATE);
    EXPECT_EQ(COleVariant(1.5f).vt, VT_R4);
    EXPECT_EQ(COleVariant(static_cast<BYTE>(0xAB)).bVal, 0xAB);
    // A byte vector is tagged as an array of unsigned bytes. It is the only array kind checked
    // here.
    EXPECT_EQ(COleVariant(std::vector<BYTE> { 1, 2 }).vt, VT_ARRAY | VT_UI1);
    // OfType makes a variant from a type code alone. Clear must bring even a by-reference type
    // back to VT_EMPTY.
    COleVariant v = COleVariant::OfType(VT_BYREF | VT_I4);
    EXPECT_EQ(v.vt, VT_BYREF | VT_I4);
    v.Clear();
    EXPECT_EQ(v.vt, VT_EMPTY);
}

// A CY counts ten-thousandths, so the second argument is the fraction in those units. 12 and 5000
// make 12.5000, which shows as 12.5 with the trailing zeros dropped, and a zero fraction drops the
// point as well.
TEST(OleCurrencyTest, FormatsUnitsAndTrimmedFraction)
{
    EXPECT_EQ(COleCurrency(12, 5000).Format(), "12.5");
    EXPECT_EQ(COleCurrency(-3, 0).Format(), "-3");
    EXPECT_EQ(COleCurrency(0, 1).Format(), "0.0001");
    // INT64_MIN has no positive counterpart in int64, so this case checks that the most negative
    // amount, INT64_MIN divided by 10000, formats without overflow.
    CY smallest;
    smallest.int64 = INT64_MIN;
    EXPECT_EQ(COleCurrency(smallest).Format(), "-922337203685477.5808");
}

// Day 3 being 2 January 1900 puts day 0 at 30 December 1899; the fraction of a day is the time.
TEST(OleDateTimeTest, SplitsAndFormatsOleDates)
{
    // 2 January 1900 is day 3; 0.5 is noon.
    const COleDateTime noon(3.5);
    EXPECT_EQ(noon.GetYear(), 1900);
    EXPECT_EQ(noon.GetMonth(), 1);
    EXPECT_EQ(noon.GetDay(), 2);
    EXPECT_EQ(noon.GetHour(), 12);
    // %y gives the last two digits of the year, so 1900 shows as 00.
    EXPECT_EQ(noon.Format("%m %d %y"), "01 02 00");

    // 2024 is a leap year, so 29 February is valid. Rebuilding from m_dt checks that the parts
    // survive the trip to a day number and back.
    const COleDateTime made(2024, 2, 29, 23, 59, 58);
    EXPECT_EQ(made.GetStatus(), COleDateTime::DateTimeStatus::Valid);
    EXPECT_EQ(COleDateTime(made.m_dt).Format("%Y-%m-%d %H:%M:%S"), "2024-02-29 23:59:58");
    // 2023 has no 29 February, so the status is Invalid and formatting the date gives an empty
    // string.
    EXPECT_EQ(COleDateTime(2023, 2, 29, 0, 0, 0).GetStatus(), COleDateTime::DateTimeStatus::Invalid);
    EXPECT_EQ(COleDateTime(2023, 2, 29, 0, 0, 0).Format("%m"), "");
    // Before the epoch the time of day still counts forward.
    EXPECT_EQ(COleDateTime(-1.25).Format("%Y-%m-%d %H:%M"), "1899-12-29 06:00");
    // A time that rounds to the day's end is the next day's start.
    EXPECT_EQ(COleDateTime(45000.999999999).Format("%Y-%m-%d %H:%M:%S"), "2023-03-16 00:00:00");
    // The last second of a year is a time; a date past 9999 has no parts.
    EXPECT_EQ(COleDateTime(2024, 12, 31, 23, 59, 59).GetStatus(), COleDateTime::DateTimeStatus::Valid);
    // 1e10 days lies far past year 9999, so every part getter returns -1 rather than a computed
    // value.
    const COleDateTime outside(1e10);
    EXPECT_EQ(outside.GetStatus(), COleDateTime::DateTimeStatus::Invalid);
    EXPECT_EQ(std::vector<int>({ outside.GetYear(), outside.GetMonth(), outside.GetDay(), outside.GetHour(),
                  outside.GetMinute(), outside.GetSecond() }),
        std::vector<int>(6, -1));
}

// The table probes each bound from both sides. Years run from 100 to 9999 and months from 1 to 12,
// and days run up to the month's length with leap years: 2000, divisible by 400, is leap, and
// 1900, divisible by 100 only, is not. Hours run from 0 to 23, and minutes and seconds from 0 to
// 59.
TEST(OleDateTimeTest, PartsOutsideTheirRangeMakeNoDate)
{
    const struct {
        int year, month, day, hour, minute, second;
        bool valid;
    } cases[] = {
        { 100, 1, 1, 0, 0, 0, true },
        { 99, 12, 31, 23, 59, 59, false },
        { 9999, 12, 31, 0, 0, 0, true },
        { 10000, 1, 1, 0, 0, 0, false },
        { 2024, 0, 1, 0, 0, 0, false },
        { 2024, 13, 1, 0, 0, 0, false },
        { 2024, 1, 0, 0, 0, 0, false },
        { 2024, 1, 31, 0, 0, 0, true },
        { 2024, 1, 32, 0, 0, 0, false },
        { 2024, 4, 31, 0, 0, 0, false },
        { 2000, 2, 29, 0, 0, 0, true },
        { 1900, 2, 29, 0, 0, 0, false },
        { 2024, 6, 1, -1, 0, 0, false },
        { 2024, 6, 1, 24, 0, 0, false },
        { 2024, 6, 1, 0, -1, 0, false },
        { 2024, 6, 1, 0, 60, 0, false },
        { 2024, 6, 1, 0, 0, -1, false },
        { 2024, 6, 1, 0, 0, 60, false },
    };
    // The streamed parts name the failing row in the failure message.
    for (const auto& c : cases) {
        const COleDateTime date(c.year, c.month, c.day, c.hour, c.minute, c.second);
        EXPECT_EQ(date.GetStatus() == COleDateTime::DateTimeStatus::Valid, c.valid)
            << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":" << c.minute << ":"
            << c.second;
        // Only valid dates are split back, so construction and the getters are checked against the
        // same calendar.
        if (c.valid) {
            EXPECT_EQ(std::vector<int>({ date.GetYear(), date.GetMonth(), date.GetDay() }),
                std::vector<int>({ c.year, c.month, c.day }));
        }
    }
}

// CDaoException holds one error record made from the engine number, a source and a description.
TEST(DaoExceptionTest, CarriesEngineNumberAndTextIntoABoundedBuffer)
{
    CDaoException e(3024, "DAO.Database", "Could not find file 'x.mdb'.");
    EXPECT_EQ(e.m_pErrorInfo->m_lErrorCode, 3024);
    EXPECT_EQ(e.GetErrorCount(), 1);
    // GetErrorMessage cuts the text so that the terminator fits: 12 bytes hold 11 characters and
    // the NUL. GetErrorText keeps the whole text.
    char buffer[12];
    EXPECT_TRUE(e.GetErrorMessage(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "Could not f");
    EXPECT_EQ(e.GetErrorText(), "Could not find file 'x.mdb'.");
}

} // namespace
