// The letterbox: the largest centred area of a shape in a frame, and window points carried into it.
#include "engine/runner/Letterbox.hpp"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(LetterboxTest, TheLargestCentredAreaOfTheShapeInWholePixels) {
    struct Case {
        Size frame;
        Size shape;
        Rect expected;
    };
    const Case cases[] = {
        {{720, 1280}, kPortraitShape, {{0, 0}, {720, 1280}}},       // the shape itself
        {{1280, 720}, kPortraitShape, {{437, 0}, {405, 720}}},      // landscape: 875 px of bars
        {{600, 600}, kPortraitShape, {{131, 0}, {338, 600}}},       // 337.5 rounds up
        {{100, 100}, kPortraitShape, {{22, 0}, {56, 100}}},         // 56.25
        {{720, 2000}, kPortraitShape, {{0, 360}, {720, 1280}}},     // taller: bars above and below
        {{1920, 1080}, kPortraitShape, {{656, 0}, {608, 1080}}},    // 607.5
        {{1081, 1920}, kPortraitShape, {{0, 0}, {1080, 1920}}},     // one spare column
        {{1, 500}, kPortraitShape, {{0, 249}, {1, 2}}},             // 1.78 rounds to 2
        {{500, 1}, kPortraitShape, {{249, 0}, {1, 1}}},             // never under a pixel
        {{720.9f, 1280.9f}, kPortraitShape, {{0, 0}, {720, 1280}}}, // whole pixels only
        {{400, 300}, {4, 3}, {{0, 0}, {400, 300}}},                 // another shape
        {{400, 400}, {4, 3}, {{0, 50}, {400, 300}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.width << "x" << c.frame.height);
        EXPECT_EQ(letterbox(c.frame, c.shape), c.expected);
    }
}

TEST(LetterboxTest, NothingForFramesAndShapesWithoutArea) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Size frames[] = {{0, 100}, {100, 0}, {-5, 100}, {0.5f, 100}, {nan, 100}, {inf, 100}};
    for (const Size frame : frames) {
        EXPECT_EQ(letterbox(frame), Rect{}) << frame.width << "x" << frame.height;
    }
    EXPECT_EQ(letterbox({100, 100}, {0, 16}), Rect{});
    EXPECT_EQ(letterbox({100, 100}, {9, nan}), Rect{});
}

TEST(LetterboxTest, WindowPointsInsideReachTheFrameAndOthersNothing) {
    const Rect viewport = letterbox({1280, 720});
    const Size frame{405, 720};
    struct Case {
        Vec2 window;
        std::optional<Vec2> expected;
    };
    const Case cases[] = {
        {{437, 0}, Vec2{0, 0}}, // the area's top left pixel
        {{841.5f, 719.5f}, Vec2{404.5f, 719.5f}},
        {{639.5f, 360}, Vec2{202.5f, 360}},
        {{436.9f, 360}, std::nullopt}, // the left bar
        {{842, 360}, std::nullopt},    // the right edge is outside
        {{600, 720}, std::nullopt},    // below
        {{600, -0.1f}, std::nullopt},  // above
        {{0, 0}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.x << "," << c.window.y);
        EXPECT_EQ(windowToFrame(c.window, viewport, frame), c.expected);
        EXPECT_EQ(insideViewport(c.window, viewport), c.expected.has_value());
    }
}

TEST(LetterboxTest, AFrameOfAnotherSizeIsStretchedOverTheArea) {
    // A window made larger after launch: the game's frame stays 405x720 over an area of 810x1440.
    const Rect viewport = letterbox({2000, 1440});
    ASSERT_EQ(viewport, (Rect{{595, 0}, {810, 1440}}));
    const Size frame{405, 720};
    EXPECT_EQ(viewportToFrame({595, 0}, viewport, frame), (Vec2{0, 0}));
    EXPECT_EQ(viewportToFrame({1000, 720}, viewport, frame), (Vec2{202.5f, 360}));
    // Outside the area the mapping goes on, for a touch that began inside and moved out.
    EXPECT_EQ(viewportToFrame({395, 1640}, viewport, frame), (Vec2{-100, 820}));
    // An empty area leaves the point alone.
    EXPECT_EQ(viewportToFrame({3, 4}, Rect{}, frame), (Vec2{3, 4}));
}

// The soil's bars start at the split line of the area and run to the surface's bottom, the
// whole width: below a portrait area that is the bottom bar, beside a landscape one the lower
// parts of the side bars.
TEST(LetterboxTest, TheLowerBarsStartAtTheSplitLine) {
    struct Case {
        Size surface;
        float split;
        Rect below;
    };
    const Case cases[] = {
        {{390, 844}, 0.49f, {{0, 415}, {390, 429}}},  // 75 + 693 * 0.49 = 414.6
        {{390, 844}, 1.0f, {{0, 768}, {390, 76}}},    // the bottom bar alone
        {{1280, 720}, 0.5f, {{0, 360}, {1280, 360}}}, // beside: the lower halves
        {{1280, 720}, 1.2f, {}},                      // below the surface: none
        {{390, 844}, -1.0f, {{0, 0}, {390, 844}}},    // above it: everything
    };
    for (const Case& c : cases) {
        const Rect area = letterbox(c.surface);
        EXPECT_EQ(barsBelow(c.surface, area, c.split), c.below)
            << c.surface.width << "x" << c.surface.height << " at " << c.split;
    }
    EXPECT_EQ(BarColours(Color3B{1, 2, 3}).below, (Color3B{1, 2, 3})); // one colour is both
}

} // namespace
} // namespace engine
