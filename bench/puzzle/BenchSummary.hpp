// Figures gathered while the benchmarks run, printed as one table at the end.
#pragma once

#include <map>
#include <string>
#include <utility>

namespace bench {

struct StepFigures {
    double meanMicros = 0;
    double worstMicros = 0;
};

// Keyed by (category, group).
struct BenchSummary {
    std::map<std::pair<int, int>, StepFigures> fast, literal;
    double calculatorNanosPerText = 0;
    double muparserNanosPerText = 0;
};

BenchSummary& summary();

// Per category: worst mean and worst step of both builds over its groups, and the smallest
// speed-up of any group; then the evaluator against muparser.
void printSummary();

// Seeds per difficulty: 1000, or a handful when KRODWELL_BENCH_SMOKE is set.
[[nodiscard]] long seedCount();

} // namespace bench
