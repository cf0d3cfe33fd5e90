// The table of scenes, and the demo's entry.
#include "tools/screenshot/ShotScenes.hpp"

#include <cstdio>

#include "app/GameApp.hpp"
#include "app/ScoreStore.hpp"
#include "drive/HostCards.hpp"
#include "drive/ScriptedPlayer.hpp"
#include "scenes/Main.hpp"
#include "tools/demo/DemoApp.hpp"
#include "tools/demo/PlaceholderArt.hpp"
#include "tools/demo/ScratchFolder.hpp"
#include "tools/sim/Session.hpp"
#include "widgets/KAVButton.hpp"

namespace screenshot {

namespace {

// The demo's first scene (the worm crawls for 2 s; at 3 s it fades to its second scene), on
// placeholder art in a folder of its own. Its event lines go nowhere.
class DemoShot final : public Shot {
public:
    engine::Status start(const ShotRequest& request) {
        if (scratch_.path().empty()) {
            return engine::Failure{"cannot make a temporary folder for the demo's art"};
        }
        if (const engine::Status art = demo::writePlaceholderArt(scratch_.path()); !art) {
            return art;
        }
        app_ = std::make_unique<demo::DemoApp>(scratch_.path(), quiet_);
        return launch(*app_, request.frame);
    }
    engine::Application& app() override { return *app_; }

private:
    demo::ScratchFolder scratch_;
    engine::CheckedOutput quiet_{nullptr};
    std::unique_ptr<demo::DemoApp> app_;
};

engine::Result<std::unique_ptr<Shot>> makeDemo(const ShotRequest& request) {
    auto shot = std::make_unique<DemoShot>();
    if (const engine::Status started = shot->start(request); !started) {
        return engine::Failure{started.error()};
    }
    return std::unique_ptr<Shot>(std::move(shot));
}

// The game itself, on the generated art with a settings file of its own and a fixed seed: the
// menu as launched, the game screen after play, or the pop-up after a short game.
class GameShot final : public Shot {
public:
    // The last three with what the hosts add: the first-run card on the menu, the pause card over
    // a step, the new-best ribbon on the pop-up (over a best of 1).
    // HostMenu: the menu with the hosts' words; Scores: the scores card after three games;
    // Wrong: a wrong answer's slide with the right one shown; Long: a long question on its board.
    enum class Moment {
        Menu,
        Game,
        GameOver,
        Help,
        Paused,
        NewBest,
        HostMenu,
        Scores,
        Wrong,
        Long
    };

