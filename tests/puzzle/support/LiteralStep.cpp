// Literal transcription of the filling and the step's question building.
#include "tests/puzzle/support/LiteralStep.hpp"

#include "calc/calculator.hpp"
#include "puzzle/ReplaceAll.hpp"
#include "tests/calc/support/LiteralCalculator.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <stdexcept>

namespace literal {
namespace {

// Sixteen bytes hold a letter, the longest int with its sign, and the terminator.
std::string format(const char* pattern, int number) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, pattern, number);
    return buffer;
}

// Results at least this large fail the magnitude test whatever their conversion would give, and
// converting them (or NaN) to float or int is undefined.
bool convertible(double result) {
    // A comparison with NaN is false, so this one test turns away NaN and infinities too. The
    // bound lies below the largest int, so the later casts fit.
    return std::fabs(result) < 1.0e9;
}

[[noreturn]] void overflowed() {
    throw std::overflow_error("exact value beyond 64 bits");
}
std::int64_t times(std::int64_t a, std::int64_t b) {
    std::int64_t r = 0;
    // The builtin returns true when the product does not fit, which avoids the undefined behaviour
    // of signed overflow.
    if (__builtin_mul_overflow(a, b, &r)) {
        overflowed();
    }
    return r;
}
std::int64_t plus(std::int64_t a, std::int64_t b) {
    std::int64_t r = 0;
    if (__builtin_add_overflow(a, b, &r)) {
        overflowed();
    }
    return r;
}

// Moves the sign to the numerator and divides by the common factor: 6/-4 becomes -3/2, and 0/-5
// becomes 0/1. The denominator must not be 0; term() keeps such divisors away.
Fraction reduced(std::int64_t numerator, std::int64_t denominator) {
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    const std::int64_t common = std::gcd(numerator, denominator);
    return {numerator / common, denominator / common};
}

// expression = term {("+" | "-") term}; term = factor {("*" | "/") factor};
// factor = digit | "(" expression ")". A zero divisor makes the whole text valueless.
class ExactParser {
public:
    // Keeps a view and no copy, so the characters must outlive the parser.
    explicit ExactParser(std::string_view text) : text_(text) {}

    std::optional<Fraction> parse() {
        const Fraction value = expression();
        // Leftover text is reported before the zero divisor is considered, so "1/0)" throws and
        // does not come back as valueless.
        if (pos_ != text_.size()) {
            malformed();
        }
        if (zeroDivisor_) {
            return std::nullopt;
        }
        return value;
    }

private:
    [[noreturn]] void malformed() const {
        throw std::invalid_argument("not a filled text: " + std::string(text_));
    }
    // The '\0' at the end matches no operator, digit or bracket, so the loops stop there without
    // checking the length.
    char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }

    // Folding from the left gives the usual grouping: 8-3-2 is 5-2, then 3.
    Fraction expression() {
        Fraction value = term();
        while (peek() == '+' || peek() == '-') {
            const bool minus = text_[pos_++] == '-';
            const Fraction right = term();
            // Brings both sides to a common denominator. For 1/2 - 1/3, scaled is 1 x 2 = 2, and
            // the result is (3 - 2)/6 = 1/6.
            const std::int64_t scaled = times(right.numerator, value.denominator);
            value =
                reduced(plus(times(value.numerator, right.denominator), minus ? -scaled : scaled),
                        times(value.denominator, right.denominator));
        }
        return value;
    }

    Fraction term() {
        Fraction value = factor();
        while (peek() == '*' || peek() == '/') {
            const bool divide = text_[pos_++] == '/';
            const Fraction right = factor();
            if (divide && right.numerator == 0) {
                // The left value stays as it is merely to let reading go on. The flag is not
                // cleared again, so parse() discards the final value.
                zeroDivisor_ = true;
                continue; // keep reading, so that a malformed text is still reported
            }
            // Division multiplies by the reciprocal. A negative divisor leaves a negative
            // denominator, which reduced() turns round.
            value = divide ? reduced(times(value.numerator, right.denominator),
                                     times(value.denominator, right.numerator))
                           : reduced(times(value.numerator, right.numerator),
                                     times(value.denominator, right.denominator));
        }
        return value;
    }

    Fraction factor() {
        const char c = peek();
        // Takes a single digit. In "12" the 2 is left unread, and the caller reports the text as
        // malformed.
        if (c >= '0' && c <= '9') {
            ++pos_;
            return {c - '0', 1};
        }
        if (c != '(') {
            malformed();
        }
        ++pos_;
        // expression() stops at the first character it cannot use, which inside brackets has to be
        // the closing one.
        const Fraction value = expression();
        if (peek() != ')') {
            malformed();
        }
        ++pos_;
        return value;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    bool zeroDivisor_ = false;
};

} // namespace

std::optional<Fraction> exactValue(std::string_view text) {
    return ExactParser(text).parse();
}

// Only the compiled side is reduced here. The oracle must already be in lowest terms with a
// positive denominator, as exactValue returns it.
bool sameValue(puzzle::Fraction compiled, Fraction oracle) {
    const Fraction mine = reduced(compiled.numerator, compiled.denominator);
    return mine.numerator == oracle.numerator && mine.denominator == oracle.denominator;
}

