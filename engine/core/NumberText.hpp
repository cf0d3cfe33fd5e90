// Doubles from and to text, as std::from_chars and std::to_chars do it. The browser toolchain's
// C++ library has only their integer forms, so there the same results come from strtod and
// printf (both exact in its C library); everywhere else the standard ones are used.
#pragma once

#include <charconv>
#include <string>

namespace engine {

// std::from_chars(first, last, value) for a double, general format: an optional '-', digits
// with an optional point and exponent, or inf, infinity, nan, nan(chars). A finite text whose
// value overflows, or rounds to zero from non-zero digits, is result_out_of_range and leaves
// `value` as it was.
[[nodiscard]] std::from_chars_result parseDouble(const char* first, const char* last,
                                                 double& value);

// std::to_chars(first, last, value) for a double: the fewest characters that read back to the
// same bits, fixed or scientific ("0.1", "1e+20", "-0", "inf", "nan").
[[nodiscard]] std::string shortestText(double value);

namespace detail {
// The forms built on strtod and printf, compiled everywhere so that they can be compared with
// the standard ones.
[[nodiscard]] std::from_chars_result parseDoubleByStrtod(const char* first, const char* last,
                                                         double& value);
[[nodiscard]] std::string shortestTextByPrintf(double value);
} // namespace detail

} // namespace engine
