// The board's costs. VerifyGame: proving one game (the replay read and played headless), in
// processor time and instructions, and games proved a processor second. BoardUnderLoad: a board
// process on SQLite with many clients on loopback for a bounded time: new games proved and kept a
// second, the latency's p50 and p99, the board's peak memory. KilledMidway: the board killed with
// SIGKILL while games come in; after a restart every acknowledged game must be there, and no
// entry may point at a game that is not.
#include <benchmark/benchmark.h>

#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <httplib.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "drive/Day.hpp"
#include "drive/Json.hpp"
#include "drive/Replay.hpp"
#include "engine/core/ScratchFolder.hpp"
#include "server/Store.hpp"
#include "server/Verifier.hpp"
#include "tests/server/BoardProcess.hpp"
#include "tests/server/PlayedGame.hpp"

namespace {

using boardtest::BoardProcess;
using boardtest::PlayedGame;

bool smoke() {
    return std::getenv("KRODWELL_BENCH_SMOKE") != nullptr;
}

double processSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The processor's instruction counter for this thread, where the kernel lets us have it.
class Instructions {
public:
    Instructions() {
        perf_event_attr a{};
        a.size = sizeof a;
        a.type = PERF_TYPE_HARDWARE;
        a.config = PERF_COUNT_HW_INSTRUCTIONS;
        a.disabled = 1;
        a.exclude_kernel = 1;
        a.exclude_hv = 1;
        fd_ = static_cast<int>(syscall(SYS_perf_event_open, &a, 0, -1, -1, 0));
    }
    ~Instructions() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    [[nodiscard]] bool available() const { return fd_ >= 0; }
    void start() {
        if (fd_ >= 0) {
            ioctl(fd_, PERF_EVENT_IOC_RESET, 0);
            ioctl(fd_, PERF_EVENT_IOC_ENABLE, 0);
        }
    }
    long long stop() {
        long long count = 0;
        if (fd_ >= 0) {
            ioctl(fd_, PERF_EVENT_IOC_DISABLE, 0);
            if (read(fd_, &count, sizeof count) != sizeof count) {
                count = 0;
            }
        }
        return count;
    }

private:
    int fd_ = -1;
};

engine::ScratchFolder& scratch() {
    static engine::ScratchFolder folder("bench-board");
    return folder;
}

std::int64_t today() {
    return drive::dayOf(std::time(nullptr));
}

// Distinct games (their seeds differ), played once for the whole program.
const std::vector<PlayedGame>& pool(std::size_t count) {
    static std::vector<PlayedGame> games;
    while (games.size() < count) {
        const auto n = static_cast<std::int64_t>(games.size());
        games.push_back(boardtest::playGame(drive::dailySeed(today()) + 1000 + n, "RRWRRRWRRWRR",
                                            scratch().path(), 1.2));
    }
    return games;
}

std::string body(const PlayedGame& g, std::size_t player) {
    char token[33];
    std::snprintf(token, sizeof token, "%032zx", player + 1);
    drive::JsonObject o;
    o.add("replay", g.replay).add("score", g.score).add("mode", "free");
    o.add("day", drive::formatDay(today())).add("name", "").add("token", token);
    return o.str();
}

// 0 answers: the worm eats the apple undisturbed (77.4 s); 30: a played game of about two minutes.
void VerifyGame(benchmark::State& state) {
    const std::string answers =
        state.range(0) == 0 ? "" : std::string("RRWRRRWRRWRRRWRRRRWRRWRRRWRRRR");
    const PlayedGame g =
        boardtest::playGame(1'799'020'800,
                            answers.empty() ? "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"
                                              "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"
                                            : answers,
                            scratch().path(), answers.empty() ? 100.0 : 1.2);
    const auto replay = drive::parseReplay(g.replay, "bench").value();
    board::Verifier verifier(KRODWELL_RESOURCE_DIR, scratch().path());
    Instructions counter;
    long long instructions = 0;
    const double cpuStart = processSeconds();
    for (auto _ : state) {
        counter.start();
        const auto verified = verifier.verify(replay);
        instructions += counter.stop();
        if (!verified || verified->score != g.score) {
            state.SkipWithError("the game did not verify");
            return;
        }
    }
    const double cpu = processSeconds() - cpuStart;
    const auto games = static_cast<double>(state.iterations());
    state.counters["virtual_s"] = g.seconds;
    state.counters["frames"] = static_cast<double>(replay.frames.size());
    state.counters["cpu_ms_per_game"] = cpu / games * 1000.0;
    state.counters["games_per_cpu_s"] = games / cpu;
    if (counter.available()) {
        state.counters["instructions"] = static_cast<double>(instructions) / games;
    }
}
BENCHMARK(VerifyGame)->Arg(0)->Arg(30)->Unit(benchmark::kMillisecond)->MinTime(2.0);

struct Sent {
    int status = 0;
    double ms = 0;
    std::string id;
};

// `clients` threads send the pool's games, each once, until the pool or the time runs out.
std::vector<Sent> send(int port, const std::vector<PlayedGame>& games, int clients, double seconds,
                       std::atomic<bool>* stop = nullptr) {
    std::vector<Sent> sent(games.size());
    std::atomic<std::size_t> next{0};
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&] {
            httplib::Client client("127.0.0.1", port);
            client.set_read_timeout(30, 0);
            client.set_keep_alive(true);
            while (std::chrono::steady_clock::now() < end && !(stop && *stop)) {
                const std::size_t n = next++;
                if (n >= games.size()) {
                    return;
                }
                const auto started = std::chrono::steady_clock::now();
                const auto res = client.Post("/api/games", body(games[n], n), "application/json");
                const std::chrono::duration<double, std::milli> took =
                    std::chrono::steady_clock::now() - started;
                sent[n].ms = took.count();
                if (res) {
                    sent[n].status = res->status;
                    const auto at = res->body.find("\"id\": \"");
                    if (at != std::string::npos) {
                        sent[n].id = res->body.substr(at + 7, 16);
                    }
                }
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    return sent;
}

std::vector<std::string> boardArgs(const std::filesystem::path& data) {
    return {"--listen",       "127.0.0.1:0", "--data",       data.string(),
            "--address-rate", "0",           "--token-rate", "0"};
}

void BoardUnderLoad(benchmark::State& state) {
    const int clients = static_cast<int>(state.range(0));
    const double seconds = smoke() ? 0.5 : 10.0;
    const auto& games = pool(smoke() ? 20 : 1200);
    for (auto _ : state) {
        const auto data = scratch().path() / ("load-" + std::to_string(clients));
        std::filesystem::remove_all(data);
        BoardProcess board(KRODWELL_BOARD_PROGRAM, boardArgs(data));
        if (board.port() <= 0) {
            state.SkipWithError("the board did not start");
            return;
        }
        const auto started = std::chrono::steady_clock::now();
        const std::vector<Sent> sent = send(board.port(), games, clients, seconds);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
        std::vector<double> ms;
        for (const Sent& s : sent) {
            if (s.status == 201) {
                ms.push_back(s.ms);
            }
        }
        std::sort(ms.begin(), ms.end());
        const auto at = [&](double q) {
            return ms.empty()
                       ? 0.0
                       : ms[static_cast<std::size_t>(q * static_cast<double>(ms.size() - 1))];
        };
        state.counters["proved_per_s"] = static_cast<double>(ms.size()) / took.count();
        state.counters["p50_ms"] = at(0.5);
        state.counters["p99_ms"] = at(0.99);
        state.counters["accepted"] = static_cast<double>(ms.size());
        state.counters["peak_rss_MB"] = static_cast<double>(board.peakResidentBytes()) / 1e6;
    }
}
BENCHMARK(BoardUnderLoad)->Arg(16)->Arg(64)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void KilledMidway(benchmark::State& state) {
    const auto& games = pool(smoke() ? 20 : 300);
    for (auto _ : state) {
        const auto data = scratch().path() / "killed";
        std::filesystem::remove_all(data);
        std::vector<Sent> sent;
        {
            BoardProcess board(KRODWELL_BOARD_PROGRAM, boardArgs(data));
            std::atomic<bool> stop{false};
            std::thread killer([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(smoke() ? 200 : 1500));
                board.kill();
                stop = true;
            });
            sent = send(board.port(), games, 16, 60.0, &stop);
            killer.join();
        }
        BoardProcess again(KRODWELL_BOARD_PROGRAM, boardArgs(data));
        httplib::Client client("127.0.0.1", again.port());
        int acknowledged = 0, found = 0;
        for (std::size_t n = 0; n < sent.size(); ++n) {
            if (sent[n].status != 201) {
                continue;
            }
            ++acknowledged;
            const auto res = client.Get(("/api/games/" + sent[n].id + "/replay").c_str());
            found += res && res->status == 200 && res->body == games[n].replay ? 1 : 0;
        }
        // Nothing half-stored: every game has its entry's row, every entry its game.
        board::Store store(board::openSqlite((data / "board.sqlite").string()));
        const auto stored = store.gameCount();
        const auto db = board::openSqlite((data / "board.sqlite").string());
        const auto count = [&](const char* sql) {
            return std::stoll(*db->query(sql, {}).at(0).at(0));
        };
        const auto orphans =
            count("SELECT COUNT(*) FROM entries e LEFT JOIN games g ON g.id = e.game_id WHERE "
                  "g.id IS NULL") +
            count("SELECT COUNT(*) FROM games g WHERE NOT EXISTS (SELECT 1 FROM entries e WHERE "
                  "e.token_hash = g.token_hash AND e.mode = g.mode AND e.day = g.day)");
        state.counters["half_stored"] = static_cast<double>(orphans);
        state.counters["acknowledged"] = acknowledged;
        state.counters["found_after_restart"] = found;
        state.counters["stored"] = static_cast<double>(stored);
        if (found != acknowledged || stored < acknowledged || orphans != 0) {
            state.SkipWithError("an acknowledged game was lost");
        }
    }
}
BENCHMARK(KilledMidway)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
