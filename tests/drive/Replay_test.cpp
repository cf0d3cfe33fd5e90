// Replay files: what is written reads back the same, every damaged or cut file is refused with
// its line and what is wrong (in plain words, binary bytes escaped), and no kind of file (a
// device, a pipe that never ends, a folder) is read further than a replay can go.
#include "drive/Replay.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/engine/ResourceFixtures.hpp"

namespace drive {
namespace {

const char* const kGood = "krodwell-replay 1\n"
                          "window 480 800\n"
                          "seed 7\n"
                          "best 12\n"
                          "frames 3\n"
                          "frame 1 0\n"
                          "frame 2 0.016666666666666666\n"
                          "touch 2 began 0 240.5 703\n"
                          "touch 2 ended 0 240.5 703\n"
                          "frame 3 0.05\n"
                          "back 3\n"
                          "end\n";

TEST(Replay, ReadsWhatItWritesToTheSameBits) {
    const auto replay = parseReplay(kGood, "good");
    ASSERT_TRUE(replay) << replay.error();
    EXPECT_EQ(replay->width, 480);
    EXPECT_EQ(replay->seed, 7);
    EXPECT_EQ(replay->best, "12");
    ASSERT_EQ(replay->frames.size(), 3u);
    EXPECT_EQ(replay->frames[1].touches.size(), 2u);
    EXPECT_TRUE(replay->frames[2].back);
    // The way back from text to text: spelling, order and number format must all match, not only
    // the values.
    EXPECT_EQ(formatReplay(*replay), kGood);

    Replay odd;
    // Values the good text lacks: 1/30 and 0.1f, which have no exact binary form, a negative
    // coordinate, a cancelled touch, and a back key in the same frame as a touch.
    odd.frames.push_back({1.0 / 30.0, {{engine::TouchPhase::Cancelled, 3, {0.1f, -2.5f}}}, true});
    const auto back = parseReplay(formatReplay(odd), "odd");
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(*back, odd);
}

TEST(Replay, FilesAreWrittenWholeAndReadBack) {
    engine::testing::TempFolder folder;
    const auto file = folder.path() / "last-run.replay";
    Replay replay;
    replay.best = "3";
    replay.frames.resize(2);
    ASSERT_TRUE(writeReplayFile(file, replay));
    ASSERT_TRUE(writeReplayFile(file, replay)); // over the first one
    // Counts the folder's entries, where {} is the end iterator. Only the replay itself may be
    // there after two writes.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1)
        << "a temporary is left";
    const auto read = readReplayFile(file);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(*read, replay);
    const auto missing = readReplayFile(folder.path() / "none.replay");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("none.replay: cannot be read"), std::string::npos);
}

TEST(Replay, FaultsAreToldInPlainWordsAndBinaryBytesAreEscaped) {
    std::string crlf = kGood;
    for (std::size_t at = crlf.find('\n'); at != std::string::npos; at = crlf.find('\n', at + 2)) {
        crlf.insert(at, "\r");
    }
    const std::pair<std::string, std::string> cases[] = {
        {crlf, "f.replay:1: a carriage return in the line: replay lines end with a newline alone"},
        {"krodwell-replay \x1b[2J\x07\n", "f.replay:1: version \\x1b[2J\\x07 is not known"},
        {std::string(kGood).replace(std::string(kGood).find("back 3"), 6, "\x9b\xff 3"),
         "f.replay:11: unknown line \"\\x9b\\xff\""},
        {"krodwell-replay " + std::string(200, '7') + "\n",
         "f.replay:1: version " + std::string(80, '7') + "... is not known"},
    };
    for (const auto& [text, message] : cases) {
        const auto replay = parseReplay(text, "f.replay");
        ASSERT_FALSE(replay) << message;
        EXPECT_NE(replay.error().find(message), std::string::npos) << replay.error();
        EXPECT_EQ(std::count_if(replay.error().begin(), replay.error().end(),
                                [](char c) {
                                    const auto u = static_cast<unsigned char>(c);
                                    return u < 0x20 || u >= 0x7f;
                                }),
                  0)
            << "raw bytes in: " << replay.error();
    }
}

TEST(Replay, AnyKindOfFileIsReadOnlyAsFarAsItCanBeAReplay) {
    engine::testing::TempFolder folder;
    // A pipe whose writer never stops: only its first line is read.
    int ends[2] = {};
    ASSERT_EQ(::pipe(ends), 0);
    // The child writes without end while the parent reads. Each closes the pipe end it does not
    // use. The child's close matters most: if it kept a read end of its own, its writes would
    // block on a full pipe after the parent closed, and waitpid would never return.
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        ::close(ends[0]);
        // No newline in it, so the whole stream is one line that never ends.
        const std::string line(4096, 'y');
        // Ends once the parent has closed the last read end: the write then fails, or SIGPIPE
        // kills the child. The _exit after it keeps the child from running the test program's own
        // exit work.
        while (::write(ends[1], line.data(), line.size()) > 0) {
        }
        ::_exit(0);
    }
    ::close(ends[1]);
    // Gives the read end a path, so that readReplayFile can open it like a file. The descriptor
    // has to stay open until the cases are through.
    const std::string pipeName = "/dev/fd/" + std::to_string(ends[0]);
    // The device and the pipe deliver bytes but no newline, so only the limit on a line's length
    // stops the reading. The folder fails on reading its first line and is told with a line
    // number; the missing file is told without one.
    const std::pair<std::string, std::string> cases[] = {
        {"/dev/zero", "/dev/zero:1: line too long"},
        {pipeName, pipeName + ":1: line too long"},
        {folder.path().string(), folder.path().string() + ":1: cannot be read (Is a directory)"},
        {(folder.path() / "none").string(), "none: cannot be read (No such file or directory)"},
    };
    for (const auto& [file, message] : cases) {
        const auto replay = readReplayFile(file);
        ASSERT_FALSE(replay) << file;
        EXPECT_NE(replay.error().find(message), std::string::npos) << replay.error();
    }
    ::close(ends[0]);
    // Reaps the child, after the read end is closed so that it can end. Its status is not checked,
    // because death by SIGPIPE is an expected way out.
    int status = 0;
    ::waitpid(writer, &status, 0);
}

