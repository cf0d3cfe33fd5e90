// The main menu's layout table: one line a value, one column a design size.
#include "layout/MainLayout.hpp"

#include "layout/ScreenTier.hpp"

// Builds the main menu's placement record the way the game screen's is built: the tier selects one
// column, then every row reads that column. A tier without a column leaves the record at its
// defaults, so scales are zero and font names empty. The result is returned by value, and nothing
// here writes to gMainDef; the caller assigns it.
MAIN_DEF gMainDef;

namespace ScreenMain {

namespace {

using engine::Size;
using engine::Vec2;
using layout::cell;

constexpr const char* kBold40 = "fonts/fnt_white_bold_40.fnt";
constexpr const char* kBold60 = "fonts/fnt_white_bold_60.fnt";
constexpr Vec2 kCentre{0.5f, 0.5f};

} // namespace

MAIN_DEF GET_DEFINATION(int tier) {
    MAIN_DEF d;
    const auto column = layout::columnForTier(tier);
    if (!column) {
        return d;
    }
    const layout::Column c = *column;
    // Every row: 240 x 320, 320 x 480, 480 x 800, 720 x 1280.
    d.bgPosition = cell<Vec2>(c, {118, 185}, {150, 250}, {240, 400}, {360, 640});
    d.bgScale = cell(c, 0.69f, 0.95f, 0.68f, 1.0f);

    // Taken as the left edge of the unscaled button, x keeps it near the middle at any scale: -8 +
    // 128 = 120 of 240, 30 + 128 = 158 of 320.
    d.scoresButton.position = cell<Vec2>(c, {-8, 60}, {30, 95}, {-15, 150}, {105, 300});
    d.scoresButton.size = cell<Size>(c, {256, 66}, {256, 66}, {511, 132}, {511, 132});
    d.scoresButton.scale = cell(c, 0.68f, 0.68f, 0.68f, 1.0f);

    d.scoresLabel.scale = cell(c, 1.0f, 1.0f, 1.0f, 1.0f);
    // Half of scoresButton's size, so the centred label follows the button only if both rows
    // change together.
    d.scoresLabel.position = cell<Vec2>(c, {128, 33}, {128, 33}, {255, 66}, {255, 66});
    d.scoresLabel.alignment = cell(c, 1, 1, 1, 1);
    d.scoresLabel.size = cell<Size>(c, {256, 66}, {256, 66}, {511, 132}, {511, 132});
    d.scoresLabel.anchor = cell(c, kCentre, kCentre, kCentre, kCentre);
    d.scoresLabel.fontFile = cell(c, kBold40, kBold40, kBold60, kBold60);

    d.playButton.position = cell<Vec2>(c, {33, -10}, {72, 15}, {68, 15}, {190, 100});
    d.playButton.size = cell<Size>(c, {175, 85}, {175, 85}, {345, 164}, {345, 164});
    d.playButton.scale = cell(c, 0.75f, 0.75f, 0.68f, 1.0f);

    d.likeButton.position = cell<Vec2>(c, {-10, 260}, {0, 410}, {-25, 675}, {0, 1130});
    d.likeButton.size = cell<Size>(c, {70, 70}, {70, 70}, {150, 150}, {150, 150});
    d.likeButton.scale = cell(c, 0.75f, 0.75f, 0.68f, 1.0f);

    // The middle of the three buttons in this row: 87 + 35 = 122 of 240, 287 + 75 = 362 of 720.
    d.commentButton.position = cell<Vec2>(c, {87, 265}, {123, 410}, {164, 675}, {287, 1130});
    d.commentButton.size = cell<Size>(c, {70, 70}, {70, 70}, {150, 150}, {150, 150});
    d.commentButton.scale = cell(c, 0.75f, 0.68f, 0.68f, 1.0f);

    d.shareButton.position = cell<Vec2>(c, {180, 260}, {250, 410}, {355, 675}, {570, 1130});
    d.shareButton.size = cell<Size>(c, {70, 70}, {70, 70}, {150, 150}, {150, 150});
    d.shareButton.scale = cell(c, 0.75f, 0.75f, 0.68f, 1.0f);
    return d;
}

MAIN_DEF GET_DEFINATION() {
    // Tier 0, the answer when no source is installed, selects the 240 x 320 column.
    return GET_DEFINATION(layout::currentTier());
}

} // namespace ScreenMain
