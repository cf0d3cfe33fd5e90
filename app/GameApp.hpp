// The game's application object: launch (tier, design size, folders, sheets, first scene), the
// little state both screens and the host share, the best-score store and the host calls. Reached
// from anywhere through GameApp::instance(); every member is used on the engine's thread only.
#pragma once

#include <memory>
#include <string>

#include "app/Host.hpp"
#include "engine/core/Geometry.hpp"
#include "engine/nodes/Layer.hpp"
#include "engine/runner/Application.hpp"

class GameApp : public engine::Application {
public:
    // The host takes the five host calls; the JNI host in the shipped library.
    explicit GameApp(std::unique_ptr<app::Host> host);
    ~GameApp() override;

    // The running application as a GameApp; null when there is none or it is another kind.
    [[nodiscard]] static GameApp* instance();

    [[nodiscard]] engine::GlContextAttributes glContextAttributes() const override;
    bool applicationDidFinishLaunching() override;
    // Nothing to pause or save: the store has saved what waited before this is called.
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

    // The best-score store.
    virtual void loadUserData();
    virtual void saveUserData(std::string score);
    [[nodiscard]] virtual std::string getGlobalScore();

    // The host calls.
    virtual void showLeaderBoard();
    virtual void submitScores(std::string score);
    virtual void openUrl(std::string link);
    virtual void openShare();
    virtual void showAd();
    // The back key on the game screen: closes it after a short delay, through an action on
    // currentLayer, so it runs in step with everything else.
    virtual void pressBack();
    // The pending close of pressBack, an action on currentLayer.
    static constexpr int kBackKeyActionTag = 55;

    [[nodiscard]] app::Host& host() { return *host_; }
    // Puts another host in place (one that reports each call, then hands it on) and gives back
    // the one it replaces; a null host is refused and the current one kept.
    std::unique_ptr<app::Host> replaceHost(std::unique_ptr<app::Host> host);

    int tier = 0;                          // 1, 3, 7 or 5 once launched
    engine::Size designSize{};             // of the tier, in points
    int screenState = 0;                   // 1 main menu, 2 game screen
    engine::Layer* currentLayer = nullptr; // root layer of the current screen, not owned
    std::string bestScore;                 // decimal text, as stored

private:
    std::unique_ptr<app::Host> host_;
};