std::optional<int> acceptedValue(const std::string& text, const std::vector<int>& excluded,
                                 bool limited, int centre, std::int64_t reach) {
    const double result = calculator::calculate(text.c_str(), nullptr);
    // The result alone does not reveal a zero divisor, since dividing by an infinity gives an
    // ordinary 0. The literal calculator is asked for that.
    if (std::isnan(result) || calc_testing::literalCalculate(text.c_str(), nullptr).dividedByZero) {
        return std::nullopt;
    }
    // Has to come before the casts below, which are undefined for values out of range.
    if (!convertible(result)) {
        return std::nullopt; // |x| would not be below 100
    }
    const float x = static_cast<float>(result);
    const int t = static_cast<int>(x);
    // Both bounds are exclusive: centre -2 with reach 5 accepts -6 to 2. The 64-bit reach makes
    // the sums 64-bit as well.
    if (limited && !(centre - reach < t && t < centre + reach)) {
        return std::nullopt;
    }
    if (std::find(excluded.begin(), excluded.end(), t) != excluded.end()) {
        return std::nullopt;
    }
    if (!(std::fabs(x) < 100.0f)) {
        return std::nullopt;
    }
    // Subtracts the whole part, so 3.5 leaves 0.5 and is refused.
    if (std::fabs(x) - static_cast<float>(static_cast<int>(std::fabs(x))) != 0.0f) {
        return std::nullopt;
    }
    // The float test above lets 9 - 1/9^7 through as 9.0, whereas its exact denominator is
    // 4782969. This last test refuses it.
    const std::optional<Fraction> exact = exactValue(text);
    if (!exact || exact->denominator != 1) {
        return std::nullopt;
    }
    return t;
}

// Repeats the conversions of acceptedValue, double to float to int, to arrive at the same number.
// A fraction would be cut off silently, so pass accepted texts.
int valueOf(const std::string& text) {
    const double result = calculator::calculate(text.c_str(), nullptr);
    if (!convertible(result)) {
        throw std::logic_error("no whole value: " + text);
    }
    return static_cast<int>(static_cast<float>(result));
}

// Refills a fresh copy of the template until acceptedValue agrees. There is no other way out of
// the loop, so the template must have an acceptable filling.
Filled setnumandop(std::string schema, std::vector<int> excluded, bool limited, int centre,
                   int tolerance) {
    static const char* const kOperators[] = {"+", "-", "*", "/"};
    std::int64_t attempts = 0;
    std::int64_t reach = tolerance;
    int counter = 0;
    for (;;) {
        ++attempts;
        ++counter;
        // Widens the range when a limited search takes long: from 5 to 15 on attempt 1001, to 25
        // on attempt 2002. The widened reach already applies to the current attempt.
        if (counter > 1000) {
            reach += 10;
            counter = 0;
        }
        std::string text = schema;
        // Draws for 11 slots, digit first, even when the template has fewer. The stream then
        // advances by 22 an attempt whatever the template, and changing the order would change the
        // question a seed gives.
        for (int k = 1; k <= 11; ++k) {
            const std::string digit = format("%d", static_cast<int>(lrand48() % 10));
            const std::string op = kOperators[lrand48() % 4];
            text = puzzle::ReplaceAll(text, format("a%d", k), digit);
            text = puzzle::ReplaceAll(text, format("o%d", k), op);
        }
        if (acceptedValue(text, excluded, limited, centre, reach)) {
            return {text, attempts};
        }
    }
}

puzzle::StepQuestion buildStepQuestion(const puzzle::SchemaGroups& groups, int category,
                                       int group) {
    // at() throws out_of_range for a bad index. A negative one becomes a huge unsigned value and
    // throws as well.
    const auto& chosen =
        groups.at(static_cast<std::size_t>(category)).at(static_cast<std::size_t>(group));
    if (chosen.empty()) {
        throw std::out_of_range("empty group");
    }
    std::string t = chosen[static_cast<std::size_t>(lrand48()) % chosen.size()];
    if (!t.empty() && t.front() == '(' && t.back() == ')') {
        t.erase(0, 1);
        // The size is read again after the first erase, so this removes the closing bracket:
        // "(a1o1a2)" becomes "a1o1a2)" and then "a1o1a2".
        t.erase(t.size() - 1);
    }

    puzzle::StepQuestion step;
    std::vector<int> answers;
    // With limited false, the centre and tolerance are not looked at, and the empty list excludes
    // nothing.
    const Filled question = setnumandop(t, answers, false, 0, 0);
    step.rightAnswer = valueOf(question.text);
    // Must precede the loop below. Each answer found joins the excluded list, which is what keeps
    // the four distinct.
    answers.push_back(step.rightAnswer);
    step.attempts = question.attempts;
    for (int k = 0; k < 3; ++k) {
        // The range is centred on the right answer and starts again at 5 for each wrong one.
        const Filled wrong = setnumandop(t, answers, true, step.rightAnswer, 5);
        answers.push_back(valueOf(wrong.text));
        step.attempts += wrong.attempts;
    }

    std::string q = question.text;
    // Saved before the symbols are replaced, so that step.filled can still be evaluated.
    step.filled = q;
    q = puzzle::ReplaceAll(q, "*", "x");
    q = puzzle::ReplaceAll(q, "/", "\xC3\xB7");
    step.display = q + "=?";

    // A hundred swaps take 200 draws. When i equals j nothing moves, but both draws are still used
    // up.
    for (int round = 0; round < 100; ++round) {
        const unsigned long i = static_cast<unsigned long>(lrand48()) % answers.size();
        const unsigned long j = static_cast<unsigned long>(lrand48()) % answers.size();
        std::swap(answers[i], answers[j]);
    }
    std::copy(answers.begin(), answers.end(), step.answers.begin());
    return step;
}

} // namespace literal
