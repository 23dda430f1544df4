// The scale register as the results server knows it: whatever the register
// goes through, each answer, the door's and a message's, is the register as
// it was at some moment of the last second. A seeded judge draws the changes
// and the questions on a clock of its own.

#include <map>
#include <sstream>

#include "results/registered_scales.h"
#include "tests/results/result_server_fixture.h"
#include "tests/support/seeded_judge.h"

namespace {

using Clock = std::chrono::steady_clock;
using Scales = std::map<std::string, std::string>; // address: manager id

const std::vector<std::string> kAddresses = { "10.0.0.1", "10.0.0.2", "10.0.0.3" };
const std::vector<std::string> kManagers = { "m1", "m2" };

// The register as it was from each time on.
struct History {
    std::vector<std::pair<Clock::time_point, Scales>> states;

    // The registers of the second up to now.
    std::vector<Scales> LastSecond(Clock::time_point now) const
    {
        std::vector<Scales> seen;
        for (std::size_t i = 0; i < states.size(); ++i)
            if (states[i].first > now - kRegisterRefresh
                || (i + 1 < states.size() ? states[i + 1].first > now - kRegisterRefresh : true))
                seen.push_back(states[i].second);
        return seen;
    }
};

class RegisteredScalesTest : public ResultServerFixture {
protected:
    void SetUp() override
    {
        ResultServerFixture::SetUp();
        Execute(kManagerDatabase, "DELETE FROM [ScaleMG]");
    }

    // Runs a drawn trial; "" when every answer was one of the last second's.
    std::string Run(JudgeDraw& draw, std::ostringstream& drawn);
};

std::string RegisteredScalesTest::Run(JudgeDraw& draw, std::ostringstream& drawn)
{
    Execute(kManagerDatabase, "DELETE FROM [ScaleMG]");
    Clock::time_point now = Clock::now();
    CRegisteredScales scales(kManagerDatabase);
    scales.SetClock([&] { return now; });
    Scales current;
    History history { { { now, current } } };
    for (int step = 0; step < 16; ++step) {
        now += std::chrono::milliseconds(draw.Between(0, 3) == 0 ? 1000 : draw.Between(0, 400));
        const std::string ip = draw.OneOf(kAddresses);
        if (draw.Chance(0.3)) {
            const bool add = !current.count(ip) || draw.Chance(0.5);
            const std::string mgId = draw.OneOf(kManagers);
            Execute(kManagerDatabase, ("DELETE FROM [ScaleMG] WHERE [ip] = '" + ip + "'").c_str());
            if (add)
                Execute(kManagerDatabase,
                    ("INSERT INTO [ScaleMG]([scale_name], [ip], [mg_id]) VALUES('s " + ip + "', '" + ip
                        + "', '" + mgId + "')")
                        .c_str());
            add ? void(current[ip] = mgId) : void(current.erase(ip));
            history.states.emplace_back(now, current);
            drawn << " " << (add ? "+" : "-") << ip << (add ? "=" + mgId : "");
            continue;
        }
        const bool door = draw.Chance(0.3);
        std::string answer = "-"; // not registered
        if (door) {
            answer = scales.Admits(ip.c_str()) ? "+" : "-";
        } else {
            RegisteredScale scale;
            CString error;
            const CCheckedDaoHelper::Lookup found = scales.Find(ip.c_str(), scale, error);
            if (found == CCheckedDaoHelper::Lookup::Failed)
                return "the register could not be read: " + error.Str();
            if (found == CCheckedDaoHelper::Lookup::Found) {
                answer = scale.mgId.Str();
                if (scale.name != ("s " + ip).c_str())
                    return "the name of " + ip + " is " + scale.name.Str();
            }
        }
        drawn << " " << (door ? "door " : "") << ip << "?" << answer;
        bool seen = false;
        for (const Scales& r : history.LastSecond(now)) {
            const auto it = r.find(ip);
            seen |= it == r.end() ? answer == "-" : answer == (door ? "+" : it->second);
        }
        if (!seen)
            return "the answer for " + ip + " is none of the last second's";
    }
    return "";
}

TEST_F(RegisteredScalesTest, EveryAnswerIsTheRegisterOfTheLastSecond)
{
    RunSeededJudge("registered scales", std::max(10, 100 / TestTimeScale()), {}, [&](JudgeDraw& draw) {
        std::ostringstream drawn;
        const std::string failure = Run(draw, drawn);
        return JudgeTrialResult { failure, drawn.str() };
    });
}

// Until the register has been read, the door lets every address in; a message
// is told why it could not be read. Readable again, the register answers
// within the second.
TEST_F(RegisteredScalesTest, AnUnreadableRegisterTurnsNoScaleAwayAtTheDoor)
{
    const std::string path = m_root.Native(kManagerDatabase);
    const std::string bytes = TempDataRoot::ReadAll(path);
    TempDataRoot::WriteAll(path, "no database here");
    Clock::time_point now = Clock::now();
    CRegisteredScales scales(kManagerDatabase);
    scales.SetClock([&] { return now; });
    EXPECT_TRUE(scales.Admits("10.0.0.9"));
    RegisteredScale scale;
    CString error;
    EXPECT_EQ(scales.Find("10.0.0.9", scale, error), CCheckedDaoHelper::Lookup::Failed);
    EXPECT_FALSE(error.IsEmpty());
    TempDataRoot::WriteAll(path, bytes);
    Register("10.0.0.1", "m2");
    now += kRegisterRefresh;
    EXPECT_EQ(scales.Find("10.0.0.9", scale, error), CCheckedDaoHelper::Lookup::Missing);
    EXPECT_FALSE(scales.Admits("10.0.0.9"));
    ASSERT_EQ(scales.Find("10.0.0.1", scale, error), CCheckedDaoHelper::Lookup::Found);
    EXPECT_EQ(scale.mgId, "m2");
    EXPECT_EQ(scale.name, "Front");
}

} // namespace
