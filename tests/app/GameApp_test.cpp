// Launch: the tier from the frame width (edges tested on floats), and what each tier sets up:
// design size, folder order, the two sheets, the first scene; the host calls; the back key.
#include "app/GameApp.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#ifndef __EMSCRIPTEN__
#include "app/JniHost.hpp"
#endif
#include "app/ScreenTier.hpp"
#include "layout/ScreenTier.hpp"
#include "scenes/GameScene.hpp"
#include "tests/app/GameAppFixture.hpp"

namespace {

using app::HostCall;
using app::testing::TestGameApp;

// Starts a GameApp on a recording host and a temporary resource folder, then reads what the start
// left behind: the tier, the view, the loaded frames, the running scene and the list of host
// calls. The frame width given to TestGameApp is the input that selects the tier, and run() must
// come before the checks on scenes or layers. Tests that depend on time advance it themselves
// through tick, so delays are checked without waiting.
TEST(ScreenTier, EdgesFallOnTheNarrowerSide) {
    // A width equal to an edge belongs to the tier below it: 240 gives 1 and 240.5 gives 3. The
    // half pixels would be lost if the width were cut to an integer before the comparison. Tier
    // numbers do not rise with the width; the order is 1, 3, 7, 5.
    const std::pair<float, int> cases[] = {
        {1.0f, 1},   {240.0f, 1}, {240.5f, 3}, {320.0f, 3},  {320.5f, 7},
        {480.0f, 7}, {480.5f, 5}, {720.0f, 5}, {2160.0f, 5},
    };
    for (const auto& [width, tier] : cases) {
        EXPECT_EQ(app::tierRowForWidth(width).tier, tier) << width;
    }
}

// What one frame width must lead to. otherFamily names the sheets that must stay unloaded.
struct LaunchCase {
    float width;
    int tier;
    engine::Size design;
    const char* folder;
    const char* family;
    const char* otherFamily;
};

TEST(GameAppLaunch, EachTierSetsItsDesignSizeFoldersSheetsAndFirstScene) {
    const LaunchCase cases[] = {
        {240.0f, 1, {240.0f, 320.0f}, "480X320_KT", "480X320", "1280X720"},
        {240.5f, 3, {320.0f, 480.0f}, "480X320_KT", "480X320", "1280X720"},
        {320.0f, 3, {320.0f, 480.0f}, "480X320_KT", "480X320", "1280X720"},
        {320.5f, 7, {480.0f, 800.0f}, "1280X720_KT", "1280X720", "480X320"},
        {480.0f, 7, {480.0f, 800.0f}, "1280X720_KT", "1280X720", "480X320"},
        {480.5f, 5, {720.0f, 1280.0f}, "1280X720_KT", "1280X720", "480X320"},
    };
    for (const LaunchCase& c : cases) {
        SCOPED_TRACE(c.width);
        TestGameApp t(c.width, c.width * 2.0f);
        // Both families are on disk, so a missing frame of the other family below means it was not
        // chosen, not that its file was absent.
        app::testing::writeTierSheets(t.folder);
        GameApp& game = *t.game;
        EXPECT_EQ(game.run(), 0);

        EXPECT_EQ(game.tier, c.tier);
        EXPECT_EQ(layout::currentTier(), c.tier); // what the layout factories read
        EXPECT_EQ(game.designSize, c.design);
        EXPECT_EQ(game.sceneRunner().glView()->designResolutionSize(), c.design);
        EXPECT_EQ(game.sceneRunner().glView()->frameSize(), (engine::Size{c.width, c.width * 2}));
        EXPECT_EQ(game.fileLookup().resolutionFolders(),
                  (std::vector<std::string>{c.folder, "fonts"}));
        EXPECT_NE(game.spriteFrameCache().find(std::string(c.family) + "_1-frame"), nullptr);
        EXPECT_NE(game.spriteFrameCache().find(std::string(c.family) + "_2-frame"), nullptr);
        EXPECT_EQ(game.spriteFrameCache().find(std::string(c.otherFamily) + "_1-frame"), nullptr);
        EXPECT_EQ(game.spriteFrameCache().size(), 2u);
        EXPECT_FALSE(game.sceneRunner().isDisplayingStats());
        EXPECT_DOUBLE_EQ(game.sceneRunner().animationInterval(), 1.0 / 60.0);

        ASSERT_NE(game.sceneRunner().runningScene(), nullptr);
        EXPECT_EQ(game.screenState, 1);
        ASSERT_NE(game.currentLayer, nullptr);
        EXPECT_EQ(game.currentLayer->parent(), game.sceneRunner().runningScene());
        // The temporary folder has no settings file, so this is the value of a first run.
        EXPECT_EQ(game.bestScore, "0");
        EXPECT_TRUE(t.host->calls.empty());
    }
}

TEST(GameAppLaunch, MakesAViewOnlyWhenThereIsNone) {
    {
        TestGameApp t;
        engine::GlView* existing = t.game->sceneRunner().glView();
        EXPECT_EQ(t.game->run(), 0);
        EXPECT_EQ(t.game->sceneRunner().glView(), existing);
    }
    // The fixture installs a view of its own, which has to be taken away before run() can be seen
    // to make one.
    TestGameApp bare;
    bare.game->sceneRunner().setGlView(nullptr);
    EXPECT_EQ(bare.game->run(), 0);
    ASSERT_NE(bare.game->sceneRunner().glView(), nullptr);
    EXPECT_EQ(bare.game->sceneRunner().glView()->name(), "krodwell");
    EXPECT_EQ(bare.game->tier, 5); // the default frame, 720 wide
}

TEST(GameAppLaunch, MissingSheetsAreLoggedAndTheGameStillStarts) {
    // writeTierSheets is not called, so neither sheet of this tier exists. Each must be named in
    // the log, which shows that the first failure does not keep the second from being tried.
    TestGameApp t(320.0f, 480.0f);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(t.game->run(), 0);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(log, ::testing::HasSubstr("480X320_1.plist"));
    EXPECT_THAT(log, ::testing::HasSubstr("480X320_2.plist"));
    EXPECT_NE(t.game->sceneRunner().runningScene(), nullptr);
}

TEST(GameAppLaunch, LoadsTheGeneratedArtOfEachTier) {
    // One width for each tier. The real resource folder replaces the fixture's empty one, and an
    // empty stderr shows that no file was reported missing.
    for (const float width : {240.0f, 320.0f, 480.0f, 720.0f}) {
        TestGameApp t(width, width * 16 / 9);
        t.game->fileLookup().setResourceRoot(KRODWELL_RESOURCE_DIR);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(t.game->run(), 0);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << width;
        EXPECT_GT(t.game->spriteFrameCache().size(), 10u) << width;
    }
}

TEST(GameApp, AsksForAnRgba8888SurfaceWithDepth24Stencil8) {
    TestGameApp t;
    EXPECT_EQ(t.game->glContextAttributes(), (engine::GlContextAttributes{8, 8, 8, 8, 24, 8}));
    EXPECT_EQ(GameApp::instance(), t.game.get());
}

TEST(GameApp, HostCallsReachTheHostWithTheirArguments) {
    TestGameApp t;
    ASSERT_EQ(t.game->run(), 0);
    // openShare takes no argument and passes on bestScore, hence the 31 expected below, while
    // submitScores sends the text it is given.
    t.game->bestScore = "31";
    t.game->showLeaderBoard();
    t.game->submitScores("12");
    t.game->openUrl("https://example.org/krodwell");
    t.game->openShare();
    t.game->showAd();
    EXPECT_EQ(t.host->calls, (std::vector<HostCall>{{"showLeaderBoard", std::nullopt},
                                                    {"submitScore", "12"},
                                                    {"showURL", "https://example.org/krodwell"},
                                                    {"openShare", "31"},
                                                    {"showAd", std::nullopt}}));
}

TEST(GameApp, AReplacedHostTakesTheCallsAndANullOneIsRefused) {
    TestGameApp t;
    auto replacement = std::make_unique<app::RecordingHost>();
    app::RecordingHost* now = replacement.get();
    // The old host comes back to the caller, and holding it here keeps t.host, a plain pointer to
    // it, valid for the checks below.
    std::unique_ptr<app::Host> old = t.game->replaceHost(std::move(replacement));
    EXPECT_EQ(old.get(), t.host);
    // A refused null leaves the replacement in place, as the showAd call after it proves.
    EXPECT_EQ(t.game->replaceHost(nullptr), nullptr);
    t.game->showAd();
    EXPECT_TRUE(t.host->calls.empty());
    EXPECT_EQ(now->calls, (std::vector<HostCall>{{"showAd", std::nullopt}}));
}

TEST(GameApp, BackKeyClosesTheGameScreenAfterItsDelay) {
    TestGameApp t;
    ASSERT_EQ(t.game->run(), 0);
    GameApp& game = *t.game;
    // The tick of zero seconds after this lets the new scene take over without moving any clock,
    // so the 0.05 s delay is measured from a known start.
    game.sceneRunner().replaceScene(GameScene::createScene());
    (void)game.sceneRunner().tick(0.0);
    engine::Scene* gameScreen = game.sceneRunner().runningScene();
    engine::Layer* gameLayer = game.currentLayer;
    ASSERT_NE(dynamic_cast<GameScene*>(gameLayer), nullptr);
    ASSERT_EQ(game.screenState, 2);
    // The game screen runs actions of its own, so the test compares with this count and not with
    // zero.
    const std::size_t before = gameLayer->numberOfRunningActions();

    // The close runs on the layer's own clock, 0.05 s later; a second key meanwhile adds none.
    game.pressBack();
    game.pressBack();
    EXPECT_EQ(gameLayer->numberOfRunningActions(), before + 1);
    (void)game.sceneRunner().tick(0.04);
    // 0.04 s is short of the 0.05 s delay, so nothing has happened yet; the next tick brings the
    // total to 0.06 s and the close runs.
    EXPECT_TRUE(t.host->calls.empty());
    (void)game.sceneRunner().tick(0.02);
    EXPECT_EQ(t.host->calls, (std::vector<HostCall>{{"showAd", std::nullopt}}));
    EXPECT_EQ(game.screenState, 1);
    // From here on gameLayer and gameScreen are only compared as addresses, since the change of
    // scene may have destroyed what they point to.
    EXPECT_NE(game.currentLayer, gameLayer);
    (void)game.sceneRunner().tick(0.1);
    (void)game.sceneRunner().tick(0.1);
    // The layer changes at once but the scene change takes time; the two ticks above carry it to
    // its end.
    EXPECT_FALSE(game.sceneRunner().isInTransition());
    EXPECT_NE(game.sceneRunner().runningScene(), gameScreen);

    game.currentLayer = nullptr; // no screen: nothing to run it on
    game.pressBack();
    (void)game.sceneRunner().tick(0.1);
    // Still the one ad from the first close, so the last key press did nothing.
    EXPECT_EQ(t.host->calls.size(), 1u);
}

} // namespace

// The browser build has no JNI host.
#ifndef __EMSCRIPTEN__
namespace {

TEST(JniHost, WithoutAJavaVmCallsNothingAndSaysNothing) {
    // No Java VM is given to this host, so every call below has to return without reaching Java; a
    // crash would fail the test as surely as a line on stderr.
    app::JniHost host;
    ::testing::internal::CaptureStderr();
    host.showLeaderBoard();
    host.submitScore("1");
    host.showURL("https://example.org/");
    host.openShare("1");
    host.showAd();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

} // namespace
#endif
