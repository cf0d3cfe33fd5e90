// One step's question build, fast against the literal transcription, at every difficulty, over
// the same seeds, so that both do exactly the same draws.
#include "bench/puzzle/BenchSummary.hpp"
#include "puzzle/GlobalArray.hpp"
#include "puzzle/StepQuestion.hpp"
#include "tests/puzzle/support/LiteralStep.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

namespace {

const puzzle::SchemaGroups& catalogueGroups() {
    static const puzzle::SchemaGroups groups = puzzle::catalogueGroups();
    return groups;
}

// Each step is timed alone so that the slowest one and the 99th percentile can be reported
// beside the mean. A seed's step is built kRuns times and its fastest run counts: on a machine
// shared with other work a single run also measures whatever preempted it. The slowest single
// run is reported too.
constexpr int kRuns = 3;

template <puzzle::StepQuestion (*Build)(const puzzle::SchemaGroups&, int, int)>
void stepBuild(benchmark::State& state, bool literal) {
    const auto category = static_cast<int>(state.range(0));
    const auto group = static_cast<int>(state.range(1));
    const puzzle::SchemaGroups& groups = catalogueGroups();
    const long seeds = bench::seedCount();
    std::vector<double> micros(static_cast<std::size_t>(seeds));
    double rawWorst = 0;
    for (auto _ : state) {
        rawWorst = 0;
        for (long seed = 1; seed <= seeds; ++seed) {
            double fastest = 0;
            for (int run = 0; run < kRuns; ++run) {
                srand48(seed);
                const auto start = std::chrono::steady_clock::now();
                puzzle::StepQuestion step = Build(groups, category, group);
                const auto stop = std::chrono::steady_clock::now();
                benchmark::DoNotOptimize(step);
                const double taken =
                    std::chrono::duration<double, std::micro>(stop - start).count();
                fastest = run == 0 ? taken : std::min(fastest, taken);
                rawWorst = std::max(rawWorst, taken);
            }
            micros[static_cast<std::size_t>(seed - 1)] = fastest;
        }
    }
    const bench::StepFigures figures = bench::stepFigures(micros, rawWorst);
    state.counters["mean_us"] = figures.meanMicros;
    state.counters["p99_us"] = figures.p99Micros;
    state.counters["worst_us"] = figures.worstMicros;
    state.counters["worst_single_run_us"] = figures.rawWorstMicros;
    auto& table = literal ? bench::summary().literal : bench::summary().fast;
    table[{category, group}] = figures;
}

void BM_StepFast(benchmark::State& state) {
    stepBuild<puzzle::buildStepQuestion>(state, false);
}
void BM_StepLiteral(benchmark::State& state) {
    stepBuild<literal::buildStepQuestion>(state, true);
}

void everyDifficulty(benchmark::internal::Benchmark* b) {
    for (int category = 0; category < puzzle::kCategoryCount; ++category) {
        for (int group = 0; group <= category; ++group) {
            b->Args({category, group});
        }
    }
    b->ArgNames({"category", "group"})->Iterations(1)->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_StepFast)->Apply(everyDifficulty);
BENCHMARK(BM_StepLiteral)->Apply(everyDifficulty);
