// Doubles to and from text: the strtod and printf forms against the standard library's, on
// hand-picked edges and on many random bit patterns.
#include "engine/core/NumberText.hpp"
#include "tests/support/Bits.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

namespace {

using engine::detail::parseDoubleByStrtod;
using engine::detail::shortestTextByPrintf;

// Converts doubles to text and back and compares the results with two kinds of reference: tables
// written out by hand, and the standard library where it offers floating-point std::to_chars. The
// tables run the general entry points and the strtod and printf forms side by side, while the
// library comparison calls the strtod and printf forms alone. Random 64-bit patterns become
// doubles by copying their bytes, since a cast would convert the number instead of keeping the
// pattern.
double fromBits(std::uint64_t bits) {
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// An invalid text takes no characters, but an out-of-range number is still taken whole: "1e400"
// reports 5. In both cases the caller's value must stay as it was, which a null expected text
// stands for.
struct ParseCase {
    const char* text;
    std::errc error;
    int used;             // characters taken
    const char* expected; // the value's shortest text, or nullptr when left alone
};

// Written out from the rules of std::from_chars, so they hold where the standard form is missing.
const ParseCase kParseCases[] = {
    {"0.1", std::errc{}, 3, "0.1"},
    {"-2.5e3", std::errc{}, 6, "-2500"},
    {"1e", std::errc{}, 1, "1"},
    {"1e+", std::errc{}, 1, "1"},
    {"1.", std::errc{}, 2, "1"},
    {".5", std::errc{}, 2, "0.5"},
    {"0x10", std::errc{}, 1, "0"},
    {"-0", std::errc{}, 2, "-0"},
    {"inf", std::errc{}, 3, "inf"},
    {"-Infinity", std::errc{}, 9, "-inf"},
    {"nan(12_a)x", std::errc{}, 9, "nan"},
    {"nan(", std::errc{}, 3, "nan"},
    {"4.9e-324", std::errc{}, 8, "5e-324"},
    {"2.4703282292062328e-324", std::errc{}, 23, "5e-324"},
    {"2.4703282292062327e-324", std::errc::result_out_of_range, 23, nullptr},
    {"1e-400", std::errc::result_out_of_range, 6, nullptr},
    {"0e-400", std::errc{}, 6, "0"},
    {"1e400", std::errc::result_out_of_range, 5, nullptr},
    {"+1", std::errc::invalid_argument, 0, nullptr},
    {" 1", std::errc::invalid_argument, 0, nullptr},
    {"-", std::errc::invalid_argument, 0, nullptr},
    {".", std::errc::invalid_argument, 0, nullptr},
    {"", std::errc::invalid_argument, 0, nullptr},
};

TEST(NumberText, ParsesAsFromCharsDoes) {
    for (const ParseCase& c : kParseCases) {
        SCOPED_TRACE(c.text);
        const char* last = c.text + std::strlen(c.text);
        // The list deduces a single pointer type, so both parsers must keep the same signature for
        // this loop to build.
        for (const auto parse : {&engine::parseDouble, &parseDoubleByStrtod}) {
            // No row expects 42, so a parser that writes to the value on an error is caught by the
            // text comparison below.
            double value = 42.0;
            const auto [end, error] = parse(c.text, last, value);
            EXPECT_EQ(error, c.error);
            EXPECT_EQ(end - c.text, c.used);
            // Comparing texts instead of doubles tells "-0" from "0" and lets a NaN match, which
            // == could not do.
            EXPECT_EQ(engine::shortestText(value), c.expected ? c.expected : "42");
        }
    }
}

// Plain and exponent notation compete by length, and plain wins a tie: 0.0001 would need six
// characters, so "1e-04" with five is used, while 0.001 is as long as "1e-03" and stays plain.
TEST(NumberText, WritesTheShortestTextThatReadsBack) {
    const std::pair<double, const char*> cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {1.0 / 60.0, "0.016666666666666666"},
        {360.5, "360.5"},
        {100.0, "100"},
        {1e20, "1e+20"},
        {123456789.0, "123456789"},
        {1e21, "1e+21"},
        {1e-5, "1e-05"},
        {0.0001, "1e-04"},
        {0.001, "0.001"},
        {36028797018963968.0, "36028797018963968"},
        {123456.0, "123456"},
        {1.5e300, "1.5e+300"},
        {5e-324, "5e-324"},
        {0x1p-1074 * 3, "1.5e-323"},
        {9007199254740993.0, "9007199254740992"},
        {0x1p+1000, "1.0715086071862673e+301"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(shortestTextByPrintf(value), text);
        EXPECT_EQ(engine::shortestText(value), text);
    }
}

#if defined(__cpp_lib_to_chars)

// The longest shortest form has 24 characters, as in "-1.7976931348623157e+308", so 64 are ample.
// std::to_chars writes no terminator, hence the string is cut at the returned end.
std::string standardText(double value) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    EXPECT_EQ(error, std::errc{});
    return std::string(buffer, end);
}

// Every power of two (where the gap below is half the gap above), then random doubles of every
// magnitude and their texts read back in both ways.
TEST(NumberText, AgreesWithTheStandardLibrary) {
    // 2^-1074 is the smallest subnormal and 2^1023 the largest finite power of two, so ldexp is
    // exact over the whole loop.
    for (int e = -1074; e <= 1023; ++e) {
        const double value = std::ldexp(1.0, e);
        ASSERT_EQ(shortestTextByPrintf(value), standardText(value)) << e;
    }
    // The fixed seed gives the same sequence on every run, so a failure can be repeated.
    std::mt19937_64 random(19);
    for (int i = 0; i < 20000; ++i) {
        // Uniform bits spread the exponents evenly. About one pattern in 2048 has the all-ones
        // exponent, so some ten of the 20000 are infinities or NaNs.
        const double value = fromBits(random());
        const std::string text = standardText(value);
        ASSERT_EQ(shortestTextByPrintf(value), text);
        double a = 1.0;
        double b = 1.0;
        const auto ra = std::from_chars(text.data(), text.data() + text.size(), a);
        const auto rb = parseDoubleByStrtod(text.data(), text.data() + text.size(), b);
        ASSERT_EQ(ra.ec, rb.ec) << text;
        ASSERT_EQ(ra.ptr, rb.ptr) << text;
        // Bits also tell the two zeros apart. NaNs are let through on kind alone, because their
        // bits may differ between the two parsers.
        ASSERT_TRUE(testing_support::bitsOf(a) == testing_support::bitsOf(b) ||
                    (std::isnan(a) && std::isnan(b)))
            << text;
    }
    // Texts of 1 to 20 random digits with a random exponent: the rounding of long texts.
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        const int digits = 1 + static_cast<int>(random() % 20);
        for (int d = 0; d < digits; ++d) {
            text.push_back(static_cast<char>('0' + random() % 10));
        }
        // The remainder is cast before 340 is taken off, as the unsigned value would wrap below
        // zero. Exponents run from -340 to 319, so some texts fall outside the range of a double
        // at either end.
        text += "e" + std::to_string(static_cast<int>(random() % 660) - 340);
        double a = 1.0;
        double b = 1.0;
        const auto ra = std::from_chars(text.data(), text.data() + text.size(), a);
        const auto rb = parseDoubleByStrtod(text.data(), text.data() + text.size(), b);
        ASSERT_EQ(ra.ec, rb.ec) << text;
        // Digits and an exponent cannot give a NaN, and after a range error both variables still
        // hold 1.0, so plain bit equality is enough here.
        ASSERT_EQ(testing_support::bitsOf(a), testing_support::bitsOf(b)) << text;
    }
}

#endif

} // namespace
