// The stored item row both transports send an item from while the manager's
// default values are in force: the manager's own row, none, or why it could
// not be read.

#include <gtest/gtest.h>

#include "db/general_dao_helper.h"
#include "tests/support/store_fault.h"
#include "tests/support/temp_folder.h"
#include "transfer/stored_item.h"

namespace {

using Read = StoredItem::Read;

// An item row is stored for manager kim. Four cases cover a stored item, an unstored item, a
// missing file and a store without the table.
TEST(StoredItemTest, TheManagersRowNoneOrTheEnginesTextWhenItCannotBeRead)
{
    TempFolder folder;
    const std::string items = folder.FromTemplate(150, "item.mdb");
    CGeneralDaoHelper db;
    db.OpenDatabase(items.c_str());
    db.Execute("INSERT INTO [Item]([item_num], [item_name], [unitprice], [mg_id]) VALUES('7', 'Stored', "
               "'777', 'kim')");
    const std::string missing = folder.File("missing.mdb");
    // The path points at a store without an Item table, so opening succeeds but the read fails.
    const std::string noItems = folder.FromTemplate(152, "manager.mdb"); // a store without [Item]
    struct Case {
        const char* name;
        std::string path;
        const char* item;
        Read read;
        std::string error;
    };
    // A missing file fails with the helper's open-error text. A missing table fails with the
    // database engine's own message, passed through unchanged.
    const Case cases[] = {
        { "stored", items, "7", Read::Row, "" },
        { "not stored", items, "8", Read::NoRow, "" },
        { "missing", missing, "7", Read::Failed, StoreOpenError(missing) },
        { "no item table", noItems, "7", Read::Failed,
            "The Microsoft Jet database engine cannot find the input table or query 'Item'. Make sure it "
            "exists and that its name is spelled correctly." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TransferRows rows;
        rows.userId = "kim";
        rows.itemDbPath = c.path.c_str();
        const StoredItem stored = ReadStoredItem(rows, c.item);
        EXPECT_EQ(stored.read, c.read);
        EXPECT_EQ(stored.error.GetString(), c.error);
        if (c.read == Read::Row) {
            // Field 1 holds the item number, field 2 the name and field 4 the unit price. Every
            // other field of the 16 reads empty.
            const RecordRow row { "", "7", "Stored", "", "777", "", "", "", "", "", "", "", "", "", "", "" };
            EXPECT_EQ(stored.row, row);
        }
    }
}

} // namespace
