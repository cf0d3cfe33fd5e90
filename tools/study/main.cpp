// krodwell-study: many games of the real game, headless, each played by a modelled player; one
// JSON line a game.
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/FileWrite.hpp"
#include "engine/core/ScratchFolder.hpp"
#include "tools/study/Study.hpp"
#include "tools/study/StudyOptions.hpp"
#include "tools/study/Workers.hpp"

namespace {

namespace fs = std::filesystem;

// Separates a bad command line from a study that failed, for which fail returns 1.
constexpr int kUsageExit = 2;

// The scratch folder is removed by the process that made it (workers leave by _exit).
using engine::ScratchFolder;

// The table's destination: standard output, or a temporary of its own beside FILE (a unique
// name, so two studies of one FILE never mix), renamed over FILE at the end.
class Table {
public:
    explicit Table(const std::string& out) {
        if (out != "-") {
            file_.emplace(out);
        }
    }
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // Empty when the table can be written.
    [[nodiscard]] std::string openError() const {
        return file_ ? file_->opened().error() : std::string();
    }
    void write(const std::string& line) {
        if (!file_) {
            std::fputs(line.c_str(), stdout);
            std::fputc('\n', stdout);
            return;
        }
        buffer_ += line;
        buffer_ += '\n';
        if (buffer_.size() >= kBuffer) {
            (void)file_->write(buffer_); // a failure is kept for close()
            buffer_.clear();
        }
    }
    // Empty when all went well.
    [[nodiscard]] std::string close() {
        if (!file_) {
            return std::fflush(stdout) == 0 && std::ferror(stdout) == 0
                       ? ""
                       : std::string("cannot write standard output (") + std::strerror(errno) + ")";
        }
        (void)file_->write(buffer_);
        buffer_.clear();
        return file_->commit(false).error();
    }

private:
    static constexpr std::size_t kBuffer = 64 * 1024;
    std::optional<engine::FileOutput> file_;
    std::string buffer_;
};

// "krodwell-study: 1200/10000 games, 85.2 a second", at most four times a second; on a
// terminal it rewrites one line, elsewhere it writes a line every ten seconds.
class Progress {
public:
    // Descriptor 2 is standard error, where the progress goes; the table on standard output may be
    // redirected without changing this.
    Progress(int games, bool quiet) : games_(games), quiet_(quiet), terminal_(::isatty(2) == 1) {}

    void update(int played) {
        if (quiet_) {
            return;
        }
        const auto now = Clock::now();
        const double since = seconds(last_, now);
        // The last row passes whatever the time since the previous message, so the final count is
        // always shown unless quiet.
        if (played < games_ && since < (terminal_ ? 0.25 : 10.0)) {
            return;
        }
        last_ = now;
        // On a terminal the carriage return goes back over the old text, and the newline comes
        // only with the last row. The rate is the average since the start: 1200 games in 15 s show
        // as 80.0. The tiny lower bound avoids dividing by zero.
        std::fprintf(stderr, "%skrodwell-study: %d/%d games, %.1f a second%s",
                     terminal_ ? "\r" : "", played, games_,
                     played / std::max(seconds(start_, now), 1e-9),
                     terminal_ && played < games_ ? "" : "\n");
        std::fflush(stderr);
    }

private:
    using Clock = std::chrono::steady_clock;
    static double seconds(Clock::time_point from, Clock::time_point to) {
        return std::chrono::duration<double>(to - from).count();
    }

    int games_;
    bool quiet_;
    bool terminal_;
    Clock::time_point start_ = Clock::now();
    Clock::time_point last_ = Clock::now();
};

int fail(const std::string& message) {
    std::fprintf(stderr, "krodwell-study: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    const auto options = study::parseStudyOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!options) {
        std::fprintf(stderr, "krodwell-study: %s\n%s", options.error().c_str(),
                     study::studyUsage());
        return kUsageExit;
    }
    if (options->asked != engine::cli::Asked::Run) {
        return *engine::cli::answered(options->asked, "krodwell-study", study::studyUsage());
    }
    const study::StudyPlan& plan = options->plan;
    // Interrupted, it still removes its scratch folder and its part of FILE.
    study::stopOnSignals();
    ScratchFolder scratch("krodwell-study");
    if (scratch.path().empty()) {
        return fail("cannot create a temporary folder");
    }
    Table table(options->out);
    if (const std::string refused = table.openError(); !refused.empty()) {
        return fail(refused);
    }

    if (options->replayRow) {
        const study::GamePlan game = study::gameOf(plan, *options->replayRow);
        const auto played =
            study::playGame(plan, game, KRODWELL_RESOURCE_DIR, scratch.path() / "settings.txt");
        if (!played) {
            return fail(played.error());
        }
        if (const engine::Status saved = drive::writeReplayFile(options->replayOut, played->replay);
            !saved) {
            return fail(saved.error());
        }
        table.write(study::rowLine(played->record));
        const std::string closed = table.close();
        return closed.empty() ? 0 : fail(closed);
    }

    int jobs = options->jobs;
    if (jobs == 0) {
        jobs = static_cast<int>(std::max(1L, ::sysconf(_SC_NPROCESSORS_ONLN)));
    }
    const study::PlayRow play = [&](int row) -> engine::Result<std::string> {
        // Each process keeps its games' settings in a file of its own.
        const fs::path settings = scratch.path() / ("settings-" + std::to_string(::getpid()));
        const auto played =
            study::playGame(plan, study::gameOf(plan, row), KRODWELL_RESOURCE_DIR, settings);
        if (!played) {
            return engine::Failure{played.error()};
        }
        return study::rowLine(played->record);
    };
    Progress progress(plan.games, options->quiet);
    const engine::Status done = study::playRows(
        plan.games, jobs, play, [&](const std::string& line) { table.write(line); },
        [&](int played) { progress.update(played); });
    if (!done) {
        const int stop = study::stopSignal();
        if (stop != SIGPIPE) { // whoever read the table has gone: nobody to tell
            fail(done.error());
        }
        // As the shell tells a process ended by the signal.
        return stop != 0 ? 128 + stop : 1;
    }
    const std::string closed = table.close();
    return closed.empty() ? 0 : fail(closed);
}
