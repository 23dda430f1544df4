// The results server beside crowds of connections from one address each,
// registered or not, that reopen when closed: the scales at other addresses
// are served as if the crowd were not there, and the log grows with what is
// served, not with the crowd. A seeded judge draws the crowds.

#include <atomic>
#include <condition_variable>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "tests/results/result_server_fixture.h"
#include "tests/support/seeded_judge.h"

using scalesim::DataRequest;
using scalesim::SaleMessage;

namespace {

struct CrowdPlan {
    CrowdBehaviour behaviour = CrowdBehaviour::Silent;
    bool registered = true;
    int size = 0;
    int reopenMs = 0;
};

struct CrowdTrial {
    int limit = 40;
    int idleMs = 2000;
    std::vector<CrowdPlan> crowds;
    int perReportScales = 6; // each connecting anew for every report and request
    int heldScales = 3; // each reporting over one held connection
    int reports = 3; // of each scale
    int sharing = -1; // a scale at the address of this (registered) crowd, or none
};

// A scale at the address of a crowd that never sends a whole message sends
// its sale again on a new connection until it is acknowledged, for this many
// idle time-outs at most. To the server it is one of the crowd: it gets in
// when it wins one of its address's tries, in no time the server can state;
// what it has acknowledged is stored once, what it has not, never.
constexpr int kSharingIdleTimeouts = 10;
constexpr int kSharingRetryMs = 250;

std::string Describe(const CrowdTrial& t)
{
    static const char* const kBehaviours[] = { "silent", "one request", "trickle", "one message then close" };
    std::ostringstream text;
    text << "limit " << t.limit << ", idle " << t.idleMs << " ms, " << t.perReportScales
         << " scales per report, " << t.heldScales << " held, " << t.reports << " reports each;";
    for (const CrowdPlan& c : t.crowds)
        text << " crowd of " << c.size << (c.registered ? " registered " : " unregistered ")
             << kBehaviours[static_cast<int>(c.behaviour)] << " reopening after " << c.reopenMs << " ms;";
    if (t.sharing >= 0)
        text << " a scale at the address of crowd " << t.sharing << ";";
    return text.str();
}

std::int32_t AckedPrice(const scalesim::Bytes& reply)
{
    return static_cast<std::int32_t>(
        reply[34] | reply[35] << 8 | reply[36] << 16 | static_cast<std::uint32_t>(reply[37]) << 24);
}

// A message on a new connection of its own, and the scale's own gap between
// its connect and the end of its send.
struct Attempt {
    bool answered = false;
    bool shutOut = false;
    std::chrono::steady_clock::duration gap {};
};

Attempt SendAnew(scalesim::ServerClient& client, unsigned port, const std::string& from,
    const scalesim::Bytes& message, int waitMs)
{
    Attempt attempt;
    if (!client.Connect("127.0.0.1", port, 5000, from))
        return attempt;
    const auto connected = std::chrono::steady_clock::now();
    const bool sent = client.Send(message);
    attempt.gap = std::chrono::steady_clock::now() - connected;
    attempt.answered = sent && client.WaitForReplies(1, waitMs);
    attempt.shutOut = client.PeerClosed();
    return attempt;
}

std::string ScaleAddress(int i)
{
    return "127.0.1." + std::to_string(i + 1);
}

std::string CrowdAddress(bool registered, int i)
{
    return (registered ? "127.0.2." : "127.0.3.") + std::to_string(i + 1);
}

class ServerCrowdTest : public ResultServerFixture {
protected:
    void SetUp() override
    {
        ResultServerFixture::SetUp();
        StorePear();
        for (int i = 0; i < 12; ++i)
            Register(ScaleAddress(i).c_str(), "m1");
        for (int i = 0; i < 2; ++i)
            Register(CrowdAddress(true, i).c_str(), "m1");
    }

