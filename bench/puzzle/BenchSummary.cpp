// The closing table of bench_puzzle.
#include "bench/puzzle/BenchSummary.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace bench {

// Built on the first call and shared from then on; the benchmarks write through this reference and
// printSummary reads the same object.
BenchSummary& summary() {
    static BenchSummary figures;
    return figures;
}

// Only the presence of the variable counts, so setting it to 0 also selects the short run.
long seedCount() {
    return std::getenv("KRODWELL_BENCH_SMOKE") != nullptr ? 5 : 1000;
}

// Takes the times by value because it sorts them. With no times the other figures stay zero, but
// the raw worst is still passed on.
StepFigures stepFigures(std::vector<double> micros, double rawWorstMicros) {
    StepFigures figures;
    figures.rawWorstMicros = rawWorstMicros;
    if (micros.empty()) {
        return figures;
    }
    double total = 0;
    for (const double m : micros) {
        total += m;
    }
    figures.meanMicros = total / static_cast<double>(micros.size());
    std::sort(micros.begin(), micros.end());
    // The nearest-rank percentile: the smallest time that at least 99% of the seeds stay within.
    const auto rank =
        static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(micros.size())));
    // With 1000 times the rank is 990, so index 989 is read; with 5 it is 5, and the p99 is simply
    // the worst time.
    figures.p99Micros = micros[std::max<std::size_t>(rank, 1) - 1];
    figures.worstMicros = micros.back();
    return figures;
}

void printSummary() {
    const BenchSummary& s = summary();
    std::printf("\nstep build over %ld seeds a difficulty, each seed's fastest of its runs (us; "
                "worst group of each category)\n",
                seedCount());
    std::printf("%-8s %10s %10s %10s %12s %12s %13s %14s\n", "category", "fast mean", "fast p99",
                "fast worst", "literal mean", "literal p99", "literal worst", "min speed-up");
    for (int category = 0; category < 8; ++category) {
        StepFigures fast, literal;
        double minRatio = 0;
        bool any = false;
        for (int group = 0; group <= category; ++group) {
            const auto f = s.fast.find({category, group});
            const auto l = s.literal.find({category, group});
            // A difficulty measured in only one of the builds is left out, so both halves of a row
            // cover the same groups.
            if (f == s.fast.end() || l == s.literal.end()) {
                continue;
            }
            // Each column takes its own maximum, so a row can mix groups and its speed-up need not
            // be the quotient of its means. With fast means 10 and 20 against literal means 60 and
            // 40, the row shows 20 and 60, yet the smallest speed-up is 2, not 3.
            fast.meanMicros = std::max(fast.meanMicros, f->second.meanMicros);
            fast.p99Micros = std::max(fast.p99Micros, f->second.p99Micros);
            fast.worstMicros = std::max(fast.worstMicros, f->second.worstMicros);
            literal.meanMicros = std::max(literal.meanMicros, l->second.meanMicros);
            literal.p99Micros = std::max(literal.p99Micros, l->second.p99Micros);
            literal.worstMicros = std::max(literal.worstMicros, l->second.worstMicros);
            const double ratio = l->second.meanMicros / f->second.meanMicros;
            // The first ratio is taken as it is; otherwise the starting zero would always be the
            // minimum.
            minRatio = any ? std::min(minRatio, ratio) : ratio;
            any = true;
        }
        if (any) {
            std::printf("%-8d %10.1f %10.1f %10.1f %12.1f %12.1f %13.1f %13.1fx\n", category,
                        fast.meanMicros, fast.p99Micros, fast.worstMicros, literal.meanMicros,
                        literal.p99Micros, literal.worstMicros, minRatio);
        }
    }
    // Every difficulty's speed-up (literal mean / fast mean), and the extremes over all of them.
    double slowest = 0;
    // Unlike slowest, which looks at each seed's fastest run, this one keeps the runs that were
    // disturbed or slow.
    double slowestRun = 0;
    double p99 = 0;
    double smallest = 0;
    // A negative category means that no ratio has been seen yet. Later ties do not replace the
    // first, so the lowest category and group win.
    std::pair<int, int> smallestAt{-1, -1};
    std::printf("speed-up by difficulty (category,group):");
    for (const auto& [at, fast] : s.fast) {
        const auto l = s.literal.find(at);
        // These three maxima come before the skip below, so they include difficulties that have no
        // literal figures to compare with.
        slowest = std::max(slowest, fast.worstMicros);
        slowestRun = std::max(slowestRun, fast.rawWorstMicros);
        p99 = std::max(p99, fast.p99Micros);
        if (l == s.literal.end() || fast.meanMicros <= 0) {
            continue;
        }
        const double ratio = l->second.meanMicros / fast.meanMicros;
        std::printf(" (%d,%d) %.1fx", at.first, at.second, ratio);
        if (smallestAt.first < 0 || ratio < smallest) {
            smallest = ratio;
            smallestAt = at;
        }
    }
    std::printf("\nsmallest speed-up %.1fx at (%d,%d); fast step over every difficulty: slowest "
                "%.1f us, largest p99 %.1f us, slowest single run %.1f us\n",
                smallest, smallestAt.first, smallestAt.second, slowest, p99, slowestRun);
    // Both figures stay zero until their benchmarks have run, so a filtered run prints no line
    // here. A quotient above 1 means the evaluator is the faster.
    if (s.calculatorNanosPerText > 0 && s.muparserNanosPerText > 0) {
        std::printf("evaluator %.0f ns a text, muparser %.0f ns: muparser / evaluator = %.2f\n",
                    s.calculatorNanosPerText, s.muparserNanosPerText,
                    s.muparserNanosPerText / s.calculatorNanosPerText);
    }
}

} // namespace bench
