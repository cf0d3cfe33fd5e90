// The main menu: set-up and the five buttons.
#include "scenes/Main.hpp"

#include "app/BuildSettings.hpp"
#include "app/GameApp.hpp"
#include "app/ScoreText.hpp"
#include "engine/nodes/Sprite.hpp"
#include "layout/MainLayout.hpp"
#include "scenes/GameScene.hpp"
#include "widgets/KAVButton.hpp"

namespace {

constexpr float kTransitionSeconds = 0.15f;

} // namespace

engine::Scene* Main::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (scene == nullptr) {
        return nullptr;
    }
    if (Main* layer = create()) {
        scene->addChild(layer);
    }
    return scene;
}

Main* Main::create() {
    return engine::createObject<Main>();
}

Main::~Main() {
    if (GameApp* app = GameApp::instance(); app != nullptr && app->currentLayer == this) {
        // Cleared only if the menu is still the current layer. After play, the new game's init has
        // already put itself there, and wiping that entry would leave the running game unknown to
        // the application.
        app->currentLayer = nullptr;
        app->screenState = 0;
    }
}

bool Main::init() {
    if (!initWithColor(engine::Color4B{100, 100, 100, 250})) {
        return false;
    }
    // Filled before any position or scale is read; d refers to this global, not to a copy.
    gMainDef = ScreenMain::GET_DEFINATION();
    const MAIN_DEF& d = gMainDef;

    engine::Sprite* background = engine::Sprite::create("mainbg.png");
    background->setPosition(d.bgPosition);
    background->setScale(d.bgScale);
    addChild(background, 0);

    GameApp* app = GameApp::instance();
    if (app == nullptr) {
        return false; // a screen of the game runs only inside the game's application
    }
    // Set after the last return of false, so a menu that fails to set up never replaces the
    // current layer.
    app->currentLayer = this;
    app->screenState = 1;

    struct Entry {
        const char* picture;
        // A reference into the global layout, which outlives this table.
        const DEF_BUTTON& place;
        void (Main::*callback)(engine::Node*);
        bool hasLabel;
    };
    const Entry entries[] = {
        {"topscores.png", d.scoresButton, &Main::pressScore, true},
        {"play.png", d.playButton, &Main::pressPlay, false},
        {"like.png", d.likeButton, &Main::pressLike, false},
        {"comment.png", d.commentButton, &Main::pressComment, false},
        {"share.png", d.shareButton, &Main::pressShare, false},
    };
    for (const Entry& entry : entries) {
        KAVButton* button = KAVButton::create();
        if (button == nullptr) {
            // A button that cannot be created is left out, and the rest of the menu is still
            // built.
            continue;
        }
        // Only the scores button carries text, the stored global score; the others pass an empty
        // string and a default label.
        const std::string text = entry.hasLabel
                                     ? std::string(app::scoreLabelText(app->getGlobalScore()))
                                     : std::string();
        button->initWithFileName(
            entry.picture, entry.picture, entry.place.size, entry.callback, this, entry.hasLabel,
            entry.hasLabel ? d.scoresLabel : DEF_BMP_LABEL{}, text.c_str(), false);
        button->setPosition(entry.place.position);
        button->setScale(entry.place.scale);
        addChild(button, 0);
    }
    return true;
}

void Main::pressPlay(engine::Node*) {
    if (leaving) {
        return;
    }
    if (engine::Scene* game = GameScene::createScene()) {
        // Set only once a game scene exists, so a failed attempt leaves play usable. From then on,
        // further taps during the 0.15 s transition return early and cannot build a second game,
        // whose init would reseed the draws and take over currentLayer.
        leaving = true;
        GameApp::instance()->sceneRunner().replaceScene(game, kTransitionSeconds);
    }
}

void Main::pressScore(engine::Node*) {
    // No check of leaving here or in the handlers below: none of them replaces the scene itself.
    GameApp::instance()->showLeaderBoard();
}

void Main::pressShare(engine::Node*) {
    GameApp::instance()->openShare();
}

void Main::pressLike(engine::Node*) {
    GameApp::instance()->openUrl(std::string(app::socialPageLink()));
}

void Main::pressComment(engine::Node*) {
    GameApp::instance()->openUrl(std::string(app::storePageLink()));
}
