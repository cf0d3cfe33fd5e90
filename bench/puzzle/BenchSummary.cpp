// The closing table of bench_puzzle.
#include "bench/puzzle/BenchSummary.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace bench {

BenchSummary& summary() {
    static BenchSummary figures;
    return figures;
}

long seedCount() {
    return std::getenv("KRODWELL_BENCH_SMOKE") != nullptr ? 5 : 1000;
}

void printSummary() {
    const BenchSummary& s = summary();
    std::printf("\nstep build over %ld seeds a difficulty (us; worst group of each category)\n",
                seedCount());
    std::printf("%-8s %10s %10s %12s %12s %14s\n", "category", "fast mean", "fast worst",
                "literal mean", "literal worst", "min speed-up");
    for (int category = 0; category < 8; ++category) {
        StepFigures fast, literal;
        double minRatio = 0;
        bool any = false;
        for (int group = 0; group <= category; ++group) {
            const auto f = s.fast.find({category, group});
            const auto l = s.literal.find({category, group});
            if (f == s.fast.end() || l == s.literal.end()) {
                continue;
            }
            fast.meanMicros = std::max(fast.meanMicros, f->second.meanMicros);
            fast.worstMicros = std::max(fast.worstMicros, f->second.worstMicros);
            literal.meanMicros = std::max(literal.meanMicros, l->second.meanMicros);
            literal.worstMicros = std::max(literal.worstMicros, l->second.worstMicros);
            const double ratio = l->second.meanMicros / f->second.meanMicros;
            minRatio = any ? std::min(minRatio, ratio) : ratio;
            any = true;
        }
        if (any) {
            std::printf("%-8d %10.1f %10.1f %12.1f %12.1f %13.1fx\n", category, fast.meanMicros,
                        fast.worstMicros, literal.meanMicros, literal.worstMicros, minRatio);
        }
    }
    if (s.calculatorNanosPerText > 0 && s.muparserNanosPerText > 0) {
        std::printf("evaluator %.0f ns a text, muparser %.0f ns: muparser / evaluator = %.2f\n",
                    s.calculatorNanosPerText, s.muparserNanosPerText,
                    s.muparserNanosPerText / s.calculatorNanosPerText);
    }
}

} // namespace bench
