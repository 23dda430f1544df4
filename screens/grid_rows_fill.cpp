// The column fill (command 32792): from the clicked cell down to the last
// data row, a column gets start, start + increment, ...; every filled cell
// is checked as if it had been typed, and the accepted ones are stored
// together.

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>

#include "db/item_columns.h"
#include "db/kind_table.h"
#include "db/mailbox_dlg.h"
#include "grid/grid_ctrl.h"
#include "platform/base/datetime.h"
#include "platform/wnd/core/msgbox.h"
#include "resources/calvorn_ids.h"
#include "screens/cell_editor.h"
#include "screens/grid_rows.h"
#include "screens/row_dialogs.h"
#include "screens/table_bridge.h"
#include "screens/work_screen_context.h"

namespace {

// Follows a check's message that the fill met on more than one cell.
constexpr const char* kCellsCountText = "\n(%d cells)";
// The progress text of a fill that runs longer than a second.
constexpr const char* kFillProgressText = "Fill %lld%%";

// The item columns that a rising number would spoil: the names and prices.
constexpr PluField kSpoiledItemFields[]
    = { PluField::ItemName, PluField::ItemName2, PluField::UnitPrice, PluField::FixPrice };

// Whether a rising number would spoil the stored column: an item column
// above, or a text of the other tables (each but their first, the number).
bool RisingNumberSpoils(DataKind kind, CString stored)
{
    stored.MakeLower();
    if (kind == DataKind::Item) {
        const int index = ItemValueIndex(stored.View());
        return index >= 0
            && std::ranges::find(kSpoiledItemFields, kItemColumns[static_cast<std::size_t>(index)].field)
            != std::end(kSpoiledItemFields);
    }
    const std::span<const char* const> columns = ValueColumnsOf(kind);
    return columns.size() > 1
        && std::find(columns.begin() + 1, columns.end(), stored.View()) != columns.end();
}

// Each message once, in the order first met, with the count of its cells
// when it was met more than once.
void TellOnceEach(const std::vector<CString>& messages)
{
    std::vector<std::pair<CString, int>> counted;
    for (const CString& message : messages) {
        auto it = std::find_if(
            counted.begin(), counted.end(), [&](const auto& entry) { return entry.first == message; });
        if (it == counted.end())
            counted.emplace_back(message, 1);
        else
            ++it->second;
    }
    for (const auto& [message, count] : counted)
        AfxMessageBox(count == 1 ? message : message + CString::Formatted(kCellsCountText, count), MB_OK);
}

// How far a fill has come (its cells checked, then stored), in the progress
// text, once it has run longer than a second; the text is emptied at its end.
class CFillProgress {
public:
    CFillProgress(CWnd& form, int rows)
        : m_form(form)
        , m_rows(rows)
    { }
    ~CFillProgress()
    {
        if (m_shown)
            m_form.SetDlgItemText(IDC_WORK_PROGRESS, "");
    }
    CFillProgress(const CFillProgress&) = delete;
    CFillProgress& operator=(const CFillProgress&) = delete;

    void Checked(int done) { Show(done); }
    void Stored(std::size_t done) { Show(m_rows + static_cast<int>(done)); }

private:
    // done of the 2 x rows steps.
    void Show(int done)
    {
        if (done % kEvery != 0 || AfxNow() - m_start < std::chrono::seconds(1))
            return;
        // Painted now: the fill holds the thread until it ends (the first
        // time, the form too, where the dialog was).
        if (!m_shown)
            m_form.UpdateWindow();
        m_shown = true;
        const long long percent = 100LL * done / std::max(1, 2 * m_rows);
        m_form.SetDlgItemText(IDC_WORK_PROGRESS, CString::Formatted(kFillProgressText, percent));
        if (CWnd* text = m_form.GetDlgItem(IDC_WORK_PROGRESS)) {
            text->Invalidate();
            text->UpdateWindow();
        }
    }

    static constexpr int kEvery = 256;
    CWnd& m_form;
    int m_rows;
    bool m_shown = false;
    // The program's clock, which tests may replace.
    std::chrono::system_clock::time_point m_start = AfxNow();
};

} // namespace

void CGridRows::OnAutoValue()
{
    const std::optional<DataKind> kind = m_screen.HintKind();
    CGridCtrl& grid = m_grid.Grid();
    if (kind != DataKind::Item && kind != DataKind::Add && kind != DataKind::Adv
        && kind != DataKind::LandAddition)
        return;
    if (m_data.RefuseWhileBusy())
        return;
    const int row = m_nClickRow;
    const int column = m_nClickColumn;
    // A data cell: not the heading row, not the trailing row (nothing would be
    // filled there), not the heading column, not the ID column.
    if (row < 1 || row > grid.GetRowCount() - 2 || column < 1 || column > grid.GetColumnCount() - 2)
        return;
    if (RisingNumberSpoils(*kind, m_data.TableBridge().ColumnNameFor(column, *kind))) {
        AfxMessageBox(
            m_screen.Language() == 1 ? "해당항목은 사용할수 없습니다" : "This Column is not using ", MB_OK);
        return;
    }
    CAutoValueDlg dialog(&m_screen.Form());
    if (dialog.DoModal() != IDOK)
        return;
    const long start = std::strtol(dialog.GetStart().GetString(), nullptr, 10);
    const long increment = std::strtol(dialog.GetIncrement().GetString(), nullptr, 10);
    FillColumn(row, column, start, increment, *kind);
}

// One act of the manager: every cell is checked first, the accepted ones are
// stored in one transaction (all or none), and the checks' messages are told
// after it, each once with the number of cells it refused.
void CGridRows::FillColumn(int firstRow, int column, long start, long increment, DataKind kind)
{
    CGridCtrl& grid = m_grid.Grid();
    std::vector<int> accepted;
    std::vector<CString> oldTexts;
    std::vector<CString> messages;
    m_editor.CollectMessages(&messages);
    long value = start;
    CFillProgress progress(m_screen.Form(), grid.GetRowCount() - 1 - firstRow);
    for (int r = firstRow; r < grid.GetRowCount() - 1; ++r) {
        progress.Checked(r - firstRow);
        CString old = grid.GetItemText(r, column);
        grid.SetItemText(r, column, CString::Formatted("%ld", value));
        if (m_editor.CheckCell(r, column, kind)) {
            accepted.push_back(r);
            oldTexts.push_back(std::move(old));
        } else {
            grid.SetItemText(r, column, old);
        }
        // The sequence stops rising (or falling) at the ends of long.
        if (__builtin_add_overflow(value, increment, &value))
            value = increment > 0 ? LONG_MAX : LONG_MIN;
    }
    m_editor.CollectMessages(nullptr);
    if (accepted.empty()
        || !m_data.TableBridge().UpdateColumn(m_data.ItemDbPath(), accepted, column, kind,
            [&](std::size_t stored) { progress.Stored(stored); })) {
        for (std::size_t i = 0; i < accepted.size(); ++i)
            grid.SetItemText(accepted[i], column, oldTexts[i]);
    }
    TellOnceEach(messages);
    m_screen.Form().Invalidate();
}