    // Runs the trial; "" when the promise held, else what broke it.
    std::string Run(const CrowdTrial& t);
};

std::string ServerCrowdTest::Run(const CrowdTrial& t)
{
    Execute(kServerDatabase, "DELETE FROM [Server_DB]");
    const std::size_t linesBefore = LogLines().size();
    m_server = std::make_unique<CResultServer>(m_pane);
    m_server->SetListenAddress("127.0.0.1");
    m_server->SetConnectionLimit(t.limit);
    m_server->SetIdleTimeout(std::chrono::milliseconds(t.idleMs));
    if (!m_server->StartResultServer())
        return "the server did not start";
    const int waitMs = static_cast<int>(TestDeadline(std::chrono::milliseconds(10000)).count());
    const int askMs = static_cast<int>(TestDeadline(std::chrono::milliseconds(5000)).count());
    std::mutex lock;
    std::vector<std::string> faults;
    std::set<std::int32_t> acknowledged;
    int served = 0; // reports and requests answered
    const auto fault = [&](const std::string& text) {
        std::lock_guard<std::mutex> guard(lock);
        faults.push_back(text);
    };
    // A scale whose own thread sat between its connect and its send as long
    // as a connection that never spoke may wait in a full house (a sixth of
    // the idle time) was not scheduled, not shut out: counted apart.
    std::vector<std::string> starved;
    const auto judged = [&](const Attempt& attempt, const std::string& what) {
        if (attempt.answered)
            return true;
        if (attempt.gap >= std::chrono::milliseconds(t.idleMs / 6)) {
            std::lock_guard<std::mutex> guard(lock);
            starved.push_back(what + " after a gap of its own of "
                + std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(attempt.gap).count())
                + " ms");
        } else {
            fault(what + (attempt.shutOut ? " shut out" : " not answered on its first send"));
        }
        return false;
    };
    const auto acked = [&](std::int32_t price) {
        std::lock_guard<std::mutex> guard(lock);
        acknowledged.insert(price);
        ++served;
    };
    std::atomic<bool> stop { false };
    std::mutex pauseLock;
    std::condition_variable pause;
    std::vector<std::thread> held;
    std::atomic<int> heldUp { 0 };
    for (int h = 0; h < t.heldScales; ++h)
        held.emplace_back([&, h] {
            scalesim::ServerClient client;
            if (!client.Connect("127.0.0.1", m_port, 5000, ScaleAddress(11 - h)))
                return fault("held scale " + std::to_string(h) + " not connected");
            for (std::int32_t n = 1; !stop; ++n) {
                const std::int32_t price = 2000000 + 10000 * h + n;
                if (!client.Send(SaleMessage(false, 77, price, 1))
                    || !client.WaitForReplies(static_cast<std::size_t>(n), waitMs))
                    return fault("held scale " + std::to_string(h) + ": report " + std::to_string(n)
                        + (client.PeerClosed() ? " on a closed connection" : " not acknowledged"));
                acked(AckedPrice(client.Replies().back()));
                if (n == 1)
                    ++heldUp;
                std::unique_lock<std::mutex> guard(pauseLock);
                pause.wait_for(guard, std::chrono::milliseconds(300), [&] { return stop.load(); });
            }
        });
    const bool heldIn = PumpUntil([&] { return heldUp == t.heldScales || !faults.empty(); });
    std::vector<std::unique_ptr<ReopeningCrowd>> crowds;
    for (std::size_t c = 0; c < t.crowds.size(); ++c) {
        const CrowdPlan& plan = t.crowds[c];
        crowds.push_back(std::make_unique<ReopeningCrowd>(m_port, static_cast<std::size_t>(plan.size),
            CrowdAddress(plan.registered, static_cast<int>(c)), plan.behaviour, plan.reopenMs));
    }
    const auto crowdStart = std::chrono::steady_clock::now();
    int crowdSize = 0;
    for (const CrowdPlan& plan : t.crowds)
        crowdSize += plan.size;
    // Until the crowd holds what it can (a crowd that ends its own connections
    // may never fill them).
    (void)PumpUntil(
        [&] {
            return m_server->GetConnectionCount()
                >= static_cast<std::size_t>(std::min(t.limit, crowdSize + t.heldScales));
        },
        std::chrono::seconds(2));
    std::atomic<int> done { 0 };
    std::vector<std::thread> scales;
    for (int s = 0; s < t.perReportScales; ++s)
        scales.emplace_back([&, s] {
            for (int r = 0; r < t.reports; ++r) {
                const std::int32_t price = 1000000 + 1000 * s + r;
                const std::string scale = "scale " + std::to_string(s);
                scalesim::ServerClient reporting;
                if (!judged(SendAnew(
                                reporting, m_port, ScaleAddress(s), SaleMessage(false, 77, price, 1), waitMs),
                        scale + ": report " + std::to_string(r)))
                    continue;
                acked(AckedPrice(reporting.Replies()[0]));
                reporting.Close();
                scalesim::ServerClient asking;
                if (!judged(SendAnew(asking, m_port, ScaleAddress(s), DataRequest(0, 77), askMs),
                        scale + ": request " + std::to_string(r)))
                    continue;
                if (asking.Replies()[0][6] != 1) {
                    fault(scale + ": request " + std::to_string(r) + " not found");
                    continue;
                }
                std::lock_guard<std::mutex> guard(lock);
                ++served;
            }
            ++done;
        });
    if (t.sharing >= 0)
        scales.emplace_back([&] {
            const auto until = std::chrono::steady_clock::now()
                + TestDeadline(std::chrono::milliseconds(t.idleMs * kSharingIdleTimeouts));
            for (int attempt = 0; std::chrono::steady_clock::now() < until; ++attempt) {
                scalesim::ServerClient sharing;
                if (sharing.Connect("127.0.0.1", m_port, 5000, CrowdAddress(true, t.sharing))
                    && sharing.Send(SaleMessage(false, 77, 3000000 + attempt, 1))
                    && sharing.WaitForReplies(1, waitMs)) {
                    acked(AckedPrice(sharing.Replies()[0]));
                    break;
                }
                std::unique_lock<std::mutex> guard(pauseLock);
                pause.wait_for(guard, std::chrono::milliseconds(kSharingRetryMs));
            }
            ++done;
        });
    const int scaleCount = t.perReportScales + (t.sharing >= 0 ? 1 : 0);
    const bool finished = PumpUntil([&] { return done == scaleCount; },
        std::chrono::milliseconds(waitMs * t.reports * 2 + 5000)
            + TestDeadline(std::chrono::milliseconds(t.sharing >= 0 ? t.idleMs * kSharingIdleTimeouts : 0)));
    {
        std::lock_guard<std::mutex> guard(pauseLock);
        stop = true;
    }
    pause.notify_all();
    for (std::thread& scale : scales)
        scale.join();
    for (std::thread& scale : held)
        scale.join();
    const double crowdMinutes
        = std::chrono::duration<double>(std::chrono::steady_clock::now() - crowdStart).count() / 60.0;
    // A registered crowd whose connections each end after one request is a
    // scale asking at full speed: each request is answered, and logged.
    for (std::size_t c = 0; c < crowds.size(); ++c)
        if (t.crowds[c].registered && t.crowds[c].behaviour == CrowdBehaviour::OneMessageThenClose)
            served += crowds[c]->Opened();
    crowds.clear();
    m_server.reset();
    if (!heldIn)
        faults.push_back("the held scales were not served before the crowd");
    if (!finished)
        faults.push_back("the scales did not finish");
    std::map<std::int32_t, int> stored;
    for (const auto& row : Select(kServerDatabase, "SELECT [Totalprice] FROM [Server_DB]"))
        ++stored[std::atoi(row.front().GetString())];
    for (const auto& [price, count] : stored)
        if (count != 1 || !acknowledged.count(price))
            faults.push_back("price " + std::to_string(price) + " stored " + std::to_string(count)
                + " times, " + (acknowledged.count(price) ? "acknowledged" : "never acknowledged"));
    for (const std::int32_t price : acknowledged)
        if (!stored.count(price))
            faults.push_back("price " + std::to_string(price) + " acknowledged, not stored");
    // Three lines for a report or request on a connection of its own, a few
    // per crowd and minute.
    const std::size_t lines = LogLines().size() - linesBefore;
    const std::size_t allowed = 3 * static_cast<std::size_t>(served)
        + static_cast<std::size_t>(6 * static_cast<double>(t.crowds.size() + 1) * (crowdMinutes + 1)) + 4;
    if (lines > allowed)
        faults.push_back(
            "the log grew by " + std::to_string(lines) + " lines, allowed " + std::to_string(allowed));
    for (const std::string& text : starved)
        std::cout << "crowds: not judged, the scale's thread was not scheduled: " << text << "\n";
    return faults.empty() ? std::string()
                          : faults.front() + " (" + std::to_string(faults.size()) + " faults)";
}

