// The simulator's command line: every option read, every bad value refused with its name.
#include "tools/sim/SimOptions.hpp"

#include <gtest/gtest.h>

#include <ostream>

namespace sim {
namespace {

TEST(SimOptions, DefaultsWithoutArguments) {
    const auto options = parseSimOptions({});
    ASSERT_TRUE(options);
    EXPECT_FALSE(options->seed);
    EXPECT_EQ(options->windowWidth, 720);
    EXPECT_EQ(options->windowHeight, 1280);
    EXPECT_EQ(options->think, 1.0);
    EXPECT_TRUE(options->answers.empty());
    EXPECT_TRUE(options->backs.empty());
    EXPECT_FALSE(options->until);
}

// One command line carries all the options, so the test also shows that they do not disturb one
// another. The option --back appears twice and both values are kept, whereas a second --seed is
// refused in the cases further down.
TEST(SimOptions, EveryOptionIsRead) {
    const auto options = parseSimOptions(
        {"--seed", "42",          "--window",     "320x480", "--answers", "RRWR",   "--think",
         "0.5",    "--settings",  "/tmp/s.txt",   "--back",  "9",         "--back", "3.5",
         "--then", "retry,close", "--dump-scene", "2",       "--until",   "100"});
    ASSERT_TRUE(options) << options.error();
    EXPECT_EQ(*options->seed, 42);
    EXPECT_EQ(options->windowWidth, 320);
    EXPECT_EQ(options->windowHeight, 480);
    EXPECT_EQ(options->answers, "RRWR");
    EXPECT_EQ(options->think, 0.5);
    EXPECT_EQ(options->settings, "/tmp/s.txt");
    // Typed as 9 and then 3.5, the times come back in ascending order, not in the order given.
    EXPECT_EQ(options->backs, (std::vector<double>{3.5, 9.0}));
    // The comma-separated items keep their typed order.
    EXPECT_EQ(options->thens, (std::vector<PopupChoice>{PopupChoice::Retry, PopupChoice::Close}));
    EXPECT_EQ(options->dumps, (std::vector<double>{2.0}));
    EXPECT_EQ(*options->until, 100.0);
}

// 1e-320 is below the smallest normal double, about 2.2e-308, and number conversions may report it
// as out of range just as they do 1e999. Underflow has to be accepted while overflow is refused.
// The two bounds allow either zero or a subnormal result.
TEST(SimOptions, ATimeTooSmallForADoubleIsNearlyZero) {
    const auto options = parseSimOptions({"--think", "1e-320"});
    ASSERT_TRUE(options) << options.error();
    EXPECT_GE(options->think, 0.0);
    EXPECT_LT(options->think, 1e-300);
}

// The name becomes the suffix of the generated test's name, so it must be unique here and hold
// only letters and digits.
struct BadCase {
    const char* name;
    std::vector<std::string> args;
    const char* message; // a part of the error
};

void PrintTo(const BadCase& c, std::ostream* out) {
    *out << c.name;
}

class SimOptionsRefuse : public ::testing::TestWithParam<BadCase> {};

TEST_P(SimOptionsRefuse, WithAClearMessage) {
    const auto options = parseSimOptions(GetParam().args);
    ASSERT_FALSE(options);
    EXPECT_NE(options.error().find(GetParam().message), std::string::npos) << options.error();
}

// Several rows guard against lenient number parsing: a leading space, a plus sign or trailing
// letters must not slip through. 4294967297 is 2^32 + 1 and would become 1 if cut to 32 bits.
// "nan" fails every ordered comparison, so a plain "less than zero" test would let it pass.
// "0x100" means width 0 and height 100, not a hexadecimal number. An empty value, as for --back,
// gets a different message from a missing one.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimOptionsRefuse,
    ::testing::Values(BadCase{"UnknownOption", {"--bogus"}, "unknown option \"--bogus\""},
                      BadCase{"MissingValue", {"--seed"}, "--seed needs a value"},
                      BadCase{"SeedNotANumber", {"--seed", "12x"}, "--seed wants"},
                      BadCase{"SeedNegative", {"--seed", "-1"}, "--seed wants"},
                      BadCase{"SeedBeyond32Bits", {"--seed", "4294967297"}, "--seed wants"},
                      BadCase{"SeedTwice", {"--seed", "1", "--seed", "2"}, "--seed given twice"},
                      BadCase{"WindowWithoutCross", {"--window", "720"}, "--window wants"},
                      BadCase{"WindowZero", {"--window", "0x100"}, "--window wants"},
                      BadCase{"WindowHuge", {"--window", "100000x100"}, "--window wants"},
                      BadCase{"WindowSigned", {"--window", "+720x1280"}, "--window wants"},
                      BadCase{"AnswersLowerCase", {"--answers", "rw"}, "--answers wants"},
                      BadCase{"ThinkNegative", {"--think", "-1"}, "--think wants"},
                      BadCase{"ThinkNaN", {"--think", "nan"}, "--think wants"},
                      BadCase{"ThinkInfinite", {"--think", "1e999"}, "--think wants"},
                      BadCase{"BackEmpty", {"--back", ""}, "--back wants"},
                      BadCase{"ThenOther", {"--then", "again"}, "--then wants"},
                      BadCase{"ThenEmptyItem", {"--then", "retry,"}, "--then wants"},
                      BadCase{"UntilZero", {"--until", "0"}, "--until wants"},
                      BadCase{"DumpTooLate", {"--dump-scene", "100000"}, "--dump-scene wants"},
                      BadCase{"SettingsEmpty", {"--settings", ""}, "--settings wants"},
                      BadCase{"StrayWord", {"extra"}, "unexpected argument \"extra\""},
                      BadCase{"WindowSpaced",
                              {"--window", " 320x480"},
                              "--window wants WIDTHxHEIGHT in pixels, each 1 to 16384, not \" "
                              "320x480\""},
                      BadCase{"WindowSignedTwice", {"--window", "+320x+480"}, "--window wants"},
                      BadCase{"ThinkSpaced", {"--think", " 1"}, "--think wants"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace sim
