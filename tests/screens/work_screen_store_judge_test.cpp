// The judge of the Item screen's store: a store is loaded, its file changes
// under the screen in a drawn way, and the screen makes a drawn write. No
// write lands on a row the screen did not show: a file put in its place
// (renamed over, copied in place from another store of this or an older
// build or from a Save As copy, reached through a swapped link or a replaced
// folder, truncated) keeps what it held, the refusal is told and the screen
// then shows that file; another program's commits to the same file leave
// every row but the one written as that program left it, and a row it
// removed is said to be gone.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <span>
#include <sstream>

#include "platform/base/resource.h"
#include "platform/dao/dao_database.h"
#include "resources/calvorn_ids.h"
#include "screens/table_bridge.h"
#include "shell/file_helpers.h"
#include "shell/screen_table.h"
#include "tests/screens/work_screen_fixture.h"
#include "tests/support/seeded_judge.h"

namespace {

enum class Change {
    RenamedOver,
    CopiedFromNew,
    CopiedFromOlder,
    CopiedFromSaveAs,
    LinkSwapped,
    FolderReplaced,
    FolderRenamed,
    Truncated,
    Commits,
};
constexpr const char* kChangeNames[]
    = { "renamed over", "copied from a new store", "copied from an older store", "copied from a Save As copy",
          "link swapped", "folder replaced", "folder renamed", "truncated", "another program's commits" };

enum class Write { Price, Name, Delete, Insert, Fill };
constexpr const char* kWriteNames[]
    = { "price typed", "name typed", "row deleted", "rows inserted", "column filled" };

struct StoreTrial {
    int rows = 0;
    bool older = false; // the screen's store was made by an older build
    Change change = Change::Commits;
    Write write = Write::Price;
    int row = 1; // the grid row written (or where the fill starts)
    int gone = 0; // Commits: the grid row whose row the other program deletes (0: none)
};

// A row of the file: "<ID>|<item_num>|<name>|<price>".
using Rows = std::vector<CString>;

class WorkScreenStoreJudge : public WorkScreenFixture {
protected:
    std::string Run(const StoreTrial& t, int trial);