CrowdTrial Drawn(JudgeDraw& draw)
{
    CrowdTrial t;
    t.limit = static_cast<int>(draw.Between(16, 40));
    t.idleMs = static_cast<int>(draw.Between(1500, 4000));
    t.perReportScales = static_cast<int>(draw.Between(3, 8));
    t.heldScales = static_cast<int>(draw.Between(1, 2));
    t.reports = static_cast<int>(draw.Between(2, 3));
    const int crowds = static_cast<int>(draw.Between(1, 2));
    for (int c = 0; c < crowds; ++c) {
        CrowdPlan plan;
        plan.behaviour = static_cast<CrowdBehaviour>(draw.Between(0, 3));
        plan.registered = draw.Chance(0.6);
        plan.size = static_cast<int>(draw.Between(t.limit / 2, 2 * t.limit));
        plan.reopenMs = draw.Chance(0.7) ? 0 : static_cast<int>(draw.Between(100, 1500));
        t.crowds.push_back(plan);
    }
    for (int c = 0; c < crowds; ++c)
        if (t.crowds[c].registered && t.sharing < 0
            && (t.crowds[c].behaviour == CrowdBehaviour::Silent
                || t.crowds[c].behaviour == CrowdBehaviour::Trickle)
            && draw.Chance(0.5))
            t.sharing = c;
    return t;
}

