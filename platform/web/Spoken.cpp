#include "platform/web/Spoken.hpp"

namespace web {

namespace {

constexpr int kBites = 4; // the fourth bite ends the game
// A bite's event carries the apple's stage after it: 2 after the first bite.
constexpr int kFirstBittenStage = 2;

} // namespace

std::optional<std::string> spokenText(const drive::Event& event, AnswerKeys keys) {
    using Kind = drive::Event::Kind;
    switch (event.kind) {
    case Kind::Step: {
        const scenes::StepReport& step = event.step;
        std::string text = step.question + " Answers: ";
        for (std::size_t i = 0; i < step.answers.size(); ++i) {
            if (i > 0) {
                text += i + 1 < step.answers.size() ? ", " : " or ";
            }
            if (keys == AnswerKeys::Slots) {
                text += "key " + std::to_string(i + 1) + ": ";
            }
            text += std::to_string(step.answers[i]);
        }
        text += keys == AnswerKeys::Typed ? ". Type an answer to press it." : ".";
        return text;
    }
    case Kind::Answer:
        return std::string(event.answer.correct ? "Right." : "Wrong.") +
               " Score: " + std::to_string(event.answer.score) + ".";
    case Kind::Bite:
        return "The worm bit the apple: " + std::to_string(event.number - kFirstBittenStage + 1) +
               " of " + std::to_string(kBites) + ".";
    case Kind::GameOver:
        return "Game over. Score: " + std::to_string(event.number) + ".";
    default:
        return std::nullopt;
    }
}

} // namespace web
