// The frame loop on a virtual clock: ticks by the time between frames, waits for the next frame
// instead of spinning, caps a stall, stops in the background and goes on from where it stopped,
// hands touches to the scene and keys to its owner, and draws into the window.
#include "platform/desktop/FrameLoop.hpp"

#include <GLES2/gl2.h>
#include <SDL2/SDL.h>

#include <array>
#include <utility>
#include <vector>

#include "engine/drawing/gles/GlesBackend.hpp"
#include "engine/input/TouchListener.hpp"
#include "engine/nodes/Layer.hpp"
#include "tests/platform/desktop/DesktopFixture.hpp"

namespace desktop::testing {
namespace {

// Time moves only by the frame's own work and by the sleeps the loop asks for.
class VirtualClock final : public FrameClock {
public:
    explicit VirtualClock(double& now, std::vector<double>& sleeps) : now_(now), sleeps_(sleeps) {}
    double now() override { return now_; }
    void sleepFor(double seconds) override {
        sleeps_.push_back(seconds);
        now_ += seconds;
    }

private:
    double& now_;
    std::vector<double>& sleeps_;
};

class FrameLoopTest : public OffscreenWindowTest {
protected:
    void SetUp() override {
        OffscreenWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        app = std::make_unique<CountingApp>();
        loop =
            std::make_unique<FrameLoop>(*window, *app, std::make_unique<VirtualClock>(now, sleeps));
        ASSERT_EQ(app->run(), 0);
        scene = engine::Scene::create();
        app->sceneRunner().runWithScene(scene);
    }
    void TearDown() override {
        loop.reset();
        app.reset();
    }

    // One frame that starts `late` seconds after the loop's wait ended.
    bool frame(double late = 0.0) {
        now += late;
        return loop->runFrame();
    }

    void pushWindowEvent(Uint8 what) const {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = window->sdlWindowId();
        e.window.event = what;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }

