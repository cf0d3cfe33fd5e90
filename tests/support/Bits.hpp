// A double's bits, for comparisons bit for bit (std::bit_cast is missing from the browser
// build's C++ library).
#pragma once

#include <cstdint>
#include <cstring>

namespace testing_support {

[[nodiscard]] inline std::uint64_t bitsOf(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace testing_support
