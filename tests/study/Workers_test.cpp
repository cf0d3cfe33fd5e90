// The worker processes of a study, with rows that are only text: every row once and in order
// whatever the jobs, and a failed row or a dead worker reported as such.
#include "tools/study/Workers.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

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

} // namespace
} // namespace study
