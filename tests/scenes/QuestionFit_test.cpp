// Every question the catalogue can make fits its chalkboard at every tier: each template filled
// with the widest digit and the widest operator sign of the question's font, laid out and scaled
// as a step does it, stays within the board's writing width, centred on it.
#include "scenes/QuestionFit.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "engine/nodes/Label.hpp"
#include "engine/nodes/Sprite.hpp"
#include "layout/BmpLabel.hpp"
#include "layout/GameLayout.hpp"
#include "puzzle/SharedCatalogue.hpp"
#include "puzzle/StepQuestion.hpp"
#include "tests/scenes/GameFixture.hpp"

namespace scenes::testing {
namespace {

class QuestionFitTest : public GameTest {};

float widthOf(const DEF_BMP_LABEL& def, const std::string& text) {
    return layout::createLabelFromFont(def, text)->contentSize().width;
}

// The filling whose text is widest: the same widest digit in every operand slot and the same
// widest sign ("+", "-", "*" or "/", shown as "x" and "÷") in every operator slot.
std::string widestFilling(const std::string& schema, char digit, char sign) {
    std::string filled = std::regex_replace(schema, std::regex("a[0-9]+"), std::string(1, digit));
    return std::regex_replace(filled, std::regex("o[0-9]+"), std::string(1, sign));
}

TEST_F(QuestionFitTest, TheWidestFillingOfEveryTemplateFitsTheBoardAtEveryTier) {
    struct Window {
        int width;
        int height;
    };
    for (const Window window :
         {Window{240, 320}, Window{320, 480}, Window{480, 800}, Window{720, 1280}}) {
        SCOPED_TRACE(std::to_string(window.width) + "x" + std::to_string(window.height));
        session.reset(); // one application at a time
        launch(window.width, window.height);
        const GAME_DEF d = ScreenGame::GET_DEFINATION();
        const DEF_BMP_LABEL& q = d.questionLabel;
        const float board =
            engine::Sprite::createWithSpriteFrameName("qbg.png")->contentSize().width;
        ASSERT_GT(board, 0.0f);
        // The question and the board share the panel's centre.
        EXPECT_EQ(q.position.x, d.questionPanelSize.width / 2);
        EXPECT_EQ(q.anchor.x, 0.5f);
        char digit = '0';
        for (char c = '0'; c <= '9'; ++c) {
            if (widthOf(q, std::string(1, c)) > widthOf(q, std::string(1, digit))) {
                digit = c;
            }
        }
        char sign = '+';
        for (const char c : {'-', '*', '/'}) {
            if (widthOf(q, puzzle::displayText(std::string(1, c))) >
                widthOf(q, puzzle::displayText(std::string(1, sign)))) {
                sign = c;
            }
        }
        int scaled = 0;
        int templates = 0;
        for (const auto& category : puzzle::sharedCatalogue().ques) {
            for (const std::string& schema : category) {
                ++templates;
                const std::string text = puzzle::displayText(
                    widestFilling(puzzle::stripEnclosingPair(schema), digit, sign));
                const float width = widthOf(q, text);
                const float scale = questionScale(width, board, d.questionMaxWidth);
                scaled += scale < 1.0f ? 1 : 0;
                ASSERT_LE(width * scale, board * kBoardWriting * 1.0001f) << text;
                if (scale < 1.0f) {
                    EXPECT_NEAR(width * scale, board * kBoardWriting, 0.01f) << text;
                }
            }
        }
        EXPECT_EQ(templates, 1816);
        EXPECT_GT(scaled, 0); // the sweep reaches the long ones
        EXPECT_LT(scaled, templates);
    }
}

// A question that fits keeps its size; the layout's own limit still holds where it is the
// smaller one.
TEST(QuestionScaleTest, OnlyATextTooWideForTheBoardOrTheLimitIsScaled) {
    struct Case {
        float text;
        float board;
        float limit;
        float scale;
    };
    const Case cases[] = {
        {200, 320, 310, 1.0f},  {268.8f, 320, 310, 1.0f}, {537.6f, 320, 310, 0.5f},
        {400, 1000, 200, 0.5f}, {400, 0, 200, 0.5f}, // no board picture: the limit alone
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(questionScale(c.text, c.board, c.limit), c.scale) << c.text;
    }
}

} // namespace
} // namespace scenes::testing
