#include "transfer/transfer_order.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

// Where the line's last key starts, or -1: a name may hold any key, the
// field after it holds none.
int LastOf(const CString& line, std::string_view key)
{
    const std::size_t at = line.View().rfind(key);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// Where the name begins, behind the key the register wrote in either
// language, or -1.
int NameStart(const CString& line)
{
    for (std::string_view key : { std::string_view("Scale name = "), std::string_view("저울명 = ") }) {
        const int at = line.Find(std::string(key).c_str());
        if (at >= 0)
            return at + static_cast<int>(key.size());
    }
    return -1;
}

} // namespace

CString AddressOfScaleLine(const CString& line)
{
    constexpr std::string_view kAddress = ", IP=";
    const int at = LastOf(line, kAddress);
    return at < 0 ? CString() : line.Mid(at + static_cast<int>(kAddress.size()));
}

CString NameOfScaleLine(const CString& line)
{
    const int start = NameStart(line);
    if (start < 0)
        return CString();
    const int end = LastOf(line, ", ");
    return end < start ? line.Mid(start) : line.Mid(start, end - start);
}

bool NamesScaleBeforeItsField(const CString& line)
{
    const int start = NameStart(line);
    return start >= 0 && LastOf(line, ", ") > start; // an empty name names none
}

std::array<char, 2> IdOfScaleLine(const CString& line)
{
    const int at = LastOf(line, "ID=");
    const CString id = at < 0 ? CString() : line.Mid(at + 3);
    if (id.GetLength() >= 2)
        return { id[0], id[1] };
    if (id.GetLength() == 1)
        return { '0', id[0] };
    return { '0', '0' };
}

OrderScale ParseScaleLine(const CString& line)
{
    OrderScale scale;
    scale.line = line;
    scale.address = AddressOfScaleLine(line);
    scale.name = NameOfScaleLine(line);
    scale.id = IdOfScaleLine(line);
    return scale;
}

std::vector<OrderScale> ParseScaleLines(const std::vector<CString>& lines)
{
    std::vector<OrderScale> scales;
    scales.reserve(lines.size());
    for (const CString& line : lines)
        scales.push_back(ParseScaleLine(line));
    return scales;
}

TransferRowsPtr TakeOrderRows(CTransferScreenHost& host, const TransferOrder& order, int gridColumns)
{
    // A TCP record reads cells up to the kind's last column, a serial one the
    // grid's: past the grid's last column a cell reads empty, as a record
    // reads a cell its row does not have.
    return TakeTransferRows(
        host, order.command, order.kind, order.scope, std::max(gridColumns, RecordColumns(order.kind)));
}
