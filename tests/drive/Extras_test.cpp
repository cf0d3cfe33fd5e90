// What the hosts add, through the simulator's session with the extras on: answers typed by their
// value (the matching rules, and a typed answer as a real touch that a replay plays back), the
// help card and the pause card that take their clicks and stop the clock, the sound lines, the
// new-best ribbon.
#include "drive/Extras.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/GameApp.hpp"
#include "app/ScoreStore.hpp"
#include "drive/GameEvent.hpp"
#include "drive/ScriptedPlayer.hpp"
#include "engine/nodes/Label.hpp"
#include "engine/runner/SceneRunner.hpp"
#include "scenes/GameScene.hpp"
#include "scenes/Main.hpp"
#include "tests/engine/ResourceFixtures.hpp"
#include "tools/sim/Session.hpp"
#include "widgets/KAVButton.hpp"

namespace drive {
namespace {

using Kind = HostKey::Kind;

HostKey digit(int d) {
    return {Kind::Digit, d};
}

TEST(TypedAnswerTest, TheTextPressesAnAnswerAsSoonAsOnlyOneCanMatch) {
    struct Case {
        std::array<int, 4> answers;
        std::string text;
        bool accepted;
        std::optional<int> only;
    };
    const Case cases[] = {
        {{4, 2, 1, 0}, "4", true, 0},      // a value that is also a slot number
        {{4, 2, 1, 0}, "1", true, 2},      //
        {{12, 1, -3, 15}, "1", true, {}},  // 12, 1 and 15 still match: wait
        {{12, 1, -3, 15}, "12", true, 0},  //
        {{12, 1, -3, 15}, "3", false, {}}, // -3 needs its minus
        {{12, 1, -3, 15}, "-", true, 2},   // the only negative one
        {{-12, 1, -3, 15}, "-", true, {}}, //
        {{-12, 1, -3, 15}, "-3", true, 2}, //
        {{7, 7, 3, 9}, "7", true, 0},      // equal values are one answer
        {{12, 1, -3, 15}, "9", false, {}}, //
        {{12, 1, -3, 15}, "", false, {}},  //
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TypedMatch match = matchTyped(c.answers, c.text);
        EXPECT_EQ(match.accepted, c.accepted);
        EXPECT_EQ(match.only, c.only);
    }
    EXPECT_EQ(exactAnswer({12, 1, -3, 15}, "1"), 1); // what Enter presses
    EXPECT_EQ(exactAnswer({12, 1, -3, 15}, "-"), std::nullopt);
}

class ExtrasTest : public ::testing::Test {
protected:
    std::unique_ptr<sim::Session> session(std::int64_t seed = 5, const std::string& best = "0") {
        sim::SessionConfig config;
        config.resources = KRODWELL_RESOURCE_DIR;
        config.settings = folder.path() / ("settings" + std::to_string(++made) + ".txt");
        config.seed = seed;
        config.extras = true;
        EXPECT_TRUE(app::storeBestScore(config.settings, best));
        return std::make_unique<sim::Session>(config);
    }
    static void frames(sim::Session& s, int count, std::vector<FrameInput>* given = nullptr) {
        for (int i = 0; i < count; ++i) {
            s.frame({});
            if (given != nullptr) {
                given->push_back({});
            }
        }
    }
    // Plays from launch into the first step, its panels settled.
    static void intoTheGame(sim::Session& s) {
        frames(s, 1);
        s.extras()->key({Kind::Enter});
        frames(s, 60);
        ASSERT_NE(s.game(), nullptr);
    }
    static std::vector<const Event*> of(const sim::Session& s, Event::Kind kind) {
        std::vector<const Event*> out;
        for (const Event& event : s.events()) {
            if (event.kind == kind) {
                out.push_back(&event);
            }
        }
        return out;
    }

