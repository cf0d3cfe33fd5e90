// calculator::calculate against muparser on the same filled question texts, each parsed and
// evaluated once per pass.
#include "bench/puzzle/BenchSummary.hpp"
#include "calc/calculator.hpp"
#include "puzzle/GlobalArray.hpp"
#include "puzzle/StepQuestion.hpp"

#include <benchmark/benchmark.h>
#include <muParser.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Question texts from every difficulty, as the game would ask them.
const std::vector<std::string>& questionTexts() {
    // Built once, on the first call, so both evaluators work through the very same list.
    static const std::vector<std::string> texts = [] {
        const puzzle::SchemaGroups groups = puzzle::catalogueGroups();
        std::vector<std::string> out;
        const long perDifficulty = bench::seedCount() < 100 ? 3 : 30;
        for (int category = 0; category < puzzle::kCategoryCount; ++category) {
            for (int group = 0; group <= category; ++group) {
                for (long seed = 1; seed <= perDifficulty; ++seed) {
                    // Seeding before each question gives the C library's generator the same start
                    // for it, whatever was built earlier.
                    srand48(seed);
                    out.push_back(puzzle::buildStepQuestion(groups, category, group).filled);
                }
            }
        }
        return out;
    }();
    return texts;
}

// Runs pass() once a benchmark iteration and records the time a text for the summary.
template <class Pass>
void perText(benchmark::State& state, double& nanosPerText, Pass pass) {
    // This call also builds the texts if they do not exist yet, which keeps that work out of the
    // timed loop.
    const auto texts = static_cast<std::int64_t>(questionTexts().size());
    std::chrono::nanoseconds spent{0};
    for (auto _ : state) {
        // Timed by hand because the summary needs the figure as a plain number. The clock is read
        // around a whole pass, so its own cost is shared by all the texts.
        const auto start = std::chrono::steady_clock::now();
        pass();
        spent += std::chrono::steady_clock::now() - start;
    }
    state.SetItemsProcessed(state.iterations() * texts);
    // Two passes over 100 texts in 40000 ns give 200 ns a text. The library may call a benchmark
    // several times while it settles the iteration count; each call overwrites the figure, and the
    // last one stays.
    nanosPerText =
        static_cast<double>(spent.count()) / static_cast<double>(state.iterations() * texts);
    state.counters["ns_per_text"] = nanosPerText;
}

void BM_Calculator(benchmark::State& state) {
    perText(state, bench::summary().calculatorNanosPerText, [] {
        for (const std::string& text : questionTexts()) {
            benchmark::DoNotOptimize(calculator::calculate(text.c_str(), nullptr));
        }
    });
}

void BM_Muparser(benchmark::State& state) {
    // Created outside the passes, so setting up the parser is not timed.
    mu::Parser parser;
    perText(state, bench::summary().muparserNanosPerText, [&parser] {
        for (const std::string& text : questionTexts()) {
            // Setting the expression anew makes muparser parse it again on every pass instead of
            // reusing its compiled form.
            parser.SetExpr(text);
            benchmark::DoNotOptimize(parser.Eval());
        }
    });
}

} // namespace

BENCHMARK(BM_Calculator);
BENCHMARK(BM_Muparser);
