// result_server_soak: a long run against a running calvorn whose results
// server is started, on the data folder of CALVORN_ROOT. Twenty scales report
// sales (the even ones over a held connection, the odd ones on a connection
// of their own per report), each sale sent once with a price of its own;
// every ten minutes a registered crowd of 230 and an unregistered one of 250
// reopening connections come for two minutes; every five minutes another
// program holds the store's writes for 20 s. Every 30 s a line tells the
// sales, the log's size and calvorn's memory. At the end every acknowledged
// sale must be stored once, and none stored that was not acknowledged.
//
//   result_server_soak prepare <port>            the databases, register, port and start setting
//   result_server_soak run <port> <calvorn pid> [minutes]

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_store.h"
#include "bench/bench_support.h"
#include "db/checked_dao_helper.h"
#include "platform/base/path.h"
#include "results/result_server.h"
#include "results/server_log.h"
#include "shell/calvorn_view.h"
#include "shell/file_helpers.h"
#include "shell/scale_dialogs.h"
#include "tests/results/reopening_crowd.h"
#include "tests/support/db_lock.h"
#include "tests/support/server_client.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kScales = 20;
constexpr int kWaitMs = 10000; // a scale's wait for its reply
constexpr int kPauseMs = 250; // between a scale's sales

std::string ScaleAddress(int i)
{
    return "127.0.1." + std::to_string(i + 1);
}

void WriteFile(const std::string& native, const std::string& bytes)
{
    std::ofstream(native, std::ios::binary | std::ios::trunc) << bytes;
}

int Prepare(unsigned port)
{
    MakeDirectoryPath(kManagerFolder);
    if (!ProvisionDatabaseFile(kManagerTemplateId, kManagerDatabase)
        || !ProvisionDatabaseFile(kServerTemplateId, kServerDatabase))
        return 1;
    bool ok = true;
    for (int i = 0; i < kScales; ++i)
        ok = ok
            && ExecuteOnStore(kManagerDatabase,
                CString::Formatted(
                    "INSERT INTO [ScaleMG]([scale_name], [ip], [mg_id]) VALUES('S%d', '%s', 'm1')", i + 1,
                    ScaleAddress(i).c_str()));
    ok = ok
        && ExecuteOnStore(kManagerDatabase,
            "INSERT INTO [ScaleMG]([scale_name], [ip], [mg_id]) VALUES('Crowd', '127.0.0.2', 'm1')")
        && ExecuteOnStore(kServerDatabase,
            "INSERT INTO [Item]([item_num], [item_name], [pos_code], [mg_id]) VALUES('77', 'Pear', '9', "
            "'m1')");
    WriteFile(MapWindowsPath(kServerPortFile), std::to_string(port));
    WriteFile(MapWindowsPath(kServerStartFile), "TRUE");
    return ok ? 0 : 1;
}

// What the scales sent and had acknowledged; any thread.
class Ledger {
public:
    void Sent() { ++m_sent; }
    void Acked(std::int32_t price)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_acked.insert(price);
    }
    void Unacked() { ++m_unacked; }
    int SentCount() const { return m_sent.load(); }
    int UnackedCount() const { return m_unacked.load(); }
    std::set<std::int32_t> Acknowledged() const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_acked;
    }

private:
    mutable std::mutex m_lock;
    std::set<std::int32_t> m_acked;
    std::atomic<int> m_sent { 0 };
    std::atomic<int> m_unacked { 0 };
};

// Scale i until stop: sale after sale, each with a price of its own.
void RunScale(int i, unsigned port, const std::atomic<bool>& stop, Ledger& ledger)
{
    const bool held = i % 2 == 0;
    std::unique_ptr<scalesim::ServerClient> client;
    std::size_t replies = 0;
    for (std::int32_t n = 1; !stop; ++n) {
        const std::int32_t price = (i + 1) * 10000000 + n;
        if (!client || !held) {
            client = std::make_unique<scalesim::ServerClient>();
            replies = 0;
            if (!client->Connect("127.0.0.1", port, 5000, ScaleAddress(i))) {
                client.reset();
                std::this_thread::sleep_for(std::chrono::milliseconds(kPauseMs));
                continue;
            }
        }
        ledger.Sent();
        if (client->Send(scalesim::SaleMessage(false, 77, price, i + 1))
            && client->WaitForReplies(replies + 1, kWaitMs)) {
            ++replies;
            ledger.Acked(price);
        } else {
            ledger.Unacked();
            client.reset(); // a new connection for the next sale
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kPauseMs));
    }
}