    engine::testing::TempFolder folder;
    int made = 0;
};

TEST_F(ExtrasTest, ATypedAnswerIsATouchAtItsButtonThatAReplayPlaysBack) {
    auto s = session();
    ASSERT_TRUE(s->launch());
    s->extras()->launched(true);
    ASSERT_TRUE(s->extras()->helpShown());
    s->extras()->key({Kind::Other}); // the first key only takes the card down
    ASSERT_FALSE(s->extras()->helpShown());
    intoTheGame(*s);
    const auto steps = of(*s, Event::Kind::Step);
    ASSERT_EQ(steps.size(), 1u);
    const scenes::StepReport step = steps[0]->step;
    const std::string right = std::to_string(step.rightAnswer);
    for (const char c : right) {
        if (c == '-') {
            s->extras()->key({Kind::Minus});
        } else {
            s->extras()->key(digit(c - '0'));
        }
        if (s->extras()->typed().empty()) {
            break; // pressed already
        }
        EXPECT_EQ(s->extras()->typed().back(), c);
    }
    // Enter presses an exact match that other answers still begin with.
    s->extras()->key({Kind::Enter});
    frames(*s, 3);
    const auto answers = of(*s, Event::Kind::Answer);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0]->answer.correct);
    EXPECT_EQ(step.answers[static_cast<std::size_t>(answers[0]->answer.slot)], step.rightAnswer);
    EXPECT_TRUE(s->extras()->typed().empty());
    // The touch is in the run's frames: the game alone, replayed, gives the same answer.
    const Replay replay = s->run().replay();
    const Event answer = *answers[0];
    s.reset(); // one application at a time
    sim::SessionConfig plain;
    plain.resources = KRODWELL_RESOURCE_DIR;
    plain.settings = folder.path() / "plain.txt";
    plain.seed = replay.seed;
    sim::Session again(plain);
    ASSERT_TRUE(again.launch());
    for (const FrameInput& frame : replay.frames) {
        again.frame(frame);
    }
    const auto replayed = of(again, Event::Kind::Answer);
    ASSERT_EQ(replayed.size(), 1u);
    EXPECT_EQ(replayed[0]->answer.slot, answer.answer.slot);
    EXPECT_EQ(replayed[0]->t, answer.t);
    EXPECT_TRUE(of(again, Event::Kind::Sound).empty()); // no sound lines without the extras
}

std::vector<std::string> cuesOf(const sim::Session& s) {
    std::vector<std::string> cues;
    for (const Event& event : s.events()) {
        if (event.kind == Event::Kind::Sound) {
            cues.push_back(event.text);
        }
    }
    return cues;
}

// Backspace only edits: neither a refused key before it nor an empty text makes it the back key,
// which stays Escape's. A refused key shows for a moment and sounds softly.
TEST_F(ExtrasTest, ATextThatSeveralAnswersShareWaitsAndBackspaceNeverLeavesTheGame) {
    auto s = session(3); // the first step's answers are 13, 14, 8 and 12
    ASSERT_TRUE(s->launch());
    intoTheGame(*s);
    ASSERT_EQ(of(*s, Event::Kind::Step)[0]->step.answers, (std::array<int, 4>{13, 14, 8, 12}));
    s->extras()->key(digit(1));
    EXPECT_FALSE(s->extras()->refusalShown());
    s->extras()->key(digit(9)); // no answer reads "19": refused
    EXPECT_EQ(s->extras()->typed(), "1");
    EXPECT_TRUE(s->extras()->refusalShown());
    frames(*s, 5);
    EXPECT_TRUE(of(*s, Event::Kind::Answer).empty()); // three answers start with 1
    EXPECT_EQ(cuesOf(*s), (std::vector<std::string>{"press", "refuse"}));
    frames(*s, 30);
    EXPECT_FALSE(s->extras()->refusalShown()); // the sign lasts a moment
    // Backspace takes the "1" back, then has nothing to edit: the game stays.
    for (int i = 0; i < 3; ++i) {
        s->extras()->key({Kind::Backspace});
        frames(*s, 10);
    }
    EXPECT_EQ(s->extras()->typed(), "");
    s->extras()->key(digit(5)); // refused with nothing typed
    EXPECT_TRUE(s->extras()->refusalShown());
    s->extras()->key({Kind::Backspace});
    frames(*s, 10);
    ASSERT_NE(s->game(), nullptr);
    EXPECT_TRUE(of(*s, Event::Kind::Host).empty());
    s->extras()->key(digit(1));
    s->extras()->key(digit(2));
    frames(*s, 3);
    const auto answers = of(*s, Event::Kind::Answer);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0]->answer.slot, 3);
    EXPECT_EQ(answers[0]->answer.value, 12);
    frames(*s, 30); // the next step
    ASSERT_EQ(of(*s, Event::Kind::Step).size(), 2u);
    s->extras()->key({Kind::Backspace});
    frames(*s, 10);
    EXPECT_NE(s->game(), nullptr);
    s->extras()->key({Kind::Escape});
    frames(*s, 10); // the back key closes 0.05 s after it comes
    const auto host = of(*s, Event::Kind::Host);
    ASSERT_EQ(host.size(), 1u); // the back key's close asks for an advertisement
    EXPECT_EQ(host[0]->call, "showAd");
}

