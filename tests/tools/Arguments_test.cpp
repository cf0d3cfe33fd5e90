// The tools' command-line reader: numbers and sizes read strictly, and every kind of bad
// argument named with the reason.
#include "tools/support/Arguments.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace tools {
namespace {

// Each text goes through all three readers, so a row also shows which forms they do not share:
// "042" is refused as a whole number but read as a decimal, and "320x480" is a size and nothing
// else.
TEST(ArgumentValues, NumbersAndSizesAreReadStrictly) {
    struct Case {
        const char* text;
        bool whole;   // read by wholeValue(0..100)
        bool decimal; // read by decimalValue(0..3600)
        bool size;    // read by sizeValue(16..4096)
    };
    // Some rows fail on range, not on form: "8x480" is well formed, but 8 is below the smallest
    // side, 16. "42" is refused as a size because it has no second side.
    const Case cases[] = {
        {"42", true, true, false},          {"0", true, true, false},
        {"1.5", false, true, false},        {".5", false, true, false},
        {"2e3", false, true, false},        {"320x480", false, false, true},
        {" 42", false, false, false},       {"42 ", false, false, false},
        {"+42", false, false, false},       {"042", false, true, false},
        {"0x10", false, false, false},      {"nan", false, false, false},
        {"inf", false, false, false},       {"1e999", false, false, false},
        {"-1", false, false, false},        {"", false, false, false},
        {"1e", false, false, false},        {".", false, false, false},
        {" 320x480", false, false, false},  {"+320x+480", false, false, false},
        {"320x480x2", false, false, false}, {"320X480", false, false, false},
        {"8x480", false, false, false},
    };
    for (const Case& c : cases) {
        // The quotes make the empty text and the rows with a leading or trailing space readable in
        // a failure.
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        EXPECT_EQ(wholeValue(c.text, 0, 100).has_value(), c.whole);
        EXPECT_EQ(decimalValue(c.text, 0.0, 3600.0).has_value(), c.decimal);
        EXPECT_EQ(sizeValue(c.text, 16, 4096).has_value(), c.size);
    }
    // A minus sign is accepted once the range reaches below zero, so "-1" in the table is refused
    // for its range.
    EXPECT_EQ(wholeValue("-7", -10, 10), -7);
    EXPECT_EQ(sizeValue("320x480", 16, 4096), (std::pair{320, 480}));
    // Too small for a double is the nearest double, not out of range.
    const auto tiny = decimalValue("1e-320", 0.0, 3600.0);
    ASSERT_TRUE(tiny);
    EXPECT_GT(*tiny, 0.0);
    // min() is the smallest normal double, about 2.2e-308, so 1e-320 has to come back as a
    // subnormal and not be rounded to zero.
    EXPECT_LT(*tiny, std::numeric_limits<double>::min());
    EXPECT_EQ(decimalValue("1e-400", 0.0, 3600.0), 0.0);
    // Minus zero equals zero in this comparison, so the sign of the result is left open.
    EXPECT_EQ(decimalValue("-1e-400", -1.0, 1.0), 0.0);
}

TEST(ArgumentReader, TakesDeclaredOptionsAndWords) {
    bool flag = false;
    std::vector<std::string> seen;
    // A handler without a parameter makes a plain flag, one with a string makes an option that
    // takes a value, and nullopt means the value was accepted. The closing true lets --each be
    // repeated; without it a second use is an error, as "--size given twice" shows in the next
    // test.
    const std::vector<Option> options = {
        {"--flag", [&flag] { flag = true; }},
        {"--each",
         [&seen](const std::string& value) -> std::optional<std::string> {
             seen.push_back(value);
             return std::nullopt;
         },
         true},
    };
    std::vector<std::string> words;
    // What follows --each is its value even when it starts with a dash or is empty, so "-1" and ""
    // are not looked up as options. A lone "-" is a word.
    const engine::Status read =
        readArguments({"out", "--each", "-1", "--flag", "--each", "", "-"}, options, &words, 2);
    ASSERT_TRUE(read) << read.error();
    EXPECT_TRUE(flag);
    EXPECT_EQ(seen, (std::vector<std::string>{"-1", ""}));
    EXPECT_EQ(words, (std::vector<std::string>{"out", "-"}));
}

TEST(ArgumentReader, NamesTheBadArgumentAndWhy) {
    const std::vector<Option> options = {
        {"--flag", [] {}},
        {"--size",
         [](const std::string& value) -> std::optional<std::string> {
             // The handler returns only what it wants. The reader puts the option's name in front
             // and the refused value behind: "--size wants WxH, each from 16 to 4096, not ...".
             if (!sizeValue(value, 16, 4096)) {
                 return "WxH, each from 16 to 4096";
             }
             return std::nullopt;
         }},
    };
    // The escape byte in "1x\x1b[2J" must appear in the message as the four visible characters
    // \x1b, so that printing the error cannot send a control sequence to the terminal.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"--bogus", "1"}, "unknown option \"--bogus\""},
        {{"extra"}, "unexpected argument \"extra\""},
        {{"--flag", "extra"}, "unexpected argument \"extra\""},
        {{"--size"}, "--size needs a value"},
        {{"--size", " 320x480"}, "--size wants WxH, each from 16 to 4096, not \" 320x480\""},
        {{"--size", "+320x+480"}, "--size wants WxH, each from 16 to 4096, not \"+320x+480\""},
        {{"--size", "1x\x1b[2J"}, "--size wants WxH, each from 16 to 4096, not \"1x\\x1b[2J\""},
        {{"--size", "320x480", "--size", "320x480"}, "--size given twice"},
        {{"--flag", "--flag"}, "--flag given twice"},
    };
    for (const auto& [args, message] : cases) {
        // No word list is passed here, which is why "extra" is an unexpected argument.
        const engine::Status read = readArguments(args, options);
        ASSERT_FALSE(read) << message;
        EXPECT_EQ(read.error(), message);
    }
}

} // namespace
} // namespace tools
