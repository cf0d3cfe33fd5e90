// A running scene for widget tests: a 480 x 800 window over a 240 x 400 design area (so window
// points are scaled and flipped), a small sprite sheet and font, an owner whose callback counts
// presses, a probe behind everything that hears what nobody swallowed, and touches injected
// through the scene runner in design points.
#pragma once

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/TestApp.hpp"
#include "widgets/KAVButton.hpp"

namespace widgets::testing {

// "button.png" is 40 x 20, the size the tests give their buttons; "small.png" is 20 x 10.
constexpr const char* kSheet =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
    "<key>frames</key><dict>"
    "<key>button.png</key><dict><key>frame</key><string>{{0,0},{40,20}}</string>"
    "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
    "<key>sourceSize</key><string>{40,20}</string></dict>"
    "<key>small.png</key><dict><key>frame</key><string>{{0,20},{20,10}}</string>"
    "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
    "<key>sourceSize</key><string>{20,10}</string></dict>"
    "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
    "<key>textureFileName</key><string>sheet.png</string></dict></dict></plist>";

constexpr const char* kFont = "info face=\"t\" size=20\n"
                              "common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1\n"
                              "page id=0 file=\"t.png\"\n"
                              "chars count=2\n"
                              "char id=48 x=0 y=0 width=8 height=10 xoffset=1 yoffset=2 "
                              "xadvance=10 page=0\n"
                              "char id=55 x=10 y=0 width=8 height=10 xoffset=1 yoffset=2 "
                              "xadvance=10 page=0\n";

// Stands for the scene that owns the buttons.
class Owner : public engine::Layer {
public:
    void pressButton(engine::Node* button) {
        presses.push_back(button);
        if (onPress) {
            onPress(button);
        }
    }

    std::vector<engine::Node*> presses;
    std::function<void(engine::Node*)> onPress;
};

class WidgetTest : public ::testing::Test {
protected:
    static constexpr engine::Size kButtonSize{40, 20};

    void SetUp() override {
        app.folder.write("sheet.png", engine::testing::pngHeader(64, 64));
        app.folder.write("sheet.plist", kSheet);
        app.folder.write("fonts/t.fnt", kFont);
        app.folder.write("fonts/t.png", engine::testing::pngHeader(64, 64));
        ASSERT_TRUE(app.spriteFrameCache().addSheet("sheet.plist", "", app.fileLookup()));
        ASSERT_TRUE(app.sceneRunner().glView()->setDesignResolutionSize(
            240, 400, engine::FitPolicy::ExactFit));
        scene = app.runScene();
        owner = engine::createObject<Owner>();
        scene->addChild(owner);

        auto listener = std::make_shared<engine::TouchListener>();
        listener->onBegan = [this](const engine::Touch&) {
            ++probeBegins;
            return true;
        };
        probe = engine::Node::create();
        probe->addTouchListener(listener);
        scene->addChild(probe, -100);
    }

    // A button of kButtonSize set up as the game does (same frame for both pictures unless
    // told otherwise), placed at `at` in `parent` (the owner by default).
    KAVButton* makeButton(engine::Vec2 at, engine::Node* parent = nullptr,
                          const char* highlight = "button.png", bool swallow = false,
                          bool hasLabel = false) {
        KAVButton* button = KAVButton::create();
        DEF_BMP_LABEL label;
        if (hasLabel) {
            label = {1.0f, {20, 10}, 1, {40, 20}, {0.5f, 0.5f}, "fonts/t.fnt"};
        }
        button->initWithFileName("button.png", highlight, kButtonSize, &Owner::pressButton, owner,
                                 hasLabel, label, hasLabel ? "07" : "", swallow);
        button->setPosition(at);
        (parent != nullptr ? parent : owner)->addChild(button);
        return button;
    }

    // Design point to window pixels: x doubled, y doubled and flipped.
    void touch(engine::TouchPhase phase, engine::Vec2 at, int id = 0) {
        app.sceneRunner().handleTouch(phase, id, {at.x * 2.0f, 800.0f - at.y * 2.0f});
    }
    void tap(engine::Vec2 at) {
        touch(engine::TouchPhase::Began, at);
        touch(engine::TouchPhase::Ended, at);
    }

    engine::testing::TestApp app;
    engine::Scene* scene = nullptr;
    Owner* owner = nullptr;
    engine::Node* probe = nullptr;
    int probeBegins = 0;
};

} // namespace widgets::testing