    double now = 1000.0;
    std::vector<double> sleeps;
    std::unique_ptr<CountingApp> app;
    std::unique_ptr<FrameLoop> loop;
    engine::Scene* scene = nullptr;
};

TEST_F(FrameLoopTest, GivesTheRunnerAViewOfTheDrawableAndTheGlesBackend) {
    EXPECT_EQ(app->sceneRunner().glView()->frameSize(), window->drawableSize());
    EXPECT_EQ(&app->sceneRunner().renderBackend(), &loop->backend());
}

TEST_F(FrameLoopTest, TicksByTheTimeBetweenFramesAndSleepsUntilTheNextOne) {
    ASSERT_TRUE(frame()); // the first frame ticks nothing
    EXPECT_DOUBLE_EQ(app->sceneRunner().time(), 0.0);
    ASSERT_EQ(sleeps.size(), 1u);
    EXPECT_NEAR(sleeps[0], 1.0 / 60.0, 1e-9);
    for (int i = 0; i < 9; ++i) {
        ASSERT_TRUE(frame(0.004));
    }
    // The frames kept to the interval from the first one: each wait was shortened by the
    // lateness, and the clock ticked the real time between frame starts.
    EXPECT_NEAR(app->sceneRunner().time(), 9.0 / 60.0 + 0.004, 1e-9);
    ASSERT_EQ(sleeps.size(), 10u);
    for (std::size_t i = 1; i < sleeps.size(); ++i) {
        EXPECT_NEAR(sleeps[i], 1.0 / 60.0 - 0.004, 1e-9) << i;
    }
    EXPECT_EQ(app->sceneRunner().frames(), 10u);
}

TEST_F(FrameLoopTest, ALateFrameTicksItsTimeAndAStallAtMostTheLongestStep) {
    ASSERT_TRUE(frame());
    ASSERT_TRUE(frame(0.05)); // late: the whole time ticks
    EXPECT_NEAR(app->sceneRunner().time(), 1.0 / 60.0 + 0.05, 1e-9);
    const double before = app->sceneRunner().time();
    ASSERT_TRUE(frame(30.0));
    EXPECT_NEAR(app->sceneRunner().time() - before, engine::SceneRunner::kLongestTick, 1e-9);
}

TEST_F(FrameLoopTest, AFixedStepTicksItWithoutWaitingAndATickHandlerTakesTheTick) {
    loop->setFixedStep(1.0 / 60.0);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(frame(0.5)); // however late, the step is the same
    }
    EXPECT_NEAR(app->sceneRunner().time(), 3.0 / 60.0, 1e-9);
    EXPECT_TRUE(sleeps.empty());
    std::vector<double> steps;
    loop->setTickHandler([&](double dt) {
        steps.push_back(dt);
        (void)app->sceneRunner().tick(dt);
        loop->quit();
    });
    EXPECT_FALSE(frame());
    EXPECT_EQ(steps, (std::vector<double>{1.0 / 60.0}));
    EXPECT_EQ(app->sceneRunner().frames(), 4u);
    loop->setFixedStep(0.0);
}

TEST_F(FrameLoopTest, HiddenWindowIsTheBackgroundAndTheClockGoesOnFromWhereItStopped) {
    ASSERT_TRUE(frame());
    ASSERT_TRUE(frame());
    const double shown = app->sceneRunner().time();
    const auto frames = app->sceneRunner().frames();
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    ASSERT_TRUE(frame());
    EXPECT_TRUE(loop->isInBackground());
    EXPECT_EQ(app->backgrounds, 1);
    now += 500.0;                            // a long time away
    pushWindowEvent(SDL_WINDOWEVENT_HIDDEN); // no second background call
    ASSERT_TRUE(frame());
    EXPECT_EQ(app->sceneRunner().frames(), frames);
    EXPECT_EQ(app->backgrounds, 1);

    pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    ASSERT_TRUE(frame());
    EXPECT_FALSE(loop->isInBackground());
    EXPECT_EQ(app->foregrounds, 1);
    EXPECT_DOUBLE_EQ(app->sceneRunner().time(), shown);
    ASSERT_TRUE(frame(0.001));
    EXPECT_NEAR(app->sceneRunner().time(), shown + 1.0 / 60.0 + 0.001, 1e-9);
}

TEST_F(FrameLoopTest, TouchesReachTheSceneInDesignPointsAndKeysTheOwner) {
    std::vector<engine::Vec2> began;
    auto listener = std::make_shared<engine::TouchListener>();
    listener->onBegan = [&began](const engine::Touch& touch) {
        began.push_back(touch.location);
        return true;
    };
    scene->addTouchListener(listener);
    std::vector<std::string> keys;
    loop->setKeyHandler([&keys](const KeyEvent& key) { keys.push_back(key.name); });
    ASSERT_TRUE(frame());

    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.windowID = window->sdlWindowId();
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 45;
    down.button.y = 40;
    ASSERT_EQ(SDL_PushEvent(&down), 1);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = window->sdlWindowId();
    key.key.keysym.sym = SDLK_BACKSPACE;
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    ASSERT_TRUE(frame());
    // The view has no design resolution: design points are pixels, y up.
    ASSERT_EQ(began.size(), 1u);
    EXPECT_EQ(began[0], (engine::Vec2{45, 120}));
    EXPECT_EQ(keys, (std::vector<std::string>{"Backspace"}));
}

TEST_F(FrameLoopTest, DrawsIntoTheWindowAndEndsWhenItCloses) {
    scene->addChild(engine::ColorLayer::create({10, 200, 30, 255}));
    ASSERT_TRUE(frame());
    EXPECT_EQ(loop->backend().framesRendered(), 1u);
    EXPECT_EQ(loop->backend().lastFrameStats().drawCalls, 1u);
    // The offscreen driver keeps what was swapped in the window's framebuffer.
    unsigned char pixel[4] = {};
    glReadPixels(45, 80, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 10);
    EXPECT_EQ(pixel[1], 200);
    EXPECT_EQ(pixel[2], 30);
    pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_FALSE(frame());
    EXPECT_TRUE(loop->isQuitting());
}

TEST_F(FrameLoopTest, AStillScreenIsDrawnOnceAndShownByItsLastSwap) {
    engine::ColorLayer* layer = engine::ColorLayer::create({10, 200, 30, 255});
    scene->addChild(layer);
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(frame());
    }
    EXPECT_EQ(loop->backend().framesRendered(), 1u);
    EXPECT_EQ(sleeps.size(), 5u) << "still paced, never spinning";
    unsigned char pixel[4] = {};
    glReadPixels(45, 80, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[1], 200) << "the window still shows the frame";

    layer->setColor({10, 100, 30});
    ASSERT_TRUE(frame());
    EXPECT_EQ(loop->backend().framesRendered(), 2u);
    glReadPixels(45, 80, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[1], 100);

    // Uncovered or resized, the window may have lost what it showed: the same frame again.
    pushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    ASSERT_TRUE(frame());
    EXPECT_EQ(loop->backend().framesRendered(), 3u);
    ASSERT_TRUE(frame());
    EXPECT_EQ(loop->backend().framesRendered(), 3u);
}

