// The game screen's layout table: one line a value, one column a design size.
#include "layout/GameLayout.hpp"

#include "layout/ScreenTier.hpp"

// Fills the game screen's placement record for one screen tier. The tier is turned into a column
// once, and each row below then picks its value from that column through layout::cell, so one
// record never mixes design sizes. The overload without an argument asks layout::currentTier()
// first. Both return a new record by value, so moving something in gGameDef during play does not
// alter what the next call gives.
GAME_DEF gGameDef;

namespace ScreenGame {

namespace {

using engine::Size;
using engine::Vec2;
using layout::cell;

// Plain literals let a font row deduce one type, const char*, for its four values; the std::string
// is made when the picked one is assigned to fontFile.
constexpr const char* kWhite40 = "fonts/fnt_white_40.fnt";
constexpr const char* kWhite60 = "fonts/fnt_white_60.fnt";
constexpr const char* kWhite80 = "fonts/fnt_white_80.fnt";
constexpr const char* kBold40 = "fonts/fnt_white_bold_40.fnt";
constexpr const char* kBold60 = "fonts/fnt_white_bold_60.fnt";
constexpr Vec2 kCentre{0.5f, 0.5f};

} // namespace

// Tier 6, for example, maps to the 480 x 800 column, so the third value of each row is taken:
// questionPanelScale becomes 0.66 and wormStart {420, 400}. Vec2 and Size rows name their type
// because a braced list gives the template nothing to deduce from; the scalar rows deduce it, so
// their four values must share one type (1 beside 1.0f would not compile).
GAME_DEF GET_DEFINATION(int tier) {
    GAME_DEF d;
    const auto column = layout::columnForTier(tier);
    if (!column) {
        // No column: the caller gets zero scales and sizes and empty font names, not a nearby
        // tier's layout.
        return d;
    }
    const layout::Column c = *column;
    // Every row: 240 x 320, 320 x 480, 480 x 800, 720 x 1280.
    d.bgScale = cell(c, 0.95f, 0.95f, 0.68f, 1.0f);
    d.bgPosition = cell<Vec2>(c, {150, 250}, {150, 250}, {240, 400}, {360, 640});
    // More than the design width in each column: 360 against 240 and 320, 800 against 480 and 720.
    d.panelSlide = cell(c, 360.0f, 360.0f, 800.0f, 800.0f);
    d.questionPanelSize = cell<Size>(c, {320, 280}, {320, 280}, {720, 400}, {720, 400});
    // Narrower than the question panel by 10 points in the small columns (320 - 310) and 40 in the
    // large ones (720 - 680).
    d.questionMaxWidth = cell(c, 310.0f, 310.0f, 680.0f, 680.0f);
    // The negative values go with the panel's unscaled size. Taken as its left edge, x plus half
    // the width gives the middle of the design: -40 + 160 = 120 of 240, and -120 + 360 = 240 of
    // 480. Change the panel's width and x has to move by half as much.
    d.questionPanelPosition = cell<Vec2>(c, {-40, 100}, {0, 220}, {-120, 430}, {0, 800});
    d.questionPanelScale = cell(c, 0.65f, 0.9f, 0.66f, 1.0f);
    d.answerPanelSize = cell<Size>(c, {320, 280}, {320, 280}, {720, 400}, {720, 400});
    d.answerPanelPosition = cell<Vec2>(c, {-46, -30}, {-8, 15}, {-120, -40}, {0, 75});
    d.answerPanelScale = cell(c, 0.65f, 0.9f, 0.68f, 1.0f);

    // The four buttons form a grid: 0 and 1 share one y, 2 and 3 the lower one, while 0 and 2
    // share an x, as do 1 and 3. The x step leaves a gap beside a button: 175 - 5 - 159 = 11
    // points, or 385 - 15 - 317 = 53 in the large columns.
    d.answerButtons[0].position = cell<Vec2>(c, {5, 90}, {5, 95}, {15, 210}, {15, 210});
    d.answerButtons[0].size = cell<Size>(c, {159, 90}, {159, 90}, {317, 180}, {317, 180});
    d.answerButtons[1].position = cell<Vec2>(c, {175, 90}, {175, 95}, {385, 210}, {385, 210});
    d.answerButtons[1].size = cell<Size>(c, {159, 90}, {159, 90}, {317, 180}, {317, 180});
    d.answerButtons[2].position = cell<Vec2>(c, {5, -5}, {5, 0}, {15, 0}, {15, 0});
    d.answerButtons[2].size = cell<Size>(c, {159, 90}, {159, 90}, {317, 180}, {317, 180});
    d.answerButtons[3].position = cell<Vec2>(c, {175, -5}, {175, 0}, {385, 0}, {385, 0});
    d.answerButtons[3].size = cell<Size>(c, {159, 90}, {159, 90}, {317, 180}, {317, 180});

    d.answerLabel.scale = cell(c, 1.0f, 1.0f, 1.0f, 1.0f);
    d.answerLabel.position = cell<Vec2>(c, {79, 50}, {79, 50}, {158, 104}, {158, 104});
    d.answerLabel.alignment = cell(c, 1, 1, 1, 1);
    // The width equals the answer button's, and as it is also the line width, text breaks at the
    // button's width.
    d.answerLabel.size = cell<Size>(c, {159, 60}, {159, 60}, {317, 180}, {317, 180});
    d.answerLabel.anchor = cell(c, kCentre, kCentre, kCentre, kCentre);
    d.answerLabel.fontFile = cell(c, kWhite40, kWhite40, kWhite80, kWhite80);

    d.questionLabel.scale = cell(c, 1.0f, 1.0f, 1.0f, 1.0f);
    // Half the question panel's size; with the centre anchor and a label as large as the panel,
    // the text box covers it exactly.
    d.questionLabel.position = cell<Vec2>(c, {160, 140}, {160, 140}, {360, 200}, {360, 200});
    d.questionLabel.alignment = cell(c, 1, 1, 1, 1);
    d.questionLabel.size = cell<Size>(c, {320, 280}, {320, 280}, {720, 400}, {720, 400});
    d.questionLabel.anchor = cell(c, kCentre, kCentre, kCentre, kCentre);
    d.questionLabel.fontFile = cell(c, kWhite40, kWhite40, kWhite60, kWhite60);

    d.scoreBoardPosition = cell<Vec2>(c, {65, 295}, {85, 435}, {120, 750}, {180, 1200});
    d.bestBoardPosition = cell<Vec2>(c, {175, 295}, {235, 435}, {360, 750}, {540, 1200});
    d.cupPosition = cell<Vec2>(c, {135, 295}, {185, 435}, {275, 750}, {425, 1200});
    d.topBarScale = cell(c, 0.55f, 0.75f, 0.66f, 1.0f);

    d.scoreLabel.scale = cell(c, 0.45f, 0.55f, 0.85f, 0.85f);
    // The same values as scoreBoardPosition, which keeps the score on its board; move both rows
    // together.
    d.scoreLabel.position = cell<Vec2>(c, {65, 295}, {85, 435}, {120, 750}, {180, 1200});
    d.scoreLabel.alignment = cell(c, 1, 1, 1, 1);
    d.scoreLabel.size = cell<Size>(c, {193, 65}, {193, 65}, {351, 117}, {351, 117});
    d.scoreLabel.anchor = cell(c, kCentre, kCentre, kCentre, kCentre);
    d.scoreLabel.fontFile = cell(c, kBold40, kBold40, kBold40, kBold60);

    d.bestLabel.scale = cell(c, 0.45f, 0.55f, 0.85f, 0.85f);
    d.bestLabel.position = cell<Vec2>(c, {175, 295}, {235, 435}, {360, 750}, {585, 1200});
    d.bestLabel.alignment = cell(c, 1, 1, 1, 1);
    d.bestLabel.size = cell<Size>(c, {193, 65}, {193, 65}, {351, 117}, {351, 117});
    d.bestLabel.anchor = cell(c, kCentre, kCentre, kCentre, kCentre);
    d.bestLabel.fontFile = cell(c, kBold40, kBold40, kBold40, kBold60);

    d.popupSize = cell<Size>(c, {278, 324}, {278, 324}, {552, 644}, {552, 644});
    // As with the panels, x plus half of popupSize's width lands near the middle of the design:
    // -20 + 139 = 119 of 240, 83 + 276 = 359 of 720.
    d.popupPosition = cell<Vec2>(c, {-20, 0}, {15, 100}, {-35, 100}, {83, 318});
    d.popupScale = cell(c, 0.65f, 0.8f, 0.68f, 1.0f);
    d.retryButton.position = cell<Vec2>(c, {80, 40}, {80, 40}, {160, 90}, {160, 90});
    d.retryButton.size = cell<Size>(c, {112, 82}, {112, 82}, {229, 164}, {229, 164});
    d.popupScoresButton.position = cell<Vec2>(c, {14, 150}, {14, 150}, {20, 310}, {20, 310});
    d.popupScoresButton.size = cell<Size>(c, {256, 66}, {256, 66}, {511, 132}, {511, 132});
    d.closeButton.position = cell<Vec2>(c, {218, 260}, {218, 260}, {425, 510}, {425, 510});
    d.closeButton.size = cell<Size>(c, {55, 55}, {55, 55}, {150, 150}, {150, 150});

    d.popupScoresLabel.scale = cell(c, 0.85f, 0.85f, 1.0f, 1.0f);
    // Half of popupScoresButton's size, a fraction dropped: 511 / 2 gives 255.
    d.popupScoresLabel.position = cell<Vec2>(c, {128, 33}, {128, 33}, {255, 66}, {255, 66});
    d.popupScoresLabel.alignment = cell(c, 1, 1, 1, 1);
    d.popupScoresLabel.size = cell<Size>(c, {256, 66}, {256, 66}, {511, 132}, {511, 132});
    d.popupScoresLabel.anchor = cell(c, kCentre, kCentre, kCentre, kCentre);
    d.popupScoresLabel.fontFile = cell(c, kBold40, kBold40, kBold60, kBold60);

    d.wormStart = cell<Vec2>(c, {200, 168}, {295, 240}, {420, 400}, {650, 650});
    // Shares its y with wormStart and applePosition in each column, so the way from home to the
    // apple is level: 200 - 82 = 118 points in the first column, 450 in the last.
    d.wormTarget = cell<Vec2>(c, {82, 168}, {82, 240}, {120, 400}, {200, 650});
    d.applePosition = cell<Vec2>(c, {30, 168}, {30, 240}, {50, 400}, {100, 650});
    d.creatureScale = cell(c, 1.0f, 1.0f, 0.7f, 1.0f);
    // The shifts add up: three bites move the target 4 + 8 + 12 = 24 points in the first column,
    // from x 82 to 58, and 10 + 20 + 30 = 60 in the last.
    d.biteShift = cell(c, 4.0f, 4.0f, 6.0f, 10.0f);
    d.appleHop1 = cell(c, 40.0f, 40.0f, 40.0f, 40.0f);
    d.appleHop2 = cell(c, 15.0f, 15.0f, 15.0f, 15.0f);
    d.appleHop3 = cell(c, 5.0f, 5.0f, 5.0f, 5.0f);
    return d;
}

GAME_DEF GET_DEFINATION() {
    // Without an installed source the tier is 0, which does have a column, so the result is the
    // 240 x 320 layout and not an empty record.
    return GET_DEFINATION(layout::currentTier());
}

} // namespace ScreenGame
