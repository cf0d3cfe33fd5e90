// The options the simulator, the desktop host and the page share: one reader each, strict
// numbers, and refusals that name the limits the readers hold.
#include "drive/OptionValues.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace drive {
namespace {

struct ValueCase {
    SharedOption option;
    std::string value;
    bool taken;
};

TEST(SharedOptions, EachReaderTakesItsRangeToTheLimitAndNothingLoose) {
    const std::string largestSeed = std::to_string(kLargestSeed);
    const std::string largestSide = std::to_string(kLargestWindow);
    const std::vector<ValueCase> cases = {
        {SharedOption::Seed, "0", true},
        {SharedOption::Seed, largestSeed, true},
        {SharedOption::Seed, "2147483648", false},
        {SharedOption::Seed, "07", false},
        {SharedOption::Seed, "0x1", false},
        {SharedOption::Seed, "+3", false},
        {SharedOption::Window, "1x" + largestSide, true},
        {SharedOption::Window, "16385x100", false},
        {SharedOption::Window, "0x100", false},
        {SharedOption::Autoplay, "", true},
        {SharedOption::Autoplay, "RWWR", true},
        {SharedOption::Autoplay, "rw", false},
        {SharedOption::Think, "0", true},
        {SharedOption::Think, "86400", true},
        {SharedOption::Think, "86400.5", false},
        {SharedOption::Think, "1e", false},
        {SharedOption::Think, "nan", false},
        {SharedOption::Until, "0.5", true},
        {SharedOption::Until, "0", false},
        {SharedOption::Then, "retry,close,retry", true},
        {SharedOption::Then, "retry,", false},
        {SharedOption::Then, "Retry", false},
    };
    for (const ValueCase& c : cases) {
        SharedValues values;
        const auto refused = readShared(c.option, c.value, values);
        EXPECT_EQ(!refused, c.taken) << rowOf(c.option).name << " " << c.value;
        if (refused) {
            EXPECT_EQ(*refused, wantedBy(c.option));
        }
    }
}

TEST(SharedOptions, TheRefusalsNameTheLimitsAndTheCommandLineSaysWhichOptionRefused) {
    EXPECT_NE(wantedBy(SharedOption::Seed).find(std::to_string(kLargestSeed)), std::string::npos);
    EXPECT_NE(wantedBy(SharedOption::Window).find(std::to_string(kLargestWindow)),
              std::string::npos);
    EXPECT_EQ(wantedBy(SharedOption::Until), "seconds above 0, at most 86400");

    SharedValues values;
    const std::vector<engine::cli::Option> rules = {
        commandLineOption(SharedOption::Seed, values),
        commandLineOption(SharedOption::Autoplay, values, "--answers"),
        commandLineOption(SharedOption::Fast, values),
    };
    const auto refused = engine::cli::readArguments({"--seed=07"}, rules);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(),
              "--seed wants a whole number of seconds from 0 to 2147483647, not \"07\"");
    ASSERT_TRUE(engine::cli::readArguments({"--answers", "RW", "--seed=12", "--fast"}, rules));
    EXPECT_EQ(values.seed, 12);
    EXPECT_TRUE(values.fast);
    ASSERT_TRUE(values.script());
    EXPECT_EQ(values.script()->answers, "RW");
    EXPECT_EQ(values.script()->think, Script{}.think) << "the script's own default";
}

TEST(SharedOptions, OnlyLettersMakeAScript) {
    SharedValues values;
    values.think = 0.5;
    values.thens = std::vector<PopupChoice>{PopupChoice::Close};
    EXPECT_FALSE(values.script());
    values.autoplay = "";
    ASSERT_TRUE(values.script());
    EXPECT_EQ(values.script()->think, 0.5);
    EXPECT_EQ(values.script()->thens, values.thens);
}

} // namespace
} // namespace drive
