// Template compilation and the two-level (sum of products) evaluator it feeds.
#include "puzzle/SchemaProgram.hpp"

#include <stdexcept>

namespace puzzle {
namespace {

// Checks a template, turns it into tokens and flat runs of elements, and then computes or prints
// it for given digits and operators. compile fills steps_ and calls buildSequences, which stores
// inner runs before the runs that use them. The evaluators can therefore go through sequences_
// once, saving each run's value where later runs look it up, and take the last value as the
// result. evaluate, evaluateLanes and exactValue repeat the same fold, so a change to grouping or
// operator codes must be made in all three, and in format's symbols.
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
    int pairs = 0;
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
            // An operator carries the number of the operand before it, so after a2 only o2 is
            // accepted. With the single-digit rule this also caps a template at nine operands.
            if (number != (isOperand ? operands + 1 : operands)) {
                reject(schema, pos, "slots must run a1 o1 a2 o2 ... in order");
            }
            operands += isOperand ? 1 : 0;
            program.steps_.push_back(
                {isOperand ? Kind::Operand : Kind::Operator, static_cast<std::uint8_t>(number)});
            operandNext = !isOperand;
            // Steps over the slot's digit, which would otherwise be rejected as an unexpected
            // character.
            ++pos;
        } else if (c == '(') {
            // Brackets leave operandNext unchanged: after "(" an operand is still due, after ")"
            // an operator. That is how "()" and "(a1)(" are both refused.
            if (!operandNext) {
                reject(schema, pos, "\"(\" after an operand");
            }
            ++depth;
            // Each pair becomes one run and needs one place in the evaluators' fixed-size values
            // arrays, which this limit keeps from overflowing.
            if (++pairs > kMaxPairs) {
                reject(schema, pos, "more bracket pairs than a template can hold");
            }
            program.steps_.push_back({Kind::Open, 0});
        } else if (c == ')') {
            if (operandNext) {
                reject(schema, pos, "\")\" where an operand belongs");
            }
            // Checked at each ")" because a text such as "a1)o1(a2" ends with a depth of 0 all the
            // same.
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
    program.operands_ = static_cast<std::size_t>(operands);
    program.buildSequences();
    return program;
}

void SchemaProgram::buildSequences() {
    // Each bracket level becomes one flat run of elements, stored after the runs it encloses.
    std::vector<std::vector<Element>> open(1);
    // The operator in front of each open "(", set aside while the operators inside the bracket use
    // pendingOp.
    std::vector<std::uint8_t> opBeforeGroup;
    std::uint8_t pendingOp = 0;
    const auto close = [this](const std::vector<Element>& run) {
        // The start is recorded before the elements are appended. The returned number is the run's
        // place in values: 12 for the first run, 13 for the second.
        sequences_.push_back(
            {static_cast<std::uint16_t>(elements_.size()), static_cast<std::uint8_t>(run.size())});
        elements_.insert(elements_.end(), run.begin(), run.end());
        return static_cast<std::uint8_t>(kGroupBase + sequences_.size() - 1);
    };
    // For "a1o1(a2o2a3)" the bracket closes first as run 12, holding a2 and then a3 with o2. The
    // outer run follows as 13, holding a1 and then value 12 with o1.
    for (const Step& step : steps_) {
        switch (step.kind) {
        case Kind::Operand:
            open.back().push_back({step.slot, pendingOp});
            pendingOp = 0;
            break;
        case Kind::Operator:
            pendingOp = step.slot;
            break;
        case Kind::Open:
            open.emplace_back();
            opBeforeGroup.push_back(pendingOp);
            pendingOp = 0;
            break;
        case Kind::Close: {
            // The run must be stored before the pop, since close reads it by reference.
            const std::uint8_t group = close(open.back());
            open.pop_back();
            open.back().push_back({group, opBeforeGroup.back()});
            opBeforeGroup.pop_back();
            break;
        }
        }
    }
    close(open.back());
}

Evaluation SchemaProgram::evaluate(const SlotDraw& draw) const {
    // Slots 1..11 hold the digits, kGroupBase on the values of the finished runs.
    std::array<double, kGroupBase + kMaxPairs + 1> values;
    for (std::size_t slot = 1; slot < kGroupBase; ++slot) {
        values[slot] = draw.digit[slot];
    }
    bool zeroDivisor = false;
    // Counts up in the order in which close numbered the runs, so a group's value is in place
    // before an element refers to it.
    std::size_t next = kGroupBase;
    for (const Sequence& run : sequences_) {
        // Sum of products, folded left to right as the shunting-yard groups it. A "-" is
        // folded as adding the negated term, and the sum starts at -0.0, the identity of "+",
        // so that every result is bit for bit the evaluator's.
        const Element* element = elements_.data() + run.first;
        double sum = -0.0;
        double sign = 1.0;
        double term = values[element[0].value];
        // For 8-2*3, the "-" moves 8 into sum, sets sign to -1 and makes 2 the term. The "*"
        // raises the term to 6, and the line after the loop gives 8 + -1 * 6 = 2.
        for (std::size_t i = 1; i < run.count; ++i) {
            const unsigned op = draw.op[element[i].opSlot] & 3u;
            const double x = values[element[i].value];
            const double product = op == 3 ? term / x : term * x;
            // The product is also worked out for "+" and "-", where it is dropped, so a zero
            // operand counts only when the operator is "/".
            zeroDivisor = zeroDivisor || (op == 3 && x == 0.0);
            const bool additive = op < 2;
            // The order of these three updates matters: sum needs the old sign and term, which the
            // next two lines replace.
            sum = additive ? sum + sign * term : sum;
            sign = additive ? (op == 0 ? 1.0 : -1.0) : sign;
            term = additive ? x : product;
        }
        values[next++] = sum + sign * term;
    }
    return {values[next - 1], zeroDivisor};
}

namespace {

// Two doubles and two 64-bit masks, one per lane: the width of the baseline vector registers
// (SSE2, NEON), so the compiler keeps them in registers. Each operation is the IEEE operation
// of every lane.
using Lanes = double __attribute__((vector_size(16)));
using Masks = std::int64_t __attribute__((vector_size(16)));
// The initialisers below name lanes 0 and 1 by hand, so a different kLanes stops the build here.
static_assert(sizeof(Lanes) / sizeof(double) == SchemaProgram::kLanes);

} // namespace

void SchemaProgram::evaluateLanes(const std::array<SlotDraw, kLanes>& draws,
                                  std::array<Evaluation, kLanes>& out) const {
    std::array<Lanes, kGroupBase + kMaxPairs + 1> values;
    for (std::size_t slot = 1; slot < kGroupBase; ++slot) {
        values[slot] = Lanes{static_cast<double>(draws[0].digit[slot]),
                             static_cast<double>(draws[1].digit[slot])};
    }
    const Lanes plus = {1.0, 1.0};
    const Lanes minus = {-1.0, -1.0};
    const Lanes zero = {0.0, 0.0};
    Masks zeroDivisor = {0, 0};
    std::size_t next = kGroupBase;
    for (const Sequence& run : sequences_) {
        // The fold of evaluate(), with both outcomes of each choice worked out and one kept.
        const Element* element = elements_.data() + run.first;
        Lanes sum = {-0.0, -0.0};
        Lanes sign = plus;
        Lanes term = values[element[0].value];
        for (std::size_t i = 1; i < run.count; ++i) {
            const std::size_t opSlot = element[i].opSlot;
            // The operator codes as doubles: comparing doubles needs nothing beyond the
            // baseline instruction set, comparing 64-bit integers does.
            const Lanes op = {static_cast<double>(draws[0].op[opSlot] & 3),
                              static_cast<double>(draws[1].op[opSlot] & 3)};
            const Lanes x = values[element[i].value];
            // A vector comparison sets a lane to all ones where it holds and to 0 elsewhere, so
            // masks combine with & and |, and "?:" picks for each lane separately.
            const Masks divides = op == 3.0;
            const Masks additive = op < 2.0;
            const Lanes product = divides ? term / x : term * x;
            zeroDivisor |= divides & (x == zero);
            sum = additive ? sum + sign * term : sum;
            sign = additive ? (op == 0.0 ? plus : minus) : sign;
            term = additive ? x : product;
        }
        values[next++] = sum + sign * term;
    }
    const Lanes result = values[next - 1];
    for (std::size_t lane = 0; lane < kLanes; ++lane) {
        out[lane] = {result[lane], zeroDivisor[lane] != 0};
    }
}

std::optional<Fraction> SchemaProgram::exactValue(const SlotDraw& draw) const {
    // The same fold as evaluate, on fractions left unreduced: the bound holds without it.
    const auto add = [](Fraction a, Fraction b) {
        // Cross-multiplies without reducing: 1/2 + 1/3 becomes (3 + 2)/6.
        return Fraction{a.numerator * b.denominator + b.numerator * a.denominator,
                        a.denominator * b.denominator};
    };
    std::array<Fraction, kGroupBase + kMaxPairs + 1> values;
    for (std::size_t slot = 1; slot < kGroupBase; ++slot) {
        values[slot] = {draw.digit[slot], 1};
    }
    std::size_t next = kGroupBase;
    for (const Sequence& run : sequences_) {
        const Element* element = elements_.data() + run.first;
        Fraction sum{0, 1};
        std::int64_t sign = 1;
        Fraction term = values[element[0].value];
        for (std::size_t i = 1; i < run.count; ++i) {
            const unsigned op = draw.op[element[i].opSlot] & 3u;
            const Fraction x = values[element[i].value];
            if (op == 3) {
                // Tested before dividing, because a zero numerator would become the new term's
                // denominator. One such division ends the whole evaluation, whatever would follow
                // it.
                if (x.numerator == 0) {
                    return std::nullopt;
                }
                // The divisor's sign moves into the denominator: 4/(1-3) gives 4 over -2. isWhole
                // still works on that, as the remainder is 0.
                term = {term.numerator * x.denominator, term.denominator * x.numerator};
            } else if (op == 2) {
                term = {term.numerator * x.numerator, term.denominator * x.denominator};
            } else {
                sum = add(sum, {sign * term.numerator, term.denominator});
                sign = op == 0 ? 1 : -1;
                term = x;
            }
        }
        values[next++] = add(sum, {sign * term.numerator, term.denominator});
    }
    return values[next - 1];
}

std::string SchemaProgram::format(const SlotDraw& draw) const {
    static constexpr std::array<char, 4> kSymbols{'+', '-', '*', '/'};
    std::string text;
    // Every step writes exactly one character, so this is the final length.
    text.reserve(steps_.size());
    for (const Step& step : steps_) {
        switch (step.kind) {
        case Kind::Operand:
            text += static_cast<char>('0' + draw.digit[step.slot]);
            break;
        case Kind::Operator:
            // The mask keeps the index within the four symbols, whose order must match the codes
            // the evaluators test, such as 3 for "/".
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
