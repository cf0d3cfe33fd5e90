// The demo's scenes, built from the placeholder art with the engine's nodes and actions.
#include "tools/demo/DemoApp.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "engine/actions/CallBack.hpp"
#include "engine/actions/CompositeActions.hpp"
#include "engine/actions/FrameAnimation.hpp"
#include "engine/actions/TimedActions.hpp"
#include "engine/nodes/Label.hpp"
#include "engine/nodes/Layer.hpp"
#include "engine/nodes/Sprite.hpp"

namespace demo {

namespace {

// Opens a window, loads the sprite sheet and runs one scene, in which a worm crawls across, a
// button counts taps and a timer changes to a farewell scene. DemoApp does the setup and then
// hands over to PlayLayer, whose touch listeners and actions drive the rest. What happens is
// passed to DemoApp::report, which writes one JSON object per line, so another program can follow
// the run.
constexpr int kMoveTag = 52;
constexpr int kCrawlTag = 53;

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

// A JSON string literal.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20) {
            // Room for the six characters of an escape and the terminator.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

// A JSON array of two numbers, ready to stand as a field's value: {160, 440} gives
// [160.000,440.000].
std::string point(engine::Vec2 p) {
    std::string out = "[";
    out += number(p.x);
    out += ',';
    out += number(p.y);
    out += ']';
    return out;
}

// The first screen: the worm, the button and the score.
class PlayLayer final : public engine::ColorLayer {
public:
    static PlayLayer* create(DemoApp& app) {
        return engine::createObject<PlayLayer>([&app](PlayLayer& layer) {
            // Set before init, which creates the listeners and callbacks that report through app_.
            layer.app_ = &app;
            return layer.init();
        });
    }

    bool init() override {
        if (!initWithColor({100, 100, 100, 255})) {
            return false;
        }
        buildWorm();
        buildButton();
        score_ =
            engine::Label::createWithBMFont("demo.fnt", "score 0", engine::TextAlignment::Center);
        score_->setPosition(160, 440);
        addChild(score_);
        // Touches no button took.
        auto misses = std::make_shared<engine::TouchListener>();
        misses->onBegan = [this](const engine::Touch& touch) {
            app_->report("miss", "\"at\":" + point(touch.location));
            return true;
        };
        addTouchListener(misses);
        // The worm needs 2 seconds to arrive, so its report comes about a second before this
        // change of scene.
        runAction(engine::Sequence::create(engine::Delay::create(3.0f),
                                           engine::CallBack::create(this, &PlayLayer::leave)));
        return true;
    }

private:
    void buildWorm() {
        worm_ = engine::Sprite::createWithSpriteFrameName("worm_1.png");
        worm_->setPosition(280, 300);
        worm_->setScale(2.0f);
        addChild(worm_, 10);
        // Three frames at 0.1 seconds each, repeated without end. The walk does not stop by
        // itself, which is why it carries a tag for arrived to use.
        auto crawl = engine::RepeatForever::create(engine::FrameAnimation::createWithFrameNames(
            {"worm_1.png", "worm_2.png", "worm_3.png"}, 0.1f));
        crawl->setTag(kCrawlTag);
        worm_->runAction(std::move(crawl));
        // Runs alongside the crawl: 240 units in 2 seconds, then the callback.
        auto move = engine::Sequence::create(engine::MoveTo::create(2.0f, {40, 300}),
                                             engine::CallBack::create(this, &PlayLayer::arrived));
        move->setTag(kMoveTag);
        worm_->runAction(std::move(move));
    }

    void buildButton() {
        button_ = engine::Layer::create();
        button_->setContentSize({128, 32});
        // The size is also the touch area, since inside tests against it. The picture and caption
        // are placed at its middle, (64, 16).
        button_->setPosition(96, 104);
        addChild(button_, 1);
        engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName("button.png");
        picture->setPosition(64, 16);
        picture->setScale(2.0f);
        button_->addChild(picture);
        engine::Label* caption =
            engine::Label::createWithBMFont("demo.fnt", "TAP", engine::TextAlignment::Center);
        caption->setPosition(64, 16);
        button_->addChild(caption, 1);

        auto listener = std::make_shared<engine::TouchListener>();
        // A touch claimed by the button is kept from the layer's own listener, so one tap is not
        // reported as both a press and a miss.
        listener->setSwallowTouches(true);
        listener->onBegan = [this](const engine::Touch& touch) {
            // Declining the touch leaves it for the listener that reports misses.
            if (!inside(touch)) {
                return false;
            }
            // Quick taps can begin while the last scaling is still running; stopping it first
            // keeps two actions from pulling the scale in different directions.
            button_->stopAllActions();
            button_->runAction(engine::ScaleTo::create(0.05f, 0.9f));
            return true;
        };
        listener->onEnded = [this](const engine::Touch& touch) {
            button_->stopAllActions();
            button_->runAction(engine::ScaleTo::create(0.1f, 1.0f));
            // A press counts only when the finger lifts over the button. Sliding off first brings
            // back the full size but leaves the score alone.
            if (inside(touch)) {
                ++presses_;
                // The text changes before the report, so the label size sent is that of the new
                // score.
                score_->setString("score " + std::to_string(presses_));
                app_->report("press", "\"score\":" + std::to_string(presses_) + ",\"label\":" +
                                          point({score_->contentSize().width,
                                                 score_->contentSize().height}));
            }
        };
        button_->addTouchListener(listener);
    }