// On "4+6=?" (8, 10, 9, 6) "1" presses 10 alone; the "0" that follows, typed while the next
// question "2-2=?" (1, -2, 0, 3) slides in, is the end of 10, not the answer 0. A key that does
// not go on spelling 10 is the next question's.
TEST_F(ExtrasTest, TheRestOfAnAnswerPressedByItsFirstKeyPressesNothingOnTheNextQuestion) {
    struct Case {
        int next;                   // typed 0.25 s after the "1"
        std::optional<int> pressed; // on the second question, once it has settled
    };
    const Case cases[] = {{0, std::nullopt}, {3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next);
        auto s = session(7);
        ASSERT_TRUE(s->launch());
        intoTheGame(*s);
        ASSERT_EQ(of(*s, Event::Kind::Step)[0]->step.answers, (std::array<int, 4>{8, 10, 9, 6}));
        s->extras()->key(digit(1));
        frames(*s, 15);
        ASSERT_EQ(of(*s, Event::Kind::Answer).size(), 1u);
        ASSERT_EQ(of(*s, Event::Kind::Step).size(), 2u);
        ASSERT_EQ(of(*s, Event::Kind::Step)[1]->step.answers, (std::array<int, 4>{1, -2, 0, 3}));
        s->extras()->key(digit(c.next));
        EXPECT_FALSE(s->extras()->refusalShown());
        frames(*s, 60);
        const auto answers = of(*s, Event::Kind::Answer);
        ASSERT_EQ(answers.size(), c.pressed ? 2u : 1u);
        if (c.pressed) {
            EXPECT_EQ(answers[1]->answer.slot, *c.pressed);
        } else {
            // Once the question has settled its keys are its own again.
            s->extras()->key(digit(0));
            frames(*s, 3);
            ASSERT_EQ(of(*s, Event::Kind::Answer).size(), 2u);
            EXPECT_EQ(of(*s, Event::Kind::Answer)[1]->answer.value, 0);
        }
    }
}

