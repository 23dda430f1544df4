// Another program puts a new store in place of the one the work screen shows
// (an import onto it, a copy over it). No write of this screen reaches the new
// file: each is refused with one box, the file keeps what the other program
// wrote, and the screen shows the new file's rows; the next edit lands on the
// row it shows. An import onto the open store through this program's own
// File menu shows the new rows at once.

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <span>

#include "platform/base/resource.h"
#include "platform/sheet/biff8_writer.h"
#include "resources/calvorn_ids.h"
#include "screens/table_bridge.h"
#include "shell/screen_table.h"
#include "tests/screens/work_screen_fixture.h"
#include "tests/support/command.h"
#include "tests/support/item_workbook.h"

namespace {

class WorkScreenReplacedStoreTest : public WorkScreenFixture {
protected:
    void SetUp() override
    {
        WorkScreenFixture::SetUp();
        m_db = MakeItemDatabase("C:\\Sample.mdb");
        Execute(m_db, Inserts({ "Apple Fuji", "Pear", "Plum", "Kiwi", "Salmon Fillet" }));
        Load();
    }
    void Load() { Switch(Screen::Item, "Item_Read", "vexo", m_db); }

    static std::vector<CString> Inserts(const std::vector<CString>& names)
    {
        std::vector<CString> sql;
        for (std::size_t i = 0; i < names.size(); ++i)
            sql.push_back(
                CString::Formatted("INSERT INTO [Item]([item_num], [item_name], [unitprice], [mg_id]) "
                                   "VALUES('%zu', '%s', '1000', 'vexo')",
                    101 + i, names[i].GetString()));
        return sql;
    }
    // Another program builds a store of these items and renames it over the
    // screen's file, as an import does.
    void ReplaceStore(const std::vector<CString>& names)
    {
        const CString other = MakeItemDatabase("C:\\other.mdb");
        Execute(other, Inserts(names));
        ASSERT_EQ(std::rename(other.Str().c_str(), m_db.Str().c_str()), 0);
    }
    std::vector<CString> Stored()
    {
        return Column(
            m_db, "SELECT [item_num] || ' ' || [item_name] || ' ' || [unitprice] FROM [Item] ORDER BY [ID]");
    }
    std::vector<CString> GridNames() const
    {
        std::vector<CString> names;
        const int column = ColumnOf("ITEM_NAME", 1);
        for (int r = 1; r < Grid().GetRowCount() - 1; ++r)
            names.push_back(Grid().GetItemText(r, column));
        return names;
    }
    std::vector<std::vector<CString>> GridRows() const
    {
        std::vector<std::vector<CString>> rows;
        for (int r = 1; r < Grid().GetRowCount(); ++r)
            rows.push_back(RowTexts(r));
        return rows;
    }
    // Pumps until the screen shows names and its load has ended.
    bool ShowsNames(const std::vector<CString>& names)
    {
        return PumpUntil([&] { return !Locked() && GridNames() == names; }, std::chrono::seconds(15))
            && WaitForLoad();
    }
    void Fill(const char* start)
    {
        ClickCell(1, ColumnOf("ITEM_NUM", 1));
        ModalDialogScript::Push([start](CDialog& dialog) {
            dialog.SetDlgItemText(IDC_AUTO_VALUE_START, start);
            AfxClickDlgButton(dialog, IDOK);
        });
        ClickToolbar(ID_AUTO_VALUE);
    }

    // Writes the item template's bytes as they are, as an older build made
    // every store (all with one salt).
    CString MakeOlderStore(const char* name)
    {
        const CString path(m_root.Native(name).c_str());
        const std::span<const std::uint8_t> bytes = AfxGetResource("MDB", 150);
        TempDataRoot::WriteAll(path.Str(), std::string(bytes.begin(), bytes.end()));
        return path;
    }
    // Copies from's bytes over to in place (the same inode), as cp does.
    static void CopyInPlace(const CString& from, const CString& to)
    {
        struct stat before {
        }, after {};
        ASSERT_EQ(::stat(to.Str().c_str(), &before), 0);
        std::ofstream(to.Str(), std::ios::binary | std::ios::trunc) << TempDataRoot::ReadAll(from.Str());
        ASSERT_EQ(::stat(to.Str().c_str(), &after), 0);
        ASSERT_EQ(before.st_ino, after.st_ino);
    }

