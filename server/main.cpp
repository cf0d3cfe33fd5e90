// krodwell-board: the scores board. Every submitted game is played again with the real game
// before its score counts.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <pthread.h>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "server/Board.hpp"
#include "server/BoardOptions.hpp"
#include "server/HttpServer.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int kUsageExit = 2;

// A scratch folder of this process's own, gone at exit.
struct Scratch {
    fs::path path;
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "krodwell-board-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            path = pattern;
        }
    }
    ~Scratch() {
        std::error_code ignored;
        if (!path.empty()) {
            fs::remove_all(path, ignored);
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    const auto options = board::parseBoardOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!options) {
        std::fprintf(stderr, "krodwell-board: %s\n%s", options.error().c_str(),
                     board::boardUsage());
        return kUsageExit;
    }
    if (options->help) {
        std::fputs(board::boardUsage(), stdout);
        return 0;
    }
    // SIGINT and SIGTERM end the serving; a thread of its own waits for them.
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    std::error_code error;
    fs::create_directories(options->data, error);
    if (error) {
        std::fprintf(stderr, "krodwell-board: %s: %s\n", options->data.c_str(),
                     error.message().c_str());
        return 1;
    }
    Scratch scratch;
    if (scratch.path.empty()) {
        std::fputs("krodwell-board: cannot create a temporary folder\n", stderr);
        return 1;
    }
    std::unique_ptr<board::Store> store;
    try {
        auto db = options->database.empty()
                      ? board::openSqlite((options->data / "board.sqlite").string())
                      : board::openPostgres(options->database);
        store = std::make_unique<board::Store>(std::move(db));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "krodwell-board: %s\n", e.what());
        return 1;
    }
    board::Board board(options->config, *store, scratch.path, board::wallClockMs);
    board::HttpServer server(board, options->site);
    const int port = server.bind(options->host, options->port);
    if (port < 0) {
        std::fprintf(stderr, "krodwell-board: cannot listen on %s:%d\n", options->host.c_str(),
                     options->port);
        return 1;
    }
    std::printf("krodwell-board: listening on http://%s:%d/ (%s, schema %d)\n",
                options->host.c_str(), port, store->kind().c_str(), store->schemaVersion());
    std::fflush(stdout);
    std::thread waiter([&] {
        int signal = 0;
        sigwait(&stops, &signal);
        server.stop();
    });
    const bool served = server.run();
    // Wakes the waiter when the server stopped by itself.
    pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
    return served ? 0 : 1;
}
