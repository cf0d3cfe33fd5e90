// Score texts read as atoi reads them, clamped to the int range where atoi would overflow.
#include "app/ScoreText.hpp"

#include <climits>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(ScoreText, ReadsLikeAtoi) {
    // The last entry is three bytes long, '5', a zero byte and '9', and must read as 5: a zero
    // byte ends the number like other non-digits.
    const std::pair<std::string, int> cases[] = {
        {"0", 0},
        {"27", 27},
        {"-5", -5},
        {"+12", 12},
        {"  \t\n\v\f\r42", 42},
        {"7abc", 7},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"+-3", 0},
        {" - 3", 0},
        {"0099", 99},
        {"12 34", 12},
        {std::string("5\0"
                     "9",
                     3),
         5},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(app::scoreValue(text), value) << '"' << text << '"';
        // Through c_str() atoi would see nothing past an embedded zero byte, so that entry is
        // checked against its listed value alone.
        if (text.find('\0') == std::string::npos) {
            EXPECT_EQ(app::scoreValue(text), std::atoi(text.c_str())) << '"' << text << '"';
        }
    }
}

TEST(ScoreText, ClampsToTheIntRange) {
    // There is no comparison with atoi here, since its result is undefined once the value leaves
    // the int range. The last entry has more digits than INT_MAX but is worth 42, so clamping must
    // go by value, not by length.
    const std::pair<const char*, int> cases[] = {
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"99999999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-2147483649", INT_MIN},
        {"-99999999999999999999999", INT_MIN},
        {"000000000000000000000000000000042", 42},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(app::scoreValue(text), value) << text;
    }
}

} // namespace
