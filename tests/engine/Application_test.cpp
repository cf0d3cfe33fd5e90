// The application base: the singleton, launching, the life-cycle entries and the settings store
// it opens at a path of its own choosing.
#include "engine/runner/Application.hpp"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "tests/engine/TestApp.hpp"

namespace engine {
namespace {

// The inner block ends the application's life before the last check: construction makes the object
// the instance, and destruction has to take it back, or the pointer would outlive its object.
TEST(ApplicationTest, IsTheSingletonWhileItLives) {
    EXPECT_EQ(Application::instance(), nullptr);
    {
        testing::TestApp app;
        EXPECT_EQ(Application::instance(), &app);
    }
    EXPECT_EQ(Application::instance(), nullptr);
}

// Two applications at once: the first stays current until another is made so, and the engine's
// thread follows the current one (its runner's pool takes what is released).
TEST(ApplicationTest, ASecondOneIsCurrentOnlyOnceMadeSo) {
    auto first = std::make_unique<testing::TestApp>();
    {
        testing::TestApp second;
        EXPECT_EQ(Application::instance(), first.get());
        EXPECT_TRUE(first->sceneRunner().isEngineThread());

        EXPECT_EQ(Application::makeCurrent(&second), first.get());
        EXPECT_EQ(Application::instance(), &second);
        EXPECT_TRUE(second.sceneRunner().isEngineThread());
        EXPECT_FALSE(first->sceneRunner().isEngineThread());

        (void)Application::makeCurrent(first.get());
        first.reset(); // the current one goes: none is current, the other lives on
        EXPECT_EQ(Application::instance(), nullptr);
        (void)Application::makeCurrent(&second);
    }
    EXPECT_EQ(Application::instance(), nullptr);
}

// Asks for other attributes and counts its background calls.
class CustomApp : public Application {
public:
    CustomApp() : Application("krodwell-test") {}
    GlContextAttributes glContextAttributes() const override { return {5, 6, 5, 0, 16, 0}; }
    // Refuses the launch, so run() returns 1 with this class.
    bool applicationDidFinishLaunching() override { return false; }
    void applicationDidEnterBackground() override { ++backgrounds; }
    int backgrounds = 0;
};

TEST(ApplicationTest, RunAsksForTheContextAttributesThenLaunches) {
    testing::TestApp app;
    // Empty until run() has asked for the attributes, which is why this check has to come before
    // the first run.
    EXPECT_FALSE(app.contextAttributes().has_value());
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(app.launches, 1);
    EXPECT_EQ(*app.contextAttributes(), (GlContextAttributes{8, 8, 8, 8, 24, 8}));
    // The same object runs a second time; a launch that answers false becomes the return value 1.
    app.launchResult = false;
    EXPECT_EQ(app.run(), 1);
}

TEST(ApplicationTest, OverriddenCallbacksAreCalled) {
    testing::TempFolder folder;
    CustomApp app;
    app.setSettingsPath(folder.path() / "s.txt");
    // The launch is refused, yet the attributes have been asked for, and the settings and the
    // background entry work afterwards.
    EXPECT_EQ(app.run(), 1);
    EXPECT_EQ(*app.contextAttributes(), (GlContextAttributes{5, 6, 5, 0, 16, 0}));
    ASSERT_TRUE(app.settings().setString("user_score", "27"));
    app.enterBackground(); // saves anything unsaved first
    EXPECT_EQ(app.backgrounds, 1);
    EXPECT_FALSE(app.settings().hasUnsavedChanges());
    // A second store on the same path reads the file itself, so the value cannot come from the
    // first store's memory.
    SettingsStore reread(folder.path() / "s.txt");
    EXPECT_EQ(reread.getString("user_score"), "27");
}

TEST(ApplicationTest, SettingsLiveAtTheChosenPathAndSurviveAReopen) {
    testing::TempFolder other;
    {
        testing::TestApp app;
        EXPECT_EQ(app.settings().path(), app.folder.path() / "settings.txt");
        // The path is changed after settings() has already been used, so the next call must give a
        // store at the new place.
        app.setSettingsPath(other.path() / "kept.txt");
        ASSERT_TRUE(app.settings().setString("user_score", "5"));
        EXPECT_TRUE(app.settings().flush());
    }
    // This application starts with a folder of its own, so it finds the value only once it is
    // pointed at the kept file.
    testing::TestApp again;
    again.setSettingsPath(other.path() / "kept.txt");
    EXPECT_EQ(again.settings().getString("user_score", "none"), "5");
    EXPECT_EQ(again.settings().getString("user_score_hash", "none"), "none");
}

class PlayingApp;

// A node that, on leaving the stage, reads a member of the derived application, as game scenes
// that record themselves in their application do.
class ExitProbe : public Node {
public:
    // Belongs to the test and must be set before the node leaves the stage, since onExit writes
    // through it without a check.
    std::string* seen = nullptr;
    void onExit() override;
};

class PlayingApp final : public Application {
public:
    explicit PlayingApp(const testing::TempFolder& folder, std::string& seen)
        : Application("krodwell-test"), seen_(seen) {
        setSettingsPath(folder.path() / "settings.txt");
        sceneRunner().setGlView(GlView::create("test", {480, 800}));
    }
    bool applicationDidFinishLaunching() override {
        Scene* scene = Scene::create();
        auto* probe = createObject<ExitProbe>();
        probe->seen = &seen_;
        scene->addChild(probe);
        sceneRunner().runWithScene(scene);
        return true;
    }
    std::string screen = "menu";

private:
    std::string& seen_;
};

// Defined after PlayingApp because the cast and the member access need the complete class. Once
// the derived part is destroyed the object counts as a plain Application, so the cast gives null
// and the probe writes "no application" instead of reading a dead member.
void ExitProbe::onExit() {
    const auto* app = dynamic_cast<const PlayingApp*>(Application::instance());
    *seen = app != nullptr ? app->screen : "no application";
    Node::onExit();
}

TEST(ApplicationTest, ScenesEndedByTheHostLeaveWhileTheApplicationIsWhole) {
    testing::TempFolder folder;
    // Declared outside the block so that it outlives the application, whose destructor may still
    // make the probe write to it.
    std::string seen;
    ::testing::internal::CaptureStderr();
    {
        PlayingApp app(folder, seen);
        ASSERT_EQ(app.run(), 0);
        (void)app.sceneRunner().tick(1.0 / 60.0);
        // Ending the scenes here makes the probe leave while PlayingApp still exists, so it can
        // read screen.
        app.sceneRunner().end();
        EXPECT_FALSE(app.sceneRunner().hasScenes());
        EXPECT_EQ(seen, "menu");
        // Emptied so that a second exit during destruction would show up in the check after the
        // block.
        seen.clear();
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(seen, ""); // the destructor found nothing left to end
}

TEST(ApplicationTest, ScenesLeftRunningAreEndedByTheDestructorWithAWarning) {
    testing::TempFolder folder;
    std::string seen;
    ::testing::internal::CaptureStderr();
    {
        PlayingApp app(folder, seen);
        // Nothing calls end() after this, so the scene is still running when the block closes and
        // the base destructor has to end it.
        ASSERT_EQ(app.run(), 0);
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "W/engine: scenes still running as the application goes; end the scene runner "
              "first\n");
    EXPECT_EQ(seen, "no application"); // too late for the derived part
}

} // namespace
} // namespace engine
