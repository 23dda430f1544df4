// result_server_bench: 20 simulated scales report sales to the results server
// as fast as it answers, each waiting for the reply to its last report. Goal:
// at least 100 stored reports per second; the user-interface thread's CPU time
// per report is shown beside it. With crowd 1 the scales report from
// addresses of their own beside two crowds of silent connections that reopen
// as soon as they are closed: 230 from a registered address and 250 from one
// that is not.
//
//   result_server_bench [reports per scale] [scales] [crowd]

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "bench/bench_store.h"
#include "bench/bench_support.h"
#include "db/checked_dao_helper.h"
#include "platform/wnd/core/app.h"
#include "platform/wnd/core/msgbox.h"
#include "results/result_server.h"
#include "results/server_log.h"
#include "shell/calvorn_view.h"
#include "shell/file_helpers.h"
#include "shell/scale_dialogs.h"
#include "tests/results/reopening_crowd.h"
#include "tests/support/server_client.h"
#include "tests/support/temp_data_root.h"

// Exits 0 only when the server's table holds at least scales × reports rows, e.g. 20 × 100 = 2000
// with the defaults.
int main(int argc, char** argv)
{
    const int reports = ArgumentOr(argc, argv, 1, 100);
    const int scales = ArgumentOr(argc, argv, 2, 20);
    // Any non-zero third argument turns the crowds on; the default 0 leaves them off.
    const bool crowded = ArgumentOr(argc, argv, 3, 0) != 0;
    StartBenchUi(argc, argv);
    TempDataRoot root;
    MakeDirectoryPath(kManagerFolder);
    ProvisionDatabaseFile(kManagerTemplateId, kManagerDatabase);
    ProvisionDatabaseFile(kServerTemplateId, kServerDatabase);
    const auto scaleAddress
        = [&](int i) { return crowded ? "127.0.1." + std::to_string(i + 1) : std::string("127.0.0.1"); };
    // One ScaleMG row per distinct address: one for each scale with crowds, a single row
    // otherwise, because the scales then share one address.
    for (int i = 0; i < (crowded ? scales : 1); ++i)
        ExecuteOnStore(kManagerDatabase,
            CString::Formatted("INSERT INTO [ScaleMG]([scale_name], [ip], [mg_id]) VALUES('S', '%s', 'm1')",
                scaleAddress(i).c_str()));
    ExecuteOnStore(kManagerDatabase,
        "INSERT INTO [ScaleMG]([scale_name], [ip], [mg_id]) VALUES('C', '127.0.0.2', 'm1')");
    for (int item = 1; item <= 100; ++item)
        ExecuteOnStore(kServerDatabase,
            CString::Formatted(
                "INSERT INTO [Item]([item_num], [item_name], [pos_code], [mg_id]) VALUES('%d', "
                "'Item %d', '%d', 'm1')",
                item, item, 1000 + item));
    const unsigned port = scalesim::FreeServerPort("127.0.0.1");
    TempDataRoot::WriteAll(root.Native(kServerPortFile), std::to_string(port));

    auto pane = std::make_unique<CCalvornView>();
    pane->LogIn("m1", "");
    CResultServer server(*pane);
    server.SetListenAddress("127.0.0.1");
    if (!server.StartResultServer()) {
        std::fprintf(stderr, "result_server_bench: the server does not start\n");
        return 1;
    }
    std::vector<std::unique_ptr<scalesim::ServerClient>> clients;
    for (int i = 0; i < scales; ++i) {
        clients.push_back(std::make_unique<scalesim::ServerClient>());
        if (!clients.back()->Connect("127.0.0.1", port, 5000, scaleAddress(i)))
            return 1;
    }
    // Waits at most 5 s for the server to count every scale's connection, so the timing starts
    // with all of them connected.
    AfxPumpUntil([&] { return server.GetConnectionCount() == static_cast<std::size_t>(scales); }, 5000);
    std::unique_ptr<ReopeningCrowd> registeredCrowd;
    std::unique_ptr<ReopeningCrowd> otherCrowd;
    if (crowded) {
        registeredCrowd = std::make_unique<ReopeningCrowd>(port, 230, "127.0.0.2");
        otherCrowd = std::make_unique<ReopeningCrowd>(port, 250, "127.0.0.3");
        // With crowds, waits at most 10 s more, until the server reaches kServerConnectionLimit
        // connections.
        AfxPumpUntil([&] { return server.GetConnectionCount() >= kServerConnectionLimit; }, 10000);
    }

    // done counts threads that finished, whether or not all their reports went through; lost
    // counts those that stopped early.
    std::atomic<int> done { 0 };
    std::atomic<int> lost { 0 };
    const auto start = std::chrono::steady_clock::now();
    // CPU time of the calling thread, which runs the message loop, in milliseconds.
    const double cpuStart = ThreadCpuSeconds() * 1e3;
    std::vector<std::thread> threads;
    for (int i = 0; i < scales; ++i)
        threads.emplace_back([&, i] {
            scalesim::ServerClient& client = *clients[static_cast<std::size_t>(i)];
            for (int n = 1; n <= reports; ++n) {
                // The second argument cycles through 1..100: n = 100 gives 1 and n = 101 gives 2.
                if (!client.Send(scalesim::SaleMessage(false, static_cast<std::uint32_t>(n % 100 + 1), n, n))
                    || !client.WaitForReplies(static_cast<std::size_t>(n), 10000)) {
                    ++lost;
                    break;
                }
            }
            ++done;
        });
    // The main thread keeps pumping messages while the scale threads run, for at most 10 minutes.
    // Time and CPU are read before the joins.
    AfxPumpUntil([&] { return done.load() == scales; }, 600000);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpuMs = ThreadCpuSeconds() * 1e3 - cpuStart;
    for (std::thread& thread : threads)
        thread.join();
    // Connection counts are read before the resets destroy the crowds.
    const int opened = crowded ? registeredCrowd->Opened() + otherCrowd->Opened() : 0;
    registeredCrowd.reset();
    otherCrowd.reset();

    CCheckedDaoHelper dao;
    dao.OpenDatabase(kServerDatabase);
    CCheckedDaoHelper::Rows rows;
    (void)dao.Select("SELECT COUNT(*) FROM [Server_DB]", &rows);
    dao.CloseDatabase();
    std::error_code error;
    const auto logBytes = std::filesystem::file_size(root.Native(MakeServerLogPath().Str()), error);
    // The first cell of the COUNT(*) row; no rows counts as 0.
    const long stored = rows.empty() ? 0 : std::atol(rows.front().front().GetString());
    std::printf(
        "%d scales x %d reports: %ld stored in %.2f s = %.0f reports/s (goal >= 100); UI thread %.3f ms "
        "CPU per report; %d scales stopped early; crowd connections opened %d; log %.1f kB\n",
        scales, reports, stored, seconds, static_cast<double>(stored) / seconds,
        cpuMs / static_cast<double>(std::max(stored, 1L)), lost.load(), opened,
        error ? 0.0 : static_cast<double>(logBytes) / 1e3);
    clients.clear();
    // The clients are already closed, so only the row count decides the exit code.
    return stored >= static_cast<long>(scales) * reports ? 0 : 1;
}