    [[nodiscard]] bool inside(const engine::Touch& touch) const {
        // In the button's own coordinates its rectangle starts at (0, 0), so the test holds
        // wherever the button is placed.
        const engine::Vec2 p = button_->convertToNodeSpace(touch.location);
        return engine::Rect{{0, 0}, button_->contentSize()}.contains(p);
    }

    void arrived() {
        // Only the crawl is stopped, by its tag. The frame named in the report is the one the worm
        // was left showing.
        worm_->stopActionByTag(kCrawlTag);
        app_->report("worm_arrived", "\"at\":" + point(worm_->position()) +
                                         ",\"frame\":" + quoted(worm_->spriteFrame()->name));
    }

    void leave() {
        engine::Scene* next = engine::Scene::create();
        engine::ColorLayer* layer = engine::ColorLayer::create({20, 30, 90, 255});
        engine::Label* bye =
            engine::Label::createWithBMFont("demo.fnt", "BYE", engine::TextAlignment::Center);
        bye->setPosition(160, 240);
        layer->addChild(bye);
        next->addChild(layer);
        app_->sceneRunner().replaceScene(next, 0.15f);
        // The fade time is written out here as text and must be changed together with the 0.15f
        // passed to replaceScene.
        app_->report("scene_change", "\"fade\":0.150");
    }

    DemoApp* app_ = nullptr;
    engine::Sprite* worm_ = nullptr;
    engine::Layer* button_ = nullptr;
    engine::Label* score_ = nullptr;
    int presses_ = 0;
};

} // namespace

DemoApp::DemoApp(std::filesystem::path root, engine::CheckedOutput& out)
    : Application("krodwell-demo"), out_(out) {
    setSettingsPath(root / "settings.txt");
    fileLookup().setResourceRoot(std::move(root));
}

bool DemoApp::applicationDidFinishLaunching() {
    engine::SceneRunner& runner = sceneRunner();
    // A view that is already set is kept, so the window is made only when there is none. Its 640 x
    // 960 is twice the design size in each direction.
    if (runner.glView() == nullptr) {
        runner.setGlView(engine::GlView::create("krodwell", {640, 960}));
    }
    runner.setDisplayStats(false);
    (void)runner.setAnimationInterval(1.0 / 60.0);
    engine::GlView& view = *runner.glView();
    (void)view.setDesignResolutionSize(320, 480, engine::FitPolicy::ExactFit);
    fileLookup().setResolutionFolders({"fonts"});
    // The sheet has to be loaded before PlayLayer is created, because the layer asks for its
    // sprites by frame name.
    const engine::Status sheet = spriteFrameCache().addSheet("demo.plist", "", fileLookup());
    if (!sheet) {
        report("error", "\"message\":" + quoted(sheet.error()));
        return false;
    }

    // Launches are counted in the settings, which outlive the run when --data is given.
    const int launches = std::atoi(settings().getString("demo_launches", "0").c_str()) + 1;
    // A failed save does not stop the demo; it only shows as settings_saved false in the launch
    // report.
    const engine::Status saved = settings().setString("demo_launches", std::to_string(launches));

    report("launch", "\"frame\":" + point({view.frameSize().width, view.frameSize().height}) +
                         ",\"design\":" + point({320, 480}) +
                         ",\"launches\":" + std::to_string(launches) +
                         ",\"settings_saved\":" + (saved ? "true" : "false"));
    engine::Scene* scene = engine::Scene::create();
    PlayLayer* layer = PlayLayer::create(*this);
    if (layer == nullptr) {
        return false;
    }
    scene->addChild(layer);
    runner.runWithScene(scene);
    return true;
}

void DemoApp::report(const std::string& event, const std::string& fields) {
    (void)out_.put("{\"t\":" + number(sceneRunner().time()) + ",\"event\":\"" + event + "\"" +
                       (fields.empty() ? "" : ",") + fields + "}\n",
                   true); // a failure is told at the end
}

} // namespace demo