// Seed 13's fourteenth question "1-(2+9)=?" shows -7, -10, -11 and -14: "-" and "-1" still
// match several, so only the third key presses one.
TEST_F(ExtrasTest, AThreeCharacterAnswerIsPressedByItsLastKey) {
    struct Case {
        int last;    // typed after "-1"
        int pressed; // the value
        int slot;
    };
    const Case cases[] = {{0, -10, 1}, {1, -11, 2}, {4, -14, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last);
        auto s = session(13);
        ASSERT_TRUE(s->launch());
        intoTheGame(*s);
        // The first thirteen answered right, by their values.
        for (int n = 1; n < 14; ++n) {
            const auto steps = of(*s, Event::Kind::Step);
            ASSERT_EQ(steps.size(), static_cast<std::size_t>(n));
            for (const char ch : std::to_string(steps.back()->step.rightAnswer)) {
                s->extras()->key(ch == '-' ? HostKey{Kind::Minus} : digit(ch - '0'));
            }
            s->extras()->key({Kind::Enter});
            for (int i = 0; i < 120 && of(*s, Event::Kind::Step).size() == steps.size(); ++i) {
                frames(*s, 1);
            }
            frames(*s, 30); // the new question settled: its keys are its own
        }
        const auto steps = of(*s, Event::Kind::Step);
        ASSERT_EQ(steps.size(), 14u);
        ASSERT_EQ(steps.back()->step.answers, (std::array<int, 4>{-7, -10, -11, -14}));
        const std::size_t answered = of(*s, Event::Kind::Answer).size();
        s->extras()->key({Kind::Minus});
        s->extras()->key(digit(1));
        frames(*s, 3);
        EXPECT_EQ(s->extras()->typed(), "-1");
        EXPECT_EQ(of(*s, Event::Kind::Answer).size(), answered);
        s->extras()->key(digit(c.last));
        frames(*s, 3);
        const auto answers = of(*s, Event::Kind::Answer);
        ASSERT_EQ(answers.size(), answered + 1);
        EXPECT_EQ(answers.back()->answer.value, c.pressed);
        EXPECT_EQ(answers.back()->answer.slot, c.slot);
        EXPECT_TRUE(s->extras()->typed().empty());
    }
}

// A wrong answer shows the right one's green twin over its blue button while the panel slides
// away; the next step comes when it always does.
TEST_F(ExtrasTest, AWrongAnswerShowsTheRightTwinDuringTheSlide) {
    auto s = session(3); // 13, 14, 8 and 12; 12 is right
    ASSERT_TRUE(s->launch());
    intoTheGame(*s);
    const engine::Node* panel = s->game()->getChildByTag(s->game()->stepAnswerPanelTag());
    ASSERT_NE(panel, nullptr);
    const engine::Node* green =
        panel->getChildByTag(GameScene::buttonTag(GameScene::kTagGreenButton, 3));
    ASSERT_NE(green, nullptr);
    EXPECT_FALSE(green->isVisible());
    s->extras()->key(digit(1));
    s->extras()->key(digit(3));
    frames(*s, 2);
    ASSERT_EQ(of(*s, Event::Kind::Answer).size(), 1u);
    const Event answer = *of(*s, Event::Kind::Answer)[0]; // a copy: the events grow
    ASSERT_FALSE(answer.answer.correct);
    frames(*s, 14); // the step has started; the old panel slides out
    ASSERT_EQ(of(*s, Event::Kind::Step).size(), 2u);
    EXPECT_NEAR(of(*s, Event::Kind::Step)[1]->t, answer.t + 0.2, 1e-9);
    EXPECT_TRUE(green->isVisible());
    EXPECT_TRUE(
        panel->getChildByTag(GameScene::buttonTag(GameScene::kTagRedButton, 0))->isVisible());
    for (int k = 0; k < 3; ++k) {
        EXPECT_FALSE(
            panel->getChildByTag(GameScene::buttonTag(GameScene::kTagGreenButton, k))->isVisible())
            << k;
    }
}

// A product is drawn with the multiplication sign; the game's text and its events keep the x.
TEST_F(ExtrasTest, AProductShowsTheMultiplicationSign) {
    auto s = session(3); // the first question is 6x2
    ASSERT_TRUE(s->launch());
    intoTheGame(*s);
    ASSERT_EQ(of(*s, Event::Kind::Step)[0]->step.question, "6x2=?");
    const engine::Node* panel = s->game()->getChildByTag(s->game()->stepQuestionPanelTag());
    ASSERT_NE(panel, nullptr);
    const engine::Label* label = nullptr;
    for (const auto& child : panel->children()) {
        label = label != nullptr ? label : dynamic_cast<const engine::Label*>(child.get());
    }
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->string(), "6\u00d72=?");
    EXPECT_EQ(label->scale(), 1.0f);
}