    CString Folder(int trial) const { return CString::Formatted("C:\\t%d", trial); }
    CString Native(const CString& windows) const { return m_root.Native(windows.Str()).c_str(); }
    Rows Snapshot(const CString& path)
    {
        if (!std::filesystem::exists(path.Str()) || std::filesystem::file_size(path.Str()) == 0)
            return { "no store" };
        return Column(path,
            "SELECT [ID] || '|' || [item_num] || '|' || ifnull([item_name], '') || '|' || "
            "ifnull([unitprice], '') FROM [Item] ORDER BY [ID]");
    }
    // A store at windows path with rows named prefix-0 ...; older: written
    // as an older build wrote every store (the template's bytes as they are).
    CString MakeStore(const CString& windows, const char* prefix, int rows, bool older)
    {
        const CString path = Native(windows);
        if (older) {
            const std::span<const std::uint8_t> bytes = AfxGetResource("MDB", 150);
            TempDataRoot::WriteAll(path.Str(), std::string(bytes.begin(), bytes.end()));
        } else {
            EXPECT_TRUE(WriteResourceFile(150, path));
        }
        std::vector<CString> sql;
        for (int i = 0; i < rows; ++i)
            sql.push_back(
                CString::Formatted("INSERT INTO [Item]([item_num], [item_name], [unitprice], [mg_id]) "
                                   "VALUES('%d', '%s-%d', '%d', 'vexo')",
                    101 + i, prefix, i, 1000 + i));
        Execute(path, sql);
        return path;
    }
    static void CopyInPlace(const CString& from, const CString& to)
    {
        std::ofstream(to.Str(), std::ios::binary | std::ios::trunc) << TempDataRoot::ReadAll(from.Str());
    }
    std::vector<CString> GridIds() const
    {
        std::vector<CString> ids;
        const int column = ColumnOf("ID", 1);
        for (int r = 1; r < Grid().GetRowCount() - 1; ++r)
            ids.push_back(Grid().GetItemText(r, column));
        return ids;
    }
    void MakeWrite(const StoreTrial& t)
    {
        switch (t.write) {
        case Write::Price:
            EditCell(t.row, ColumnOf("UNITPRICE", 1), "2611");
            break;
        case Write::Name:
            EditCell(t.row, ColumnOf("ITEM_NAME", 1), "Nashi");
            break;
        case Write::Delete:
            ClickCell(t.row, 2);
            ClickControl(IDC_WORK_DELETE);
            break;
        case Write::Insert:
            ModalDialogScript::Push([](CDialog& dialog) {
                dialog.SetDlgItemText(IDC_GRID_LINE_COUNT, "2");
                AfxClickDlgButton(dialog, IDOK);
            });
            ClickControl(IDC_WORK_INSERT);
            break;
        case Write::Fill:
            ClickCell(t.row, ColumnOf("ITEM_NUM", 1));
            ModalDialogScript::Push([](CDialog& dialog) {
                dialog.SetDlgItemText(IDC_AUTO_VALUE_START, "500");
                AfxClickDlgButton(dialog, IDOK);
            });
            ClickToolbar(ID_AUTO_VALUE);
            break;
        }
        WaitForLoad();
    }
    // What the file must hold after the write lands on the rows shown.
    static Rows Written(const StoreTrial& t, Rows rows, const std::vector<CString>& shownIds, bool& goneSaid);
};

CString Field(const CString& row, int index)
{
    std::string text = row.Str();
    for (int i = 0; i < index; ++i)
        text = text.substr(text.find('|') + 1);
    return text.substr(0, text.find('|')).c_str();
}

Rows WorkScreenStoreJudge::Written(
    const StoreTrial& t, Rows rows, const std::vector<CString>& shownIds, bool& goneSaid)
{
    goneSaid = false;
    const auto find = [&](const CString& id) {
        return std::find_if(
            rows.begin(), rows.end(), [&](const CString& row) { return Field(row, 0) == id; });
    };
    const auto set = [&](const CString& id, int field, const CString& value) {
        auto it = find(id);
        if (it == rows.end()) {
            goneSaid = true;
            return;
        }
        CString parts[4] = { Field(*it, 0), Field(*it, 1), Field(*it, 2), Field(*it, 3) };
        parts[field] = value;
        *it = parts[0] + "|" + parts[1] + "|" + parts[2] + "|" + parts[3];
    };
    const CString id = shownIds[static_cast<std::size_t>(t.row - 1)];
    switch (t.write) {
    case Write::Price:
        set(id, 3, "2611");
        break;
    case Write::Name:
        set(id, 2, "Nashi");
        break;
    case Write::Delete:
        if (auto it = find(id); it != rows.end())
            rows.erase(it);
        else
            goneSaid = true;
        break;
    case Write::Insert:
        break; // the new rows are checked on their own
    case Write::Fill:
        for (std::size_t r = static_cast<std::size_t>(t.row - 1); r < shownIds.size(); ++r)
            set(shownIds[r], 1, CString::Formatted("%zu", 500 + r - static_cast<std::size_t>(t.row - 1)));
        break;
    }
    return rows;
}

std::string WorkScreenStoreJudge::Run(const StoreTrial& t, int trial)
{
    MessageBoxScript::Reset();
    const CString folder = Folder(trial);
    std::filesystem::create_directories(Native(folder).Str());
    const CString path = Native(folder + "\\items.mdb");
    CString file = path; // the store the screen reads (a link's target)
    if (t.change == Change::LinkSwapped) {
        file = MakeStore(folder + "\\a.mdb", "S", t.rows, t.older);
        std::filesystem::create_symlink("a.mdb", path.Str());
    } else {
        MakeStore(folder + "\\items.mdb", "S", t.rows, t.older);
    }
    Switch(Screen::Item, "Item_Read", "vexo", path);
    const std::vector<CString> shownIds = GridIds();
    if (static_cast<int>(shownIds.size()) != t.rows)
        return "the store was not loaded";

    // The change under the screen.
    const int others = t.rows + 1;
    switch (t.change) {
    case Change::RenamedOver:
        std::filesystem::rename(MakeStore(folder + "\\o.mdb", "O", others, false).Str(), path.Str());
        break;
    case Change::CopiedFromNew:
    case Change::CopiedFromOlder:
        CopyInPlace(MakeStore(folder + "\\o.mdb", "O", others, t.change == Change::CopiedFromOlder), path);
        break;
    case Change::CopiedFromSaveAs: {
        const CString copy = Native(folder + "\\copy.mdb");
        CDaoDatabase::CopyDatabase(path, copy, kStoreDatabaseConnect);
        Execute(copy, { "UPDATE [Item] SET [item_name] = 'O' || [ID]", "DELETE FROM [Item] WHERE [ID] = 1" });
        CopyInPlace(copy, path);
        break;
    }
    case Change::LinkSwapped: {
        MakeStore(folder + "\\b.mdb", "O", others, false);
        const std::string link = Native(folder + "\\new-link").Str();
        std::filesystem::create_symlink("b.mdb", link);
        std::filesystem::rename(link, path.Str());
        break;
    }
    case Change::FolderReplaced:
    case Change::FolderRenamed:
        std::filesystem::rename(Native(folder).Str(), Native(folder + "-moved").Str());
        file = Native(folder + "-moved\\items.mdb");
        if (t.change == Change::FolderReplaced) {
            std::filesystem::create_directories(Native(folder).Str());
            MakeStore(folder + "\\items.mdb", "O", others, false);
        }
        break;
    case Change::Truncated:
        std::filesystem::resize_file(path.Str(), 0);
        break;
    case Change::Commits: {
        std::vector<CString> sql = { "UPDATE [Item] SET [item_name] = [item_name] || '*'",
            "INSERT INTO [Item]([item_num], [item_name], [unitprice], [mg_id]) VALUES('-1', 'theirs', '7', "
            "'vexo')" };
        if (t.gone > 0)
            sql.push_back(
                "DELETE FROM [Item] WHERE [ID] = " + shownIds[static_cast<std::size_t>(t.gone - 1)]);
        Execute(path, sql);
        break;
    }
    }
    const Rows before = Snapshot(path);
    const Rows moved
        = t.change == Change::FolderReplaced || t.change == Change::FolderRenamed ? Snapshot(file) : Rows();
    MakeWrite(t);
    const auto boxes = MessageBoxScript::Records();
    std::ostringstream failure;

    // No store to show: the write is refused with the engine's box.
    if (t.change == Change::FolderRenamed || t.change == Change::Truncated) {
        if (boxes.empty())
            failure << "a write to a store no longer there said nothing; ";
        if (t.change == Change::Truncated) {
            if (std::filesystem::file_size(path.Str()) != 0)
                failure << "the emptied file was written; ";
            return failure.str();
        }
        if (std::filesystem::exists(path.Str()))
            failure << "a file was made at the store's path; ";
        if (Snapshot(file) != moved)
            failure << "the moved store was written; ";
        return failure.str();
    }
    if (t.change != Change::Commits) {
        if (Snapshot(path) != before)
            failure << "the file put in place was written; ";
        if (t.change == Change::FolderReplaced && Snapshot(file) != moved)
            failure << "the moved store was written; ";
        if (boxes.empty() || boxes.back().text != kStoreReplacedText) {
            failure << "the refusal was not told (boxes:";
            for (const auto& box : boxes)
                failure << " [" << box.text.GetString() << "]";
            failure << "); ";
        }
        // The screen shows the file in its place, as a load of it does.
        if (!PumpUntil(
                [&] {
                    return !Locked() && static_cast<int>(GridIds().size()) == static_cast<int>(before.size());
                },
                std::chrono::seconds(15))
            || !WaitForLoad())
            failure << "the screen does not show the file in place; ";
        return failure.str();
    }
    // Another program's commits: the write lands on the rows shown, by their IDs.
    bool goneSaid = false;
    Rows expected = Written(t, before, shownIds, goneSaid);
    Rows after = Snapshot(path);
    if (t.write == Write::Insert) {
        const std::vector<CString> ids = GridIds();
        if (ids.size() != shownIds.size() + 2)
            return "the grid did not get the two new rows";
        for (std::size_t i = shownIds.size(); i < ids.size(); ++i)
            expected.push_back(ids[i] + "|-1||");
        std::sort(expected.begin(), expected.end(), [](const CString& a, const CString& b) {
            return std::stol(Field(a, 0).Str()) < std::stol(Field(b, 0).Str());
        });
    }
    if (after != expected) {
        failure << "the file holds";
        for (const CString& row : after)
            failure << " [" << row.GetString() << "]";
        failure << " instead of";
        for (const CString& row : expected)
            failure << " [" << row.GetString() << "]";
        failure << "; ";
    }
    bool told = false;
    for (const auto& box : boxes)
        told = told || box.text == kRowGoneText;
    if (told != goneSaid)
        failure << (goneSaid ? "a row gone was not said" : "a row said gone was there") << "; ";
    return failure.str();
}

StoreTrial Draw(JudgeDraw& draw)
{
    StoreTrial t;
    t.rows = static_cast<int>(draw.Between(2, 5));
    t.older = draw.Chance(0.3);
    t.change = static_cast<Change>(draw.Between(0, static_cast<int>(Change::Commits)));
    t.write = static_cast<Write>(draw.Between(0, static_cast<int>(Write::Fill)));
    t.row = static_cast<int>(draw.Between(1, t.rows));
    t.gone = draw.Chance(0.5) ? static_cast<int>(draw.Between(1, t.rows)) : 0;
    return t;
}

std::string Describe(const StoreTrial& t)
{
    std::ostringstream out;
    out << t.rows << " rows" << (t.older ? " (older build)" : "") << ", "
        << kChangeNames[static_cast<int>(t.change)] << ", " << kWriteNames[static_cast<int>(t.write)]
        << " at row " << t.row;
    if (t.change == Change::Commits && t.gone)
        out << ", row " << t.gone << " deleted by the other";
    return out.str();
}

TEST_F(WorkScreenStoreJudge, NoWriteLandsOnARowTheScreenDidNotShow)
{
    int trial = 0;
    // Sanitizer builds run slower: fewer seeds there.
    RunSeededJudge("store under the screen", std::max(6, 60 / TestTimeScale()), {}, [&](JudgeDraw& draw) {
        const StoreTrial t = Draw(draw);
        return JudgeTrialResult { Run(t, ++trial), Describe(t) };
    });
}

} // namespace