// The handler comes once the frame is on screen: after its swap, after a frame left showing as
// it was, and after the frame whose tick quits the loop.
TEST_F(FrameLoopTest, TheShownHandlerRunsOnceEachFrameIsOnScreen) {
    engine::ColorLayer* layer = engine::ColorLayer::create({10, 200, 30, 255});
    scene->addChild(layer);
    std::vector<std::pair<std::size_t, int>> shown; // frames drawn, and the window's green
    loop->setShownHandler([&] {
        unsigned char pixel[4] = {};
        glReadPixels(45, 80, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        shown.emplace_back(loop->backend().framesRendered(), pixel[1]);
    });
    ASSERT_TRUE(frame());
    ASSERT_TRUE(frame()); // unchanged: not drawn, still shown
    layer->setColor({10, 100, 30});
    loop->setTickHandler([&](double dt) {
        (void)app->sceneRunner().tick(dt);
        loop->quit();
    });
    EXPECT_FALSE(frame());
    EXPECT_EQ(shown, (std::vector<std::pair<std::size_t, int>>{{1, 200}, {1, 200}, {2, 100}}));
}

TEST(LetterboxedFrameLoopTest, DrawsTheFrameInTheLargestAreaOfItsShapeWithBarsBeside) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowOptions options;
    options.width = 160;
    options.height = 90;
    auto opened = Window::open(options);
    if (!opened && opened.error().rfind("SDL cannot start its video", 0) == 0) {
        GTEST_SKIP() << opened.error();
    }
    ASSERT_TRUE(opened) << opened.error();
    Window& window = *opened.value();
    CountingApp app;
    double now = 0.0;
    std::vector<double> sleeps;
    FrameLoop loop(window, app, std::make_unique<VirtualClock>(now, sleeps));
    // Sky over the middle, soil under it.
    loop.keepShape({9, 16}, engine::BarColours{{100, 110, 120}, {60, 40, 20}, 0.5f});
    ASSERT_EQ(app.run(), 0);
    // 90 * 9 / 16 = 50.6: 51 pixels across, 54 left of it and 55 right.
    EXPECT_EQ(loop.drawingArea(), (engine::Rect{{54, 0}, {51, 90}}));
    EXPECT_EQ(app.sceneRunner().frameSize(), (engine::Size{51, 90}));
    engine::Scene* scene = engine::Scene::create();
    app.sceneRunner().runWithScene(scene);
    scene->addChild(engine::ColorLayer::create({10, 200, 30, 255}));
    std::vector<engine::Vec2> began;
    auto listener = std::make_shared<engine::TouchListener>();
    listener->onBegan = [&began](const engine::Touch& touch) {
        began.push_back(touch.location);
        return true;
    };
    scene->addTouchListener(listener);
    ASSERT_TRUE(loop.runFrame());

    std::vector<unsigned char> row(160 * 4);
    // GL counts rows from the bottom: 45 is the last row above the middle, 44 the first below.
    for (const auto& [glRow, bar] :
         {std::pair{45, std::array{100, 110, 120}}, std::pair{44, std::array{60, 40, 20}},
          std::pair{2, std::array{60, 40, 20}}}) {
        glReadPixels(0, glRow, 160, 1, GL_RGBA, GL_UNSIGNED_BYTE, row.data());
        for (int x = 0; x < 160; ++x) {
            const bool inside = x >= 54 && x < 105;
            const unsigned char* p = &row[static_cast<std::size_t>(x) * 4];
            const std::array<int, 3> seen{p[0], p[1], p[2]};
            EXPECT_EQ(seen, (inside ? std::array{10, 200, 30} : bar))
                << "row " << glRow << ", column " << x;
        }
    }

    // Touches beginning on a bar reach nothing, with their moves and ends; inside, the frame's
    // pixels (the view has no design resolution: design points are pixels, y up).
    const auto mouse = [&window](Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = window.sdlWindowId();
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.windowID = window.sdlWindowId();
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    };
    mouse(SDL_MOUSEBUTTONDOWN, 53, 45);
    mouse(SDL_MOUSEMOTION, 80, 45);
    mouse(SDL_MOUSEBUTTONUP, 80, 45);
    mouse(SDL_MOUSEBUTTONDOWN, 105, 10);
    mouse(SDL_MOUSEBUTTONUP, 105, 10);
    mouse(SDL_MOUSEBUTTONDOWN, 64, 30);
    mouse(SDL_MOUSEBUTTONUP, 64, 30);
    ASSERT_TRUE(loop.runFrame());
    EXPECT_EQ(began, (std::vector<engine::Vec2>{{10, 60}}));

    // A wider window: the same frame over an area centred in it, touches carried into it.
    SDL_SetWindowSize(static_cast<SDL_Window*>(SDL_GetWindowFromID(window.sdlWindowId())), 320, 90);
    ASSERT_TRUE(loop.runFrame());
    ASSERT_EQ(window.drawableSize(), (engine::Size{320, 90}));
    EXPECT_EQ(loop.drawingArea(), (engine::Rect{{134, 0}, {51, 90}}));
    EXPECT_EQ(app.sceneRunner().frameSize(), (engine::Size{51, 90}));
    mouse(SDL_MOUSEBUTTONDOWN, 144, 30);
    mouse(SDL_MOUSEBUTTONUP, 144, 30);
    ASSERT_TRUE(loop.runFrame());
    EXPECT_EQ(began, (std::vector<engine::Vec2>{{10, 60}, {10, 60}}));
    app.sceneRunner().end();
}

} // namespace
} // namespace desktop::testing
