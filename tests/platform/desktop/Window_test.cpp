// The desktop window under SDL's offscreen driver: its GLES 2 context, and SDL's events turned
// into touches in drawable pixels, keys without auto-repeat, visibility and closing.
#include "platform/desktop/Window.hpp"

#include <GLES2/gl2.h>
#include <SDL2/SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/platform/desktop/DesktopFixture.hpp"

namespace desktop::testing {
namespace {

// Checks the window by round trip: hand-built SDL events go into SDL's queue through push,
// pollEvents turns them into WindowEvent variants, and each test picks out the kinds it cares
// about and compares them in order. The tests that do this first poll into a vector they never
// read, so that events already waiting are not counted. Mouse positions are given in window points
// and finger positions as fractions of the window, so the expected points rest on the 90 by 160
// drawable of the fixture's window. The last two tests open windows of their own and look at the
// error text.
TEST(DrawablePixelsTest, WindowPointsScaleToThePixelsOfTheDrawable) {
    struct Case {
        engine::Vec2 point;
        engine::Size window;
        engine::Size drawable;
        engine::Vec2 expected;
    };
    // The third row needs a factor for each axis: 90 * 360 / 180 = 180 across, but 60 * 180 / 120
    // = 90 down. The last row has no window extent to divide by, so the point must come back
    // unchanged.
    const Case cases[] = {
        {{10, 20}, {360, 640}, {360, 640}, {10, 20}},  // one pixel a point
        {{10, 20}, {360, 640}, {720, 1280}, {20, 40}}, // a high-density screen
        {{90, 60}, {180, 120}, {360, 180}, {180, 90}}, // different densities across and down
        {{5, 5}, {0, 0}, {720, 1280}, {5, 5}},         // no size yet: left as it is
    };
    for (const Case& c : cases) {
        // Exact comparison works because the factors 1, 1.5 and 2 and all the products are exact
        // in floating point.
        EXPECT_EQ(toDrawablePixels(c.point, c.window, c.drawable), c.expected);
    }
}

TEST_F(OffscreenWindowTest, OpensAGles2Context) {
    EXPECT_EQ(window->videoDriver(), "offscreen");
    // The finger tests multiply their fractions by this size, so a change here changes their
    // expected points too.
    EXPECT_EQ(window->drawableSize(), (engine::Size{90, 160}));
    // glGetString gives null when no context is current, hence the assertion before strncmp reads
    // the text. An ES context's version starts with "OpenGL ES", which a desktop GL context's does
    // not.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(std::strncmp(version, "OpenGL ES", 9), 0) << version;
    // Starting from 0 makes a query that writes nothing fail the checks for 8 bits.
    GLint red = 0;
    GLint alpha = 0;
    glGetIntegerv(GL_RED_BITS, &red);
    glGetIntegerv(GL_ALPHA_BITS, &alpha);
    EXPECT_EQ(red, 8);
    EXPECT_EQ(alpha, 8);
}

// SDL copies the event into its queue, so a caller may change and push the same variable again. A
// result of 1 means queued; 0 means an event filter dropped it. A failed ASSERT leaves only this
// helper, and the calling test runs on.
void push(SDL_Event event) {
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// The button argument counts only for presses and releases. A motion event gets no button state
// here, so a drag is recognised by the press that came before it.
SDL_Event mouse(Uint32 type, Uint32 window, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union whose motion and button members lay out x and y differently, so the
    // member written has to match the type.
    if (type == SDL_MOUSEMOTION) {
        e.motion.windowID = window;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.windowID = window;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// x and y run from 0 to 1 across the window, as SDL reports fingers, and are not pixels.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Only the keycode is filled in, not the scancode. A nonzero repeat marks the event as
// auto-repeat.
SDL_Event key(Uint32 type, Uint32 window, SDL_Keycode code, Uint8 repeat) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = window;
    e.key.keysym.sym = code;
    e.key.repeat = repeat;
    return e;
}

TEST_F(OffscreenWindowTest, MouseAndFingersBecomeTouches) {
    std::vector<WindowEvent> drain;
    window->pollEvents(drain);
    const Uint32 id = window->sdlWindowId();
    push(mouse(SDL_MOUSEMOTION, id, 1, 1));                         // no button: nothing
    push(mouse(SDL_MOUSEBUTTONDOWN, id, 10, 20));                   // touch 0 begins
    push(mouse(SDL_MOUSEBUTTONDOWN, id, 11, 21, SDL_BUTTON_RIGHT)); // other buttons: nothing
    push(mouse(SDL_MOUSEMOTION, id, 12, 22));
    push(mouse(SDL_MOUSEBUTTONUP, id, 13, 23));
    push(mouse(SDL_MOUSEBUTTONUP, id + 100, 13, 23)); // another window: nothing
    // The mouse has already let go of touch 0, yet this finger becomes 1: fingers are numbered
    // from 1, and SDL's own id 77 does not show. Its point is 0.5 * 90 = 45 and 0.25 * 160 = 40.
    push(finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));    // touch 1
    push(finger(SDL_FINGERDOWN, 99, 0.1f, 0.1f));     // touch 2
    push(finger(SDL_FINGERUP, 77, 0.5f, 0.5f));
    // Finger 99 still holds 2, so the lowest free number is 1. The fraction 1.0 gives 160, the
    // full height, without clamping to 159.
    push(finger(SDL_FINGERDOWN, 55, 0.0f, 1.0f)); // touch 1 again, free now
    push(finger(SDL_FINGERUP, 1234, 0.0f, 0.0f)); // never went down: nothing
    std::vector<WindowEvent> events;
    window->pollEvents(events);

    struct Expected {
        engine::TouchPhase phase;
        int id;
        engine::Vec2 point;
    };
    using engine::TouchPhase;
    const Expected expected[] = {
        {TouchPhase::Began, 0, {10, 20}}, {TouchPhase::Moved, 0, {12, 22}},
        {TouchPhase::Ended, 0, {13, 23}}, {TouchPhase::Began, 1, {45, 40}},
        {TouchPhase::Began, 2, {9, 16}},  {TouchPhase::Ended, 1, {45, 80}},
        {TouchPhase::Began, 1, {0, 160}},
    };
    std::vector<TouchEvent> touches;
    for (const WindowEvent& event : events) {
        if (const auto* touch = std::get_if<TouchEvent>(&event)) {
            touches.push_back(*touch);
        }
    }
    // The loop below indexes expected by the same counter, so a differing count has to stop the
    // test here.
    ASSERT_EQ(touches.size(), std::size(expected));
    for (std::size_t i = 0; i < touches.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(touches[i].phase, expected[i].phase);
        EXPECT_EQ(touches[i].id, expected[i].id);
        // A tolerance is needed because 0.1f is not exactly a tenth, so 0.1f * 90 need not be
        // exactly 9.
        EXPECT_NEAR(touches[i].point.x, expected[i].point.x, 1e-3);
        EXPECT_NEAR(touches[i].point.y, expected[i].point.y, 1e-3);
    }
}

TEST_F(OffscreenWindowTest, LosingTheFocusOrHidingCancelsEveryTouchWhereItWasLast) {
    const Uint32 id = window->sdlWindowId();
    // Both rounds use the same window, so the second also shows that cancelling freed the numbers:
    // its touches are 0, 1 and 2 again.
    for (const Uint8 how : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}) {
        SCOPED_TRACE(static_cast<int>(how));
        std::vector<WindowEvent> drain;
        window->pollEvents(drain);
        push(mouse(SDL_MOUSEBUTTONDOWN, id, 10, 20));
        push(mouse(SDL_MOUSEMOTION, id, 30, 40));
        push(finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
        push(finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f));
        push(finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f));
        SDL_Event lost{};
        lost.type = SDL_WINDOWEVENT;
        lost.window.windowID = id;
        lost.window.event = how;
        push(lost);
        push(mouse(SDL_MOUSEBUTTONUP, id, 50, 60)); // already cancelled: nothing
        std::vector<WindowEvent> events;
        window->pollEvents(events);
        std::vector<TouchEvent> cancels;
        for (const WindowEvent& event : events) {
            const auto* touch = std::get_if<TouchEvent>(&event);
            // Ended is let through on purpose: if the late button release produced one, the count
            // would be 4 and the test would fail.
            if (touch != nullptr && touch->phase != engine::TouchPhase::Began &&
                touch->phase != engine::TouchPhase::Moved) {
                cancels.push_back(*touch);
            }
        }
        ASSERT_EQ(cancels.size(), 3u);
        // The mouse and finger 7 are cancelled where they moved to (0.25 * 90 = 22.5, 0.5 * 160 =
        // 80), finger 8 where it went down. The mouse comes first, then the fingers by number.
        const engine::Vec2 last[] = {{30, 40}, {22.5f, 80}, {9, 16}};
        for (std::size_t i = 0; i < cancels.size(); ++i) {
            EXPECT_EQ(cancels[i].phase, engine::TouchPhase::Cancelled);
            EXPECT_EQ(cancels[i].id, static_cast<int>(i));
            EXPECT_NEAR(cancels[i].point.x, last[i].x, 1e-3);
            EXPECT_NEAR(cancels[i].point.y, last[i].y, 1e-3);
        }
    }
}

TEST_F(OffscreenWindowTest, KeysWithoutAutoRepeatVisibilityAndClose) {
    std::vector<WindowEvent> drain;
    window->pollEvents(drain);
    const Uint32 id = window->sdlWindowId();
    push(key(SDL_KEYDOWN, id, SDLK_ESCAPE, 0));
    push(key(SDL_KEYDOWN, id, SDLK_ESCAPE, 1)); // auto-repeat: dropped
    push(key(SDL_KEYUP, id, SDLK_ESCAPE, 0));
    push(key(SDL_KEYDOWN, id, SDLK_3, 0));
    SDL_Event minimised{};
    minimised.type = SDL_WINDOWEVENT;
    minimised.window.windowID = id;
    minimised.window.event = SDL_WINDOWEVENT_MINIMIZED;
    push(minimised);
    SDL_Event restored = minimised;
    restored.window.event = SDL_WINDOWEVENT_RESTORED;
    push(restored);
    SDL_Event close = minimised;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    push(close);
    std::vector<WindowEvent> events;
    window->pollEvents(events);

    std::vector<KeyEvent> keys;
    std::vector<bool> visibility;
    int closes = 0;
    for (const WindowEvent& event : events) {
        if (const auto* k = std::get_if<KeyEvent>(&event)) {
            keys.push_back(*k);
        } else if (const auto* v = std::get_if<VisibilityEvent>(&event)) {
            visibility.push_back(v->visible);
        } else if (std::holds_alternative<CloseEvent>(event)) {
            ++closes;
        }
    }
    // Four key events went in and the repeat was dropped, leaving Escape down, Escape up and 3
    // down.
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].name, "Escape");
    EXPECT_TRUE(keys[0].down);
    EXPECT_FALSE(keys[1].down);
    EXPECT_EQ(keys[2].code, '3');
    EXPECT_EQ(visibility, (std::vector<bool>{false, true}));
    EXPECT_EQ(closes, 1);
}

