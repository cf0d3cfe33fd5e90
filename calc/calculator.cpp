// Tokenizer, shunting-yard conversion and RPN evaluation of the expression evaluator.
//
// One conversion routine serves both entry points. toRPN feeds it into a queue of heap tokens;
// calculate feeds it straight into a value stack, so the game's hot path builds no tokens and no
// map. Both share the operator semantics below, so they cannot drift apart.
#include "calc/calculator.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#if __has_include(<memory_resource>)
#include <memory_resource>
#endif
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using Vars = std::map<std::string, double>;

// Byte classes of the C locale, looked up by unsigned byte so that no negative char reaches a
// classification routine.
enum : std::uint8_t { kSpace = 1, kDigit = 2, kName = 4, kBracket = 8 };

constexpr auto kClasses = [] {
    std::array<std::uint8_t, 256> table{};
    for (const unsigned char c : {' ', '\t', '\n', '\v', '\f', '\r'}) {
        table[c] = kSpace;
    }
    for (int c = '0'; c <= '9'; ++c) {
        table[c] = kDigit;
    }
    for (int c = 'a'; c <= 'z'; ++c) {
        table[c] = kName;
        table[c - 'a' + 'A'] = kName;
    }
    table['_'] = kName;
    table['('] = kBracket;
    table[')'] = kBracket;
    return table;
}();

[[nodiscard]] std::uint8_t classOf(char c) {
    return kClasses[static_cast<unsigned char>(c)];
}

[[nodiscard]] const char* skipSpace(const char* p) {
    while (classOf(*p) == kSpace) {
        ++p;
    }
    return p;
}

enum class Op : std::uint8_t { open, add, sub, mul, div, mod, pow, shl, shr, unknown };

[[nodiscard]] Op opOf(std::string_view text) {
    if (text.size() == 1) {
        switch (text[0]) {
        case '(':
            return Op::open;
        case '+':
            return Op::add;
        case '-':
            return Op::sub;
        case '*':
            return Op::mul;
        case '/':
            return Op::div;
        case '%':
            return Op::mod;
        case '^':
            return Op::pow;
        default:
            return Op::unknown;
        }
    }
    if (text == "<<") {
        return Op::shl;
    }
    if (text == ">>") {
        return Op::shr;
    }
    return Op::unknown;
}

// The built-in table as a switch; unknown texts count 0, as in the map version.
[[nodiscard]] int builtinPrecedence(Op op) {
    switch (op) {
    case Op::open:
        return -1;
    case Op::shl:
    case Op::shr:
        return 1;
    case Op::add:
    case Op::sub:
        return 2;
    case Op::mul:
    case Op::div:
    case Op::mod:
        return 3;
    case Op::pow:
        return 4;
    case Op::unknown:
        return 0;
    }
    return 0;
}

// Everything that can go wrong while applying an operator.
enum class Fault : std::uint8_t {
    none,
    invalidEquation,
    unknownOperator,
    operandRange,
    shiftCount,
    remainderByZero,
};

[[nodiscard]] std::string quoted(std::string_view head, std::string_view text,
                                 std::string_view tail) {
    std::string message;
    message.reserve(head.size() + text.size() + tail.size());
    message.append(head).append(text).append(tail);
    return message;
}

[[noreturn]] void fail(Fault fault, std::string_view text) {
    switch (fault) {
    case Fault::invalidEquation:
        throw std::domain_error("Invalid equation.");
    case Fault::unknownOperator:
        throw std::domain_error(quoted("Unknown operator: '", text, "'."));
    case Fault::operandRange:
        throw std::domain_error(
            quoted("Operand outside the 32-bit integer range for '", text, "'."));
    case Fault::shiftCount:
        throw std::domain_error(quoted("Shift count outside 0 to 31 for '", text, "'."));
    case Fault::remainderByZero:
        throw std::domain_error("Division by zero in '%'.");
    case Fault::none:
        break;
    }
    throw std::logic_error("calculator: no fault to report");
}

// Drops the fraction toward zero; false when the result would not fit, NaN and infinities
// included (converting those is undefined).
[[nodiscard]] bool truncate32(double v, std::int32_t& out) {
    if (!(v > -2147483649.0 && v < 2147483648.0)) {
        return false;
    }
    out = static_cast<std::int32_t>(v);
    return true;
}

[[nodiscard]] Fault shiftOperands(double left, double right, std::int32_t& value, int& count) {
    if (!truncate32(left, value)) {
        return Fault::operandRange;
    }
    if (!(right > -1.0 && right < 32.0)) {
        return Fault::shiftCount;
    }
    count = static_cast<int>(right);
    return Fault::none;
}

