// The study tool's command line: every option read, every bad value refused with its name.
#include "tools/study/StudyOptions.hpp"

#include <gtest/gtest.h>

#include <ostream>

namespace study {
namespace {

// The default of 0 for jobs is a value that cannot be typed, since "--jobs 0" is refused below; it
// therefore differs from every accepted count. The replay row is left unset, because 0 is itself a
// valid row number.
TEST(StudyOptions, DefaultsWithoutArguments) {
    const auto options = parseStudyOptions({});
    ASSERT_TRUE(options) << options.error();
    EXPECT_EQ(options->plan.seed, 1u);
    EXPECT_EQ(options->plan.games, 1000);
    EXPECT_EQ(options->plan.players.kind, PlayerChoice::Kind::Random);
    EXPECT_EQ(options->plan.windowWidth, 720);
    EXPECT_EQ(options->plan.windowHeight, 1280);
    EXPECT_EQ(options->jobs, 0);
    EXPECT_EQ(options->out, "-");
    EXPECT_FALSE(options->replayRow);
    EXPECT_FALSE(options->quiet);
}

// The values sit at the edges of what is accepted. The seed is 2^63 - 1, and one more is refused
// below. Row 39 is the last of 40 games, as rows count from 0. The flag --quiet takes no value and
// stands last.
TEST(StudyOptions, EveryOptionIsRead) {
    const auto options =
        parseStudyOptions({"--seed", "9223372036854775807", "--games", "40", "--players",
                           "grid:11x10", "--window", "320x480", "--out", "t.jsonl", "--replay-row",
                           "39", "--replay-out", "r.replay", "--quiet"});
    ASSERT_TRUE(options) << options.error();
    EXPECT_EQ(options->plan.seed, 9223372036854775807u);
    EXPECT_EQ(options->plan.games, 40);
    EXPECT_EQ(options->plan.players.kind, PlayerChoice::Kind::Grid);
    EXPECT_EQ(options->plan.players.skills, 11);
    EXPECT_EQ(options->plan.players.speeds, 10);
    EXPECT_EQ(options->plan.windowWidth, 320);
    EXPECT_EQ(options->plan.windowHeight, 480);
    EXPECT_EQ(options->out, "t.jsonl");
    EXPECT_EQ(*options->replayRow, 39);
    EXPECT_EQ(options->replayOut, "r.replay");
    EXPECT_TRUE(options->quiet);

    // A second command line is needed because --jobs is refused together with --replay-row, and
    // because --players takes either a grid or a single player. The single player is written as
    // skill, then speed.
    const auto one = parseStudyOptions({"--players", "0.8,0.25", "--jobs", "4"});
    ASSERT_TRUE(one) << one.error();
    EXPECT_EQ(one->plan.players.kind, PlayerChoice::Kind::One);
    EXPECT_EQ(one->plan.players.one.skill, 0.8);
    EXPECT_EQ(one->plan.players.one.speed, 0.25);
    EXPECT_EQ(one->jobs, 4);
}

// The name ends up in the generated test's name, so it must be unique in this list and made of
// letters and digits.
struct BadCase {
    const char* name;
    std::vector<std::string> args;
    const char* message; // a part of the error
};

void PrintTo(const BadCase& c, std::ostream* out) {
    *out << c.name;
}

class StudyOptionsRefuse : public ::testing::TestWithParam<BadCase> {};

// The parser must return an error, not a partly filled result. Comparing a fragment leaves the
// rest of the wording free to change.
TEST_P(StudyOptionsRefuse, WithAClearMessage) {
    const auto options = parseStudyOptions(GetParam().args);
    ASSERT_FALSE(options);
    EXPECT_NE(options.error().find(GetParam().message), std::string::npos) << options.error();
}

// Most rows break a single value's form or range, while the last four break rules between options.
// ReplayRowAlone uses row 2, which is within the default 1000 games, so only the missing
// --replay-out can be at fault. With 5 games the rows are 0 to 4, so row 5 is just outside.
// ReplayRowWithJobs gives a valid row and an output, leaving --jobs as the one conflict. Games
// must be plain digits, so "1e3" is refused although it denotes a whole number.
INSTANTIATE_TEST_SUITE_P(
    Cases, StudyOptionsRefuse,
    ::testing::Values(
        BadCase{"UnknownOption", {"--bogus"}, "unknown option \"--bogus\""},
        BadCase{"MissingValue", {"--games"}, "--games needs a value"},
        BadCase{"GivenTwice", {"--games", "2", "--games", "3"}, "--games given twice"},
        BadCase{"SeedNegative", {"--seed", "-1"}, "--seed wants"},
        BadCase{"SeedBeyond63Bits", {"--seed", "9223372036854775808"}, "--seed wants"},
        BadCase{"NoGames", {"--games", "0"}, "--games wants"},
        BadCase{"TooManyGames", {"--games", "10000001"}, "--games wants"},
        BadCase{"GamesNotANumber", {"--games", "1e3"}, "--games wants"},
        BadCase{"GridWithoutCross", {"--players", "grid:11"}, "--players wants"},
        BadCase{"GridEmptySide", {"--players", "grid:0x4"}, "--players wants"},
        BadCase{"GridTooLarge", {"--players", "grid:102x2"}, "--players wants"},
        BadCase{"SkillAboveOne", {"--players", "1.5,1"}, "--players wants"},
        BadCase{"SpeedZero", {"--players", "0.5,0"}, "--players wants"},
        BadCase{"SpeedNotANumber", {"--players", "0.5,nan"}, "--players wants"},
        BadCase{"OnlyASkill", {"--players", "0.5"}, "--players wants"},
        BadCase{"NoJobs", {"--jobs", "0"}, "--jobs wants"},
        BadCase{"TooManyJobs", {"--jobs", "257"}, "--jobs wants"},
        BadCase{"WindowWithoutHeight", {"--window", "720"}, "--window wants"},
        BadCase{"EmptyOut", {"--out", ""}, "--out wants"},
        BadCase{"ReplayRowAlone", {"--replay-row", "2"}, "go together"},
        BadCase{"ReplayOutAlone", {"--replay-out", "x"}, "go together"},
        BadCase{"ReplayRowBeyondGames",
                {"--games", "5", "--replay-row", "5", "--replay-out", "x"},
                "is not a row of 5 games"},
        BadCase{"ReplayRowWithJobs",
                {"--replay-row", "1", "--replay-out", "x", "--jobs", "2"},
                "--jobs cannot go with it"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return info.param.name; });

} // namespace
} // namespace study
