// The two screens' layout tables: every tier of a family reads the same column, a few exact
// values of each column, the values that differ between neighbours, tiers without a column, and
// records that copy as plain values.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "layout/GameLayout.hpp"
#include "layout/MainLayout.hpp"

namespace {

using engine::Size;
using engine::Vec2;

// Each family: the tier launch produces first, then the others that share its column.
const std::vector<std::vector<int>> kFamilies = {{1, 0}, {3, 2, 12, 13}, {7, 6}, {5, 4}};
// The families cover 0 to 7, 12 and 13. These are a negative tier, the whole gap between 7 and 12,
// the first tier past the end and one far beyond it.
const int kTiersWithoutColumn[] = {-1, 8, 9, 10, 11, 14, 100};

// The later tests look only at the first tier of each family, and rely on this one to carry their
// results over to the other tiers.
TEST(LayoutTablesTest, EveryTierOfAFamilyReadsTheSameColumn) {
    for (const auto& family : kFamilies) {
        for (const int tier : family) {
            SCOPED_TRACE(tier);
            EXPECT_EQ(ScreenMain::GET_DEFINATION(tier), ScreenMain::GET_DEFINATION(family[0]));
            EXPECT_EQ(ScreenGame::GET_DEFINATION(tier), ScreenGame::GET_DEFINATION(family[0]));
        }
    }
    // Without this, the loop above would also pass if every tier gave the same record. Only
    // neighbours in the list are compared: 1 with 3, 3 with 7 and 7 with 5.
    for (std::size_t i = 1; i < kFamilies.size(); ++i) {
        EXPECT_NE(ScreenMain::GET_DEFINATION(kFamilies[i][0]),
                  ScreenMain::GET_DEFINATION(kFamilies[i - 1][0]));
        EXPECT_NE(ScreenGame::GET_DEFINATION(kFamilies[i][0]),
                  ScreenGame::GET_DEFINATION(kFamilies[i - 1][0]));
    }
}

TEST(LayoutTablesTest, MainMenuColumns) {
    // A button is written as position, size and scale.
    struct Case {
        int tier;
        Vec2 bgPosition;
        float bgScale;
        DEF_BUTTON scores;
        DEF_BUTTON play;
        DEF_BUTTON like;
        DEF_BUTTON comment;
        DEF_BUTTON share;
        Vec2 scoresLabelPosition;
        const char* scoresFont;
    };
    const Case cases[] = {
        {1,
         {118, 185},
         0.69f,
         {{-8, 60}, {256, 66}, 0.68f},
         {{33, -10}, {175, 85}, 0.75f},
         {{-10, 260}, {70, 70}, 0.75f},
         {{87, 265}, {70, 70}, 0.75f},
         {{180, 260}, {70, 70}, 0.75f},
         {128, 33},
         "fonts/fnt_white_bold_40.fnt"},
        // The comment button alone is smaller here.
        {3,
         {150, 250},
         0.95f,
         {{30, 95}, {256, 66}, 0.68f},
         {{72, 15}, {175, 85}, 0.75f},
         {{0, 410}, {70, 70}, 0.75f},
         {{123, 410}, {70, 70}, 0.68f},
         {{250, 410}, {70, 70}, 0.75f},
         {128, 33},
         "fonts/fnt_white_bold_40.fnt"},
        {7,
         {240, 400},
         0.68f,
         {{-15, 150}, {511, 132}, 0.68f},
         {{68, 15}, {345, 164}, 0.68f},
         {{-25, 675}, {150, 150}, 0.68f},
         {{164, 675}, {150, 150}, 0.68f},
         {{355, 675}, {150, 150}, 0.68f},
         {255, 66},
         "fonts/fnt_white_bold_60.fnt"},
        {5,
         {360, 640},
         1.0f,
         {{105, 300}, {511, 132}, 1.0f},
         {{190, 100}, {345, 164}, 1.0f},
         {{0, 1130}, {150, 150}, 1.0f},
         {{287, 1130}, {150, 150}, 1.0f},
         {{570, 1130}, {150, 150}, 1.0f},
         {255, 66},
         "fonts/fnt_white_bold_60.fnt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tier);
        const MAIN_DEF d = ScreenMain::GET_DEFINATION(c.tier);
        EXPECT_EQ(d.bgPosition, c.bgPosition);
        // Floats are compared exactly here and below, so a table must hold the very value written
        // in the case, not one that is merely close.
        EXPECT_EQ(d.bgScale, c.bgScale);
        EXPECT_EQ(d.scoresButton, c.scores);
        EXPECT_EQ(d.playButton, c.play);
        EXPECT_EQ(d.likeButton, c.like);
        EXPECT_EQ(d.commentButton, c.comment);
        EXPECT_EQ(d.shareButton, c.share);
        // The label fills the scores button it sits on, centred.
        EXPECT_EQ(d.scoresLabel.size, c.scores.size);
        // The position is half the button's size: 256 x 66 gives {128, 33}. For the odd width 511
        // the half is cut down, so the column holds 255 and not 255.5.
        EXPECT_EQ(d.scoresLabel.position, c.scoresLabelPosition);
        EXPECT_EQ(d.scoresLabel.scale, 1.0f);
        EXPECT_EQ(d.scoresLabel.fontFile, c.scoresFont);
    }
}

TEST(LayoutTablesTest, GameScreenColumns) {
    // Holds the values that vary between columns. The single score font stands for both the score
    // label and the best label, and the board and its label have separate positions because they
    // do not coincide in every column.
    struct Case {
        int tier;
        Vec2 bgPosition;
        float questionPanelScale;
        float answerPanelScale;
        Vec2 answerPanelPosition;
        DEF_BUTTON firstAnswer;
        DEF_BUTTON lastAnswer;
        const char* answerFont;
        const char* questionFont;
        const char* scoreFont;
        Vec2 bestBoard;
        Vec2 bestLabel;
        Size popupSize;
        float popupScale;
        DEF_BUTTON close;
        Vec2 wormStart;
        Vec2 wormTarget;
        float creatureScale;
        float biteShift;
    };
    // The popup has one size for two columns and differs by scale: 278 x 324 at 0.65 for tier 1
    // and 0.8 for tier 3, 552 x 644 at 0.68 for tier 7 and 1 for tier 5. The worm's start and
    // target share a y in each case, so its way between them is level.
    const Case cases[] = {
        {1,
         {150, 250},
         0.65f,
         0.65f,
         {-46, -30},
         {{5, 90}, {159, 90}, 0},
         {{175, -5}, {159, 90}, 0},
         "fonts/fnt_white_40.fnt",
         "fonts/fnt_white_40.fnt",
         "fonts/fnt_white_bold_40.fnt",
         {175, 295},
         {175, 295},
         {278, 324},
         0.65f,
         {{218, 260}, {55, 55}, 0},
         {200, 168},
         {82, 168},
         1.0f,
         4.0f},
        {3,
         {150, 250},
         0.9f,
         0.9f,
         {-8, 15},
         {{5, 95}, {159, 90}, 0},
         {{175, 0}, {159, 90}, 0},
         "fonts/fnt_white_40.fnt",
         "fonts/fnt_white_40.fnt",
         "fonts/fnt_white_bold_40.fnt",
         {235, 435},
         {235, 435},
         {278, 324},
         0.8f,
         {{218, 260}, {55, 55}, 0},
         {295, 240},
         {82, 240},
         1.0f,
         4.0f},
        // The panels' scales differ; the score fonts are still the small ones; the background
        // and the worm's home sit on the centre line of the 480 x 800 area.
        {7,
         {240, 400},
         0.66f,
         0.68f,
         {-120, -40},
         {{15, 210}, {317, 180}, 0},
         {{385, 0}, {317, 180}, 0},
         "fonts/fnt_white_80.fnt",
         "fonts/fnt_white_60.fnt",
         "fonts/fnt_white_bold_40.fnt",
         {360, 750},
         {360, 750},
         {552, 644},
         0.68f,
         {{425, 510}, {150, 150}, 0},
         {420, 400},
         {120, 400},
         0.7f,
         6.0f},
        // The best label sits right of its board.
        {5,
         {360, 640},
         1.0f,
         1.0f,
         {0, 75},
         {{15, 210}, {317, 180}, 0},
         {{385, 0}, {317, 180}, 0},
         "fonts/fnt_white_80.fnt",
         "fonts/fnt_white_60.fnt",
         "fonts/fnt_white_bold_60.fnt",
         {540, 1200},
         {585, 1200},
         {552, 644},
         1.0f,
         {{425, 510}, {150, 150}, 0},
         {650, 650},
         {200, 650},
         1.0f,
         10.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tier);
        const GAME_DEF d = ScreenGame::GET_DEFINATION(c.tier);
        EXPECT_EQ(d.bgPosition, c.bgPosition);
        EXPECT_EQ(d.questionPanelScale, c.questionPanelScale);
        EXPECT_EQ(d.answerPanelScale, c.answerPanelScale);
        EXPECT_EQ(d.answerPanelPosition, c.answerPanelPosition);
        // Only the two ends of the four answer buttons are compared by position; the next test
        // holds all of them to one size and a scale of 0.
        EXPECT_EQ(d.answerButtons[0], c.firstAnswer);
        EXPECT_EQ(d.answerButtons[3], c.lastAnswer);
        EXPECT_EQ(d.answerLabel.fontFile, c.answerFont);
        EXPECT_EQ(d.questionLabel.fontFile, c.questionFont);
        EXPECT_EQ(d.scoreLabel.fontFile, c.scoreFont);
        EXPECT_EQ(d.bestLabel.fontFile, c.scoreFont);
        EXPECT_EQ(d.bestBoardPosition, c.bestBoard);
        EXPECT_EQ(d.bestLabel.position, c.bestLabel);
        EXPECT_EQ(d.popupSize, c.popupSize);
        EXPECT_EQ(d.popupScale, c.popupScale);
        EXPECT_EQ(d.closeButton, c.close);
        EXPECT_EQ(d.wormStart, c.wormStart);
        EXPECT_EQ(d.wormTarget, c.wormTarget);
        EXPECT_EQ(d.creatureScale, c.creatureScale);
        EXPECT_EQ(d.biteShift, c.biteShift);
        // The hop heights are the same in each column, so they are written here and not in the
        // cases.
        EXPECT_EQ(d.appleHop1, 40.0f);
        EXPECT_EQ(d.appleHop2, 15.0f);
        EXPECT_EQ(d.appleHop3, 5.0f);
    }
}

TEST(LayoutTablesTest, EveryLabelIsCentredAndNoGameButtonHasAScale) {
    for (const auto& family : kFamilies) {
        const int tier = family[0];
        SCOPED_TRACE(tier);
        const MAIN_DEF m = ScreenMain::GET_DEFINATION(tier);
        const GAME_DEF g = ScreenGame::GET_DEFINATION(tier);
        // Pointers let one loop cover labels from both screens without copying them; the two
        // records live until the end of the round.
        for (const DEF_BMP_LABEL* label : {&m.scoresLabel, &g.answerLabel, &g.questionLabel,
                                           &g.scoreLabel, &g.bestLabel, &g.popupScoresLabel}) {
            // Alignment 1 is the value that textAlignment turns into Center.
            EXPECT_EQ(label->alignment, 1);
            EXPECT_EQ(label->anchor, (Vec2{0.5f, 0.5f}));
            EXPECT_FALSE(label->fontFile.empty());
        }
        for (const DEF_BUTTON& button : g.answerButtons) {
            // The main menu's buttons carry a scale of their own, such as 0.68, while the game
            // screen's records leave it at 0. Code that reads a game button must not take this
            // field as the factor to draw it with.
            EXPECT_EQ(button.scale, 0.0f);
            EXPECT_EQ(button.size, g.answerButtons[0].size);
        }
        for (const DEF_BUTTON* button : {&g.retryButton, &g.popupScoresButton, &g.closeButton}) {
            EXPECT_EQ(button->scale, 0.0f);
        }
    }
}

// A tier outside the families is not an error: the caller gets an empty record and has to cope
// with zero sizes and empty font names.
TEST(LayoutTablesTest, TierWithoutColumnGivesDefaultRecords) {
    for (const int tier : kTiersWithoutColumn) {
        SCOPED_TRACE(tier);
        const MAIN_DEF m = ScreenMain::GET_DEFINATION(tier);
        EXPECT_EQ(m, MAIN_DEF{});
        // Equality with a default record would hold whatever the defaults were, so a few fields
        // are pinned to zero as well. The anchor tells the two apart clearly: a real column has
        // {0.5, 0.5}.
        EXPECT_EQ(m.playButton.position, (Vec2{0, 0}));
        EXPECT_EQ(m.playButton.size, (Size{0, 0}));
        EXPECT_EQ(m.bgScale, 0.0f);
        EXPECT_EQ(m.scoresLabel.anchor, (Vec2{0, 0}));
        EXPECT_TRUE(m.scoresLabel.fontFile.empty());

        const GAME_DEF g = ScreenGame::GET_DEFINATION(tier);
        EXPECT_EQ(g, GAME_DEF{});
        EXPECT_EQ(g.wormTarget, (Vec2{0, 0}));
        EXPECT_EQ(g.answerButtons[2].size, (Size{0, 0}));
        EXPECT_EQ(g.biteShift, 0.0f);
        EXPECT_TRUE(g.scoreLabel.fontFile.empty());
    }
}

TEST(LayoutTablesTest, RecordsAreIndependentValues) {
    // Copied out of a temporary record that is gone after this statement, so the label has to own
    // its font name.
    const DEF_BMP_LABEL original = ScreenGame::GET_DEFINATION(5).scoreLabel;
    DEF_BMP_LABEL copy = original;
    // Changes one text field and one number, to show that the copy shares neither with the
    // original.
    copy.fontFile = "fonts/other.fnt";
    copy.position.x = 1;
    EXPECT_EQ(original.fontFile, "fonts/fnt_white_bold_60.fnt");
    EXPECT_EQ(original.position, (Vec2{180, 1200}));

    // A game moves its target in the global record; the next set-up's factory call is untouched.
    gGameDef = ScreenGame::GET_DEFINATION(1);
    // Six steps of 4, which is tier 1's bite shift, taken as 1, 2 and 3 together: 82 - 24 = 58.
    gGameDef.wormTarget.x -= 4 * (1 + 2 + 3);
    EXPECT_EQ(gGameDef.wormTarget, (Vec2{58, 168}));
    // The factory must hand out a fresh value each time. If it returned a reference to the changed
    // record, the moved target would carry over into the next game.
    EXPECT_EQ(ScreenGame::GET_DEFINATION(1).wormTarget, (Vec2{82, 168}));
    // Assigning the whole record is what puts the target back, so a new game has to do this before
    // it moves the target again.
    gGameDef = ScreenGame::GET_DEFINATION(1);
    EXPECT_EQ(gGameDef.wormTarget, (Vec2{82, 168}));

    MAIN_DEF moved = ScreenMain::GET_DEFINATION(3);
    // The moved-from record is not read again; the global is compared with a newly made one
    // instead.
    gMainDef = std::move(moved);
    EXPECT_EQ(gMainDef, ScreenMain::GET_DEFINATION(3));
    // The globals outlive this test, so they go back to default records for whatever runs next in
    // the same process.
    gMainDef = MAIN_DEF{};
    gGameDef = GAME_DEF{};
}

} // namespace
