// Figures gathered while the benchmarks run, printed as one table at the end.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// Over the seeds of one difficulty, each seed's step by its fastest run.
struct StepFigures {
    double meanMicros = 0;
    double p99Micros = 0;
    double worstMicros = 0;
    double rawWorstMicros = 0; // the slowest single run of any seed
};

// The figures of per-seed times.
[[nodiscard]] StepFigures stepFigures(std::vector<double> micros, double rawWorstMicros);

// Keyed by (category, group).
struct BenchSummary {
    std::map<std::pair<int, int>, StepFigures> fast, literal;
    double calculatorNanosPerText = 0;
    double muparserNanosPerText = 0;
};

BenchSummary& summary();

// Per category: worst mean, p99 and slowest step of both builds over its groups, and the
// smallest speed-up of any group; then every difficulty's speed-up; then the evaluator against
// muparser.
void printSummary();

// Seeds per difficulty: 1000, or a handful when KRODWELL_BENCH_SMOKE is set.
[[nodiscard]] long seedCount();

} // namespace bench
