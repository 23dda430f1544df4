/*
 * Looks up the first stored [Item] row for an item number, filtered to the caller's manager unless
 * that manager is the administrator. It turns that row into record cells. A failed open or query
 * is returned as Failed with the engine's text, and no matching row is returned as NoRow.
 */
#include "transfer/stored_item.h"

#include <string>

#include "db/checked_dao_helper.h"
#include "db/record_sql.h"
#include "db/store_paths.h"
#include "platform/base/exception.h"
#include "protocol/scale_records.h"

StoredItem ReadStoredItem(const TransferRows& rows, std::string_view itemNum)
{
    const std::string sql = StoredItemSql(rows.userId, itemNum, rows.userId == kAdministratorId);
    StoredItem stored;
    CCheckedDaoHelper db;
    try {
        db.OpenDatabase(rows.itemDbPath);
    } catch (CException* e) {
        // Holding the exception here releases it on return; its text is copied first.
        ExceptionPtr owned(e);
        stored.read = StoredItem::Read::Failed;
        stored.error = e->GetErrorText();
        return stored;
    }
    CCheckedDaoHelper::Rows found;
    switch (db.SelectQuiet(CString(sql), &found, stored.error)) {
    case CCheckedDaoHelper::Lookup::Failed:
        stored.read = StoredItem::Read::Failed;
        break;
    case CCheckedDaoHelper::Lookup::Missing:
        stored.read = StoredItem::Read::NoRow;
        break;
    case CCheckedDaoHelper::Lookup::Found: {
        // The first row as the reader's text: every value followed by TAB "jo/".
        CString text;
        for (const CString& value : found.front())
            text += value + kDbValueEnd;
        stored.read = StoredItem::Read::Row;
        stored.row = PluRowFromStoredItem(text.View());
        break;
    }
    }
    // Reached on every outcome of the query; only a failed open returns without closing.
    db.CloseDatabase();
    return stored;
}
