// Two runs of the game in one process, each on its own application, taking turns frame by frame:
// each prints exactly what it prints alone, whatever the other's window, seed or extras.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "drive/ScriptedPlayer.hpp"
#include "tests/engine/ResourceFixtures.hpp"
#include "tools/sim/Session.hpp"

namespace drive {
namespace {

struct Player {
    int width = 720;
    int height = 1280;
    std::int64_t seed = 0;
    bool extras = false;
    std::string answers;
    double think = 0.5;
};

// A session with its scripted player and the lines it printed.
class Played {
public:
    Played(const Player& p, const std::filesystem::path& settings) {
        sim::SessionConfig config;
        config.windowWidth = p.width;
        config.windowHeight = p.height;
        config.resources = KRODWELL_RESOURCE_DIR;
        config.settings = settings;
        config.seed = p.seed;
        config.extras = p.extras;
        session_ = std::make_unique<sim::Session>(config);
        session_->onEvent = [this](const Event& event) { lines += toJsonLine(event) + "\n"; };
        session_->run().setKeepEvents(false);
        EXPECT_TRUE(session_->launch());
        player_ = std::make_unique<ScriptedPlayer>(
            session_->run(),
            Script{p.answers, p.think, {PopupChoice::Retry, PopupChoice::Close}, {}});
    }

    // One frame; false once the player is done.
    bool step() {
        if (session_->finished() || player_->atRest() || ++frames_ > 40000) {
            return false;
        }
        FrameInput input = player_->nextFrame();
        input.dt = 1.0 / 60.0;
        session_->frame(input);
        return true;
    }

    void end() {
        session_->finish();
        player_.reset();
        session_.reset();
    }

    std::string lines;

private:
    std::unique_ptr<sim::Session> session_;
    std::unique_ptr<ScriptedPlayer> player_;
    int frames_ = 0;
};

// Empty when the two are the same, else their first line that differs.
std::string firstDifference(const std::string& seen, const std::string& expected) {
    std::istringstream a(seen);
    std::istringstream b(expected);
    std::string x;
    std::string y;
    for (int line = 1;; ++line) {
        const bool more = static_cast<bool>(std::getline(a, x));
        if (more != static_cast<bool>(std::getline(b, y))) {
            return "line " + std::to_string(line) + ": one of the two ends here";
        }
        if (!more) {
            return {};
        }
        if (x != y) {
            return "line " + std::to_string(line) + ":\n  " + x + "\nalone:\n  " + y;
        }
    }
}

std::string alone(const Player& p, const std::filesystem::path& settings) {
    Played played(p, settings);
    while (played.step()) {
    }
    played.end();
    return played.lines;
}

TEST(RunsSideBySide, TwoRunsTakingTurnsPrintWhatEachPrintsAlone) {
    struct Case {
        const char* name;
        Player first;
        Player second;
    };
    const Case cases[] = {
        {"two seeds, one window",
         {720, 1280, 77, false, "RRWRWWRRRWWWWRRRRRRRRWRR", 0.4},
         {720, 1280, 12345, false, "RRRRRRRRRRW", 0.7}},
        // Other tiers read other layout records; the extras watch presses through the seams.
        {"two windows, extras on one",
         {320, 480, 5, true, "RRRRRRRRRRRRRRRRRRRRWWWW", 0.3},
         {720, 1280, 5, false, "WRWRWRRRRR", 0.9}},
    };
    engine::testing::TempFolder folder;
    int made = 0;
    const auto settings = [&] { return folder.path() / ("s" + std::to_string(++made) + ".txt"); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string first = alone(c.first, settings());
        const std::string second = alone(c.second, settings());
        ASSERT_GT(first.size(), 2000u); // whole games, not a stop at the menu
        ASSERT_GT(second.size(), 2000u);

        Played a(c.first, settings());
        Played b(c.second, settings());
        bool aGoes = true;
        bool bGoes = true;
        while (aGoes || bGoes) {
            aGoes = aGoes && a.step();
            bGoes = bGoes && b.step();
        }
        // The first goes while the second still lives, and the other way round.
        a.end();
        b.end();
        EXPECT_EQ(firstDifference(a.lines, first), "");
        EXPECT_EQ(firstDifference(b.lines, second), "");
    }
}

} // namespace
} // namespace drive
