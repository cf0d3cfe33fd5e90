// Template compilation and the two-level (sum of products) evaluator it feeds.
#include "puzzle/SchemaProgram.hpp"

#include <stdexcept>

namespace puzzle {
namespace {

[[noreturn]] void reject(std::string_view schema, std::size_t pos, std::string_view why) {
    throw std::invalid_argument("malformed template \"" + std::string(schema) + "\" at " +
                                std::to_string(pos) + ": " + std::string(why));
}

} // namespace

SchemaProgram SchemaProgram::compile(std::string_view schema) {
    SchemaProgram program;
    bool operandNext = true; // what the infix grammar allows at this position
    int depth = 0;
    int operands = 0;
    for (std::size_t pos = 0; pos < schema.size(); ++pos) {
        const char c = schema[pos];
        if (c == 'a' || c == 'o') {
            if (pos + 1 >= schema.size() || schema[pos + 1] < '1' || schema[pos + 1] > '9') {
                reject(schema, pos, "a slot needs a number from 1 to 9");
            }
            if (pos + 2 < schema.size() && schema[pos + 2] >= '0' && schema[pos + 2] <= '9') {
                reject(schema, pos, "slot numbers have one digit");
            }
            const bool isOperand = c == 'a';
            if (isOperand != operandNext) {
                reject(schema, pos,
                       isOperand ? "operand where an operator belongs"
                                 : "operator where an operand belongs");
            }
            // Slots are numbered from the left: a1 o1 a2 o2 ... each once.
            const int number = schema[pos + 1] - '0';
            if (number != (isOperand ? operands + 1 : operands)) {
                reject(schema, pos, "slots must run a1 o1 a2 o2 ... in order");
            }
            operands += isOperand ? 1 : 0;
            program.steps_.push_back(
                {isOperand ? Kind::Operand : Kind::Operator, static_cast<std::uint8_t>(number)});
            operandNext = !isOperand;
            ++pos;
        } else if (c == '(') {
            if (!operandNext) {
                reject(schema, pos, "\"(\" after an operand");
            }
            if (++depth > kMaxDepth) {
                reject(schema, pos, "brackets nested too deep");
            }
            program.steps_.push_back({Kind::Open, 0});
        } else if (c == ')') {
            if (operandNext) {
                reject(schema, pos, "\")\" where an operand belongs");
            }
            if (--depth < 0) {
                reject(schema, pos, "\")\" without \"(\"");
            }
            program.steps_.push_back({Kind::Close, 0});
        } else {
            reject(schema, pos, "unexpected character");
        }
    }
    if (operandNext) {
        reject(schema, schema.size(), "the template ends without an operand");
    }
    if (operands < 2) {
        reject(schema, schema.size(), "a template needs at least two operands");
    }
    if (depth != 0) {
        reject(schema, schema.size(), "unclosed \"(\"");
    }
    return program;
}

double SchemaProgram::evaluate(const SlotDraw& draw) const {
    // Per bracket level: the sum so far, the product in progress and the pending operators.
    // Folding only at "+", "-" and ")" gives the shunting-yard's left-associative grouping.
    struct Level {
        double sum;
        double term;
        std::uint8_t addOp;
        std::uint8_t mulOp;
        bool hasSum;
        bool mulPending;
    };
    std::array<Level, kMaxDepth + 1> levels;
    int depth = 0;
    levels[0] = {};

    const auto fold = [](const Level& level) {
        if (!level.hasSum) {
            return level.term;
        }
        return level.addOp == 0 ? level.sum + level.term : level.sum - level.term;
    };
    const auto take = [](Level& level, double value) {
        if (level.mulPending) {
            level.term = level.mulOp == 2 ? level.term * value : level.term / value;
            level.mulPending = false;
        } else {
            level.term = value;
        }
    };

    for (const Step& step : steps_) {
        Level& level = levels[static_cast<std::size_t>(depth)];
        switch (step.kind) {
        case Kind::Operand:
            take(level, static_cast<double>(draw.digit[step.slot]));
            break;
        case Kind::Operator: {
            const auto op = static_cast<std::uint8_t>(draw.op[step.slot] & 3u);
            if (op >= 2) {
                level.mulOp = op;
                level.mulPending = true;
            } else {
                level.sum = fold(level);
                level.hasSum = true;
                level.addOp = op;
            }
            break;
        }
        case Kind::Open:
            ++depth;
            levels[static_cast<std::size_t>(depth)] = {};
            break;
        case Kind::Close: {
            const double value = fold(level);
            --depth;
            take(levels[static_cast<std::size_t>(depth)], value);
            break;
        }
        }
    }
    return fold(levels[0]);
}

std::string SchemaProgram::format(const SlotDraw& draw) const {
    static constexpr std::array<char, 4> kSymbols{'+', '-', '*', '/'};
    std::string text;
    text.reserve(steps_.size());
    for (const Step& step : steps_) {
        switch (step.kind) {
        case Kind::Operand:
            text += static_cast<char>('0' + draw.digit[step.slot]);
            break;
        case Kind::Operator:
            text += kSymbols[draw.op[step.slot] & 3u];
            break;
        case Kind::Open:
            text += '(';
            break;
        case Kind::Close:
            text += ')';
            break;
        }
    }
    return text;
}

} // namespace puzzle