TEST_F(ExtrasTest, TheHelpCardTakesTheClickThatDismissesItAndIsShownOnce) {
    auto s = session();
    ASSERT_TRUE(s->launch());
    s->extras()->launched(true);
    ASSERT_TRUE(s->extras()->helpShown());
    const double before = s->time();
    frames(*s, 30);
    EXPECT_EQ(s->time(), before);                  // nothing ticks under the card
    EXPECT_TRUE(s->extras()->menuWords().empty()); // nothing of the menu's over the card
    // A click right on the play button: it dismisses the card and presses nothing.
    ASSERT_NE(s->menu(), nullptr);
    const engine::Vec2 play = s->windowPointOf(*sim::nthButton(*s->menu(), 1));
    FrameInput click;
    click.touches = {{engine::TouchPhase::Began, 0, play}, {engine::TouchPhase::Ended, 0, play}};
    s->frame(click);
    EXPECT_FALSE(s->extras()->helpShown());
    frames(*s, 30);
    EXPECT_NE(s->menu(), nullptr);
    EXPECT_EQ(s->extras()->menuWords(), (std::vector<std::string>{"Like", "Comment", "Share"}));
    EXPECT_TRUE(of(*s, Event::Kind::Sound).empty());     // no press
    EXPECT_TRUE(s->run().replay().frames.size() == 30u); // the click is not the game's
    // F1 or H shows it again; a second launch on the same settings does not.
    s->extras()->key({Kind::Help});
    EXPECT_TRUE(s->extras()->helpShown());
    s->extras()->key({Kind::Escape});
    EXPECT_FALSE(s->extras()->helpShown());
    EXPECT_NE(s->menu(), nullptr);
    s.reset();
    sim::SessionConfig config;
    config.resources = KRODWELL_RESOURCE_DIR;
    config.settings = folder.path() / "settings1.txt";
    config.extras = true;
    sim::Session second(config);
    ASSERT_TRUE(second.launch());
    second.extras()->launched(true);
    EXPECT_FALSE(second.extras()->helpShown());
}

// For a touch screen the cards say "Tap" (their touch pictures) and no Enter cap is put on the
// buttons; back to keys, the next card and the cap are the keyboard's again.
TEST_F(ExtrasTest, TouchHintsShowTheTouchCardsAndNoEnterCap) {
    auto s = session();
    ASSERT_TRUE(s->launch());
    s->extras()->setTouchHints(true);
    s->extras()->launched(true);
    EXPECT_EQ(s->extras()->cardShown(), "help-touch.png");
    const engine::Vec2 middle = s->windowPointOf(*sim::nthButton(*s->menu(), 1));
    FrameInput tap;
    tap.touches = {{engine::TouchPhase::Began, 1, middle}, {engine::TouchPhase::Ended, 1, middle}};
    s->frame(tap);
    EXPECT_EQ(s->extras()->cardShown(), "");
    frames(*s, 2);
    EXPECT_FALSE(s->extras()->enterHintShown());
    s->extras()->focusLost();
    EXPECT_EQ(s->extras()->cardShown(), "paused-touch.png");
    s->frame(tap);
    frames(*s, 2);

    s->extras()->setTouchHints(false);
    frames(*s, 1);
    EXPECT_TRUE(s->extras()->enterHintShown());
    s->extras()->key({Kind::Help});
    EXPECT_EQ(s->extras()->cardShown(), "help.png");
    s->extras()->key({Kind::Other});
    s->extras()->key({Kind::Pause});
    EXPECT_EQ(s->extras()->cardShown(), "paused.png");
    EXPECT_TRUE(s->extras()->paused());
}

