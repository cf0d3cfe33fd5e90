// The frames of whole seeded games, menu, steps, bites, pop-up, a retry's cross-fade and the
// extras' ribbon and cards included: each list handed to the backend, which copies what did not
// change from the frame before, is the list of its moment drawn afresh.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "drive/ScriptedPlayer.hpp"
#include "engine/runner/SceneRunner.hpp"
#include "tests/engine/ResourceFixtures.hpp"
#include "tools/sim/Session.hpp"

namespace drive {
namespace {

// Checks each list as it is handed over: what runs after the drawing in a frame (the extras'
// own steps) may change the scene again before the frame is over.
class CheckingBackend final : public engine::RenderBackend {
public:
    explicit CheckingBackend(const engine::SceneRunner& runner) : runner_(runner) {}
    void render(const engine::DrawList& frame) override {
        ++frames;
        if (!(frame == runner_.drawnAfresh()) && ++mismatches <= 3) {
            ADD_FAILURE() << "frame " << frames << " at " << runner_.time() << " s";
        }
    }

    int frames = 0;
    int mismatches = 0;

private:
    const engine::SceneRunner& runner_;
};

TEST(GameFrames, EveryFrameIsTheListOfItsMomentDrawnAfresh) {
    struct Case {
        std::int64_t seed;
        bool extras;
        std::string answers;
        double think;
    };
    const Case cases[] = {
        {12345, false, "", 1.0},
        {77, true, "RRWRWWRRRWWWWRRRRRRRRWRR", 0.4},
        {5, true, "RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR", 0.3},
    };
    engine::testing::TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        sim::SessionConfig config;
        config.resources = KRODWELL_RESOURCE_DIR;
        config.settings = folder.path() / ("settings" + std::to_string(c.seed) + ".txt");
        config.seed = c.seed;
        config.extras = c.extras;
        sim::Session session(config);
        ASSERT_TRUE(session.launch());
        ScriptedPlayer player(session.run(),
                              {c.answers, c.think, {PopupChoice::Retry, PopupChoice::Close}, {}});
        auto checking = std::make_unique<CheckingBackend>(session.runner());
        const CheckingBackend& backend = *checking;
        session.runner().setRenderBackend(std::move(checking));
        for (int i = 0; i < 40000 && !session.finished() && !player.atRest(); ++i) {
            FrameInput input = player.nextFrame();
            input.dt = 1.0 / 60.0;
            session.frame(input);
        }
        EXPECT_EQ(backend.mismatches, 0);
        EXPECT_GT(backend.frames, 4000); // whole games, not a stop at the menu
    }
}

// The lines of a seeded game with the frames drawn or not, and the frames the backend saw.
struct PlayedLines {
    std::string lines;
    int frames = 0;
};

PlayedLines playLines(std::int64_t seed, bool extras, const std::string& answers, bool drawing,
                      double drawAgainAt = -1.0) {
    engine::testing::TempFolder folder;
    sim::SessionConfig config;
    config.resources = KRODWELL_RESOURCE_DIR;
    config.settings = folder.path() / "settings.txt";
    config.seed = seed;
    config.extras = extras;
    sim::Session session(config);
    session.run().setDrawing(drawing);
    EXPECT_TRUE(session.launch());
    ScriptedPlayer player(session.run(),
                          {answers, 0.4, {PopupChoice::Retry, PopupChoice::Close}, {}});
    auto checking = std::make_unique<CheckingBackend>(session.runner());
    const CheckingBackend& backend = *checking;
    session.runner().setRenderBackend(std::move(checking));
    for (int i = 0; i < 40000 && !session.finished() && !player.atRest(); ++i) {
        if (drawAgainAt >= 0.0 && session.time() >= drawAgainAt) {
            session.run().setDrawing(true);
        }
        FrameInput input = player.nextFrame();
        input.dt = 1.0 / 60.0;
        session.frame(input);
    }
    session.finish();
    PlayedLines out;
    for (const Event& event : session.events()) {
        out.lines += toJsonLine(event) + "\n";
    }
    out.frames = backend.frames;
    EXPECT_EQ(backend.mismatches, 0);
    return out;
}

TEST(GameFrames, AGameNotDrawnPlaysAsADrawnOneAndHandsNoFrameOn) {
    const std::string answers = "RRWRWWRRRWWWWRRRRRRRRWRR";
    for (const bool extras : {false, true}) {
        SCOPED_TRACE(extras ? "extras" : "the phone's game");
        const PlayedLines drawn = playLines(77, extras, answers, true);
        const PlayedLines headless = playLines(77, extras, answers, false);
        EXPECT_GT(drawn.frames, 4000);
        EXPECT_EQ(headless.frames, 0);
        EXPECT_GT(drawn.lines.size(), 2000u);
        EXPECT_EQ(headless.lines, drawn.lines);
        // Drawing again from the middle of a step: every frame from then on is its moment's.
        const PlayedLines resumed = playLines(77, extras, answers, false, 30.2);
        EXPECT_GT(resumed.frames, 1000);
        EXPECT_LT(resumed.frames, drawn.frames);
        EXPECT_EQ(resumed.lines, drawn.lines);
    }
}

} // namespace
} // namespace drive
