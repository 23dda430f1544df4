// The judge of the store under the work screen: a store is loaded on the
// Item, Preset or daily totals screen, its file changes under the screen in a
// drawn way, and the screen makes a drawn write (a typed cell, a delete, an
// insert, a fill, a preset key saved, DB Sum). No write lands on a row the
// screen did not show: a file put in its place (renamed over, copied in place
// from another store of this or an older build or from a Save As copy,
// reached through a swapped link or a replaced folder, truncated) keeps what
// it held, the refusal is told and the screen then shows that file; another
// program's commits to the same file leave every row but the ones written as
// that program left them, and a row it removed is said to be gone.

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
#include "platform/wnd/core/input_seam.h"
#include "resources/calvorn_ids.h"
#include "screens/preset_keys.h"
#include "screens/result_kinds.h"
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

enum class Write { Price, Name, Delete, Insert, Fill, Preset, Sum };
constexpr const char* kWriteNames[] = { "price typed", "name typed", "row deleted", "rows inserted",
    "column filled", "preset key saved", "totals summed" };

// The table the write's screen shows.
enum class Table { Items, Presets, Totals };
Table TableOf(Write write)
{
    return write == Write::Preset ? Table::Presets : write == Write::Sum ? Table::Totals : Table::Items;
}
constexpr const char* kSnapshots[] = {
    "SELECT [ID] || '|' || [item_num] || '|' || ifnull([item_name], '') || '|' || ifnull([unitprice], '') "
    "FROM [Item] ORDER BY [ID]",
    "SELECT [ID] || '|' || [page_num] || '|' || [num] || '|' || ifnull([str], '') FROM [Preset] ORDER BY "
    "[ID]",
    "SELECT [ID] || '|' || [day] || '|' || [print_cnt] || '|' || [mg_id] FROM [TotalDayResult] ORDER BY [ID]",
};
// The summary's rows without their keys.
constexpr const char* kSummaryRows
    = "SELECT [day] || '|' || [print_cnt] || '|' || [mg_id] FROM [TotalDayResult] ORDER BY [ID]";
constexpr const char* kTyped = "4321"; // a preset key's new text

struct StoreTrial {
    int rows = 0;
    bool older = false; // the screen's store was made by an older build
    Change change = Change::Commits;
    Write write = Write::Price;
    int row = 1; // the grid row written (or where the fill starts)
    int gone = 0; // Commits: the grid row whose row the other program deletes (0: none)
};

// A row of the table shown: "<ID>|<item_num>|<name>|<price>",
// "<ID>|<page>|<key>|<text>" or "<ID>|<day>|<count>|<manager>".
using Rows = std::vector<CString>;

