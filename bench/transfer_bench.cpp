// TCP transfer benchmark: 5,000 item records sent to 1, 10 and 50 simulated
// scales at once (127.0.0.x:1239), first with scales that answer at once, then
// with scales that answer each packet after 2 ms. Prints the wall time, the
// records per second over all scales, and the user-interface thread's CPU time
// per record (the thread that builds, sends and answers every packet).
// With "box": one of the scales is off, its "Connection Failed" box is held
// open for 60 s, and the time each other scale's send ended is printed.
//
//   transfer_bench [records [scales [fast|slow|box]]]   (scales and mode: that run alone)

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "ethernet/eth_trans_status_dlg.h"
#include "platform/wnd/core/app.h"
#include "platform/wnd/core/msgbox.h"
#include "tests/support/fake_transfer_host.h"
#include "tests/support/scale_memory.h"

namespace {

struct Result {
    double seconds = 0;
    double recordsPerSecond = 0;
    double uiMicrosPerRecord = 0;
    bool complete = false;
};

// Simulated scales that answer as mode says, each started and added to the
// order in turn.
struct SimulatedScales {
    std::vector<std::unique_ptr<scalesim::ScaleMemory>> memories;
    std::vector<std::unique_ptr<scalesim::TcpScale>> sims;

    void Start(TransferOrder& order, int count, scalesim::ScaleMemory::Mode mode)
    {
        for (int i = 0; i < count; ++i) {
            memories.push_back(std::make_unique<scalesim::ScaleMemory>(mode));
            sims.push_back(std::make_unique<scalesim::TcpScale>());
            if (!sims.back()->Start(memories.back()->Script())) {
                std::fprintf(stderr, "cannot start simulator %d\n", i);
                std::exit(1);
            }
            order.scales.push_back(ScaleAt(CString(sims.back()->Address())));
        }
    }
};

TransferOrder ItemSendToAll()
{
    TransferOrder order;
    order.command = TransferCommand::Trans;
    order.kind = DataKind::Item;
    order.scope = TransferScope::All;
    return order;
}

Result Run(FakeTransferHost& host, int scales, int records, scalesim::ScaleMemory::Mode mode)
{
    TransferOrder order = ItemSendToAll();
    SimulatedScales simulated;
    simulated.Start(order, scales, mode);
    MessageBoxScript::Reset();
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadCpuSeconds();
    host.StartJobs(order);
    AfxPumpUntil([&] { return host.jobs->JobCount() == 0; }, 600000);
    const double cpu = ThreadCpuSeconds() - cpuStart;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Result r;
    r.seconds = seconds;
    const double total = static_cast<double>(scales) * records;
    r.recordsPerSecond = total / seconds;
    r.uiMicrosPerRecord = cpu * 1e6 / total;
    r.complete = true;
    for (const auto& m : simulated.memories)
        r.complete = r.complete && m->Table(0).size() == static_cast<std::size_t>(records);
    for (const MessageBoxRecord& box : MessageBoxScript::Records())
        r.complete = r.complete
            && (box.text == "Trans Complete"
                || box.text.View().ends_with(": Trans Complete")); // named with several
    simulated.sims.clear();
    return r;
}

// One of the scales is off: its box stays open holdSeconds while the others
// send. Each ending is timed as its box appears; the box held, as it closes.
// The first box is the one held: the run says so when it was not the off
// scale's.
void RunWithABoxOpen(FakeTransferHost& host, int scales, int records, int holdSeconds)
{
    scalesim::OffScale off;
    TransferOrder order = ItemSendToAll();
    if (!off.Start()) {
        std::fprintf(stderr, "cannot hold the address of the scale that is off\n");
        std::exit(1);
    }
    order.scales.push_back(ScaleAt(CString(off.Address())));
    SimulatedScales simulated;
    simulated.Start(order, scales - 1, scalesim::ScaleMemory::Mode::Normal);
    const auto& sims = simulated.sims;
    const auto& memories = simulated.memories;
    MessageBoxScript::Reset();
    const auto start = std::chrono::steady_clock::now();
    auto elapsed
        = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    std::map<std::string, std::pair<double, std::string>> endings; // by scale: when, what
    std::size_t seen = 0;
    double openedAt = -1; // the box's own record comes when it closes
    double closedAt = 0;
    std::size_t held = SIZE_MAX; // the held box's record: the next once it closes
    auto note = [&] {
        const std::vector<MessageBoxRecord> boxes = MessageBoxScript::Records();
        for (; seen < boxes.size(); ++seen) {
            const std::string text(boxes[seen].text.GetString());
            const std::size_t colon = text.find(": ");
            const double when = seen == held ? closedAt : elapsed();
            endings.emplace(text.substr(0, colon), std::pair { when, text.substr(colon + 2) });
        }
    };
    MessageBoxScript::PushAnswerWhen(
        IDOK,
        [&] {
            note();
            closedAt = elapsed();
            openedAt = openedAt < 0 ? closedAt : openedAt;
            if (closedAt < holdSeconds)
                return false;
            held = MessageBoxScript::Count();
            return true;
        },
        static_cast<DWORD>(holdSeconds + 60) * 1000);
    host.StartJobs(order);
    AfxPumpUntil(
        [&] {
            note();
            return host.jobs->JobCount() == 0;
        },
        600000);
    const auto offEnding = endings.find(off.Address());
    std::printf("the scale that is off: \"%s\", its box open from %.2f s until %.2f s\n",
        offEnding != endings.end() ? offEnding->second.second.c_str() : "no ending", openedAt, closedAt);
    if (offEnding == endings.end() || offEnding->second.first != closedAt)
        std::printf("NOTE: the box held open was another scale's, not the off scale's: the endings below "
                    "were not timed behind its box\n");
    int complete = 0;
    int whole = 0;
    int inside = 0;
    double last = 0;
    std::printf("the other %d scales ended at (s):", scales - 1);
    for (std::size_t i = 0; i < sims.size(); ++i) {
        whole += memories[i]->Table(0).size() == static_cast<std::size_t>(records);
        const auto ending = endings.find(sims[i]->Address());
        if (ending == endings.end()) {
            std::printf("%snone", i % 10 == 0 ? "\n  " : " ");
            continue;
        }
        const auto& [when, what] = ending->second;
        std::printf("%s%.2f", i % 10 == 0 ? "\n  " : " ", when);
        complete += what == "Trans Complete";
        inside += when > openedAt && when < closedAt;
        last = std::max(last, when);
    }
    std::printf("\n\"Trans Complete\": %d of %d; holding all %d records: %d of %d; ended while the box was "
                "open: %d of %d; the last at %.2f s\n",
        complete, scales - 1, records, whole, scales - 1, inside, scales - 1, last);
    simulated.sims.clear();
}

} // namespace