// A phone held sideways gets the "turn your phone" card, under which nothing ticks; upright
// again, the card goes and the game goes on. A tap takes it down too.
TEST_F(ExtrasTest, ALandscapePhoneIsAskedToTurnUpright) {
    auto s = session();
    ASSERT_TRUE(s->launch());
    intoTheGame(*s);
    s->extras()->setLandscapePhone(true);
    EXPECT_EQ(s->extras()->cardShown(), "turnphone.png");
    const double t = s->time();
    frames(*s, 120);
    EXPECT_EQ(s->time(), t);
    s->extras()->setLandscapePhone(false);
    EXPECT_EQ(s->extras()->cardShown(), "");
    frames(*s, 6);
    EXPECT_NEAR(s->time(), t + 0.1, 1e-6);
    s->extras()->setLandscapePhone(true);
    const engine::Vec2 middle{360, 640};
    FrameInput tap;
    tap.touches = {{engine::TouchPhase::Began, 1, middle}, {engine::TouchPhase::Ended, 1, middle}};
    s->frame(tap);
    EXPECT_EQ(s->extras()->cardShown(), "");
    EXPECT_TRUE(of(*s, Event::Kind::Answer).empty()); // the tap reached nothing
}

TEST_F(ExtrasTest, APauseOfTenSecondsMovesNoWormAndItsClickReachesNothing) {
    auto s = session();
    ASSERT_TRUE(s->launch());
    intoTheGame(*s);
    const engine::Node* worm = s->game()->getChildByTag(GameScene::kTagWorm);
    ASSERT_NE(worm, nullptr);
    s->extras()->focusLost();
    ASSERT_TRUE(s->extras()->paused());
    const float x = worm->position().x;
    const double t = s->time();
    frames(*s, 600); // ten seconds of frames
    EXPECT_EQ(worm->position().x, x);
    EXPECT_EQ(s->time(), t);
    // A click on an answer button resumes and answers nothing.
    const engine::Node* panel = s->game()->getChildByTag(s->game()->stepAnswerPanelTag());
    const engine::Vec2 at = s->windowPointOf(*panel->getChildByTag(GameScene::kTagBlueButton));
    FrameInput click;
    click.touches = {{engine::TouchPhase::Began, 0, at}, {engine::TouchPhase::Ended, 0, at}};
    s->frame(click);
    EXPECT_FALSE(s->extras()->paused());
    frames(*s, 60);
    EXPECT_TRUE(of(*s, Event::Kind::Answer).empty());
    EXPECT_NE(worm->position().x, x); // crawling again
    EXPECT_NEAR(s->time(), t + 1.0, 1e-6);
    // P pauses too; M turns the sound off and on under the card, which stays; any other key
    // resumes without acting.
    s->extras()->key({Kind::Pause});
    EXPECT_TRUE(s->extras()->paused());
    s->extras()->key({Kind::Mute});
    EXPECT_TRUE(s->extras()->paused());
    EXPECT_FALSE(s->extras()->soundOn());
    s->extras()->key({Kind::Mute});
    EXPECT_TRUE(s->extras()->soundOn());
    EXPECT_TRUE(s->extras()->paused());
    s->frame(click); // shown again, the card still takes a click
    EXPECT_FALSE(s->extras()->paused());
    s->extras()->key({Kind::Pause});
    s->extras()->key({Kind::Escape});
    EXPECT_FALSE(s->extras()->paused());
    frames(*s, 5);
    EXPECT_NE(s->game(), nullptr);
}

// Plays a whole game with no answers but the script's, to its pop-up.
// Plays a whole game with no answers but the script's, to its pop-up; nothing for Enter to
// press, and no cap, while a step waits.
void playToTheEnd(sim::Session& s, const std::string& answers) {
    ScriptedPlayer player(s.run(), {answers, 0.5, {}, {}});
    for (int i = 0; i < 10000 && !player.atRest(); ++i) {
        FrameInput input = player.nextFrame();
        s.frame(input);
        if (i == 120) {
            ASSERT_NE(s.game(), nullptr);
            EXPECT_FALSE(s.extras()->enterHintShown());
        }
    }
}

