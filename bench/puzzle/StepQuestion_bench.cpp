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

namespace {

const puzzle::SchemaGroups& catalogueGroups() {
    static const puzzle::SchemaGroups groups = puzzle::catalogueGroups();
    return groups;
}

// Each step is timed alone so that the slowest one can be reported beside the mean.
template <puzzle::StepQuestion (*Build)(const puzzle::SchemaGroups&, int, int)>
void stepBuild(benchmark::State& state, bool literal) {
    const auto category = static_cast<int>(state.range(0));
    const auto group = static_cast<int>(state.range(1));
    const puzzle::SchemaGroups& groups = catalogueGroups();
    const long seeds = bench::seedCount();
    double totalMicros = 0;
    double worstMicros = 0;
    for (auto _ : state) {
        totalMicros = 0;
        worstMicros = 0;
        for (long seed = 1; seed <= seeds; ++seed) {
            srand48(seed);
            const auto start = std::chrono::steady_clock::now();
            puzzle::StepQuestion step = Build(groups, category, group);
            const auto stop = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(step);
            const double micros = std::chrono::duration<double, std::micro>(stop - start).count();
            totalMicros += micros;
            worstMicros = std::max(worstMicros, micros);
        }
    }
    const double meanMicros = totalMicros / static_cast<double>(seeds);
    state.counters["mean_us"] = meanMicros;
    state.counters["worst_us"] = worstMicros;
    auto& figures = literal ? bench::summary().literal : bench::summary().fast;
    figures[{category, group}] = {meanMicros, worstMicros};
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
