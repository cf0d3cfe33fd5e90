// Whole games as krodwell-sim plays them, with the generated art and no draw list (and, in the
// ...Drawn runs, with every frame's list built as the hosts build it): one without answers
// (77.4 s of virtual time at 60 frames a second) and one of 60 answers. Each iteration launches a
// fresh session outside the timing, then times the player's run from the play button to the settled
// pop-up. Reports the real time per frame and per step, the heap allocations (operator new) per
// frame, and the process's peak resident memory.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <unistd.h>

#include "engine/runner/SceneRunner.hpp"
#include "scenes/GameScene.hpp"
#include "scenes/Main.hpp"
#include "tools/sim/ScriptedPlayer.hpp"
#include "tools/sim/Session.hpp"
#include "widgets/KAVButton.hpp"

// Every operator new of the process, counted. The nothrow and array forms of the library call
// these; the aligned forms are not used by the game. GCC cannot see that the pairs match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<std::uint64_t> allocations{0};
}

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

namespace fs = std::filesystem;

fs::path scratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "krodwell-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    return pattern;
}

double peakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// `drawing` as a host draws; off as the simulator, the study and a verification play.
void playGames(benchmark::State& state, const std::string& answers, bool drawing) {
    const fs::path folder = scratchFolder();
    double frames = 0;
    double steps = 0;
    double allocated = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(folder / "settings.txt");
        sim::SessionConfig config;
        config.resources = KRODWELL_RESOURCE_DIR;
        config.settings = folder / "settings.txt";
        config.seed = 12345;
        auto session = std::make_unique<sim::Session>(config);
        session->run().setDrawing(drawing);
        if (!session->launch()) {
            state.SkipWithError("the launch failed");
            break;
        }
        sim::SimOptions options;
        options.answers = answers;
        sim::ScriptedPlayer player(*session, options);
        const auto framesBefore = static_cast<double>(session->runner().frames());
        const std::uint64_t allocationsBefore = allocations.load();
        state.ResumeTiming();

        player.run();

        state.PauseTiming();
        allocated += static_cast<double>(allocations.load() - allocationsBefore);
        frames += static_cast<double>(session->runner().frames()) - framesBefore;
        for (const sim::Event& event : session->events()) {
            steps += event.kind == sim::Event::Kind::Step ? 1 : 0;
        }
        session.reset();
        state.ResumeTiming();
    }
    fs::remove_all(folder);
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    state.counters["steps"] = benchmark::Counter(steps, benchmark::Counter::kAvgIterations);
    state.counters["per_frame"] =
        benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The whole run shared out over its steps, frames included.
    state.counters["per_step"] =
        benchmark::Counter(steps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Step starts and bites included.
    state.counters["allocs_per_frame"] = allocated / std::max(frames, 1.0);
    state.counters["peak_rss_MB"] = peakResidentMegabytes();
}

std::string sixtyAnswers() {
    std::string answers;
    for (int i = 0; i < 60; ++i) {
        answers += i % 4 == 3 ? 'W' : 'R';
    }
    return answers;
}

void BM_GameWithoutAnswers(benchmark::State& state) {
    playGames(state, "", false);
}

void BM_GameOf60Answers(benchmark::State& state) {
    playGames(state, sixtyAnswers(), false);
}

// The same games with every frame's draw list built, as the hosts play.
void BM_GameWithoutAnswersDrawn(benchmark::State& state) {
    playGames(state, "", true);
}

void BM_GameOf60AnswersDrawn(benchmark::State& state) {
    playGames(state, sixtyAnswers(), true);
}

// Runs `body` on a session launched with seed 12345 and one second into its first game (the first
// step's panels in place); the scratch folder goes afterwards.
template <typename Body>
void onFirstStep(benchmark::State& state, Body body) {
    const fs::path folder = scratchFolder();
    sim::SessionConfig config;
    config.resources = KRODWELL_RESOURCE_DIR;
    config.settings = folder / "settings.txt";
    config.seed = 12345;
    {
        sim::Session session(config);
        if (!session.launch()) {
            state.SkipWithError("the launch failed");
        } else {
            session.tapNode(*sim::nthButton(*session.menu(), 1));
            session.advance(1.0);
            body(session);
        }
    }
    fs::remove_all(folder);
}

// One step start on a running game screen at the first difficulty: the old panels sent off, the
// question, twelve buttons and the question label built. The frames between steps, which take
// the old panels away, are not timed. The heap allocations of each start are counted.
void BM_StepStart(benchmark::State& state) {
    onFirstStep(state, [&state](sim::Session& session) {
        GameScene* game = session.game();
        double allocated = 0;
        for (auto _ : state) {
            const std::uint64_t before = allocations.load();
            game->startNewStep();
            allocated += static_cast<double>(allocations.load() - before);
            state.PauseTiming();
            session.advance(0.2);
            state.ResumeTiming();
        }
        state.counters["allocs_per_step"] =
            allocated / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    });
}

// Steady frames of a game: from 1 s after play (the first step's panels in place) through ten
// seconds of the first crawl, the worm and the apple animating, nobody answering. One frame an
// iteration; the allocations of each frame are counted, their mean and the largest reported.
void BM_SteadyFrame(benchmark::State& state) {
    onFirstStep(state, [&state](sim::Session& session) {
        double allocated = 0;
        std::uint64_t most = 0;
        for (auto _ : state) {
            const std::uint64_t before = allocations.load();
            session.frame({1.0 / 60.0, {}, false});
            const std::uint64_t made = allocations.load() - before;
            allocated += static_cast<double>(made);
            most = std::max(most, made);
        }
        state.counters["allocs_per_frame"] =
            allocated / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
        state.counters["allocs_most"] = static_cast<double>(most);
    });
}

// The games first: their peak memory counter is the process's, and the step starts' session
// keeps an event for each of its many steps.
BENCHMARK(BM_GameWithoutAnswers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameOf60Answers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameWithoutAnswersDrawn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameOf60AnswersDrawn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SteadyFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepStart)->Unit(benchmark::kMicrosecond);

} // namespace
