#pragma once
// The one runner of the seeded judges: a judge is a generator (a case drawn
// from a seed) and an oracle (what must hold for it). The runner draws, runs
// and checks each seed, and a failing seed prints the command that replays it.
//
//   CALVORN_JUDGE_SEED=S   runs the one seed S (the replay a failure prints)
//   CALVORN_JUDGE_SEEDS=N  runs N seeds instead of the judge's default count
//   CALVORN_JUDGE_FIRST=F  the first of those seeds (default 1)
//
// Seeds that once failed are passed as `kept`: they run first, every time.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

// One drawn case's random source; every draw of a trial goes through it so
// that a seed replays the same case.
class JudgeDraw {
public:
    explicit JudgeDraw(std::uint64_t seed)
        : m_engine(seed)
    { }

    // A whole number in [low, high].
    std::int64_t Between(std::int64_t low, std::int64_t high);
    // True with the given chance (0 to 1).
    bool Chance(double chance);
    // One of the values.
    template <typename T> const T& OneOf(const std::vector<T>& values)
    {
        return values[static_cast<size_t>(Between(0, static_cast<std::int64_t>(values.size()) - 1))];
    }
    std::mt19937_64& Engine() { return m_engine; }

private:
    std::mt19937_64 m_engine;
};

// A trial draws its case from `draw`, runs it and returns what failed ("" when
// the oracle holds). `log` may be filled with the drawn case, printed on failure.
struct JudgeTrialResult {
    std::string failure;
    std::string drawnCase;
};
using JudgeTrial = std::function<JudgeTrialResult(JudgeDraw& draw)>;

struct JudgeSummary {
    int run = 0;
    std::vector<std::uint64_t> failedSeeds;
};

// Runs the kept seeds, then the drawn ones (or only CALVORN_JUDGE_SEED), and
// adds a GoogleTest failure for each seed whose oracle failed, with its replay
// command. Returns what ran.
JudgeSummary RunSeededJudge(const std::string& name, int defaultSeeds,
    std::initializer_list<std::uint64_t> kept, const JudgeTrial& trial);

// A long judge split into `blocks` tests: block `block` runs the drawn seeds s
// (as above) with s % blocks == block; CALVORN_JUDGE_SEED=S runs in block
// S % blocks only, so a failing seed's replay runs it once.
JudgeSummary RunSeededJudgeBlock(
    const std::string& name, int defaultSeeds, int block, int blocks, const JudgeTrial& trial);

// One kept seed as a test of its own; it runs nothing when CALVORN_JUDGE_SEED
// names another seed.
JudgeSummary RunKeptSeed(const std::string& name, std::uint64_t seed, const JudgeTrial& trial);
