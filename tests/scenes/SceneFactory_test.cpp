// The game screen's scene factory when memory runs out: the running game must not be touched.
// This executable replaces the non-throwing allocation so that one chosen allocation fails.
#include "tests/scenes/GameFixture.hpp"

#include <new>

namespace {

bool failNextNothrowAllocation = false;

} // namespace

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (failNextNothrowAllocation) {
        failNextNothrowAllocation = false;
        return nullptr;
    }
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}

namespace scenes::testing {
namespace {

class SceneFactory : public GameTest {};

TEST_F(SceneFactory, AGameSceneThatCannotBeMadeLeavesTheRunningGameAlone) {
    launch();
    GameScene& running = startGame();
    advanceTo(25.1); // the first bite has moved the worm's target
    const engine::Vec2 target = gGameDef.wormTarget;
    failNextNothrowAllocation = true; // the scene's own allocation
    EXPECT_EQ(GameScene::createScene(), nullptr);
    failNextNothrowAllocation = false;
    session->advance(kFrame);
    EXPECT_EQ(session->app().currentLayer, &running);
    EXPECT_EQ(session->app().screenState, 2);
    EXPECT_EQ(gGameDef.wormTarget, target) << "the running game's layout was refilled";
    EXPECT_EQ(count(sim::Event::Kind::Step), 1u);
}

} // namespace
} // namespace scenes::testing