// The focus going ends the touches in flight (cancelled) and is reported, as is its return.
TEST_F(OffscreenWindowTest, FocusLossCancelsTouchesAndIsReported) {
    std::vector<WindowEvent> drain;
    window->pollEvents(drain);
    const Uint32 id = window->sdlWindowId();
    push(mouse(SDL_MOUSEBUTTONDOWN, id, 10, 10));
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.windowID = id;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(focus);
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    push(focus);
    std::vector<WindowEvent> events;
    window->pollEvents(events);
    std::vector<std::string> seen;
    for (const WindowEvent& event : events) {
        if (const auto* t = std::get_if<TouchEvent>(&event)) {
            seen.push_back(t->phase == engine::TouchPhase::Began       ? "began"
                           : t->phase == engine::TouchPhase::Cancelled ? "cancelled"
                                                                       : "other");
        } else if (const auto* f = std::get_if<FocusEvent>(&event)) {
            seen.push_back(f->focused ? "focused" : "unfocused");
        }
    }
    // The order is part of the contract: the cancel comes before the loss of focus is reported,
    // and regaining focus does not revive the touch.
    EXPECT_EQ(seen, (std::vector<std::string>{"began", "cancelled", "unfocused", "focused"}));
}

TEST(WindowOpenTest, WithoutADisplayTheFallbackIsRefusedWhenADisplayIsNeeded) {
    if (std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr) {
        GTEST_SKIP() << "a display is there";
    }
    ::unsetenv("SDL_VIDEODRIVER");
    WindowOptions options;
    options.needDisplay = true;
    const auto opened = Window::open(options);
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Asserted only once SDL_VIDEODRIVER is back at offscreen, since a failure returns at once and
    // later tests would run without it.
    ASSERT_FALSE(opened);
    EXPECT_NE(opened.error().find("display"), std::string::npos) << opened.error();
}

TEST(WindowOpenTest, RefusesAnEmptySize) {
    WindowOptions options;
    options.width = 0;
    const auto opened = Window::open(options);
    ASSERT_FALSE(opened);
    // Only the width was changed, so the 640 in the message is the default height.
    EXPECT_NE(opened.error().find("0 x 640"), std::string::npos) << opened.error();
}

} // namespace
} // namespace desktop::testing