TEST_F(ExtrasTest, TheRibbonAndTheNewBestOnTheTopBarComeOnlyWithANewBest) {
    struct Case {
        const char* best;
        bool ribbon;
    };
    // Two right answers score 2.
    const Case cases[] = {{"1", true}, {"2", false}, {"5", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.best);
        auto s = session(9, c.best);
        ASSERT_TRUE(s->launch());
        frames(*s, 2);
        EXPECT_TRUE(s->extras()->enterHintShown()); // on the menu's play button
        playToTheEnd(*s, "RR");
        EXPECT_TRUE(s->extras()->enterHintShown()); // on the pop-up's retry
        const auto over = of(*s, Event::Kind::GameOver);
        ASSERT_EQ(over.size(), 1u);
        ASSERT_EQ(over[0]->number, 2);
        EXPECT_EQ(s->extras()->newBestShown(), c.ribbon);
        // The pop-up says what it shows: this game's score marked over the best's trophy, the
        // best beside it, the ribbon clear of the close button.
        EXPECT_TRUE(s->extras()->scoreMarkShown());
        EXPECT_EQ(s->extras()->popupBest(), "Best " + std::string(c.ribbon ? "2" : c.best));
        frames(*s, 12); // the ribbon has scaled in
        const engine::Node* popup = s->game()->getChildByTag(GameScene::kTagPopup);
        const auto box = [](const engine::Node& node) {
            const engine::Size size = node.contentSize();
            const engine::Vec2 a = node.convertToWorldSpace({0, 0});
            const engine::Vec2 b = node.convertToWorldSpace({size.width, size.height});
            return std::array<float, 4>{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                                        std::max(a.y, b.y)};
        };
        const auto trophy = box(*popup->getChildByTag(GameScene::kTagPopupScores));
        const auto mark = box(*s->extras()->scoreMark());
        const float barHeight = trophy[3] - trophy[1];
        // The picture's trophy spans 0.27 to 0.97 of the bar's height from its left end.
        EXPECT_LT(mark[0], trophy[0] + 0.27f * barHeight);
        EXPECT_GT(mark[2], trophy[0] + 0.97f * barHeight);
        if (c.ribbon) {
            const auto ribbon = box(*s->extras()->ribbon());
            const auto close = box(*sim::nthButton(*popup, 1));
            EXPECT_LT(ribbon[2], close[0]);
            EXPECT_GT(ribbon[2] - ribbon[0], (close[0] - box(*popup)[0]) * 0.8f);
        }
        const auto* best = s->game()->getChildByTag<engine::Label>(GameScene::kTagBestLabel);
        ASSERT_NE(best, nullptr);
        EXPECT_EQ(best->string(), c.ribbon ? "2" : c.best);
        std::vector<std::string> cues;
        for (const Event* sound : of(*s, Event::Kind::Sound)) {
            cues.push_back(sound->text);
        }
        const std::string last = c.ribbon ? "newbest" : "gameover";
        EXPECT_EQ(cues, (std::vector<std::string>{"press", "right", "right", "bite", "bite", "bite",
                                                  "bite", last}));
    }
}

// The pop-up scales in after the game over; the ribbon comes in the first frame it has settled,
// never sooner, and stands on its top edge as it is from then on, left of the close button.
TEST_F(ExtrasTest, TheRibbonComesOnTheSettledPopUp) {
    auto s = session(9, "1");
    ASSERT_TRUE(s->launch());
    ScriptedPlayer player(s->run(), {"RR", 0.5, {}, {}});
    const auto box = [](const engine::Node& node) {
        const engine::Size size = node.contentSize();
        const engine::Vec2 a = node.convertToWorldSpace({0, 0});
        const engine::Vec2 b = node.convertToWorldSpace({size.width, size.height});
        return std::array<float, 4>{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                                    std::max(a.y, b.y)};
    };
    std::vector<std::array<float, 4>> popups; // each frame's, from the game over on
    std::optional<double> shownAt;
    std::optional<engine::Vec2> placed;
    for (int i = 0; i < 10000 && !shownAt; ++i) {
        s->frame(player.atRest() ? FrameInput{} : player.nextFrame());
        if (of(*s, Event::Kind::GameOver).empty()) {
            continue;
        }
        popups.push_back(box(*s->game()->getChildByTag(GameScene::kTagPopup)));
        if (s->extras()->newBestShown()) {
            shownAt = s->time();
            placed = s->extras()->ribbon()->position();
        }
    }
    ASSERT_TRUE(shownAt);
    const double over = of(*s, Event::Kind::GameOver)[0]->t;
    EXPECT_GE(*shownAt, over + 0.3 - 1e-9);
    EXPECT_LT(*shownAt, over + 0.3 + 1.0 / 60.0);
    frames(*s, 60);
    const engine::Node* popup = s->game()->getChildByTag(GameScene::kTagPopup);
    const auto settled = box(*popup);
    ASSERT_GE(popups.size(), 2u);
    EXPECT_EQ(popups.back(), settled) << "the ribbon came on a pop-up still scaling in";
    EXPECT_NE(popups[popups.size() - 2], settled) << "the ribbon came a frame late";
    EXPECT_NEAR(placed->y, settled[3], 0.5f);
    EXPECT_GT(placed->x, settled[0]);
    EXPECT_LT(placed->x, box(*sim::nthButton(*popup, 1))[0]);
    EXPECT_EQ(s->extras()->ribbon()->position(), *placed);
}

