#pragma once
// The stored [Item] row a PLU record is sent from when the manager's default
// values are in force, read for both transports: the item number selects the
// manager's row (any manager's for the administrator) in the order's item
// database, opened and closed around the read. Nothing is shown: the caller
// tells a read that failed.

#include <string_view>

#include "platform/base/cstring.h"
#include "protocol/record_values.h"
#include "transfer/transfer_rows.h"

struct StoredItem {
    enum class Read { Row, NoRow, Failed };
    Read read = Read::NoRow;
    RecordRow row; // Row: the record's cells, as PluRowFromStoredItem gives them
    CString error; // Failed: the database engine's text
};

[[nodiscard]] StoredItem ReadStoredItem(const TransferRows& rows, std::string_view itemNum);
