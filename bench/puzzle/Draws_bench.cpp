// One random draw: the C library's lrand48 against the same formula computed in place.
#include "puzzle/Lrand48Draws.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr int kDraws = 22000; // a thousand filling attempts

void BM_DrawLibrary(benchmark::State& state) {
    // Seeded once outside the loop, so each iteration carries on the sequence where the last one
    // stopped.
    srand48(7);
    for (auto _ : state) {
        for (int i = 0; i < kDraws; ++i) {
            benchmark::DoNotOptimize(lrand48() % 10);
        }
    }
    // The rate of draws turned upside down gives the time for one: 22000 draws in 110 us show as 5
    // ns.
    state.counters["per_draw"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kDraws,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_DrawInPlace(benchmark::State& state) {
    srand48(7);
    for (auto _ : state) {
        // Constructed inside the timed loop, so its cost is part of the result, spread over all
        // the draws of the iteration.
        puzzle::Lrand48Draws draws;
        for (int i = 0; i < kDraws; ++i) {
            benchmark::DoNotOptimize(draws.next() % 10);
        }
    }
    state.counters["per_draw"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kDraws,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_DrawLibrary)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawInPlace)->Unit(benchmark::kMicrosecond);
