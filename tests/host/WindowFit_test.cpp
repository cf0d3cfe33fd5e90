// The default window's size: the phone frame scaled down, never up, to the usable screen.
#include "host/native/WindowFit.hpp"

#include <gtest/gtest.h>

namespace {

TEST(WindowFit, ScalesDownToTheScreenKeepingTheShape) {
    const engine::Size phone{720.0f, 1280.0f};
    struct Case {
        std::optional<engine::Size> screen;
        engine::Size expected;
    };
    const Case cases[] = {
        {engine::Size{1920.0f, 1052.0f}, {532.0f, 946.0f}},  // a laptop, panel taken off
        {engine::Size{2560.0f, 2000.0f}, {720.0f, 1280.0f}}, // tall enough: never scaled up
        {engine::Size{600.0f, 3000.0f}, {540.0f, 960.0f}},   // narrow: the width decides
        {std::nullopt, {360.0f, 640.0f}},                    // unknown screen: half
        {engine::Size{0.0f, 0.0f}, {360.0f, 640.0f}},
        {engine::Size{1.0f, 1.0f}, {1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        const engine::Size fitted = host::fitWithin(phone, c.screen);
        EXPECT_EQ(fitted, c.expected) << fitted.width << " x " << fitted.height;
    }
}

TEST(WindowFit, ASizeAskedForIsKeptWhereItFitsAndShrunkWhereItDoesNot) {
    struct Case {
        engine::Size wanted;
        std::optional<engine::Size> screen;
        engine::Size expected;
    };
    const Case cases[] = {
        {{1280, 720}, engine::Size{1920, 1052}, {1280, 720}},  // fits
        {{1080, 1920}, engine::Size{1000, 1400}, {708, 1260}}, // too tall: 0.9 of the height
        {{3000, 400}, engine::Size{1920, 1052}, {1727, 230}},  // too wide (1727.99)
        {{1080, 1920}, std::nullopt, {1080, 1920}},            // no screen: as asked
        {{1080, 1920}, engine::Size{0, 0}, {1080, 1920}},
    };
    for (const Case& c : cases) {
        const engine::Size fitted = host::shrinkToFit(c.wanted, c.screen);
        EXPECT_EQ(fitted, c.expected) << fitted.width << " x " << fitted.height;
    }
}

} // namespace
