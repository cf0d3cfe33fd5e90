// The standard conversions where the library has them, else strtod and printf under the same
// rules.
#include "engine/core/NumberText.hpp"

#include <array>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace engine {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether [p, last) starts with the word, in any case.
bool startsWithWord(const char* p, const char* last, std::string_view word) {
    if (static_cast<std::size_t>(last - p) < word.size()) {
        return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(p[i])) != word[i]) {
            return false;
        }
    }
    return true;
}

struct Decimal {
    std::string digits; // significant digits, no trailing zeros
    int exponent = 0;   // of the first digit
};

// printf's "d.ddde+XX" split into digits and exponent.
Decimal splitScientific(const char* text) {
    Decimal out;
    const char* p = text;
    for (; *p != 'e'; ++p) {
        if (*p != '.') {
            out.digits.push_back(*p);
        }
    }
    out.exponent = std::atoi(p + 1);
    while (out.digits.size() > 1 && out.digits.back() == '0') {
        out.digits.pop_back();
    }
    return out;
}

// The scientific text of `digits` one unit higher in its last place.
std::string nextUp(const char* text) {
    Decimal d;
    const char* p = text;
    for (; *p != 'e'; ++p) {
        if (*p != '.') {
            d.digits.push_back(*p);
        }
    }
    d.exponent = std::atoi(p + 1);
    std::size_t i = d.digits.size();
    while (i > 0 && d.digits[i - 1] == '9') {
        d.digits[--i] = '0';
    }
    if (i == 0) {
        d.digits.insert(d.digits.begin(), '1');
        d.digits.pop_back();
        ++d.exponent;
    } else {
        ++d.digits[i - 1];
    }
    std::string out(1, d.digits[0]);
    if (d.digits.size() > 1) {
        out += '.';
        out.append(d.digits, 1);
    }
    return out + "e" + std::to_string(d.exponent);
}

bool readsBackAs(const std::string& text, double value) {
    return std::strtod(text.c_str(), nullptr) == value;
}

// The fewest significant digits that read back to `value` (finite, above 0); among as many,
// the nearest. printf's correctly rounded digits are the nearest; only below a power of two,
// where the gap to the next lower double is half the gap above, can they miss the value's
// interval while the next decimal up lies in it.
Decimal shortestDigits(double value) {
    int binaryExponent = 0;
    const bool powerOfTwo = value >= DBL_MIN && std::frexp(value, &binaryExponent) == 0.5;
    std::array<char, 64> buffer{};
    for (int precision = 1; precision < 17; ++precision) {
        std::snprintf(buffer.data(), buffer.size(), "%.*e", precision - 1, value);
        if (readsBackAs(buffer.data(), value)) {
            return splitScientific(buffer.data());
        }
        if (powerOfTwo) {
            const std::string up = nextUp(buffer.data());
            if (readsBackAs(up, value)) {
                return splitScientific(up.c_str());
            }
        }
    }
    std::snprintf(buffer.data(), buffer.size(), "%.16e", value);
    return splitScientific(buffer.data());
}

} // namespace

namespace detail {

std::from_chars_result parseDoubleByStrtod(const char* first, const char* last, double& value) {
    const char* p = first;
    const bool negative = p != last && *p == '-';
    if (negative) {
        ++p;
    }
    if (startsWithWord(p, last, "inf")) {
        p += startsWithWord(p, last, "infinity") ? 8 : 3;
        value = negative ? -std::numeric_limits<double>::infinity()
                         : std::numeric_limits<double>::infinity();
        return {p, std::errc{}};
    }
    if (startsWithWord(p, last, "nan")) {
        p += 3;
        if (p != last && *p == '(') {
            const char* q = p + 1;
            while (q != last && (std::isalnum(static_cast<unsigned char>(*q)) != 0 || *q == '_')) {
                ++q;
            }
            if (q != last && *q == ')') {
                p = q + 1;
            }
        }
        value = std::copysign(std::numeric_limits<double>::quiet_NaN(), negative ? -1.0 : 1.0);
        return {p, std::errc{}};
    }
    bool nonZero = false;
    bool anyDigit = false;
    const auto digits = [&] {
        for (; p != last && isDigit(*p); ++p) {
            anyDigit = true;
            nonZero = nonZero || *p != '0';
        }
    };
    digits();
    if (p != last && *p == '.') {
        ++p;
        digits();
    }
    if (!anyDigit) {
        return {first, std::errc::invalid_argument};
    }
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) {
            ++q;
        }
        if (q != last && isDigit(*q)) {
            while (q != last && isDigit(*q)) {
                ++q;
            }
            p = q;
        }
    }
    const std::string text(first, p);
    const double read = std::strtod(text.c_str(), nullptr);
    if (std::isinf(read) || (read == 0.0 && nonZero)) {
        return {p, std::errc::result_out_of_range};
    }
    value = read;
    return {p, std::errc{}};
}

std::string shortestTextByPrintf(double value) {
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) {
        return sign + "nan";
    }
    if (std::isinf(value)) {
        return sign + "inf";
    }
    if (value == 0.0) {
        return sign + "0";
    }
    const Decimal d = shortestDigits(std::fabs(value));
    const int n = static_cast<int>(d.digits.size());
    const int e = d.exponent;

    std::string fixed;
    if (e >= n - 1) {
        // A whole number is written out exactly, as long as the shortest digits padded with
        // zeros (the standard form does the same).
        std::array<char, 320> whole{};
        std::snprintf(whole.data(), whole.size(), "%.0f", std::fabs(value));
        fixed = whole.data();
    } else if (e >= 0) {
        const auto point = static_cast<std::size_t>(e + 1);
        fixed = d.digits.substr(0, point) + "." + d.digits.substr(point);
    } else {
        fixed = "0." + std::string(static_cast<std::size_t>(-e - 1), '0') + d.digits;
    }

    std::string scientific(1, d.digits[0]);
    if (n > 1) {
        scientific += "." + d.digits.substr(1);
    }
    std::array<char, 16> exponent{}; // "e-324" at most; room for any int, so no warning
    std::snprintf(exponent.data(), exponent.size(), "e%c%02d", e < 0 ? '-' : '+', std::abs(e));
    scientific += exponent.data();

    // The fewer characters; fixed when both have as many.
    return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

} // namespace detail

#if defined(__cpp_lib_to_chars)

std::from_chars_result parseDouble(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}

std::string shortestText(double value) {
    std::array<char, 64> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return error == std::errc{} ? std::string(buffer.data(), end) : std::string("nan");
}

#else

std::from_chars_result parseDouble(const char* first, const char* last, double& value) {
    return detail::parseDoubleByStrtod(first, last, value);
}

std::string shortestText(double value) {
    return detail::shortestTextByPrintf(value);
}

#endif

} // namespace engine
