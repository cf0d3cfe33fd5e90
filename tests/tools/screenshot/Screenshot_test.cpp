// The demo scene drawn at chosen moments: its first scene, the cross-fade, its second scene, at
// two frame sizes; and the errors the tool reports.
#include "tools/screenshot/Screenshot.hpp"

#include <gtest/gtest.h>

#include "tools/screenshot/ShotScenes.hpp"

namespace screenshot {
namespace {

// The pixel under a design point of the demo's 320 x 480 design area.
std::array<int, 3> at(const offscreen::Image& image, float x, float y) {
    const int px = static_cast<int>(x * static_cast<float>(image.width) / 320.0f);
    const int py =
        image.height - 1 - static_cast<int>(y * static_cast<float>(image.height) / 480.0f);
    const std::uint8_t* p = image.at(px, py);
    return {p[0], p[1], p[2]};
}

TEST(ScreenshotTest, DemoAtChosenMomentsAndSizes) {
    using Rgb = std::array<int, 3>;
    const Rgb grey{100, 100, 100};
    const Rgb blue{20, 30, 90};
    // The three crawl frames, 0.1 s each; the crawl stops on the first at the arrival.
    const Rgb worm[3] = {{90, 160, 60}, {110, 180, 70}, {130, 200, 80}};
    struct Case {
        double time;
        int width;
        int height;
        Rgb background;
        // The worm moves from x 280 to 40 in 2 s, at y 300, 32 points wide, and stops crawling
        // when it arrives.
        float wormX;
        int wormFrame;
    };
    const Case cases[] = {
        {0.0, 320, 480, grey, 280, 0},
        {1.05, 640, 960, grey, 154, 1},
        {2.5, 160, 240, grey, 40, 0},
        {3.5, 320, 480, blue, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        ShotOptions options;
        options.time = c.time;
        options.width = c.width;
        options.height = c.height;
        const auto image = takeShot(options);
        ASSERT_TRUE(image) << image.error();
        EXPECT_EQ(image->width, c.width);
        EXPECT_EQ(image->height, c.height);
        EXPECT_EQ(at(*image, 10, 470), c.background);
        if (c.wormX > 0) {
            EXPECT_EQ(at(*image, c.wormX, 300), worm[c.wormFrame]) << "worm at x " << c.wormX;
            EXPECT_EQ(at(*image, c.wormX + 20, 300), c.background);
        }
    }
}

TEST(ScreenshotTest, MidFadeMixesTheTwoScenes) {
    ShotOptions options;
    options.time = 3.075; // half-way through the 0.15 s fade that starts at 3 s
    const auto image = takeShot(options);
    ASSERT_TRUE(image) << image.error();
    const auto p = at(*image, 10, 470);
    EXPECT_NEAR(p[0], (100 + 20) / 2, 3);
    EXPECT_NEAR(p[1], (100 + 30) / 2, 3);
    EXPECT_NEAR(p[2], (100 + 90) / 2, 3);
}

TEST(ScreenshotTest, UnknownSceneAndBadTimeAreClearErrors) {
    ShotOptions unknown;
    unknown.scene = "nowhere";
    const auto missing = takeShot(unknown);
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("nowhere"), std::string::npos);
    ShotOptions negative;
    negative.time = -1.0;
    EXPECT_FALSE(takeShot(negative));
    ShotOptions empty;
    empty.width = 0;
    EXPECT_FALSE(takeShot(empty));
}

TEST(ScreenshotTest, TheGamesScreensDraw) {
    // The centre of the frame: the question board during the game, the pop-up at its end.
    std::array<int, 3> centre[3];
    const char* names[] = {"menu", "game", "gameover"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        ShotOptions options;
        options.scene = names[i];
        options.time = 0.5;
        options.width = 360;
        options.height = 640;
        const auto image = takeShot(options);
        ASSERT_TRUE(image) << image.error();
        const std::uint8_t* p = image->at(180, 320);
        centre[i] = {p[0], p[1], p[2]};
    }
    EXPECT_NE(centre[1], centre[2]) << "no pop-up over the game";
    EXPECT_NE(centre[0], centre[1]);
}

TEST(ScreenshotTest, ShrinkAveragesEachBlockAndKeepsTheCutEdges) {
    // 3x2 pixels shrunk by 2: a full 2x2 block and the right edge's 1x2 column.
    offscreen::Image image;
    image.width = 3;
    image.height = 2;
    image.pixels = {0,  0, 0, 255, 10, 20, 30, 255, 200, 0, 0, 255, //
                    20, 0, 0, 255, 30, 40, 51, 255, 100, 0, 1, 0};
    const offscreen::Image small = shrink(image, 2);
    ASSERT_EQ(small.width, 2);
    ASSERT_EQ(small.height, 1);
    EXPECT_EQ(small.pixels, (std::vector<std::uint8_t>{15, 15, 20, 255, 150, 0, 1, 128}));
    EXPECT_EQ(shrink(image, 1).pixels, image.pixels);
}

TEST(ScreenshotTest, EverySceneHasANameASummaryAndAFactory) {
    ASSERT_FALSE(shotScenes().empty());
    for (const ShotScene& scene : shotScenes()) {
        EXPECT_FALSE(scene.name.empty());
        EXPECT_FALSE(scene.summary.empty());
        EXPECT_TRUE(static_cast<bool>(scene.make));
        EXPECT_EQ(findShotScene(scene.name), &scene);
    }
}

} // namespace
} // namespace screenshot