// Seeds per TEST: a handful in CI, fewer when the deadlines stretch.
int JudgeSeeds()
{
    return std::max(1, 2 / TestTimeScale());
}

} // namespace

// 200 connections' worth (twice the places) from one registered address,
// each sending one data request and then going quiet, reopened when closed.
TEST_F(ServerCrowdTest, ARegisteredCrowdOfOneRequestEachShutsNoScaleOut)
{
    CrowdTrial t;
    t.crowds.push_back({ CrowdBehaviour::OneRequest, true, 2 * t.limit, 0 });
    const std::string failure = Run(t);
    EXPECT_EQ(failure, "") << Describe(t);
}

// A silent crowd from a registered address beside a silent one from an
// address outside the register.
TEST_F(ServerCrowdTest, SilentCrowdsRegisteredOrNotShutNoScaleOut)
{
    CrowdTrial t;
    t.crowds.push_back({ CrowdBehaviour::Silent, true, 2 * t.limit, 0 });
    t.crowds.push_back({ CrowdBehaviour::Silent, false, 2 * t.limit, 0 });
    const std::string failure = Run(t);
    EXPECT_EQ(failure, "") << Describe(t);
}

TEST_F(ServerCrowdTest, JudgeOfCrowdsA)
{
    RunSeededJudge("crowds", JudgeSeeds(), {}, [&](JudgeDraw& draw) {
        const CrowdTrial t = Drawn(draw);
        return JudgeTrialResult { Run(t), Describe(t) };
    });
}

TEST_F(ServerCrowdTest, JudgeOfCrowdsB)
{
    RunSeededJudge("crowds", JudgeSeeds(), { 118, 258 }, [&](JudgeDraw& draw) {
        // A stream of its own drawn from the seed: B tries other cases than A.
        JudgeDraw shifted(draw.Engine()());
        const CrowdTrial t = Drawn(shifted);
        return JudgeTrialResult { Run(t), Describe(t) };
    });
}
