// The evaluator's rules, one after the other: read a token, move operators by precedence, then
// fold the queue with a stack of values.
#include "tests/calc/support/LiteralCalculator.hpp"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <queue>
#include <stack>
#include <stdexcept>
#include <vector>

namespace calc_testing {
namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
// Where an operator text ends.
bool endsOperator(char c) {
    // The terminator counts as an end, so the loop that gathers operator characters stops at the
    // end of the string. Signs are not listed, so "<<" is read as one operator, and so is "*-".
    return c == '\0' || isSpace(c) || isDigit(c) || isNameChar(c) || c == '(' || c == ')';
}

// When isNumber is false, text holds the operator and number is unused.
struct Item {
    bool isNumber = false;
    double number = 0;
    std::string text;
};

// Turns the infix text into postfix order: "2+3*4" becomes 2 3 4 * +. A null vars is accepted as
// long as no name appears.
std::queue<Item> toQueue(const char* p, const std::map<std::string, double>* vars) {
    // Not const, because [] inserts an operator it does not know with precedence 0. That ranks
    // above "(" and below the rest, so such an operator is queued like any other and only
    // applyOperator rejects it.
    std::map<std::string, int> precedence{
        {"(", -1}, {"<<", 1}, {">>", 1}, {"+", 2}, {"-", 2}, {"*", 3}, {"/", 3}, {"%", 3}, {"^", 4},
    };
    std::queue<Item> out;
    std::stack<std::string> pending;
    // True at the start and after an operator. An opening bracket leaves it alone, so the minus in
    // "(-3)" is still a sign.
    bool operandExpected = true;
    while (isSpace(*p)) {
        ++p;
    }
    while (*p != '\0') {
        if (isDigit(*p)) {
            char* end = nullptr;
            // The first character is a digit, so strtod consumes at least one character and the
            // loop moves on. It also takes fractions and exponents, as in "1.5e3".
            out.push({true, std::strtod(p, &end), {}});
            p = end;
            operandExpected = false;
        } else if (isNameChar(*p)) {
            if (vars == nullptr) {
                throw std::domain_error("Detected variable, but the variable map is null.");
            }
            std::string name;
            while (isNameChar(*p)) {
                name += *p++;
            }
            if (vars->count(name) == 0) {
                throw std::domain_error("Unable to find the variable '" + name + "'.");
            }
            out.push({true, vars->at(name), {}});
            operandExpected = false;
        } else if (*p == '(') {
            pending.push("(");
            ++p;
        } else if (*p == ')') {
            for (;;) {
                if (pending.empty()) {
                    throw std::domain_error("Closing bracket ')' without an opening bracket.");
                }
                const std::string top = pending.top();
                pending.pop();
                if (top == "(") {
                    break;
                }
                out.push({false, 0, top});
            }
            ++p;
        } else {
            std::string text(1, *p++);
            while (!endsOperator(*p)) {
                text += *p++;
            }
            if (operandExpected) {
                if (text != "-" && text != "+") {
                    throw std::domain_error("Unrecognized unary operator: '" + text + "'.");
                }
                // A sign becomes a subtraction from or an addition to zero: "-2^2" is queued as 0
                // 2 2 ^ - and gives -4.
                out.push({true, 0.0, {}});
            }
            // Equal precedence pops too, so operators group from the left, "^" included: "2^3^2"
            // is 8^2 = 64. The -1 of "(" stops the loop at an open bracket.
            while (!pending.empty() && precedence[text] <= precedence[pending.top()]) {
                out.push({false, 0, pending.top()});
                pending.pop();
            }
            pending.push(text);
            operandExpected = true;
        }
        while (isSpace(*p)) {
            ++p;
        }
    }
    // An unclosed "(" is queued here as well, and the fold then throws on it.
    while (!pending.empty()) {
        out.push({false, 0, pending.top()});
        pending.pop();
    }
    return out;
}

// Truncation toward zero into the 32-bit range, or a failure for the operator.
std::int64_t whole32(double v, const std::string& op) {
    const double t = std::trunc(v);
    // Written as a negated range so that NaN, which fails both comparisons, is rejected before the
    // cast.
    if (!(t >= -2147483648.0 && t <= 2147483647.0)) {
        throw std::domain_error("Operand outside the 32-bit integer range for '" + op + "'.");
    }
    return static_cast<std::int64_t>(t);
}

double applyOperator(const std::string& op, double left, double right, bool& dividedByZero) {
    if (op == "+") {
        return left + right;
    }
    if (op == "-") {
        return left - right;
    }
    if (op == "*") {
        return left * right;
    }
    if (op == "/") {
        // The flag stays set once raised. The division still goes ahead and yields an infinity or
        // NaN instead of throwing.
        dividedByZero = dividedByZero || right == 0.0;
        return left / right;
    }
    if (op == "^") {
        return std::pow(left, right);
    }
    if (op == "<<" || op == ">>") {
        const std::int64_t value = whole32(left, op);
        const double count = std::trunc(right);
        if (!(count >= 0.0 && count <= 31.0)) {
            throw std::domain_error("Shift count outside 0 to 31 for '" + op + "'.");
        }
        const double scale = std::ldexp(1.0, static_cast<int>(count));
        if (op == ">>") {
            // Floor rounds down for negative values, as an arithmetic shift does: -5 >> 1 is
            // floor(-2.5) = -3.
            return std::floor(static_cast<double>(value) / scale);
        }
        // The low 32 bits of the product, read as a signed number.
        const auto low = static_cast<std::uint32_t>(value * static_cast<std::int64_t>(scale));
        // For 1 << 31 the low bits are 2147483648, which reads as -2147483648.
        return low >= 0x80000000u ? static_cast<double>(low) - 4294967296.0
                                  : static_cast<double>(low);
    }
    if (op == "%") {
        const std::int64_t a = whole32(left, op);
        const std::int64_t b = whole32(right, op);
        // Tested after truncation, so a right operand of 0.5 throws too.
        if (b == 0) {
            throw std::domain_error("Division by zero in '%'.");
        }
        // The remainder takes the sign of the left operand: -7 % 3 is -7 - 3 * -2 = -1. In 64
        // bits, -2147483648 / -1 cannot overflow.
        return static_cast<double>(a - b * (a / b));
    }
    throw std::domain_error("Unknown operator: '" + op + "'.");
}

} // namespace

// The whole text is queued before anything is computed, so a tokenizing error is reported ahead of
// an arithmetic one.
LiteralResult literalCalculate(const char* expr, const std::map<std::string, double>* vars) {
    std::queue<Item> queue = toQueue(expr, vars);
    std::vector<double> values;
    LiteralResult result;
    while (!queue.empty()) {
        const Item item = queue.front();
        queue.pop();
        if (item.isNumber) {
            values.push_back(item.number);
            continue;
        }
        // A missing operand ends here, as in "2+", where only one value is on the stack.
        if (values.size() < 2) {
            throw std::domain_error("Invalid equation.");
        }
        // The right operand was pushed last, so it comes off first; swapping the two would turn
        // 7-2 into 2-7.
        const double right = values.back();
        values.pop_back();
        const double left = values.back();
        values.pop_back();
        values.push_back(applyOperator(item.text, left, right, result.dividedByZero));
    }
    if (values.empty()) {
        throw std::domain_error("The expression has no value.");
    }
    result.value = values.back();
    return result;
}

} // namespace calc_testing
