/*
 * Checks the seeded trial runner. It calls a trial once per seed with a JudgeDraw built from that
 * seed, and it reports each failing seed as a gtest failure that carries the setting to replay it.
 * The runner reads CALVORN_JUDGE_SEEDS and CALVORN_JUDGE_SEED from the environment, so each test
 * sets them before the run and unsets them after, leaving later tests the defaults.
 */
#include "tests/support/seeded_judge.h"

#include <algorithm>
#include <cstdlib>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// The same seed draws the same case; kept seeds run before the drawn ones; a
// failing seed is reported with its replay, the others are not.
TEST(SeededJudgeTest, RunsKeptSeedsFirstAndReportsEachFailingSeedWithItsReplay)
{
    // No single-seed replay is set, so seeds are drawn. CALVORN_JUDGE_SEEDS=5 replaces the count
    // of 3 passed below.
    unsetenv("CALVORN_JUDGE_SEED");
    setenv("CALVORN_JUDGE_SEEDS", "5", 1);
    std::vector<std::int64_t> draws;
    JudgeSummary summary;
    testing::TestPartResultArray reports;
    {
        // The fake reporter captures the failures that odd draws raise, so they are inspected here
        // instead of failing this test. It must go out of scope before the checks below, so that
        // those report normally.
        testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &reports);
        // Five drawn seeds, from the environment rather than the 3 passed here, plus the kept seed
        // 40 make six trials.
        summary = RunSeededJudge("parity", 3, { 40 }, [&](JudgeDraw& draw) {
            const std::int64_t value = draw.Between(0, 1000000);
            draws.push_back(value);
            // A non-empty first field fails the trial. Here odd values fail, so both outcomes
            // occur.
            return JudgeTrialResult { value % 2 == 0 ? "" : "odd", std::to_string(value) };
        });
    }
    unsetenv("CALVORN_JUDGE_SEEDS");
    EXPECT_EQ(summary.run, 6);
    ASSERT_EQ(draws.size(), 6u);
    // The kept seed runs first and drawn seeds follow from 1 upward. A fresh JudgeDraw with the
    // same seed yields the same value, which is what makes a replay reproduce a case.
    EXPECT_EQ(draws[0], JudgeDraw(40).Between(0, 1000000));
    EXPECT_EQ(draws[1], JudgeDraw(1).Between(0, 1000000));
    // There is one report per failed seed and none for the seeds that passed.
    ASSERT_EQ(reports.size(), static_cast<int>(summary.failedSeeds.size()));
    for (int i = 0; i < reports.size(); ++i) {
        // Each message must hold CALVORN_JUDGE_SEED= and the failed seed followed by a space, the
        // setting that replays it.
        const std::string text = reports.GetTestPartResult(i).message();
        EXPECT_NE(text.find("CALVORN_JUDGE_SEED="
                      + std::to_string(summary.failedSeeds[static_cast<size_t>(i)]) + " "),
            std::string::npos)
            << text;
    }
    for (size_t i = 0; i < draws.size(); ++i) {
        // Trial 0 ran seed 40 and trial i ran seed i, matching the order checked above.
        const std::uint64_t seed = i == 0 ? 40 : i;
        const bool failed = std::find(summary.failedSeeds.begin(), summary.failedSeeds.end(), seed)
            != summary.failedSeeds.end();
        EXPECT_EQ(failed, draws[i] % 2 != 0) << "seed " << seed;
    }
}

// With CALVORN_JUDGE_SEED set, the count of 50 and the kept seeds 3 and 4 are ignored, and only
// seed 77 runs.
TEST(SeededJudgeTest, ReplaysOnlyTheNamedSeed)
{
    setenv("CALVORN_JUDGE_SEED", "77", 1);
    std::vector<std::int64_t> draws;
    const JudgeSummary summary = RunSeededJudge("one", 50, { 3, 4 }, [&](JudgeDraw& draw) {
        draws.push_back(draw.Between(-5, 5));
        return JudgeTrialResult {};
    });
    unsetenv("CALVORN_JUDGE_SEED");
    EXPECT_EQ(summary.run, 1);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0], JudgeDraw(77).Between(-5, 5));
}

// The blocks of a split judge run every drawn seed once between them, and a
// replayed seed only in its own block.
TEST(SeededJudgeTest, BlocksShareTheSeedsAndAReplayRunsOnce)
{
    std::vector<std::uint64_t> seeds;
    const JudgeTrial trial = [&](JudgeDraw& draw) {
        // Engine() exposes the draw's random engine. Its first output stands for the seed, so a
        // duplicate in the sorted list means some seed ran twice.
        seeds.push_back(draw.Engine()());
        return JudgeTrialResult {};
    };
    // An empty CALVORN_JUDGE_SEED counts as unset, while 40 replays that one seed.
    for (const char* only : { "", "40" }) {
        setenv("CALVORN_JUDGE_SEED", only, 1);
        seeds.clear();
        int run = 0;
        // Blocks 0, 1 and 2 of 3 split the 10 drawn seeds between them.
        for (int block = 0; block < 3; ++block)
            run += RunSeededJudgeBlock("blocks", 10, block, 3, trial).run;
        run += RunKeptSeed("kept", 40, trial).run;
        // Unset, the 10 drawn seeds and the 1 kept seed give 11 distinct first values. With 40
        // replayed, the total is 2 and both runs draw the same value, so the sorted list holds a
        // duplicate.
        EXPECT_EQ(run, *only ? 2 : 11) << only;
        std::sort(seeds.begin(), seeds.end());
        EXPECT_EQ(std::adjacent_find(seeds.begin(), seeds.end()) == seeds.end(), !*only) << only;
    }
    unsetenv("CALVORN_JUDGE_SEED");
}

} // namespace
