#include "ethernet/transfer_records.h"

#include "db/general_dao_helper.h"
#include "db/record_sql.h"
#include "db/store_paths.h"
#include "platform/base/exception.h"
#include "protocol/scale_packet.h"
#include "protocol/scale_records.h"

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

// The item's cells from the grid, or, with default values, from the stored item.
RecordRow ItemCells(const TransferOrder& order, std::size_t index, CGeneralDaoHelper& db)
{
    RecordRow cells = JobRow(order, index);
    if (!order.rows || !order.rows->defaultValues)
        return cells;
    const std::string& user = order.rows->userId;
    const std::string sql = StoredItemSql(user, cells[1], user == kAdministratorId);
    CString stored;
    try {
        db.OpenDatabase(order.rows->itemDbPath);
        stored = db.GetRecordAt(CString(sql), 0);
        db.CloseDatabase();
    } catch (CException* e) {
        ExceptionPtr owned(e);
        stored = kDbNoRows;
    }
    if (stored != kDbNoRows && !stored.IsEmpty())
        cells = PluRowFromStoredItem(stored.View());
    return cells;
}

} // namespace

std::size_t OrderRecordCount(const TransferOrder& order)
{
    if (order.kind == DataKind::Preset)
        return 1; // the page
    return order.rows ? order.rows->rows.size() : 0;
}

ByteBuffer RecordPacket(const TransferOrder& order, std::size_t index, CGeneralDaoHelper& db)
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
    case DataKind::Item:
        return EncodePacket(ScaleCommand::Record, BuildPluRecord(ItemCells(order, index, db)).Payload());
    default:
        return EncodePacket(ScaleCommand::Record,
            BuildTextRecord(kind.table, JobRow(order, index), RecordCarriage::Tcp).Encode());
    }
}
