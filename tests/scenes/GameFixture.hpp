// End-to-end tests of the game: the real application on the virtual clock with the generated
// art and a settings file of its own, played through real touches.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.hpp"
#include "engine/runner/SceneRunner.hpp"
#include "layout/GameLayout.hpp"
#include "scenes/GameScene.hpp"
#include "scenes/Main.hpp"
#include "tests/engine/ResourceFixtures.hpp"
#include "tools/sim/Session.hpp"
#include "widgets/KAVButton.hpp"

namespace scenes::testing {

inline constexpr double kFrame = 1.0 / 60.0;

class GameTest : public ::testing::Test {
protected:
    // A launched session on a fresh settings file, or on `settings` when given.
    void launch(int width = 720, int height = 1280, std::int64_t seed = 1000) {
        sim::SessionConfig config;
        config.windowWidth = width;
        config.windowHeight = height;
        config.resources = KRODWELL_RESOURCE_DIR;
        config.settings = settingsFile();
        config.seed = seed;
        session = std::make_unique<sim::Session>(config);
        ASSERT_TRUE(session->launch());
    }

    [[nodiscard]] std::filesystem::path settingsFile() const {
        return folder.path() / "settings.txt";
    }

    static KAVButton* nthButton(const engine::Node& parent, int n) {
        return sim::nthButton(parent, n);
    }

    // Taps play on the menu and lets the cross-fade finish; the set-up time is kept.
    GameScene& startGame() {
        Main* menu = session->menu();
        EXPECT_NE(menu, nullptr);
        KAVButton* play = nthButton(*menu, 1);
        setUp = session->time();
        session->tapNode(*play);
        session->advance(0.2);
        GameScene* game = session->game();
        EXPECT_NE(game, nullptr);
        return *game;
    }

    GameScene& game() {
        GameScene* scene = session->game();
        EXPECT_NE(scene, nullptr);
        return *scene;
    }

    // Ticks frames until the virtual time is `setUp + seconds`.
    void advanceTo(double seconds) {
        while (session->time() + 1e-9 < setUp + seconds && !session->finished()) {
            session->frame({kFrame, {}, false});
        }
    }

    // The blue button of a slot in the current step's answer panel.
    KAVButton* blueButton(int slot) {
        GameScene& scene = game();
        engine::Node* panel = scene.getChildByTag(scene.stepAnswerPanelTag());
        return panel ? panel->getChildByTag<KAVButton>(
                           GameScene::buttonTag(GameScene::kTagBlueButton, slot))
                     : nullptr;
    }

    // The slot of the right answer, or of the lowest wrong one.
    int slotFor(bool right) {
        const GameScene& scene = game();
        for (int k = 0; k < 4; ++k) {
            if ((scene.getAnswers()[static_cast<std::size_t>(k)] == scene.getRightAnswer()) ==
                right) {
                return k;
            }
        }
        return -1;
    }

    // Taps the right (or a wrong) answer of the current step now.
    void answer(bool right) {
        KAVButton* button = blueButton(slotFor(right));
        ASSERT_NE(button, nullptr);
        session->tapNode(*button);
    }

    // Answers by the letters of `script` (R, W), each after `think` seconds, waiting for the
    // next step each time.
    void play(const std::string& script, double think = 0.4) {
        for (const char letter : script) {
            session->advance(think);
            while (game().isLocked()) {
                session->advance(kFrame);
            }
            const std::size_t before = count(sim::Event::Kind::Answer);
            answer(letter == 'R');
            ASSERT_EQ(count(sim::Event::Kind::Answer), before + 1) << "the press was not taken";
            session->advance(0.2);
        }
    }

    [[nodiscard]] std::vector<sim::Event> eventsOf(sim::Event::Kind kind) const {
        std::vector<sim::Event> found;
        for (const sim::Event& event : session->events()) {
            if (event.kind == kind) {
                found.push_back(event);
            }
        }
        return found;
    }
    [[nodiscard]] std::size_t count(sim::Event::Kind kind) const { return eventsOf(kind).size(); }

    // The host calls as "name" or "name arg", in order.
    [[nodiscard]] std::vector<std::string> hostCalls() const {
        std::vector<std::string> calls;
        for (const sim::Event& event : eventsOf(sim::Event::Kind::Host)) {
            calls.push_back(event.hasText ? event.call + " " + event.text : event.call);
        }
        return calls;
    }

    [[nodiscard]] std::string storedSetting(const std::string& key) {
        return session->app().settings().getString(key, "<none>");
    }

    engine::testing::TempFolder folder;
    std::unique_ptr<sim::Session> session;
    double setUp = 0.0;
};

} // namespace scenes::testing
