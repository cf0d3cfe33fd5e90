// A template compiled once, so that each filling attempt evaluates its drawn digits and
// operators directly instead of formatting, substituting and parsing a text.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace puzzle {

// One attempt's draws, indexed by slot number 1..11 (index 0 unused).
struct SlotDraw {
    std::array<std::uint8_t, 12> digit{}; // 0..9
    std::array<std::uint8_t, 12> op{};    // 0 "+", 1 "-", 2 "*", 3 "/"
};

class SchemaProgram {
public:
    // Accepts a template: a1 o1 a2 ... a(n) in this order, 2 <= n <= 9, with balanced brackets
    // that each hold an expression; throws std::invalid_argument for anything else.
    [[nodiscard]] static SchemaProgram compile(std::string_view schema);

    // The value that calculator::calculate gives for format(draw), bit for bit: same
    // grouping, left to right, "*" and "/" before "+" and "-".
    [[nodiscard]] double evaluate(const SlotDraw& draw) const;

    // The filled text: each slot replaced by its digit or operator symbol.
    [[nodiscard]] std::string format(const SlotDraw& draw) const;

    static constexpr int kMaxDepth = 32;

private:
    enum class Kind : std::uint8_t { Operand, Operator, Open, Close };
    struct Step {
        Kind kind;
        std::uint8_t slot; // operand or operator slot number; unused for brackets
    };

    std::vector<Step> steps_;
};

} // namespace puzzle