TEST_F(ExtrasTest, WithLessMotionTheRibbonAppearsAtItsSizeAndTheGameIsTheSame) {
    // The ribbon's scale in the frame it comes up, and once it has settled; and the events.
    const auto play = [this](bool reduced) {
        auto s = session(9, "1");
        s->extras()->setReducedMotion(reduced);
        EXPECT_TRUE(s->launch());
        ScriptedPlayer player(s->run(), {"RR", 0.5, {}, {}});
        std::vector<float> scales;
        // The ribbon is the one that came up with newBestShown.
        std::vector<const engine::Node*> before;
        const engine::Node* ribbon = nullptr;
        // The player rests at the game over; the pop-up stays while frames go on.
        for (int i = 0; i < 10000 && scales.size() < 31; ++i) {
            s->frame(player.atRest() ? FrameInput{} : player.nextFrame());
            const auto& up = s->run().runner().overlay().root().children();
            if (!s->extras()->newBestShown()) {
                before.clear();
                for (const auto& node : up) {
                    before.push_back(node.get());
                }
                continue;
            }
            // Shown last in its frame: in front of the Enter cap, which may come up with it.
            for (const auto& node : up) {
                if (scales.empty() &&
                    std::find(before.begin(), before.end(), node.get()) == before.end()) {
                    ribbon = node.get();
                }
            }
            scales.push_back(ribbon == nullptr ? 0.0f : ribbon->scale());
        }
        std::vector<std::string> lines;
        for (const Event& event : s->events()) {
            lines.push_back(toJsonLine(event));
        }
        return std::make_pair(scales, lines);
    };
    const auto [moving, movingLines] = play(false);
    const auto [still, stillLines] = play(true);
    ASSERT_EQ(moving.size(), 31u);
    ASSERT_EQ(still.size(), 31u);
    EXPECT_GT(moving.back(), 0.0f);
    EXPECT_LT(moving.front(), moving.back() / 2) << ::testing::PrintToString(moving); // it grows in
    EXPECT_EQ(still.front(), moving.back()); // already at its size
    EXPECT_EQ(still.back(), moving.back());
    EXPECT_EQ(stillLines, movingLines);
}

TEST_F(ExtrasTest, MTurnsTheSoundOffAndTheSettingsKeepIt) {
    auto s = session();
    ASSERT_TRUE(s->launch());
    s->extras()->key({Kind::Mute});
    EXPECT_FALSE(s->extras()->soundOn());
    intoTheGame(*s);
    EXPECT_TRUE(of(*s, Event::Kind::Sound).empty());
    EXPECT_EQ(s->app().settings().getString(Extras::kSoundKey), "off");
    s->extras()->key({Kind::Mute});
    EXPECT_EQ(s->app().settings().getString(Extras::kSoundKey), "on");
}

} // namespace
} // namespace drive