[[nodiscard]] Fault apply(Op op, double left, double right, double& out) {
    switch (op) {
    case Op::add:
        out = left + right;
        return Fault::none;
    case Op::sub:
        out = left - right;
        return Fault::none;
    case Op::mul:
        out = left * right;
        return Fault::none;
    case Op::div:
        out = left / right;
        return Fault::none;
    case Op::pow:
        out = std::pow(left, right);
        return Fault::none;
    case Op::shl:
    case Op::shr: {
        std::int32_t value = 0;
        int count = 0;
        if (const Fault fault = shiftOperands(left, right, value, count); fault != Fault::none) {
            return fault;
        }
        // Shifting the unsigned pattern keeps an overflowing left shift defined.
        out = op == Op::shl ? static_cast<std::int32_t>(static_cast<std::uint32_t>(value) << count)
                            : value >> count;
        return Fault::none;
    }
    case Op::mod: {
        std::int32_t a = 0;
        std::int32_t b = 0;
        if (!truncate32(left, a) || !truncate32(right, b)) {
            return Fault::operandRange;
        }
        if (b == 0) {
            return Fault::remainderByZero;
        }
        // INT32_MIN % -1 overflows in the division; every remainder by -1 is 0.
        out = b == -1 ? 0 : a % b;
        return Fault::none;
    }
    case Op::open:
    case Op::unknown:
        return Fault::unknownOperator;
    }
    return Fault::unknownOperator;
}

#if __has_include(<memory_resource>)
template <class T>
using ScratchVector = std::pmr::vector<T>;

// Working memory of one call: the stacks of a game-sized text stay in this buffer, longer texts
// spill over to the heap.
struct Scratch {
    static constexpr std::size_t kDepth = 32;
    std::array<std::byte, 2048> buffer;
    std::pmr::monotonic_buffer_resource arena{buffer.data(), buffer.size()};

    template <class T>
    [[nodiscard]] ScratchVector<T> stack() {
        ScratchVector<T> v(&arena);
        v.reserve(kDepth);
        return v;
    }
};
#else
template <class T>
using ScratchVector = std::vector<T>;

// The browser's C++ library has no memory resources: there the stacks live on the heap.
struct Scratch {
    static constexpr std::size_t kDepth = 32;

    template <class T>
    [[nodiscard]] ScratchVector<T> stack() {
        ScratchVector<T> v;
        v.reserve(kDepth);
        return v;
    }
};
#endif

// An entry of the operator stack. The text points into the expression, or at a literal "(".
struct Pending {
    std::string_view text;
    Op op;
    int precedence;
};

// Digit runs short enough to be exact integers are read here; anything strtod might read
// further (a fraction, an exponent, a hex prefix, a long run) goes to strtod itself.
[[nodiscard]] const char* readNumber(const char* p, double& value) {
    const char* q = p;
    std::uint64_t whole = 0;
    while (classOf(*q) == kDigit) {
        whole = whole * 10 + static_cast<std::uint64_t>(*q - '0');
        ++q;
        if (q - p > 15) {
            break;
        }
    }
    const char next = *q;
    const bool plain = q - p <= 15 && next != '.' && next != 'e' && next != 'E' &&
                       !(*p == '0' && (next == 'x' || next == 'X'));
    if (plain) {
        value = static_cast<double>(whole);
        return q;
    }
    char* end = nullptr;
    value = std::strtod(p, &end);
    return end;
}

// What the conversion reads. Tokens, with any C-locale white space between them skipped:
//
//   number    a digit, then what strtod takes from there (fraction, exponent, hex: "0x10")
//   name      letters and '_', no digits: a variable, looked up in the map (none: an error)
//   bracket   "(" or ")"
//   operator  a run of every other byte: "+-" and "*-" are one token each; known are
//             << >> (precedence 1), + - (2), * / % (3), ^ (4), or what a given table says,
//             and an unknown run converts and fails only when it is applied
//
// and how they combine, no more strictly than a shunting yard does:
//
//   expression  = { item }                      the value is the last one left ("1 2" is 2)
//   item        = number | name | "(" expression ")" | operator
//   sign        = an operator where an operand is due (at the start or after an operator;
//                 brackets change nothing): only "+" or "-", read as a 0 before it, so it binds
//                 as the binary one does: -2^2 is 0-(2^2) = -4, and (-3) is -3
//
// Every operator is left-associative, ^ included (2^3^2 is 64): an operator first takes off
// the stack every pending one of the same or a higher precedence. A ")" with no "(" fails at
// once; a "(" never closed is applied as an operator at the end and fails there.
//
// The shunting-yard conversion. Precedence maps an operator text and its kind to a number; Sink
// takes number(double) and op(const Pending&) in queue order. Conversion faults throw at once.
template <class Precedence, class Sink>
void convert(const char* p, const Vars* vars, const Precedence& precedence, Sink& sink,
             Scratch& scratch) {
    ScratchVector<Pending> stack = scratch.stack<Pending>();
    bool operandExpected = true;
    p = skipSpace(p);
    while (*p != '\0') {
        const std::uint8_t kind = classOf(*p);
        if (kind == kDigit) {
            double value = 0;
            p = readNumber(p, value);
            sink.number(value);
            operandExpected = false;
        } else if (kind == kName) {
            if (vars == nullptr) {
                throw std::domain_error("Detected variable, but the variable map is null.");
            }
            const char* end = p + 1;
            while (classOf(*end) == kName) {
                ++end;
            }
            const std::string name(p, end);
            const auto found = vars->find(name);
            if (found == vars->end()) {
                throw std::domain_error(quoted("Unable to find the variable '", name, "'."));
            }
            sink.number(found->second);
            operandExpected = false;
            p = end;
        } else if (*p == '(') {
            const std::string_view text = "(";
            stack.push_back({text, Op::open, precedence(text, Op::open)});
            ++p;
        } else if (*p == ')') {
            while (true) {
                if (stack.empty()) {
                    throw std::domain_error("Closing bracket ')' without an opening bracket.");
                }
                const Pending top = stack.back();
                stack.pop_back();
                if (top.op == Op::open) {
                    break;
                }
                sink.op(top);
            }
            ++p;
        } else {
            const char* end = p + 1;
            while (*end != '\0' && classOf(*end) == 0) {
                ++end;
            }
            const std::string_view text(p, static_cast<std::size_t>(end - p));
            const Op op = opOf(text);
            if (operandExpected) {
                if (op != Op::add && op != Op::sub) {
                    throw std::domain_error(quoted("Unrecognized unary operator: '", text, "'."));
                }
                sink.number(0.0);
            }
            const int rank = precedence(text, op);
            while (!stack.empty() && rank <= stack.back().precedence) {
                sink.op(stack.back());
                stack.pop_back();
            }
            stack.push_back({text, op, rank});
            operandExpected = true;
            p = end;
        }
        p = skipSpace(p);
    }
    while (!stack.empty()) {
        sink.op(stack.back());
        stack.pop_back();
    }
}

