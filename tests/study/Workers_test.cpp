// The worker processes of a study, with rows that are only text: every row once and in order
// whatever the jobs, a failed row or a dead worker reported as such, and a stop asked for by a
// signal.
#include "tools/study/Workers.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

namespace study {
namespace {

struct Outcome {
    engine::Status status;
    std::vector<std::string> lines;
    int lastProgress = 0;
};

Outcome run(int rows, int jobs, const PlayRow& play) {
    Outcome out;
    out.status = playRows(
        rows, jobs, play, [&](const std::string& line) { out.lines.push_back(line); },
        [&](int played) {
            EXPECT_EQ(played, out.lastProgress + 1);
            out.lastProgress = played;
        });
    return out;
}

TEST(Workers, EveryRowComesOnceAndInOrderWhateverTheJobs) {
    // Rows of uneven cost, and lines long enough to come in several reads.
    const PlayRow play = [](int row) -> engine::Result<std::string> {
        ::usleep(static_cast<useconds_t>((row * 7919) % 5 * 200));
        return "row " + std::to_string(row) + " " + std::string(70000 * (row % 3 == 0), 'x');
    };
    std::vector<std::string> expected;
    for (int row = 0; row < 23; ++row) {
        expected.push_back(*play(row));
    }
    for (const int jobs : {1, 2, 5, 40}) {
        const Outcome out = run(23, jobs, play);
        ASSERT_TRUE(out.status) << jobs << " jobs: " << out.status.error();
        EXPECT_EQ(out.lines, expected) << jobs << " jobs";
        EXPECT_EQ(out.lastProgress, 23) << jobs << " jobs";
    }
}

TEST(Workers, AFailedRowStopsTheStudyWithItsMessage) {
    const PlayRow play = [](int row) -> engine::Result<std::string> {
        if (row == 6) {
            return engine::Failure{"row 6: the launch failed"};
        }
        return std::to_string(row);
    };
    for (const int jobs : {1, 3}) {
        const Outcome out = run(12, jobs, play);
        ASSERT_FALSE(out.status);
        EXPECT_EQ(out.status.error(), "row 6: the launch failed");
        // What came before the failed row in row order is handed over, nothing after it.
        ASSERT_LE(out.lines.size(), 6u);
        for (std::size_t i = 0; i < out.lines.size(); ++i) {
            EXPECT_EQ(out.lines[i], std::to_string(i));
        }
    }
}

TEST(Workers, AWorkerThatDiesIsReported) {
    const PlayRow play = [](int row) -> engine::Result<std::string> {
        if (row == 4) {
            ::_exit(3); // as a worker that crashes
        }
        return std::to_string(row);
    };
    const Outcome out = run(9, 3, play);
    ASSERT_FALSE(out.status);
    EXPECT_EQ(out.status.error(), "a worker process exited with status 3");
    EXPECT_LT(out.lines.size(), 9u);
}

// Each case in a process of its own (the signal handling and the stop stay with the process):
// exit status 0 when the study stopped as it should, a message on standard error otherwise.
void expectStopped(int jobs, int signal, const PlayRow& play, std::size_t mostLines) {
    const auto study = [&] {
        stopOnSignals();
        const Outcome out = run(1000, jobs, play);
        const std::string wanted = "stopped by signal " + std::to_string(signal);
        bool good = !out.status && out.status.error() == wanted && out.lines.size() <= mostLines;
        if (!good) {
            std::fprintf(stderr, "status \"%s\", %zu lines\n",
                         out.status ? "ok" : out.status.error().c_str(), out.lines.size());
        }
        for (std::size_t i = 0; i < out.lines.size(); ++i) {
            good = good && out.lines[i] == std::to_string(i);
        }
        // Every worker was waited for.
        if (::waitpid(-1, nullptr, WNOHANG) != -1 || errno != ECHILD) {
            std::fprintf(stderr, "a worker was left behind\n");
            good = false;
        }
        std::_Exit(good ? 0 : 1);
    };
    EXPECT_EXIT(study(), ::testing::ExitedWithCode(0), "^$");
}

TEST(WorkersStop, ASignalToTheStudyStopsItsWorkersAndFails) {
    // Row 7's worker asks the study to stop, as `kill PID` would, and goes on playing rows of
    // two milliseconds each: far fewer than the thousand come in (half of them only if the study
    // were kept from running for a third of a second).
    expectStopped(
        3, SIGTERM,
        [](int row) -> engine::Result<std::string> {
            if (row == 7) {
                ::kill(::getppid(), SIGTERM);
            }
            ::usleep(2000);
            return std::to_string(row);
        },
        500);
}

TEST(WorkersStop, ACtrlCEndsTheWorkersAtOnceAndStopsTheStudy) {
    // As the terminal does: the signal goes to every process of the group, the workers end by
    // it, and the study fails with the stop rather than with the workers' deaths.
    expectStopped(
        3, SIGINT,
        [](int row) -> engine::Result<std::string> {
            if (row == 7) {
                ::kill(::getppid(), SIGINT);
                ::raise(SIGINT);
            }
            return std::to_string(row);
        },
        999);
}

TEST(WorkersStop, OneJobStopsAfterTheRowItWasAskedIn) {
    expectStopped(
        1, SIGHUP,
        [](int row) -> engine::Result<std::string> {
            if (row == 2) {
                ::raise(SIGHUP);
            }
            return std::to_string(row);
        },
        3);
}

} // namespace
} // namespace study
