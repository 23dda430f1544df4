// The Item screen's column fill and cell edits on a store of 10,000 items (or
// the count given as the first argument): Auto Value down ITEM_NUM from the
// first row (start 1, increment 1), from the command to the last stored cell,
// then 100 typed prices, each from the edit's end to its stored value. Each is
// run three times (or the second argument's count); each time, the best and
// the median are printed, with the machine's load average. Target on an idle
// machine: the fill of 10,000 rows within 1 s.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_items.h"
#include "bench/bench_program.h"
#include "db/db_messages.h"
#include "db/general_dao_helper.h"
#include "db/item_db_worker.h"
#include "db/item_schema.h"
#include "platform/wnd/core/input_seam.h"
#include "platform/wnd/dialogs/dialog.h"
#include "platform/wnd/dialogs/modal_script.h"
#include "resources/calvorn_ids.h"
#include "shell/calvorn_view.h"
#include "shell/file_helpers.h"
#include "shell/screen_table.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kDefaultRows = 10000;
constexpr int kEdits = 100;
constexpr double kFillTarget = 1.0; // seconds per 10,000 rows

bool Idle(CKindOfView* screen)
{
    return screen->Context().GetUpdateLock() == 0 && !screen->GetItemWorker()->IsDatabaseOpen()
        && !screen->GetItemWorker()->IsRequestInFlight();
}

bool Load(CKindOfView* screen, const CString& path, int rows)
{
    CCalvornView* left = GetMainFrame()->GetCalvornView();
    left->Mailbox().PutQuery(DbRequest::ItemRead, "vexo");
    CString text = path;
    left->SendHint(Screen::Item, &text);
    return AfxPumpUntil([screen] { return Idle(screen); }, 120000)
        && screen->GetGrid().GetRowCount() == rows + 2;
}

int ColumnOf(CGridCtrl& grid, const char* title)
{
    for (int c = 1; c < grid.GetColumnCount(); ++c)
        if (grid.GetItemText(0, c) == title)
            return c;
    return -1;
}

// The fill from row 1 of column, start first; its seconds.
double TimeFill(CKindOfView* screen, int column, long first)
{
    CGridCtrl& grid = screen->GetGrid();
    CRect cell;
    grid.GetCellRect(1, column, &cell);
    AfxSimulateMouse(grid.GetSafeHwnd(), WM_LBUTTONDOWN, cell.CenterPoint(), MK_LBUTTON);
    AfxSimulateMouse(grid.GetSafeHwnd(), WM_LBUTTONUP, cell.CenterPoint(), 0);
    AfxPumpUntil([] { return false; }, 0);
    ModalDialogScript::Push([first](CDialog& dialog) {
        dialog.SetDlgItemText(IDC_AUTO_VALUE_START, CString::Formatted("%ld", first));
        dialog.SetDlgItemText(IDC_AUTO_VALUE_INCREMENT, "1");
        AfxClickDlgButton(dialog, IDOK);
    });
    const auto start = Clock::now();
    screen->SendMessage(WM_COMMAND, MAKEWPARAM(ID_AUTO_VALUE, 0), 0);
    AfxPumpUntil([screen] { return Idle(screen); }, 120000);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

CString Stored(const CString& path, const char* sql)
{
    CGeneralDaoHelper helper;
    helper.OpenDatabase(path);
    const CString value = helper.GetValueAt(sql, 0);
    helper.CloseDatabase();
    return value;
}

// 100 typed prices, each ended as typing ends it; the seconds until the
// store holds the last one (a write the screen hands on is waited for too).
double TimeEdits(CKindOfView* screen, const CString& path, int column, int round)
{
    CGridCtrl& grid = screen->GetGrid();
    const auto price = [round](int r) { return CString::Formatted("%d", 1000 + round * kEdits + r); };
    const auto start = Clock::now();
    for (int r = 1; r <= kEdits; ++r) {
        grid.SetCellTextAsEdit(r, column, price(r));
        screen->SendMessage(WM_GRID_CELLEDITED, static_cast<WPARAM>(r), static_cast<LPARAM>(column));
        AfxPumpUntil([screen] { return Idle(screen); }, 120000);
    }
    const CString last = CString::Formatted("SELECT [unitprice] FROM [Item] WHERE [ID] = %d", kEdits);
    if (!AfxPumpUntil([&] { return Stored(path, last) == price(kEdits); }, 120000))
        return -1;
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void Print(const char* what, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    std::printf("%-28s best %.3f s, median %.3f s\n", what, times.front(), times[times.size() / 2]);
}

} // namespace

int main(int argc, char** argv)
{
    const int rows = std::max(1, ArgumentOr(argc, argv, 1, kDefaultRows));
    CBenchProgram program("calvorn-fill-bench", argc, argv);
    ModalDialogScript::Enable();
    CKindOfView* screen = program.Screen();
    const CString path = program.RootFile("items.mdb");
    if (!screen || !WriteResourceFile(150, path) || !FillItems(path, rows) || !Load(screen, path, rows)) {
        std::fprintf(stderr, "set-up failed\n");
        return 1;
    }
    std::printf("load average %s, %d rows\n", LoadAverage().c_str(), rows);
    CGridCtrl& grid = screen->GetGrid();
    const int number = ColumnOf(grid, "ITEM_NUM");
    const int price = ColumnOf(grid, "UNITPRICE");
    std::vector<double> fills, edits;
    const int rounds = std::max(1, ArgumentOr(argc, argv, 2, 3));
    for (int round = 0; round < rounds; ++round) {
        // Each round's numbers differ from the last, so that every cell changes.
        const long first = 1 + round * 3;
        fills.push_back(TimeFill(screen, number, first));
        std::printf("round %d: fill %.3f s\n", round + 1, fills.back());
        std::fflush(stdout);
        const CString last = Stored(path, "SELECT [item_num] FROM [Item] ORDER BY [ID] DESC");
        if (last != CString::Formatted("%ld", first + rows - 1)) {
            std::fprintf(stderr, "fill not stored: last item %s\n", last.GetString());
            for (const auto& box : MessageBoxScript::Records())
                std::fprintf(stderr, "box: %s\n", box.text.GetString());
            return 1;
        }
        edits.push_back(TimeEdits(screen, path, price, round));
        std::printf("round %d: 100 typed prices %.3f s\n", round + 1, edits.back());
        std::fflush(stdout);
    }
    Print("fill of the column", fills);
    Print("100 typed prices", edits);
    const size_t boxes = MessageBoxScript::Count();
    std::printf("message boxes: %zu\n", boxes);
    program.Close();
    const double target = kFillTarget * rows / 10000.0;
    std::sort(fills.begin(), fills.end());
    return fills.front() <= target ? 0 : 2;
}
