// The programs' command-line reader: numbers and sizes read strictly, values after "=" or as the
// next word, "--", the usage and version asked for, and every kind of bad argument named with the
// reason.
#include "engine/core/Arguments.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace engine::cli {
namespace {

TEST(ArgumentValues, NumbersAndSizesAreReadStrictly) {
    struct Case {
        const char* text;
        bool whole;   // read by wholeValue(0..100)
        bool decimal; // read by decimalValue(0..3600)
        bool size;    // read by sizeValue(16..4096)
    };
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
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        EXPECT_EQ(wholeValue(c.text, 0, 100).has_value(), c.whole);
        EXPECT_EQ(decimalValue(c.text, 0.0, 3600.0).has_value(), c.decimal);
        EXPECT_EQ(sizeValue(c.text, 16, 4096).has_value(), c.size);
    }
    EXPECT_EQ(wholeValue("-7", -10, 10), -7);
    EXPECT_EQ(sizeValue("320x480", 16, 4096), (std::pair{320, 480}));
    // Too small for a double is the nearest double, not out of range.
    const auto tiny = decimalValue("1e-320", 0.0, 3600.0);
    ASSERT_TRUE(tiny);
    EXPECT_GT(*tiny, 0.0);
    EXPECT_LT(*tiny, std::numeric_limits<double>::min());
    EXPECT_EQ(decimalValue("1e-400", 0.0, 3600.0), 0.0);
    EXPECT_EQ(decimalValue("-1e-400", -1.0, 1.0), 0.0);
}

TEST(ArgumentReader, TakesDeclaredOptionsAndWords) {
    bool flag = false;
    std::vector<std::string> seen;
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
    const auto read = readArguments({"out", "--each", "-1", "--flag", "--each", "", "--each=a=b",
                                     "--each=", "-", "--", "--flag", "-h"},
                                    options, &words, 4);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(*read, Asked::Run);
    EXPECT_TRUE(flag);
    EXPECT_EQ(seen, (std::vector<std::string>{"-1", "", "a=b", ""}));
    EXPECT_EQ(words, (std::vector<std::string>{"out", "-", "--flag", "-h"}));
}

TEST(ArgumentReader, TheFirstAskForUsageOrVersionDecides) {
    bool flag = false;
    std::string value;
    const std::vector<Option> options = {
        {"--flag", [&flag] { flag = true; }},
        {"--value",
         [&value](const std::string& given) -> std::optional<std::string> {
             value = given;
             return std::nullopt;
         }},
    };
    const std::pair<std::vector<std::string>, Asked> cases[] = {
        {{"--help"}, Asked::Help},
        {{"-h", "--version"}, Asked::Help},
        {{"--version", "--bogus"}, Asked::Version},
        {{"--flag", "--version", "--help"}, Asked::Version},
        {{"--value", "--help"}, Asked::Run}, // a value, not the option
        {{"--", "--help"}, Asked::Run},      // a word then; refused below as one
    };
    for (const auto& [args, asked] : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        std::vector<std::string> words;
        const auto read = readArguments(args, options, &words, 1);
        ASSERT_TRUE(read) << read.error();
        EXPECT_EQ(*read, asked);
    }
    EXPECT_EQ(value, "--help");
    EXPECT_FALSE(readArguments({"--", "--help"}, options));
    EXPECT_EQ(readArguments({"--bogus", "--help"}, options).error(), "unknown option \"--bogus\"");
    EXPECT_EQ(versionLine("krodwell-sim"),
              "krodwell-sim (Krodwell) " + std::string(krodwell::kVersion) + "\n");
}

TEST(ArgumentReader, NamesTheBadArgumentAndWhy) {
    const std::vector<Option> options = {
        {"--flag", [] {}},
        {"--size",
         [](const std::string& value) -> std::optional<std::string> {
             if (!sizeValue(value, 16, 4096)) {
                 return "WxH, each from 16 to 4096";
             }
             return std::nullopt;
         }},
    };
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
        {{"--flag=on"}, "--flag takes no value, not \"on\""},
        {{"--size=320x480", "--size", "320x480"}, "--size given twice"},
        {{"--size=1x"}, "--size wants WxH, each from 16 to 4096, not \"1x\""},
        {{"--bogus=1"}, "unknown option \"--bogus\""},
        {{"--help=1"}, "unknown option \"--help\""},
        {{"-x=1"}, "unknown option \"-x=1\""},
        // A pasted file comes back as its first 80 bytes; 80 bytes come back whole.
        {{"--size", std::string(100000, '9')},
         "--size wants WxH, each from 16 to 4096, not \"" + std::string(80, '9') + "...\""},
        {{"--size", std::string(80, '7')},
         "--size wants WxH, each from 16 to 4096, not \"" + std::string(80, '7') + "\""},
        {{"--size", std::string(79, 'x') + "\x7f"},
         "--size wants WxH, each from 16 to 4096, not \"" + std::string(79, 'x') + "\\x7f\""},
    };
    for (const auto& [args, message] : cases) {
        const auto read = readArguments(args, options);
        ASSERT_FALSE(read) << message;
        EXPECT_EQ(read.error(), message);
    }
}

} // namespace
} // namespace engine::cli
