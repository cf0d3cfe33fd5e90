// A template compiled once, so that each filling attempt evaluates its drawn digits and
// operators directly instead of formatting, substituting and parsing a text.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace puzzle {

// One attempt's draws, indexed by slot number 1..11 (index 0 unused).
struct SlotDraw {
    std::array<std::uint8_t, 12> digit{}; // 0..9
    std::array<std::uint8_t, 12> op{};    // 0 "+", 1 "-", 2 "*", 3 "/"
};

// One attempt's value in double precision, and whether it divided by zero on the way: an
// infinity divided away later leaves a finite value that answers nothing.
struct Evaluation {
    double value = 0;
    bool dividesByZero = false; // some "/" had a right operand equal to 0
};

// An exact value; the denominator is never 0, either sign may be negative.
struct Fraction {
    std::int64_t numerator = 0;
    std::int64_t denominator = 1;

    [[nodiscard]] bool isWhole() const { return numerator % denominator == 0; }
};

class SchemaProgram {
public:
    // Accepts a template: a1 o1 a2 ... a(n) in this order, 2 <= n <= 9, with at most kMaxPairs
    // balanced bracket pairs that each hold an expression; throws std::invalid_argument for
    // anything else.
    [[nodiscard]] static SchemaProgram compile(std::string_view schema);

    // The value that calculator::calculate gives for format(draw), bit for bit: same
    // grouping, left to right, "*" and "/" before "+" and "-".
    [[nodiscard]] Evaluation evaluate(const SlotDraw& draw) const;

    // evaluate() of kLanes draws at once, each lane bit for bit what evaluate gives for its
    // draw: the lanes run side by side and every operator is chosen without a branch, so one
    // lane's divisions do not wait for another's and no guess about an operator goes wrong.
    static constexpr std::size_t kLanes = 2;
    void evaluateLanes(const std::array<SlotDraw, kLanes>& draws,
                       std::array<Evaluation, kLanes>& out) const;

    // The exact value of format(draw) in fractions; nothing when a divisor is exactly 0.
    // Single digits and at most eight operators keep every numerator and denominator below
    // 2^8 * 9^9 < 2^37, so 64 bits never overflow.
    [[nodiscard]] std::optional<Fraction> exactValue(const SlotDraw& draw) const;

    // The filled text: each slot replaced by its digit or operator symbol.
    [[nodiscard]] std::string format(const SlotDraw& draw) const;

    static constexpr int kMaxPairs = 32;

    // The template's operands a1 ... a(n): the slots above them are never read.
    [[nodiscard]] std::size_t operandCount() const { return operands_; }

private:
    enum class Kind : std::uint8_t { Operand, Operator, Open, Close };
    struct Step {
        Kind kind;
        std::uint8_t slot; // operand or operator slot number; unused for brackets
    };

    // One bracket level's run: elements [first, first + count), the first without operator.
    struct Sequence {
        std::uint16_t first;
        std::uint8_t count;
    };
    // A digit slot (1..11) or kGroupBase + an earlier run, and the operator slot before it.
    struct Element {
        std::uint8_t value;
        std::uint8_t opSlot;
    };
    static constexpr std::size_t kGroupBase = 12;

    void buildSequences();

    std::vector<Step> steps_;         // the template's tokens, for format()
    std::vector<Sequence> sequences_; // innermost runs first, the whole expression last
    std::vector<Element> elements_;
    std::size_t operands_ = 0;
};

} // namespace puzzle
