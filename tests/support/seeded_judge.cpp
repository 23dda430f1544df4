/*
 * Runs a judge's trials seed by seed, each with a fresh JudgeDraw so a seed redraws the same case,
 * and turns every failed trial into a GoogleTest failure carrying the drawn case and a replay
 * command. All three runners read the same environment numbers, where an unset or zero
 * CALVORN_JUDGE_SEED means no single seed is chosen.
 */
#include "tests/support/seeded_judge.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

std::int64_t JudgeDraw::Between(std::int64_t low, std::int64_t high)
{
    // An empty or reversed range returns low without touching the engine, so Between(5, 3) is 5
    // and the following draws are unchanged.
    if (high <= low)
        return low;
    return std::uniform_int_distribution<std::int64_t>(low, high)(m_engine);
}

bool JudgeDraw::Chance(double chance)
{
    // The draw lies in [0, 1), so a chance of 0 is never true and 1 always is; either way one
    // value is consumed.
    return std::uniform_real_distribution<double>(0.0, 1.0)(m_engine) < chance;
}

namespace {

std::uint64_t EnvNumber(const char* name, std::uint64_t fallback)
{
    const char* text = std::getenv(name);
    if (!text || !*text)
        return fallback;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    // Only a whole decimal string counts: "12x" or an empty value gives the fallback.
    return (end && *end == '\0') ? value : fallback;
}

std::string ReplayCommand(std::uint64_t seed)
{
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::ostringstream command;
    std::error_code error;
    const std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", error);
    command << "CALVORN_JUDGE_SEED=" << seed << ' '
            << (error ? std::string("<test binary>") : binary.string()) << " --gtest_filter='";
    if (info)
        command << info->test_suite_name() << '.' << info->name();
    command << '\'';
    return command.str();
}

void RunOne(const std::string& name, std::uint64_t seed, const JudgeTrial& trial, JudgeSummary& summary)
{
    // A fresh draw per seed keeps each trial independent of the trials run before it.
    JudgeDraw draw(seed);
    const JudgeTrialResult result = trial(draw);
    ++summary.run;
    if (result.failure.empty())
        return;
    summary.failedSeeds.push_back(seed);
    ADD_FAILURE() << name << ": seed " << seed << " failed: " << result.failure
                  << "\n  case: " << result.drawnCase << "\n  replay: " << ReplayCommand(seed);
}

} // namespace

JudgeSummary RunSeededJudge(const std::string& name, int defaultSeeds,
    std::initializer_list<std::uint64_t> kept, const JudgeTrial& trial)
{
    JudgeSummary summary;
    const std::uint64_t only = EnvNumber("CALVORN_JUDGE_SEED", 0);
    // A chosen seed skips both the kept seeds and the drawn range.
    if (only != 0) {
        RunOne(name, only, trial, summary);
        return summary;
    }
    for (const std::uint64_t seed : kept)
        RunOne(name, seed, trial, summary);
    const std::uint64_t count = EnvNumber("CALVORN_JUDGE_SEEDS", static_cast<std::uint64_t>(defaultSeeds));
    const std::uint64_t first = EnvNumber("CALVORN_JUDGE_FIRST", 1);
    // Seeds run from first to first + count - 1, e.g. first 1 and count 3 run 1, 2 and 3.
    for (std::uint64_t seed = first; seed < first + count; ++seed)
        RunOne(name, seed, trial, summary);
    return summary;
}

JudgeSummary RunSeededJudgeBlock(
    const std::string& name, int defaultSeeds, int block, int blocks, const JudgeTrial& trial)
{
    JudgeSummary summary;
    // With blocks 4, block 1 runs seeds 1, 5, 9 and so on; kept seeds are not run by this runner.
    const auto mine = [&](std::uint64_t seed) {
        return seed % static_cast<std::uint64_t>(blocks) == static_cast<std::uint64_t>(block);
    };
    const std::uint64_t only = EnvNumber("CALVORN_JUDGE_SEED", 0);
    if (only != 0) {
        if (mine(only))
            RunOne(name, only, trial, summary);
        return summary;
    }
    const std::uint64_t count = EnvNumber("CALVORN_JUDGE_SEEDS", static_cast<std::uint64_t>(defaultSeeds));
    const std::uint64_t first = EnvNumber("CALVORN_JUDGE_FIRST", 1);
    for (std::uint64_t seed = first; seed < first + count; ++seed)
        if (mine(seed))
            RunOne(name, seed, trial, summary);
    return summary;
}

JudgeSummary RunKeptSeed(const std::string& name, std::uint64_t seed, const JudgeTrial& trial)
{
    JudgeSummary summary;
    const std::uint64_t only = EnvNumber("CALVORN_JUDGE_SEED", 0);
    if (only == 0 || only == seed)
        RunOne(name, seed, trial, summary);
    return summary;
}
