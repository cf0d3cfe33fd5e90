// The difficulty walk, played through real touches: promotions by right answers, demotions by
// every fourth wrong one, and the ends of the table.
#include "tests/scenes/GameFixture.hpp"

namespace scenes::testing {
namespace {

// Operators in a displayed question such as "8÷2x3=?".
int operatorCount(const std::string& question) {
    int count = 0;
    for (std::size_t i = 0; i < question.size(); ++i) {
        const char c = question[i];
        // A minus counts wherever it stands, so the helper suits questions whose numbers carry no
        // sign of their own.
        if (c == '+' || c == '-' || c == 'x') {
            ++count;
        } else if (question.compare(i, 2, "\xC3\xB7") == 0) {
            // The division sign takes two bytes in UTF-8, so the extra step of i passes its second
            // byte: "8÷2x3=?" gives 2.
            ++count;
            ++i;
        }
    }
    return count;
}

// The order of the fields matters: tests fill it by position, so {1, 0, 0, 3} reads category 1,
// group 0, no right answers, three wrong.
struct Level {
    int category;
    int group;
    int rightCount;
    int wrongCount;
};

class Difficulty : public GameTest {
protected:
    void SetUp() override {
        launch();
        startGame();
    }
    Level level() {
        const GameScene& scene = game();
        return {scene.getLevelCategory(), scene.getLevelGroup(), scene.getRightCount(),
                scene.getWrongCount()};
    }
    void expectLevel(Level want) {
        const Level got = level();
        EXPECT_EQ(got.category, want.category);
        EXPECT_EQ(got.group, want.group);
        EXPECT_EQ(got.rightCount, want.rightCount);
        EXPECT_EQ(got.wrongCount, want.wrongCount);
    }
};

TEST_F(Difficulty, SixRightAnswersLeaveCategoryZero) {
    const auto steps = eventsOf(sim::Event::Kind::Step);
    // The first question is already up when SetUp ends, so one step is reported before any answer.
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].step.category, 0);
    EXPECT_EQ(operatorCount(steps[0].step.question), 1);
    play("RRRRR");
    expectLevel({0, 0, 5, 0});
    play("R");
    expectLevel({1, 0, 0, 0});
    const auto after = eventsOf(sim::Event::Kind::Step);
    // One step from the start and one after each of six answers make 7; index 6 is the first
    // question after the promotion.
    ASSERT_EQ(after.size(), 7u);
    EXPECT_EQ(after[6].step.category, 1);
    EXPECT_EQ(operatorCount(after[6].step.question), 2) << after[6].step.question;
}

TEST_F(Difficulty, TheFourthWrongAnswerDemotes) {
    play("RRRRRR");
    play("WWW");
    expectLevel({1, 0, 0, 3});
    play("W");
    expectLevel({0, 0, 0, 0});
}

TEST_F(Difficulty, ADemotionFromALaterGroupStartsAtTheFirstGroupBelow) {
    // Six answers leave category 0, ten leave category 1 and five leave the first group of
    // category 2.
    play(std::string(6 + 10 + 5, 'R'));
    expectLevel({2, 1, 0, 0});
    play("WWWW");
    expectLevel({1, 0, 0, 0});
    const auto steps = eventsOf(sim::Event::Kind::Step);
    // 1 + 21 right + 4 wrong.
    ASSERT_EQ(steps.size(), 26u);
    EXPECT_EQ(steps.back().step.category, 1);
    EXPECT_EQ(steps.back().step.group, 0);
}

TEST_F(Difficulty, RightAnswersDoNotResetTheWrongCountAndTheRightCountSurvives) {
    play("WWW");
    expectLevel({0, 0, 0, 3});
    // Six of the ten finish category 0 and the other four count in category 1, while the three
    // wrong ones are carried along.
    play("RRRRRRRRRR");
    expectLevel({1, 0, 4, 3});
    play("W");
    expectLevel({0, 0, 4, 0});
}

TEST_F(Difficulty, CategoryZeroNeverGoesLower) {
    // The fourth wrong answer still clears the wrong count, though there is no category below.
    play("WWWW");
    expectLevel({0, 0, 0, 0});
}

TEST_F(Difficulty, CategorySevenWrapsFromItsLastGroup) {
    // 6 + 10 + 15 + 20 + 20 + 24 + 28 right answers reach category 7, then 8 groups of 4.
    int answers = 0;
    // Stops one right answer short of the wrap, so that the next one shows it alone.
    while (!(level().category == 7 && level().group == 7 && level().rightCount == 3)) {
        // The cap ends the loop if the level is never reached; 154 answers are expected.
        ASSERT_LT(answers++, 200) << "category 7, group 7 not reached";
        play("R", 0.1);
    }
    EXPECT_EQ(answers, 6 + 10 + 15 + 20 + 20 + 24 + 28 + 7 * 4 + 3);
    play("R", 0.1);
    expectLevel({7, 0, 0, 0});
    play("R", 0.1);
    expectLevel({7, 0, 1, 0});
}

} // namespace
} // namespace scenes::testing
