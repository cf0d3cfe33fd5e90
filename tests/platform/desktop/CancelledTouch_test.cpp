// A held button when the window loses the focus: the window cancels the touch where it was
// last, so the held button takes the cancel as its release and no other button hears anything.
// The real game headless, its touches taken from SDL events through the window, in every tier.
#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/BuildSettings.hpp"
#include "platform/desktop/Window.hpp"
#include "scenes/Main.hpp"
#include "tests/engine/ResourceFixtures.hpp"
#include "tools/sim/Session.hpp"
#include "widgets/KAVButton.hpp"

namespace desktop::testing {
namespace {

struct Tier {
    int width;
    int height;
};

// A held menu button and the host call it makes (empty for none).
struct Held {
    int button;       // scores 0, play 1, like 2, comment 3, share 4
    int movedTo;      // where the mouse went before the focus was lost: -1 nowhere
    std::string call; // the one host call expected
};

SDL_Event mouse(Uint32 type, Uint32 window, engine::Vec2 at) {
    SDL_Event e{};
    e.type = type;
    const int x = static_cast<int>(std::lround(at.x));
    const int y = static_cast<int>(std::lround(at.y));
    if (type == SDL_MOUSEMOTION) {
        e.motion.windowID = window;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.windowID = window;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

SDL_Event focusLost(Uint32 window) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    return e;
}

std::vector<std::string> hostCalls(const std::vector<sim::Event>& events) {
    std::vector<std::string> calls;
    for (const sim::Event& event : events) {
        if (event.kind == sim::Event::Kind::Host) {
            calls.push_back(event.call);
        }
    }
    return calls;
}

TEST(CancelledTouchTest, AHeldButtonIsReleasedWhereTheTouchWasLastInEveryTier) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const Tier tiers[] = {{240, 400}, {320, 480}, {480, 800}, {720, 1280}};
    const Held cases[] = {
        {2, -1, "showURL"},         // like: its own page, and only that
        {0, -1, "showLeaderBoard"}, // scores
        {4, -1, "openShare"},       // share
        {0, 1, ""},                 // scores held, then moved onto play: nothing fires
    };
    for (const Tier& tier : tiers) {
        WindowOptions options;
        options.width = tier.width;
        options.height = tier.height;
        auto opened = Window::open(options);
        if (!opened && opened.error().rfind("SDL cannot start its video", 0) == 0) {
            GTEST_SKIP() << opened.error();
        }
        ASSERT_TRUE(opened) << opened.error();
        Window& window = *opened.value();
        ASSERT_EQ(window.drawableSize(),
                  (engine::Size{static_cast<float>(tier.width), static_cast<float>(tier.height)}));
        for (const Held& held : cases) {
            SCOPED_TRACE(::testing::Message() << tier.width << "x" << tier.height << ", button "
                                              << held.button << " moved to " << held.movedTo);
            engine::testing::TempFolder folder;
            sim::SessionConfig config;
            config.windowWidth = tier.width;
            config.windowHeight = tier.height;
            config.resources = KRODWELL_RESOURCE_DIR;
            config.settings = folder.path() / "settings.txt";
            sim::Session session(config);
            ASSERT_TRUE(session.launch());
            session.advance(0.2);
            ASSERT_NE(session.menu(), nullptr);
            const auto at = [&](int n) {
                return session.windowPointOf(*sim::nthButton(*session.menu(), n));
            };

            std::vector<WindowEvent> drained;
            window.pollEvents(drained);
            const Uint32 id = window.sdlWindowId();
            std::vector<SDL_Event> pushed;
            pushed.push_back(mouse(SDL_MOUSEBUTTONDOWN, id, at(held.button)));
            if (held.movedTo >= 0) {
                pushed.push_back(mouse(SDL_MOUSEMOTION, id, at(held.movedTo)));
            }
            pushed.push_back(focusLost(id));
            for (SDL_Event& event : pushed) {
                ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
            }
            std::vector<WindowEvent> events;
            window.pollEvents(events);
            sim::FrameInput input;
            for (const WindowEvent& event : events) {
                if (const auto* touch = std::get_if<TouchEvent>(&event)) {
                    input.touches.push_back({touch->phase, touch->id, touch->point});
                }
            }
            ASSERT_FALSE(input.touches.empty());
            EXPECT_EQ(input.touches.back().phase, engine::TouchPhase::Cancelled);
            session.frame(input);
            session.advance(0.5);

            const std::vector<std::string> expected = held.call.empty()
                                                          ? std::vector<std::string>{}
                                                          : std::vector<std::string>{held.call};
            EXPECT_EQ(hostCalls(session.events()), expected);
            for (const sim::Event& event : session.events()) {
                if (event.kind == sim::Event::Kind::Host && event.call == "showURL") {
                    EXPECT_EQ(event.text, app::socialPageLink());
                }
            }
        }
    }
}

} // namespace
} // namespace desktop::testing