    CString m_db;
};

TEST_F(WorkScreenReplacedStoreTest, NoWriteReachesTheFileAnotherProgramPutInPlace)
{
    struct Action {
        const char* what;
        std::function<void()> run;
    };
    const Action actions[] = {
        { "price typed", [&] { EditCell(1, ColumnOf("UNITPRICE", 1), "2611"); } },
        // Refused by its own check: the cell shows no value of the new file.
        { "number out of range", [&] { EditCell(1, ColumnOf("ITEM_NUM", 1), "100000"); } },
        { "name typed", [&] { EditCell(2, ColumnOf("ITEM_NAME", 1), "Nashi"); } },
        { "row deleted",
            [&] {
                ClickCell(5, 2);
                ClickControl(IDC_WORK_DELETE);
            } },
        { "column filled", [&] { Fill("900"); } },
        { "row inserted",
            [&] {
                ModalDialogScript::Push([](CDialog& dialog) {
                    dialog.SetDlgItemText(IDC_GRID_LINE_COUNT, "2");
                    AfxClickDlgButton(dialog, IDOK);
                });
                ClickControl(IDC_WORK_INSERT);
            } },
    };
    int generation = 0;
    for (const Action& action : actions) {
        SCOPED_TRACE(action.what);
        std::vector<CString> names;
        for (int i = 0; i < 5; ++i)
            names.push_back(CString::Formatted("Item %d-%d", generation, i));
        ++generation;
        MessageBoxScript::Reset();
        ReplaceStore(names);
        const std::vector<CString> written = Stored();
        action.run();
        ASSERT_FALSE(MessageBoxScript::Records().empty());
        EXPECT_EQ(MessageBoxScript::Records().back().text, kStoreReplacedText);
        EXPECT_LE(MessageBoxScript::Count(), 2u); // a check's own box first
        EXPECT_EQ(Stored(), written);
        // The screen now shows the new file, as a load of it does.
        ASSERT_TRUE(ShowsNames(names));
        const auto shown = GridRows();
        Load();
        EXPECT_EQ(GridRows(), shown);
    }
    // The next edit lands on the row it shows.
    EditCell(1, ColumnOf("UNITPRICE", 1), "2611");
    EXPECT_EQ(Stored().front(), "101 Item 5-0 2611");
    EXPECT_EQ(Stored()[1], "102 Item 5-1 1000");
}

TEST_F(WorkScreenReplacedStoreTest, AnImportOntoTheOpenStoreShowsItsRows)
{
    const CString workbook(m_root.Native("C:\\items.xls").c_str());
    ASSERT_TRUE(WriteWorkbookFile(
        workbook, ItemWorkbook({ { "201", "Item 0" }, { "202", "Item 1" }, { "203", "Item 2" } })));
    // File > Open of the store, so that it is the left pane's too.
    FileDialogScript::PushPath(m_db);
    ASSERT_TRUE(Command(*LeftPane(), ID_FILE_OPEN));
    Load();
    MessageBoxScript::Reset();
    MessageBoxScript::PushAnswer(IDYES); // replace Sample.mdb
    FileDialogScript::PushPath(workbook);
    FileDialogScript::PushPath(m_db);
    ASSERT_TRUE(Command(*LeftPane(), ID_EXCEL_TO_ACCESS));
    ASSERT_FALSE(MessageBoxScript::Records().empty());
    EXPECT_EQ(MessageBoxScript::Records().back().text, "Convert OK");
    ASSERT_TRUE(ShowsNames({ "Item 0", "Item 1", "Item 2" }));
    EditCell(1, ColumnOf("ITEM_NAME", 1), "Apple Fuji");
    EXPECT_EQ(Column(m_db, "SELECT [item_name] FROM [Item] ORDER BY [ID]"),
        (std::vector<CString> { "Apple Fuji", "Item 1", "Item 2" }));
}

TEST_F(WorkScreenReplacedStoreTest, AStoreCopiedInPlaceIsToldFromTheOneShown)
{
    const std::span<const std::uint8_t> templateBytes = AfxGetResource("MDB", 150);
    const std::string templateSalt(templateBytes.begin(), templateBytes.begin() + 16);
    // Made from the template by this build (File > New), and by an older
    // build (every such store begins alike): the older one gets a salt of its
    // own when the screen first opens it.
    for (const bool older : { false, true }) {
        SCOPED_TRACE(older ? "older build" : "this build");
        MessageBoxScript::Reset();
        if (older) {
            m_db = MakeOlderStore("C:\\older.mdb");
            Execute(m_db, Inserts({ "Apple Fuji", "Pear", "Plum" }));
            Load();
            EXPECT_NE(TempDataRoot::ReadAll(m_db.Str()).substr(0, 16), templateSalt);
        }
        const CString other = older ? MakeOlderStore("C:\\copy.mdb") : MakeItemDatabase("C:\\copy.mdb");
        const std::vector<CString> names { "Other A", "Other B", "Other C" };
        Execute(other, Inserts(names));
        CopyInPlace(other, m_db);
        const std::vector<CString> written = Stored();
        MessageBoxScript::Reset();
        EditCell(1, ColumnOf("UNITPRICE", 1), "2611");
        ASSERT_EQ(MessageBoxScript::Count(), 1u);
        EXPECT_EQ(MessageBoxScript::Records()[0].text, kStoreReplacedText);
        EXPECT_EQ(Stored(), written);
        ASSERT_TRUE(ShowsNames(names));
        EditCell(2, ColumnOf("ITEM_NAME", 1), "Nashi");
        EXPECT_EQ(Stored()[1], "102 Nashi 1000");
    }
}

} // namespace