long ResidentKb(int pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string word;
    while (status >> word)
        if (word == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
    return -1;
}

std::uintmax_t LogBytes()
{
    std::error_code error;
    const auto size = std::filesystem::file_size(MapWindowsPath(MakeServerLogPath().Str()), error);
    return error ? 0 : size;
}

// The schedule: crowds for two minutes from minute 1 every ten, a 20 s lock
// from minute 3.5 every five.
struct Schedule {
    static bool CrowdDue(double minute)
    {
        return std::fmod(minute, 10.0) >= 1.0 && std::fmod(minute, 10.0) < 3.0;
    }
    static bool LockDue(double minute)
    {
        const double at = std::fmod(minute, 5.0);
        return at >= 3.5 && at < 3.5 + 20.0 / 60.0;
    }
};

int CheckStored(const Ledger& ledger)
{
    CCheckedDaoHelper dao;
    dao.OpenDatabase(kServerDatabase);
    CCheckedDaoHelper::Rows rows;
    const auto found
        = dao.Select("SELECT [Totalprice] FROM [Server_DB] WHERE [code_gds] <> 'lockrow'", &rows);
    dao.CloseDatabase();
    if (found == CCheckedDaoHelper::Lookup::Failed) {
        std::printf("Server_DB could not be read\n");
        return 1;
    }
    std::map<std::int32_t, int> stored;
    for (const auto& row : rows)
        ++stored[std::atoi(row.front().GetString())];
    const std::set<std::int32_t> acked = ledger.Acknowledged();
    int twice = 0, unacked = 0, missing = 0;
    for (const auto& [price, count] : stored) {
        twice += count > 1 ? 1 : 0;
        unacked += acked.count(price) ? 0 : 1;
    }
    for (const std::int32_t price : acked)
        missing += stored.count(price) ? 0 : 1;
    std::printf(
        "sent %d, acknowledged %zu, not acknowledged %d; stored %zu rows: %d stored more than once, %d "
        "stored unacknowledged, %d acknowledged not stored\n",
        ledger.SentCount(), acked.size(), ledger.UnackedCount(), rows.size(), twice, unacked, missing);
    return twice + unacked + missing == 0 ? 0 : 1;
}

int Run(unsigned port, int pid, int minutes)
{
    Ledger ledger;
    std::atomic<bool> stop { false };
    std::vector<std::thread> scales;
    for (int i = 0; i < kScales; ++i)
        scales.emplace_back([&, i] { RunScale(i, port, stop, ledger); });
    const auto start = Clock::now();
    const auto end = start + std::chrono::minutes(minutes);
    std::unique_ptr<ReopeningCrowd> registered, other;
    DbLockHolder lock;
    bool locked = false;
    int round = 0;
    auto nextLine = start;
    std::printf("minute  sent  acked  unacked  log_kB  rss_kB  crowd  lock\n");
    while (Clock::now() < end) {
        const double minute = std::chrono::duration<double>(Clock::now() - start).count() / 60.0;
        const bool crowd = Schedule::CrowdDue(minute);
        if (crowd && !registered) {
            const auto behaviour = static_cast<CrowdBehaviour>(round++ % 3); // silent, one request, trickle
            registered = std::make_unique<ReopeningCrowd>(port, 230, "127.0.0.2", behaviour);
            other = std::make_unique<ReopeningCrowd>(port, 250, "127.0.0.3", behaviour);
        } else if (!crowd && registered) {
            registered.reset();
            other.reset();
        }
        const bool lockDue = Schedule::LockDue(minute);
        if (lockDue && !locked)
            locked = lock.Hold(MapWindowsPath(kServerDatabase), DbLockHolder::Kind::Write, 5000,
                "INSERT INTO Server_DB(code_gds) VALUES('lockrow')");
        else if (!lockDue && locked) {
            lock.Release();
            locked = false;
        }
        if (Clock::now() >= nextLine) {
            std::printf("%6.1f %6d %6zu %8d %7.0f %7ld %6s %5s\n", minute, ledger.SentCount(),
                ledger.Acknowledged().size(), ledger.UnackedCount(), static_cast<double>(LogBytes()) / 1e3,
                ResidentKb(pid), registered ? "yes" : "-", locked ? "yes" : "-");
            std::fflush(stdout);
            nextLine += std::chrono::seconds(30);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    registered.reset();
    other.reset();
    if (locked)
        lock.Release();
    stop = true;
    for (std::thread& scale : scales)
        scale.join();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    std::printf("end: log %.0f kB, calvorn %ld kB\n", static_cast<double>(LogBytes()) / 1e3, ResidentKb(pid));
    return CheckStored(ledger);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "result_server_soak prepare <port> | run <port> <calvorn pid> [minutes]\n");
        return 2;
    }
    const std::string mode = argv[1];
    const auto port = static_cast<unsigned>(std::atoi(argv[2]));
    if (mode == "prepare")
        return Prepare(port);
    return Run(port, ArgumentOr(argc, argv, 3, 0), ArgumentOr(argc, argv, 4, 30));
}
