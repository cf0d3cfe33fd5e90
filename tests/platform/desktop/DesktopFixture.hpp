// A window under SDL's offscreen driver and an application that counts its life-cycle calls.
// The tests skip only when SDL cannot start that driver at all.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/runner/Application.hpp"
#include "platform/desktop/Window.hpp"
#include "tests/engine/ResourceFixtures.hpp"

namespace desktop::testing {

// Supplies an application that counts background and foreground calls, and a fixture that opens a
// 90 x 160 window for each test. The application keeps its settings in its own temporary folder.
class CountingApp final : public engine::Application {
public:
    CountingApp() : Application("krodwell-desktop-test") {
        setSettingsPath(folder.path() / "settings.txt");
    }
    ~CountingApp() override {
        // Runs before the members are destroyed, so the scene ends while the folder and counters
        // still exist.
        sceneRunner().end();
        setSettingsPath(folder.path() / "settings.txt");
    }
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { ++backgrounds; }
    void applicationWillEnterForeground() override { ++foregrounds; }

    engine::testing::TempFolder folder;
    int backgrounds = 0;
    int foregrounds = 0;
};

class OffscreenWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowOptions options;
        options.width = 90;
        options.height = 160;
        auto opened = Window::open(options);
        if (!opened) {
            // Searching backwards from position 0 matches only a prefix; other errors fail the
            // test.
            if (opened.error().rfind("SDL cannot start its video", 0) == 0) {
                // This leaves only this SetUp, so a derived one must check for a skip or failure
                // before using the window.
                GTEST_SKIP() << opened.error();
            }
            FAIL() << opened.error();
        }
        window = std::move(opened).value();
    }

    // Stays null when SetUp skips or fails.
    std::unique_ptr<Window> window;
};

} // namespace desktop::testing
