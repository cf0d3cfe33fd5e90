// What the page's live region reads out, from events as the game reports them.
#include "platform/web/Spoken.hpp"

#include <gtest/gtest.h>

namespace web {
namespace {

using Kind = drive::Event::Kind;

drive::Event step() {
    drive::Event event;
    event.kind = Kind::Step;
    event.step.number = 3;
    event.step.question = "2-5=?";
    event.step.answers = {-5, -3, -2, 1};
    event.step.rightAnswer = -3;
    return event;
}

drive::Event answer(bool correct, int score) {
    drive::Event event;
    event.kind = Kind::Answer;
    event.answer.correct = correct;
    event.answer.score = score;
    return event;
}

drive::Event numbered(Kind kind, int number) {
    drive::Event event;
    event.kind = kind;
    event.number = number;
    return event;
}

TEST(Spoken, AStepReadsItsQuestionAndItsAnswersAsTheyArePressed) {
    // The right answer is not given away: the four are read in their slots' order.
    EXPECT_EQ(spokenText(step(), AnswerKeys::Typed),
              "2-5=? Answers: -5, -3, -2 or 1. Type an answer to press it.");
    EXPECT_EQ(spokenText(step(), AnswerKeys::Slots),
              "2-5=? Answers: key 1: -5, key 2: -3, key 3: -2 or key 4: 1.");
}

TEST(Spoken, OutcomesBitesAndTheGameOverReadTheirNumbers) {
    const struct {
        drive::Event event;
        const char* text;
    } cases[] = {
        {answer(true, 4), "Right. Score: 4."},
        {answer(false, 0), "Wrong. Score: 0."},
        {numbered(Kind::Bite, 2), "The worm bit the apple: 1 of 4."},
        {numbered(Kind::Bite, 5), "The worm bit the apple: 4 of 4."},
        {numbered(Kind::GameOver, 17), "Game over. Score: 17."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(spokenText(c.event, AnswerKeys::Typed), c.text);
    }
}

TEST(Spoken, TheOtherEventsSayNothing) {
    for (const Kind kind : {Kind::Host, Kind::Exit, Kind::Scene, Kind::Sound}) {
        EXPECT_EQ(spokenText(numbered(kind, 1), AnswerKeys::Typed), std::nullopt);
    }
}

} // namespace
} // namespace web
