#include "ethernet/transfer_records.h"

#include <optional>

#include "protocol/scale_packet.h"
#include "protocol/scale_records.h"
#include "transfer/stored_item.h"

namespace {

// Cells 0 to the kind's last column of the order's record index.
RecordRow JobRow(const TransferOrder& order, std::size_t index)
{
    RecordRow cells(static_cast<std::size_t>(KindInfo(order.kind).lastColumn) + 1);
    if (!order.rows || index >= order.rows->rows.size())
        return cells;
    const RecordRow& taken = order.rows->rows[index];
    for (std::size_t c = 1; c < cells.size(); ++c)
        cells[c] = std::string(Cell(taken, c));
    return cells;
}

// The item's cells from the grid, or, with default values, from its stored row
// (none stored: the grid's). Nothing, with the engine's text in error, when
// the stored row cannot be read.
std::optional<RecordRow> ItemCells(const TransferOrder& order, std::size_t index, CString& error)
{
    RecordRow cells = JobRow(order, index);
    if (!order.rows || !order.rows->defaultValues)
        return cells;
    StoredItem stored = ReadStoredItem(*order.rows, cells[1]);
    switch (stored.read) {
    case StoredItem::Read::Failed:
        error = stored.error;
        return std::nullopt;
    case StoredItem::Read::Row:
        return std::move(stored.row);
    case StoredItem::Read::NoRow:
        break;
    }
    return cells;
}

// The packet of a record of any kind but items.
ByteBuffer TablePacket(const TransferOrder& order, std::size_t index)
{
    const DataKindInfo& kind = KindInfo(order.kind);
    switch (order.kind) {
    case DataKind::ScaleInfo:
        return EncodePacket(ScaleCommand::Record, BuildScaleInfoRecord(JobRow(order, index)));
    case DataKind::ScaleRootInfo:
        return EncodePacket(ScaleCommand::Record, BuildScaleRootInfoRecord(JobRow(order, index)));
    case DataKind::Preset: {
        const TransferRows none;
        const TransferRows& taken = order.rows ? *order.rows : none;
        return EncodePacket(ScaleCommand::Record,
            BuildPresetPage(static_cast<std::uint32_t>(taken.presetPage), taken.presetKeys));
    }
    case DataKind::UserLabel:
        return EncodePacket(ScaleCommand::Record, BuildUserLabelRecord(JobRow(order, index)).Encode());
    default:
        return EncodePacket(ScaleCommand::Record,
            BuildTextRecord(kind.table, JobRow(order, index), RecordCarriage::Tcp).Encode());
    }
}

} // namespace

std::size_t OrderRecordCount(const TransferOrder& order)
{
    if (order.kind == DataKind::Preset)
        return 1; // the page
    return order.rows ? order.rows->rows.size() : 0;
}

RecordPacketBuilt RecordPacket(const TransferOrder& order, std::size_t index)
{
    RecordPacketBuilt built;
    if (order.kind != DataKind::Item)
        built.packet = TablePacket(order, index);
    else if (const std::optional<RecordRow> cells = ItemCells(order, index, built.unreadable))
        built.packet = EncodePacket(ScaleCommand::Record, BuildPluRecord(*cells).Payload());
    return built;
}