// Builds the owning token queue of toRPN.
struct QueueSink {
    TokenQueue_t queue;
    void number(double value) { queue.push(std::make_unique<Token<double>>(value)); }
    void op(const Pending& pending) {
        queue.push(std::make_unique<Token<std::string>>(std::string(pending.text)));
    }
};

// Evaluates while converting. An evaluation fault is held back until the conversion has run to
// the end, because a conversion fault later in the text takes precedence over it.
struct ValueSink {
    explicit ValueSink(ScratchVector<double> stack) : values(std::move(stack)) {}

    ScratchVector<double> values;
    Fault fault = Fault::none;
    std::string_view faultText;

    void number(double value) {
        if (fault == Fault::none) {
            values.push_back(value);
        }
    }
    void op(const Pending& pending) {
        if (fault != Fault::none) {
            return;
        }
        if (values.size() < 2) {
            fault = Fault::invalidEquation;
            return;
        }
        const double right = values.back();
        values.pop_back();
        fault = apply(pending.op, values.back(), right, values.back());
        faultText = pending.text;
    }
};

[[noreturn]] void failNoValue() {
    throw std::domain_error("The expression has no value.");
}

} // namespace

const std::map<std::string, int>& calculator::precedences() {
    static const std::map<std::string, int> table{
        {"(", -1}, {"<<", 1}, {">>", 1}, {"+", 2}, {"-", 2}, {"*", 3}, {"/", 3}, {"%", 3}, {"^", 4},
    };
    return table;
}

TokenQueue_t calculator::toRPN(const char* expr, const std::map<std::string, double>* vars,
                               std::map<std::string, int> opPrecedence) {
    const auto precedence = [&opPrecedence](std::string_view text, Op) {
        const auto found = opPrecedence.find(std::string(text));
        return found == opPrecedence.end() ? 0 : found->second;
    };
    QueueSink sink;
    Scratch scratch;
    convert(expr, vars, precedence, sink, scratch);
    return std::move(sink.queue);
}

double calculator::evaluate(TokenQueue_t rpn) {
    Scratch scratch;
    ScratchVector<double> values = scratch.stack<double>();
    while (!rpn.empty()) {
        const std::unique_ptr<TokenBase> token = std::move(rpn.front());
        rpn.pop();
        if (token == nullptr) {
            throw std::domain_error("Invalid token.");
        }
        if (const auto* op = dynamic_cast<const Token<std::string>*>(token.get())) {
            if (values.size() < 2) {
                fail(Fault::invalidEquation, op->val);
            }
            const double right = values.back();
            values.pop_back();
            if (const Fault fault = apply(opOf(op->val), values.back(), right, values.back());
                fault != Fault::none) {
                fail(fault, op->val);
            }
        } else if (const auto* number = dynamic_cast<const Token<double>*>(token.get())) {
            values.push_back(number->val);
        } else {
            throw std::domain_error("Invalid token.");
        }
    }
    if (values.empty()) {
        failNoValue();
    }
    return values.back();
}

double calculator::calculate(const char* expr, const std::map<std::string, double>* vars) {
    const auto precedence = [](std::string_view, Op op) { return builtinPrecedence(op); };
    Scratch scratch;
    ValueSink sink(scratch.stack<double>());
    convert(expr, vars, precedence, sink, scratch);
    if (sink.fault != Fault::none) {
        fail(sink.fault, sink.faultText);
    }
    if (sink.values.empty()) {
        failNoValue();
    }
    return sink.values.back();
}