    engine::Status start(const ShotRequest& request, Moment moment) {
        if (scratch_.path().empty()) {
            return engine::Failure{"cannot make a temporary folder for the settings"};
        }
        sim::SessionConfig config;
        config.windowWidth = static_cast<int>(request.frame.width);
        config.windowHeight = static_cast<int>(request.frame.height);
        config.resources = request.resources.empty() ? KRODWELL_RESOURCE_DIR : request.resources;
        config.settings = scratch_.path() / "settings.txt";
        config.seed = 1;
        config.extras =
            moment != Moment::Menu && moment != Moment::Game && moment != Moment::GameOver;
        if (moment == Moment::NewBest) {
            if (const engine::Status stored = app::storeBestScore(config.settings, "1"); !stored) {
                return stored;
            }
        }
        session_ = std::make_unique<sim::Session>(config);
        if (const engine::Status launched = session_->launch(); !launched) {
            return launched;
        }
        if (moment == Moment::Menu) {
            return {};
        }
        if (moment == Moment::Help) {
            session_->extras()->launched(true);
            return {};
        }
        if (moment == Moment::HostMenu || moment == Moment::Scores) {
            session_->frame({});
            if (moment == Moment::Scores) {
                cards_ = std::make_unique<drive::HostCards>(session_->runner());
                cards_->showScores({{12, "2027-01-03 18:40"},
                                    {9, "2027-01-04 08:02"},
                                    {7, "2027-01-02 21:15"},
                                    {0, "2027-01-04 07:55"}},
                                   {}, 1);
            }
            return {};
        }
        if (moment == Moment::Wrong || moment == Moment::Long) {
            // Wrong: the first answer typed wrong, shown in the old panel's slide; Long: right
            // answers until a question of 24 characters or more has settled.
            std::string question;
            session_->run().addListener([&question](const drive::Event& event) {
                if (event.kind == drive::Event::Kind::Step) {
                    question = event.step.question;
                }
            });
            drive::ScriptedPlayer player(
                session_->run(), {.answers = moment == Moment::Wrong ? "W" : std::string(200, 'R'),
                                  .think = 0.7,
                                  .thens = {},
                                  .backs = {}});
            bool answered = false;
            session_->run().addListener([&answered](const drive::Event& event) {
                answered = answered || event.kind == drive::Event::Kind::Answer;
            });
            while (moment == Moment::Wrong ? !answered : question.size() < 24) {
                if (session_->time() > 600.0) {
                    return engine::Failure{"the game never came to that moment"};
                }
                session_->frame(player.nextFrame());
            }
            for (int i = 0; i < (moment == Moment::Wrong ? 12 : 40); ++i) {
                session_->frame({});
            }
            return {};
        }
        if (moment == Moment::Paused) {
            session_->frame({});
            session_->extras()->key({drive::HostKey::Kind::Enter});
            for (int i = 0; i < 90; ++i) {
                session_->frame({});
            }
            session_->extras()->focusLost();
            return {};
        }
        if (moment == Moment::GameOver || moment == Moment::NewBest) {
            // A short game of right answers, from the play button on, so that the pop-up has a
            // score to show.
            drive::ScriptedPlayer player(
                session_->run(), {.answers = "RRRRRRR", .think = 0.8, .thens = {}, .backs = {}});
            session_->run().addListener([this](const drive::Event& event) {
                gameOver_ = gameOver_ || event.kind == drive::Event::Kind::GameOver;
            });
            while (!gameOver_) {
                if (session_->time() > 600.0) {
                    return engine::Failure{"the game never ended"};
                }
                session_->frame(player.nextFrame());
            }
            // The ribbon follows the pop-up's scaling in.
            for (int i = 0; moment == Moment::NewBest && i < 24; ++i) {
                session_->frame({});
            }
            return {};
        }
        const Main* menu = session_->menu();
        const KAVButton* play = menu != nullptr ? sim::nthButton(*menu, 1) : nullptr;
        if (play == nullptr) {
            return engine::Failure{"the menu shows no play button"};
        }
        session_->tapNode(*play);
        session_->advance(0.2); // past the cross-fade
        return {};
    }
    engine::Application& app() override { return session_->app(); }

private:
    demo::ScratchFolder scratch_;
    std::unique_ptr<sim::Session> session_;
    std::unique_ptr<drive::HostCards> cards_;
    bool gameOver_ = false;
};

} // namespace

ShotFactory gameAt(GameShot::Moment moment) {
    return [moment](const ShotRequest& request) -> engine::Result<std::unique_ptr<Shot>> {
        auto shot = std::make_unique<GameShot>();
        if (const engine::Status started = shot->start(request, moment); !started) {
            return engine::Failure{started.error()};
        }
        return std::unique_ptr<Shot>(std::move(shot));
    };
}

const std::vector<ShotScene>& shotScenes() {
    static const std::vector<ShotScene> scenes = {
        {"demo", "the engine's demo: a worm crawling, a button, a fade at 3 s", makeDemo},
        {"menu", "the game's main menu as launched", gameAt(GameShot::Moment::Menu)},
        {"game", "the game screen just after play (seed 1); its first step slides in",
         gameAt(GameShot::Moment::Game)},
        {"gameover", "the pop-up after a game of seven right answers (seed 1)",
         gameAt(GameShot::Moment::GameOver)},
        {"help", "the menu under the first-run help card", gameAt(GameShot::Moment::Help)},
        {"paused", "the pause card over the game's first step (seed 1)",
         gameAt(GameShot::Moment::Paused)},
        {"newbest", "the pop-up's new-best ribbon after seven right answers over a best of 1",
         gameAt(GameShot::Moment::NewBest)},
        {"hostmenu", "the menu with what the hosts add: words under its icon buttons",
         gameAt(GameShot::Moment::HostMenu)},
        {"scores", "the hosts' scores card over the menu, the game just played marked",
         gameAt(GameShot::Moment::Scores)},
        {"wrong", "a wrong first answer: its panel slides away with the right one shown (seed 1)",
         gameAt(GameShot::Moment::Wrong)},
        {"long",
         "the first question of 24 characters or more, fitted to its board, with what the "
         "hosts add (seed 1)",
         gameAt(GameShot::Moment::Long)},
    };
    return scenes;
}

const ShotScene* findShotScene(std::string_view name) {
    for (const ShotScene& scene : shotScenes()) {
        if (scene.name == name) {
            return &scene;
        }
    }
    return nullptr;
}

engine::Status launch(engine::Application& app, engine::Size frame) {
    engine::SceneRunner& runner = app.sceneRunner();
    if (runner.glView() == nullptr) {
        runner.setGlView(engine::GlView::create("krodwell", frame));
    } else if (!runner.glView()->setFrameSize(frame)) {
        return engine::Failure{"the frame size is not usable"};
    }
    if (app.run() != 0) {
        return engine::Failure{"the application did not launch"};
    }
    return {};
}

} // namespace screenshot