int main(int argc, char** argv)
{
    const int records = ArgumentOr(argc, argv, 1, 5000);
    const int onlyScales = ArgumentOr(argc, argv, 2, 0);
    const std::string onlyMode = argc > 3 ? argv[3] : "";
    // No display is needed: the windows are drawn off screen unless told otherwise.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    StartBenchUi(argc, argv);

    FakeTransferHost host(TransferTimings { 3000, 5000, 1000 });
    std::vector<std::vector<CString>> rows;
    for (int i = 1; i <= records; ++i)
        rows.push_back({ "List", CString::Formatted("%d", i), CString::Formatted("사과 %d", i), "NULL",
            CString::Formatted("%d", 1000 + i), "0", "12", "1", CString::Formatted("%d", 100 + i % 900), "1",
            "500", "0", "0", "1", "3", "0" });
    host.SetRows(rows);
    CEthTransStatusDlg status;
    status.SetOwnerView(&host);
    if (status.Create(nullptr))
        host.jobs->SetStatusDialog(&status);

    std::printf("%d item records per scale\n", records);
    if (onlyMode == "box") {
        RunWithABoxOpen(host, onlyScales != 0 ? onlyScales : 50, records, 60);
        host.jobs->SetStatusDialog(nullptr);
        return 0;
    }
    std::printf("%-28s %8s %10s %14s %10s\n", "run", "scales", "seconds", "records/s", "UI us/rec");
    double slowOne = 0;
    for (const auto& [mode, name] : { std::pair { scalesim::ScaleMemory::Mode::Normal, "answering at once" },
             std::pair { scalesim::ScaleMemory::Mode::Slow, "answering after 2 ms" } }) {
        for (int scales : { 1, 10, 50 }) {
            if (onlyScales != 0 && scales != onlyScales)
                continue;
            if (!onlyMode.empty() && (onlyMode == "slow") != (mode == scalesim::ScaleMemory::Mode::Slow))
                continue;
            const Result r = Run(host, scales, records, mode);
            std::printf("%-28s %8d %10.2f %14.0f %10.2f%s\n", name, scales, r.seconds, r.recordsPerSecond,
                r.uiMicrosPerRecord, r.complete ? "" : "  INCOMPLETE");
            std::fflush(stdout);
            if (mode == scalesim::ScaleMemory::Mode::Slow && scales == 1)
                slowOne = r.seconds;
            // The ratio only when both runs were made.
            if (mode == scalesim::ScaleMemory::Mode::Slow && scales == 50 && slowOne > 0)
                std::printf("slow 50 scales / slow 1 scale = %.2f (goal < 1.2)\n", r.seconds / slowOne);
        }
    }
    host.jobs->SetStatusDialog(nullptr);
    return 0;
}
