// Games of modelled players as krodwell-study plays them, in this one process: each iteration
// plays the same 50 rows of a study of random players (seed 1), from launch to the game over
// (5 when KRODWELL_BENCH_SMOKE is set).
// Reports games and virtual seconds played a second of processor time: one core's rate.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "tools/study/Study.hpp"

namespace {

namespace fs = std::filesystem;

int rows() {
    return std::getenv("KRODWELL_BENCH_SMOKE") != nullptr ? 5 : 50;
}

void BM_StudyGames(benchmark::State& state) {
    const int count = rows();
    std::string pattern = (fs::temp_directory_path() / "krodwell-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("cannot create a temporary folder");
        return;
    }
    const fs::path folder = pattern;
    study::StudyPlan plan;
    plan.seed = 1;
    plan.games = count;
    double games = 0.0;
    double virtualSeconds = 0.0;
    for (auto _ : state) {
        for (int row = 0; row < count; ++row) {
            const auto played = study::playGame(plan, study::gameOf(plan, row),
                                                KRODWELL_RESOURCE_DIR, folder / "settings.txt");
            if (!played) {
                state.SkipWithError(played.error().c_str());
                break;
            }
            games += 1.0;
            virtualSeconds += played->record.length;
        }
    }
    fs::remove_all(folder);
    state.counters["games_per_s"] = benchmark::Counter(games, benchmark::Counter::kIsRate);
    state.counters["virtual_s_per_s"] =
        benchmark::Counter(virtualSeconds, benchmark::Counter::kIsRate);
    state.counters["mean_game_s"] = benchmark::Counter(games > 0 ? virtualSeconds / games : 0.0);
}

BENCHMARK(BM_StudyGames)->Unit(benchmark::kSecond);

} // namespace