class WorkScreenStoreJudge : public WorkScreenFixture {
public:
    std::string Run(const StoreTrial& t, int trial);

protected:
    CString Folder(int trial) const { return CString::Formatted("C:\\t%d", trial); }
    CString Native(const CString& windows) const { return m_root.Native(windows.Str()).c_str(); }
    Rows Snapshot(const CString& path, Table table)
    {
        if (!std::filesystem::exists(path.Str()) || std::filesystem::file_size(path.Str()) == 0)
            return { "no store" };
        return Column(path, kSnapshots[static_cast<int>(table)]);
    }
    Rows Summary()
    {
        const CString path = Native(kResultSumPath);
        return std::filesystem::exists(path.Str()) ? Column(path, kSummaryRows) : Rows();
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
        for (int i = 0; i < rows; ++i) {
            sql.push_back(
                CString::Formatted("INSERT INTO [Item]([item_num], [item_name], [unitprice], [mg_id]) "
                                   "VALUES('%d', '%s-%d', '%d', 'vexo')",
                    101 + i, prefix, i, 1000 + i));
            sql.push_back(CString::Formatted("INSERT INTO [Preset]([page_num], [num], [str], [mg_id]) "
                                             "VALUES('1', '%d', '%d\r\n%s-%d', 'vexo')",
                i + 1, 101 + i, prefix, i));
            sql.push_back(CString::Formatted(
                "INSERT INTO [TotalDayResult]([day], [print_cnt], [mg_id]) VALUES('%s-%d', '%d', 'vexo')",
                prefix, i, 3 + i));
        }
        Execute(path, sql);
        return path;
    }
    static void CopyInPlace(const CString& from, const CString& to)
    {
        std::ofstream(to.Str(), std::ios::binary | std::ios::trunc) << TempDataRoot::ReadAll(from.Str());
    }
    CEdit& Key(int index) const
    {
        return *dynamic_cast<CEdit*>(m_screen->GetDlgItem(IDC_PRESET_FIRST_KEY + index));
    }
    // The IDs of the rows shown: the grid's, or the preset keys' of the page.
    std::vector<CString> ShownIds(Table table) const
    {
        std::vector<CString> ids;
        if (table == Table::Presets) {
            for (int i = 0; i < kPresetKeyEdits; ++i) {
                CString id;
                m_screen->GetDlgItem(IDC_PRESET_FIRST_KEY_ID + i)->GetWindowText(id);
                if (!id.IsEmpty())
                    ids.push_back(id);
            }
            return ids;
        }
        const int column = ColumnOf("ID", 1);
        for (int r = 1; r < Grid().GetRowCount() - 1; ++r)
            ids.push_back(Grid().GetItemText(r, column));
        return ids;
    }
    void Open(Table table, const CString& path)
    {
        if (table == Table::Presets)
            Switch(Screen::Preset, "Pre_Read", "vexo", path);
        else if (table == Table::Totals)
            Switch(Screen::OneDay, "Scale_Result_Day_Read", "vexo", path);
        else
            Switch(Screen::Item, "Item_Read", "vexo", path);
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
        case Write::Preset: { // the key has the focus already
            CEdit& key = Key(t.row - 1);
            // The caret stands at the text's start: the old text deleted, the new typed.
            for (int i = key.GetWindowTextLength(); i > 0; --i)
                AfxSimulateKey(key.GetSafeHwnd(), VK_DELETE);
            for (const char* ch = kTyped; *ch; ++ch)
                AfxSimulateKey(key.GetSafeHwnd(), 0, std::string(1, *ch).c_str());
            Key(kPresetKeyEdits - 1).SetFocus(); // left: the key is saved
            break;
        }
        case Write::Sum: // answered by the change
            ClickControl(IDC_WORK_RESULT_SUM);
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
    case Write::Preset:
        set(id, 3, kTyped);
        break;
    case Write::Sum:
        for (const CString& shown : shownIds) {
            if (auto it = find(shown); it != rows.end())
                rows.erase(it);
            else
                goneSaid = true;
        }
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
    const Table table = TableOf(t.write);
    Open(table, path);
    const std::vector<CString> shownIds = ShownIds(table);
    if (static_cast<int>(shownIds.size()) != t.rows)
        return "the store was not loaded";

    // The change under the screen; DB Sum reads the file again first, so
    // there the file changes while its question is open.
    Rows before, summary, moved;
    bool changed = false;
    const auto change = [&] {
        const int others = t.rows + 1;
        switch (t.change) {
        case Change::RenamedOver:
            std::filesystem::rename(MakeStore(folder + "\\o.mdb", "O", others, false).Str(), path.Str());
            break;
        case Change::CopiedFromNew:
        case Change::CopiedFromOlder:
            CopyInPlace(
                MakeStore(folder + "\\o.mdb", "O", others, t.change == Change::CopiedFromOlder), path);
            break;
        case Change::CopiedFromSaveAs: {
            const CString copy = Native(folder + "\\copy.mdb");
            CDaoDatabase::CopyDatabase(path, copy, kStoreDatabaseConnect);
            Execute(copy,
                { "UPDATE [Item] SET [item_name] = 'O' || [ID]", "DELETE FROM [Item] WHERE [ID] = 1",
                    "UPDATE [Preset] SET [str] = [str] || 'O'", "DELETE FROM [Preset] WHERE [ID] = 1",
                    "UPDATE [TotalDayResult] SET [print_cnt] = [print_cnt] + 5",
                    "DELETE FROM [TotalDayResult] WHERE [ID] = 1" });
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
            constexpr const char* kCommits[][2] = {
                { "UPDATE [Item] SET [item_name] = [item_name] || '*'",
                    "INSERT INTO [Item]([item_num], [item_name], [unitprice], [mg_id]) VALUES('-1', "
                    "'theirs', "
                    "'7', "
                    "'vexo')" },
                { "UPDATE [Preset] SET [str] = [str] || '*'",
                    "INSERT INTO [Preset]([page_num], [num], [str], [mg_id]) VALUES('9', '1', '7', 'vexo')" },
                { "UPDATE [TotalDayResult] SET [print_cnt] = [print_cnt] + 1",
                    "INSERT INTO [TotalDayResult]([day], [print_cnt], [mg_id]) VALUES('theirs', '7', "
                    "'vexo')" },
            };
            const auto& commits = kCommits[static_cast<int>(table)];
            std::vector<CString> sql = { commits[0], commits[1] };
            if (t.gone > 0)
                sql.push_back(CString::Formatted("DELETE FROM [%s] WHERE [ID] = %s",
                    table == Table::Items         ? "Item"
                        : table == Table::Presets ? "Preset"
                                                  : "TotalDayResult",
                    shownIds[static_cast<std::size_t>(t.gone - 1)].GetString()));
            Execute(path, sql);
            break;
        }
        }
        before = Snapshot(path, table);
        summary = Summary();
        if (t.change == Change::FolderReplaced || t.change == Change::FolderRenamed)
            moved = Snapshot(file, table);
    };
    if (t.write == Write::Sum) {
        MessageBoxScript::PushAnswerWhen(IDYES, [&] {
            if (!Locked() && !changed) {
                changed = true;
                change();
            }
            return changed;
        });
    } else {
        // The key to be typed into is entered first: leaving another key
        // reads the page again.
        if (t.write == Write::Preset) {
            Key(t.row - 1).SetFocus();
            WaitForLoad();
        }
        change();
    }
    MakeWrite(t);
    const auto boxes = MessageBoxScript::Records();
    std::ostringstream failure;

    // No store to show: the write is refused with the engine's box.
    if (t.change != Change::Commits && Summary() != summary)
        failure << "totals were summed from a file the screen did not show; ";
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
        if (Snapshot(file, table) != moved)
            failure << "the moved store was written; ";
        return failure.str();
    }
    if (t.change != Change::Commits) {
        if (Snapshot(path, table) != before)
            failure << "the file put in place was written; ";
        if (t.change == Change::FolderReplaced && Snapshot(file, table) != moved)
            failure << "the moved store was written; ";
        if (boxes.empty() || boxes.back().text != kStoreReplacedText) {
            failure << "the refusal was not told (boxes:";
            for (const auto& box : boxes)
                failure << " [" << box.text.GetString() << "]";
            failure << "); ";
        }
        // The screen shows the file in its place, as a load of it does.
        if (!PumpUntil([&] { return !Locked() && ShownIds(table).size() == before.size(); },
                std::chrono::seconds(15))
            || !WaitForLoad())
            failure << "the screen does not show the file in place; ";
        return failure.str();
    }
    // Another program's commits: the write lands on the rows shown, by their IDs.
    bool goneSaid = false;
    Rows expected = Written(t, before, shownIds, goneSaid);
    Rows after = Snapshot(path, table);
    if (t.write == Write::Insert) {
        const std::vector<CString> ids = ShownIds(table);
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
    if (t.write == Write::Sum) {
        // The summary gains each shown total the file still held, as it held it.
        Rows summed = summary;
        for (const CString& id : shownIds)
            for (const CString& row : before)
                if (Field(row, 0) == id)
                    summed.push_back(Field(row, 1) + "|" + Field(row, 2) + "|vexo");
        if (Summary() != summed)
            failure << "the summary did not gain exactly the totals shown; ";
    }
    int gone = 0;
    for (const CString& id : shownIds)
        gone += std::none_of(
            before.begin(), before.end(), [&](const CString& row) { return Field(row, 0) == id; });
    const CString goneText = t.write == Write::Sum
        ? CString::Formatted(kTotalsGoneText, gone, static_cast<int>(shownIds.size()))
        : CString(kRowGoneText);
    bool told = false;
    for (const auto& box : boxes)
        told = told || box.text == goneText;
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
    t.write = static_cast<Write>(draw.Between(0, static_cast<int>(Write::Sum)));
    t.row = static_cast<int>(draw.Between(1, t.rows));
    // Half the time the other program deletes a row, often the one written.
    t.gone = !draw.Chance(0.5) ? 0 : draw.Chance(0.5) ? t.row : static_cast<int>(draw.Between(1, t.rows));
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

JudgeTrial StoreTrials(WorkScreenStoreJudge& judge)
{
    return [&judge, trial = 0](JudgeDraw& draw) mutable {
        const StoreTrial t = Draw(draw);
        return JudgeTrialResult { judge.Run(t, ++trial), Describe(t) };
    };
}

// Sanitizer builds run slower: fewer seeds there, in two tests.
const int kStoreSeeds = std::max(6, 60 / TestTimeScale());
constexpr const char* kStoreJudge = "store under the screen";

TEST_F(WorkScreenStoreJudge, NoWriteLandsOnARowTheScreenDidNotShow)
{
    RunSeededJudgeBlock(kStoreJudge, kStoreSeeds, 0, 2, StoreTrials(*this));
}

TEST_F(WorkScreenStoreJudge, NoWriteLandsOnARowTheScreenDidNotShowEither)
{
    RunSeededJudgeBlock(kStoreJudge, kStoreSeeds, 1, 2, StoreTrials(*this));
}

// Once failed: DB Sum moved the totals of a store copied in place while its
// question was open; a preset key saved over a row another program deleted
// said nothing.
TEST_F(WorkScreenStoreJudge, KeptSeed7)
{
    RunKeptSeed(kStoreJudge, 7, StoreTrials(*this));
}

TEST_F(WorkScreenStoreJudge, KeptSeed64)
{
    RunKeptSeed(kStoreJudge, 64, StoreTrials(*this));
}

} // namespace
