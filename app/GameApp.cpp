// Launch, the best-score store and the host calls of the game's application object.
#include "app/GameApp.hpp"

#include <utility>

#include "app/BuildSettings.hpp"
#include "app/ScoreStore.hpp"
#include "app/ScoreText.hpp"
#include "app/ScreenTier.hpp"
#include "app/Screens.hpp"
#include "engine/actions/CallBack.hpp"
#include "engine/actions/CompositeActions.hpp"
#include "engine/actions/TimedActions.hpp"
#include "engine/core/Log.hpp"
#include "engine/resources/SettingsStore.hpp"
#include "layout/ScreenTier.hpp"

namespace {

constexpr const char* scoreKey = app::kScoreKey;
constexpr const char* digestKey = app::kScoreDigestKey;

// What the layout factories read: the tier of the current GameApp, 0 without one. It reads
// whichever application is current, so it stays installed when an application goes.
int applicationTier() {
    const GameApp* game = GameApp::instance();
    return game != nullptr ? game->tier : 0;
}

} // namespace

GameApp::GameApp(std::unique_ptr<app::Host> host)
    : engine::Application("krodwell"), host_(std::move(host)) {
    layout::setTierSource(&applicationTier);
}

GameApp::~GameApp() {
    // Scenes may still reach the application while they leave: this one, even when another is
    // current.
    engine::Application* previous = makeCurrent(this);
    sceneRunner().end();
    (void)makeCurrent(previous == this ? nullptr : previous);
}

GameApp* GameApp::instance() {
    return dynamic_cast<GameApp*>(engine::Application::instance());
}

engine::GlContextAttributes GameApp::glContextAttributes() const {
    return {.red = 8, .green = 8, .blue = 8, .alpha = 8, .depth = 24, .stencil = 8};
}

bool GameApp::applicationDidFinishLaunching() {
    engine::SceneRunner& runner = sceneRunner();
    if (runner.glView() == nullptr) {
        runner.setGlView(engine::GlView::create("krodwell"));
    }
    runner.setDisplayStats(false);
    (void)runner.setAnimationInterval(1.0 / 60.0);

    // The frame in pixels, before any design resolution: on a phone, the screen's width.
    const app::TierRow& row = app::tierRowForWidth(runner.glView()->frameSize().width);
    designSize = row.designSize;
    tier = row.tier;

    fileLookup().setResolutionFolders({std::string(row.folder), "fonts"});
    (void)runner.glView()->setDesignResolutionSize(designSize.width, designSize.height,
                                                   engine::FitPolicy::ExactFit);
    for (std::size_t i = 0; i < row.sheetPlists.size(); ++i) {
        const engine::Status added =
            spriteFrameCache().addSheet(row.sheetPlists[i], row.sheetTextures[i], fileLookup());
        if (!added) {
            engine::logWrite(engine::LogPriority::Error, "main", added.error());
        }
    }

    loadUserData();
    runner.runWithScene(app::createFirstScene());
    return true;
}

void GameApp::loadUserData() {
    engine::SettingsStore& store = settings();
    if (!store.readStatus()) {
        // Never write over a file that could not be read: it may hold the real best score. The
        // store has said why in its log line; this run plays on from 0, in memory.
        bestScore.assign(1, '0'); // (not = "0": GCC 12 -O3 warns falsely)
        return;
    }
    std::string stored = store.getString(scoreKey, "");
    if (stored.empty()) {
        bestScore.assign(1, '0');
    } else {
        bestScore = std::move(stored);
        // A score the game could have written is at most a minus and ten digits; anything
        // longer is a forgery, whatever its digest says.
        if (bestScore.size() <= app::kLongestScoreText &&
            store.getString(digestKey, "") == app::scoreDigest(bestScore)) {
            return;
        }
        bestScore.assign(1, '0');
        // The rule says 0; the edited file is kept for whoever edited it.
        std::string aside;
        const engine::Status kept = store.keepCopyAside(aside);
        engine::logWrite(engine::LogPriority::Warn, "settings",
                         store.path().string() +
                             ": the best score does not match its digest; it is 0 now" +
                             (kept ? "; the old file is kept as " + aside
                                   : "; the old file could not be kept (" + kept.error() + ")"));
    }
    // One save for both keys, so the pair on disk always belongs together. A failed save is
    // logged by the store.
    (void)store.setStrings({{scoreKey, bestScore}, {digestKey, app::scoreDigest(bestScore)}});
}

void GameApp::saveUserData(std::string score) {
    if (app::scoreValue(score) <= app::scoreValue(bestScore)) {
        return;
    }
    bestScore = score;
    // Both keys in one atomic save. When it fails (logged by the store), or the file could not
    // be read at launch (logged then), the new best stays in memory for this run and the file
    // keeps the pair it had.
    engine::SettingsStore& store = settings();
    if (store.readStatus()) {
        (void)store.setStrings({{scoreKey, score}, {digestKey, app::scoreDigest(bestScore)}});
    }
    submitScores(bestScore);
}

std::string GameApp::getGlobalScore() {
    return bestScore;
}

std::unique_ptr<app::Host> GameApp::replaceHost(std::unique_ptr<app::Host> host) {
    if (!host) {
        return nullptr;
    }
    std::swap(host, host_);
    return host;
}

void GameApp::showLeaderBoard() {
    host_->showLeaderBoard();
}

void GameApp::submitScores(std::string score) {
    host_->submitScore(score);
}

void GameApp::openUrl(std::string link) {
    host_->showURL(link);
}

void GameApp::openShare() {
    host_->openShare(bestScore);
}

void GameApp::showAd() {
    host_->showAd();
}

void GameApp::pressBack() {
    engine::Layer* layer = currentLayer;
    if (layer == nullptr) {
        return;
    }
    // One close at a time: a second key within the delay would leave the screen twice.
    if (layer->getActionByTag(kBackKeyActionTag) != nullptr) {
        return;
    }
    layer
        ->runAction(engine::Sequence::create(
            engine::Delay::create(0.05f),
            engine::CallBack::create([layer] { app::closeGameScreen(layer); })))
        ->setTag(kBackKeyActionTag);
}
