// The question-building part of a step start, with the fast filling.
#include "puzzle/StepQuestion.hpp"

#include "puzzle/Filling.hpp"
#include "puzzle/ReplaceAll.hpp"

#include <array>
#include <cstdint>
#include <utility>

namespace puzzle {

std::string stripEnclosingPair(std::string schema) {
    if (!schema.empty() && schema.front() == '(' && schema.back() == ')') {
        schema.erase(0, 1);
        schema.erase(schema.size() - 1);
    }
    return schema;
}

std::string displayText(const std::string& filled) {
    return ReplaceAll(ReplaceAll(filled, "*", "x"), "/", "\xC3\xB7") + "=?";
}

StepQuestion buildStepQuestion(const SchemaGroups& groups, int category, int group) {
    // Every draw of the step comes from here, and the stream is handed back at the end.
    Lrand48Draws draws;
    const SchemaProgram program =
        SchemaProgram::compile(stripEnclosingPair(getquess(groups, category, group, draws)));

    StepQuestion step;
    Filling question = fill(program, {}, false, 0, 0, draws);
    step.rightAnswer = question.value;
    step.attempts = question.attempts;
    step.answers[0] = question.value;
    for (std::size_t k = 1; k < step.answers.size(); ++k) {
        const Filling wrong = fill(program, std::span<const int>(step.answers.data(), k), true,
                                   step.rightAnswer, 5, draws);
        step.answers[k] = wrong.value;
        step.attempts += wrong.attempts;
    }
    step.filled = std::move(question.text);
    step.display = displayText(step.filled);

    // 100 swaps, two draws each, drawn 20 swaps at a time.
    std::array<std::uint32_t, 40> block{};
    for (int round = 0; round < 100; ++round) {
        const std::size_t at = static_cast<std::size_t>(round % 20) * 2;
        if (at == 0) {
            draws.nextBlock(block);
        }
        const std::size_t i = block[at] % step.answers.size();
        const std::size_t j = block[at + 1] % step.answers.size();
        std::swap(step.answers[i], step.answers[j]);
    }
    return step;
}

} // namespace puzzle
