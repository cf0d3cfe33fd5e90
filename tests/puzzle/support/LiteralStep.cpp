// Literal transcription of the filling and the step's question building.
#include "tests/puzzle/support/LiteralStep.hpp"

#include "calc/calculator.hpp"
#include "puzzle/ReplaceAll.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace literal {
namespace {

std::string format(const char* pattern, int number) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, pattern, number);
    return buffer;
}

// Results at least this large fail the magnitude test whatever their conversion would give, and
// converting them (or NaN) to float or int is undefined.
bool convertible(double result) {
    return std::fabs(result) < 1.0e9;
}

} // namespace

int valueOf(const std::string& text) {
    const double result = calculator::calculate(text.c_str(), nullptr);
    if (!convertible(result)) {
        throw std::logic_error("no whole value: " + text);
    }
    return static_cast<int>(static_cast<float>(result));
}

Filled setnumandop(std::string schema, std::vector<int> excluded, bool limited, int centre,
                   int tolerance) {
    static const char* const kOperators[] = {"+", "-", "*", "/"};
    std::int64_t attempts = 0;
    std::int64_t reach = tolerance;
    int counter = 0;
    for (;;) {
        ++attempts;
        ++counter;
        if (counter > 1000) {
            reach += 10;
            counter = 0;
        }
        std::string text = schema;
        for (int k = 1; k <= 11; ++k) {
            const std::string digit = format("%d", static_cast<int>(lrand48() % 10));
            const std::string op = kOperators[lrand48() % 4];
            text = puzzle::ReplaceAll(text, format("a%d", k), digit);
            text = puzzle::ReplaceAll(text, format("o%d", k), op);
        }
        const double result = calculator::calculate(text.c_str(), nullptr);
        if (std::isnan(result)) {
            continue;
        }
        if (!convertible(result)) {
            continue; // |x| would not be below 100
        }
        const float x = static_cast<float>(result);
        const int t = static_cast<int>(x);
        if (limited && !(centre - reach < t && t < centre + reach)) {
            continue;
        }
        if (std::find(excluded.begin(), excluded.end(), t) != excluded.end()) {
            continue;
        }
        if (!(std::fabs(x) < 100.0f)) {
            continue;
        }
        if (std::fabs(x) - static_cast<float>(static_cast<int>(std::fabs(x))) != 0.0f) {
            continue;
        }
        return {text, attempts};
    }
}

puzzle::StepQuestion buildStepQuestion(const puzzle::SchemaGroups& groups, int category,
                                       int group) {
    const auto& chosen =
        groups.at(static_cast<std::size_t>(category)).at(static_cast<std::size_t>(group));
    if (chosen.empty()) {
        throw std::out_of_range("empty group");
    }
    std::string t = chosen[static_cast<std::size_t>(lrand48()) % chosen.size()];
    if (!t.empty() && t.front() == '(' && t.back() == ')') {
        t.erase(0, 1);
        t.erase(t.size() - 1);
    }

    puzzle::StepQuestion step;
    std::vector<int> answers;
    const Filled question = setnumandop(t, answers, false, 0, 0);
    step.rightAnswer = valueOf(question.text);
    answers.push_back(step.rightAnswer);
    step.attempts = question.attempts;
    for (int k = 0; k < 3; ++k) {
        const Filled wrong = setnumandop(t, answers, true, step.rightAnswer, 5);
        answers.push_back(valueOf(wrong.text));
        step.attempts += wrong.attempts;
    }

    std::string q = question.text;
    step.filled = q;
    q = puzzle::ReplaceAll(q, "*", "x");
    q = puzzle::ReplaceAll(q, "/", "\xC3\xB7");
    step.display = q + "=?";

    for (int round = 0; round < 100; ++round) {
        const unsigned long i = static_cast<unsigned long>(lrand48()) % answers.size();
        const unsigned long j = static_cast<unsigned long>(lrand48()) % answers.size();
        std::swap(answers[i], answers[j]);
    }
    std::copy(answers.begin(), answers.end(), step.answers.begin());
    return step;
}

} // namespace literal
