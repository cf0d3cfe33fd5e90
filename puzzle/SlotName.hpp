// The text of a template slot: "a3" for operand slot 3, "o2" for operator slot 2.
#pragma once

#include <string>

namespace puzzle {

// Appended rather than written "a" + std::to_string(k), which draws false -Wrestrict warnings
// from GCC 12 at -O3.
[[nodiscard]] inline std::string slotName(char kind, int number) {
    std::string name(1, kind);
    name += std::to_string(number);
    return name;
}

} // namespace puzzle
