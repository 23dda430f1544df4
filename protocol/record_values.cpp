/*
 * Converts between the UTF-8 text of grid cells and the numbers and CP949 byte fields of the scale
 * records. ScaleAtol is the base number reader: ScaleRecordNumber falls back on it, CellNumber
 * applies it to a cell, and all the number readers use the same blank rule. Cell reads a column
 * past the row's end as "", so callers need no bounds check. Text leaves through Utf8ToCp949 and a
 * cut between characters, and comes back through a NUL and length cut and the removal of a split
 * lead byte before Cp949ToUtf8.
 */
#include "protocol/record_values.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "platform/base/cp949.h"

std::int32_t ScaleAtol(std::string_view text)
{
    std::size_t i = 0;
    // Blanks are the space and '\t' through '\r', the same set isspace gives in the C locale.
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    std::int64_t value = 0;
    // The limit is a magnitude, so a negative value may reach 2147483648 and "-2147483648" comes
    // back exact. Clamping at each digit keeps value * 10 inside 64 bits: "99999999999" gives
    // 2147483647 and "-99999999999" gives -2147483648.
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min())
                                        : std::numeric_limits<std::int32_t>::max();
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min<std::int64_t>(value * 10 + (text[i] - '0'), limit);
    return static_cast<std::int32_t>(negative ? -value : value);
}

std::uint32_t ScaleRecordNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    if (i < text.size() && text[i] == '+')
        ++i;
    std::uint64_t value = 0;
    std::size_t digits = 0;
    // The loop stops at the digit after value passes 0xFFFFFFFF, so value cannot grow without
    // bound before the check below.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && value <= 0xFFFFFFFFu; ++i, ++digits)
        value = value * 10 + static_cast<std::uint64_t>(text[i] - '0');
    // A '-' is not taken here, so it counts as no digits and goes to ScaleAtol. "-5" becomes -5,
    // and the cast makes it 4294967291; "4294967296" clamps to 2147483647.
    if (digits == 0 || value > 0xFFFFFFFFu)
        return static_cast<std::uint32_t>(ScaleAtol(text));
    return static_cast<std::uint32_t>(value);
}

std::optional<std::uint32_t> WholeRecordNumber(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        // The range is checked after each digit, before the next multiply, so the 64-bit value
        // cannot overflow.
        if (value > 0xFFFFFFFFu)
            return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

std::string_view Cell(const RecordRow& row, std::size_t column)
{
    return column < row.size() ? std::string_view(row[column]) : std::string_view();
}

std::int32_t CellNumber(const RecordRow& row, std::size_t column)
{
    return ScaleAtol(Cell(row, column));
}

bool IsNullCell(std::string_view cell)
{
    return cell.empty() || cell == "NULL";
}

std::string ToScaleText(std::string_view utf8, std::size_t maxBytes)
{
    const std::string cp949 = Utf8ToCp949(utf8);
    return std::string(Cp949Prefix(cp949, maxBytes));
}

std::string FromScaleText(std::string_view field, std::size_t maxBytes)
{
    // With no NUL, find gives npos and min picks maxBytes; substr cuts no further than the field's
    // size.
    field = field.substr(0, std::min(maxBytes, field.find('\0')));
    std::size_t i = 0; // drop a lead byte whose second half the field lost
    // Steps by whole characters. For bytes lead, trail, lead, i goes 0, 2, 4; 4 is past the size
    // 3, so the last byte is dropped.
    while (i < field.size())
        i += IsCp949LeadByte(static_cast<unsigned char>(field[i])) ? 2 : 1;
    if (i > field.size())
        field.remove_suffix(1);
    return Cp949ToUtf8(field);
}

std::string FromScaleText(std::span<const std::uint8_t> field, std::size_t maxBytes)
{
    return FromScaleText(
        std::string_view(reinterpret_cast<const char*>(field.data()), field.size()), maxBytes);
}

std::string FormatDay(int year, int month, int day)
{
    char text[32];
    // %4d pads the year with spaces, not zeros: year 5, month 3, day 7 gives "   5-03-07".
    std::snprintf(text, sizeof text, "%4d-%02d-%02d", year, month, day);
    return text;
}