// One way to spoil the good text and the part of the error message it must lead to. The name in
// what also becomes the name of the test.
struct Damage {
    const char* what;
    std::string from; // replaced in the good text (once)
    std::string to;
    const char* message;
};

// Its name in test listings and failures, instead of the struct's bytes.
void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.what;
}

class DamagedReplay : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedReplay, IsRefusedWithItsLineAndWhy) {
    std::string text = kGood;
    const Damage& damage = GetParam();
    // Only the first match is replaced, so from must be long enough to hit the intended line. The
    // check below catches a case whose text no longer occurs in the good replay, which would
    // otherwise test nothing.
    const std::size_t at = text.find(damage.from);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, damage.from.size(), damage.to);
    const auto replay = parseReplay(text, "f.replay");
    ASSERT_FALSE(replay) << damage.what;
    EXPECT_NE(replay.error().find(damage.message), std::string::npos)
        << damage.what << ": " << replay.error();
}

// Each case changes one thing, and its message names the line where the reader notices it, which
// may come after the change. In the window 480 wide, touches at x 960.5 and -480.5 are refused,
// both more than a full width past an edge.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedReplay,
    ::testing::Values(
        Damage{"empty", kGood, "", "f.replay: ends before its \"krodwell-replay\" line"},
        Damage{"version", "replay 1", "replay 2", "f.replay:1: version 2 is not known"},
        Damage{"window", "480 800", "0 800", "f.replay:2: the window wants"},
        Damage{"huge window", "480 800", "480 99999", "f.replay:2: the window wants"},
        Damage{"seed", "seed 7", "seed -7", "f.replay:3: the seed wants"},
        Damage{"best", "best 12", "best 1x", "f.replay:4: the best score wants"},
        Damage{"best with a leading zero", "best 12", "best 012", "f.replay:4: the best score"},
        Damage{"seed with leading zeros", "seed 7", "seed 007", "f.replay:3: the seed wants"},
        Damage{"best with a sign", "best 12", "best -0", "f.replay:4: the best score wants"},
        Damage{"seed with a sign", "seed 7", "seed -0", "f.replay:3: the seed wants"},
        Damage{"order", "window 480 800\nseed 7", "seed 7\nwindow 480 800",
               "f.replay:2: expected a \"window\" line"},
        Damage{"huge count", "frames 3", "frames 99999999999", "f.replay:5: the frame count"},
        Damage{"frame order", "frame 2 0.0166", "frame 4 0.0166",
               "f.replay:7: frame 4 out of order"},
        Damage{"nan step", "frame 3 0.05", "frame 3 nan", "f.replay:10: the time step wants"},
        Damage{"long step", "frame 3 0.05", "frame 3 5", "f.replay:10: the time step wants"},
        Damage{"touch frame", "touch 2 began", "touch 1 began", "f.replay:8: \"touch\" must name"},
        Damage{"phase", "began", "pressed", "f.replay:8: the phase wants"},
        Damage{"id", "began 0", "began 5000", "f.replay:8: the touch id wants"},
        Damage{"point", "240.5 703\ntouch", "inf 703\ntouch", "f.replay:8: the touch point"},
        Damage{"far point", "240.5 703\ntouch", "240.5 1e9\ntouch", "f.replay:8: the touch point"},
        Damage{"x past the right", "240.5 703\ntouch", "960.5 703\ntouch",
               "f.replay:8: the touch point"},
        Damage{"x past the left", "240.5 703\ntouch", "-480.5 703\ntouch",
               "f.replay:8: the touch point"},
        Damage{"short touch", "began 0 240.5 703", "began 0", "f.replay:8: \"touch\" wants"},
        Damage{"too many touches", "touch 2 ended 0 240.5 703\n",
               [] {
                   std::string touches;
                   for (std::size_t n = 1; n <= kReplayMostTouchesInAFrame; ++n) {
                       touches += "touch 2 moved 0 1 1\n";
                   }
                   return touches;
               }(),
               "f.replay:1008: more than 1000 touches in frame 2"},
        Damage{"two backs", "back 3\n", "back 3\nback 3\n", "f.replay:12: a second back key"},
        Damage{"touch after back", "back 3\n", "back 3\ntouch 3 began 0 1 1\n",
               "f.replay:12: touches come before the back key"},
        Damage{"more frames", "end\n", "frame 4 0\nend\n", "f.replay:12: more frames than the 3"},
        Damage{"fewer frames", "frames 3", "frames 4", "3 frames where 4 were declared"},
        Damage{"cut short", "back 3\nend\n", "back 3\n", "cut short: no \"end\" line"},
        Damage{"cut in a line", "frame 3 0.05\nback 3\nend\n", "frame 3 0.0", "cut short"},
        Damage{"after end", "end\n", "end\nframe 4 0\n", "nothing may follow \"end\""},
        Damage{"unknown", "back 3", "jump 3", "f.replay:11: unknown line \"jump\""},
        Damage{"long line", "back 3", "back 3" + std::string(300, ' '), "line too long"}),
    [](const ::testing::TestParamInfo<Damage>& info) {
        std::string name = info.param.what;
        // GoogleTest allows only letters, digits and underscores in these names and wants them
        // unique, so each what must stay distinct and hold nothing else but spaces.
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

} // namespace
} // namespace drive
