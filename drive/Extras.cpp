// Typing, cues, cards and the ribbon over one game run.
#include "drive/Extras.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "app/GameApp.hpp"
#include "drive/GameView.hpp"
#include "engine/actions/TimedActions.hpp"
#include "engine/nodes/Label.hpp"
#include "engine/nodes/Layer.hpp"
#include "engine/nodes/Sprite.hpp"
#include "engine/runner/SceneRunner.hpp"
#include "scenes/GameScene.hpp"
#include "scenes/Main.hpp"
#include "widgets/KAVButton.hpp"

namespace drive {

namespace {

// The touch of a typed answer; the mouse is 0, fingers from 1, Enter's key 900.
constexpr int kTypedTouchId = 901;
// The pop-up scales in for 0.3 s; the ribbon follows, in 0.15 s.
constexpr double kPopupIn = 0.3;
constexpr float kRibbonIn = 0.15f;
// Of the screen's width: the help card as large as it goes, the pause card smaller.
constexpr float kHelpShare = 0.94f;
constexpr float kPauseShare = 0.75f;
constexpr const char* kTypedFont = "fonts/fnt_white_bold_60.fnt";
// How many characters an answer from -99 to 99 has at most.
constexpr std::size_t kLongestAnswer = 3;

bool isAnswerButton(const KAVButton& button) {
    const engine::Node* panel = button.parent();
    return panel != nullptr && panel->tag() >= GameScene::kTagFirstPanel &&
           button.tag() >= GameScene::kTagBlueButton &&
           button.tag() < GameScene::kTagBlueButton + 4;
}

// The corners of a node as drawn, in design points.
struct Box {
    engine::Vec2 low;
    engine::Vec2 high;
};

Box boxOf(const engine::Node& node) {
    const engine::Size size = node.contentSize();
    const engine::Vec2 a = node.convertToWorldSpace({0, 0});
    const engine::Vec2 b = node.convertToWorldSpace({size.width, size.height});
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

// The button Enter presses now: play on the menu, retry on the pop-up.
const engine::Node* confirmButton(const engine::SceneRunner& runner) {
    if (!KeyTouches::buttonPoint(runner, GameKey::Confirm)) {
        return nullptr;
    }
    if (const Main* menu = runningMenu(runner)) {
        return nthButton(*menu, 1);
    }
    if (const GameScene* game = runningGame(runner)) {
        const engine::Node* popup = game->getChildByTag(GameScene::kTagPopup);
        return popup != nullptr ? nthButton(*popup, 0) : nullptr;
    }
    return nullptr;
}

} // namespace

const char* cueName(Cue cue) {
    switch (cue) {
    case Cue::Press:
        return "press";
    case Cue::Right:
        return "right";
    case Cue::Wrong:
        return "wrong";
    case Cue::Bite:
        return "bite";
    case Cue::GameOver:
        return "gameover";
    case Cue::NewBest:
        return "newbest";
    }
    return "press";
}

Extras::Extras(GameRun& run) : run_(run) {
    run_.addListener([this](const Event& event) { track(event); });
    KAVButton::setPressObserver([this](const KAVButton& button) { pressed(button); });
}

Extras::~Extras() {
    KAVButton::setPressObserver({});
    run_.runner().overlay().hideAll();
}

void Extras::launched(bool firstRunCard) {
    engine::SettingsStore& settings = run_.app().settings();
    soundOn_ = settings.getString(kSoundKey, "on") != "off";
    if (firstRunCard && settings.getString(kHelpSeenKey).empty()) {
        showHelp();
    }
}

bool Extras::isUp(const engine::Node* card) const {
    return run_.runner().overlay().isUp(card);
}

bool Extras::newBestShown() const {
    return ribbon_ && isUp(ribbon_.get());
}

void Extras::cue(Cue which) {
    if (!soundOn_) {
        return;
    }
    Event event;
    event.kind = Event::Kind::Sound;
    event.text = cueName(which);
    run_.addEvent(std::move(event));
    if (onCue) {
        onCue(which);
    }
}

void Extras::pressed(const KAVButton& button) {
    // An answer's press sounds as right or wrong, told by the game a moment later.
    if (!isAnswerButton(button)) {
        cue(Cue::Press);
    }
}

void Extras::track(const Event& event) {
    switch (event.kind) {
    case Event::Kind::Step:
        step_ = event.step;
        typed_.clear();
        typedSlot_.reset();
        break;
    case Event::Kind::Answer:
        step_.reset();
        typed_.clear();
        typedSlot_.reset();
        cue(event.answer.correct ? Cue::Right : Cue::Wrong);
        break;
    case Event::Kind::Bite:
        cue(Cue::Bite);
        break;
    case Event::Kind::GameOver: {
        step_.reset();
        typed_.clear();
        typedSlot_.reset();
        // Told before the store keeps the score: the best is still the old one.
        const bool best = event.number > std::atoi(run_.app().bestScore.c_str());
        cue(best ? Cue::NewBest : Cue::GameOver);
        if (best) {
            ribbonAt_ = event.t + kPopupIn;
            if (GameScene* game = runningGame(run_.runner())) {
                if (auto* label = game->getChildByTag<engine::Label>(GameScene::kTagBestLabel)) {
                    label->setString(std::to_string(event.number));
                }
            }
        }
        break;
    }
    default:
        break;
    }
}

void Extras::showHelp() {
    showCard(helpCard_, helpPicture_, "help", kHelpShare);
}

void Extras::showPause() {
    showCard(pauseCard_, pausePicture_, "paused", kPauseShare);
}

std::string Extras::cardShown() const {
    if (helpShown()) {
        return helpPicture_;
    }
    return paused() ? pausePicture_ : std::string();
}

void Extras::showCard(engine::RefPtr<engine::Node>& card, std::string& shownPicture,
                      const char* name, float share) {
    const std::string wanted = std::string(name) + (touchHints_ ? "-touch.png" : ".png");
    if (card && shownPicture != wanted && !isUp(card.get())) {
        card.reset(); // made for the other input
    }
    if (!card) {
        const char* picture = wanted.c_str();
        shownPicture = wanted;
        engine::Node* made = engine::Node::create();
        const engine::Size design = run_.runner().designSize();
        made->addChild(engine::ColorLayer::create({0, 0, 0, 150}, design));
        engine::Sprite* face = engine::Sprite::create(picture);
        const engine::Size size = face->contentSize();
        if (size.width > 0 && size.height > 0) {
            face->setScale(
                std::min(design.width * share / size.width, design.height * 0.9f / size.height));
        }
        face->setPosition(design.width / 2, design.height / 2);
        made->addChild(face);
        // Any click dismisses it, once the click is over, so its end reaches nothing either.
        auto listener = std::make_shared<engine::TouchListener>();
        listener->onBegan = [](const engine::Touch&) { return true; };
        listener->onEnded = [this](const engine::Touch&) { closeCards(); };
        listener->onCancelled = listener->onEnded;
        listener->setSwallowTouches(true);
        made->addTouchListener(std::move(listener));
        card = engine::RefPtr<engine::Node>(made);
    }
    if (hint_) {
        run_.runner().overlay().hide(hint_.get());
    }
    run_.runner().overlay().show(card.get());
}

void Extras::closeCards() {
    engine::Overlay& overlay = run_.runner().overlay();
    if (helpCard_ && overlay.isUp(helpCard_.get())) {
        overlay.hide(helpCard_.get());
        (void)run_.app().settings().setString(kHelpSeenKey, "1");
    }
    if (pauseCard_) {
        overlay.hide(pauseCard_.get());
    }
}

void Extras::focusLost() {
    if (!cardUp()) {
        showPause();
    }
}

TypedMatch matchTyped(const std::array<int, 4>& answers, std::string_view text) {
    TypedMatch match;
    int count = 0;
    for (std::size_t k = 0; k < answers.size(); ++k) {
        if (!std::to_string(answers[k]).starts_with(text)) {
            continue;
        }
        if (std::find(answers.begin(), answers.begin() + static_cast<long>(k), answers[k]) !=
            answers.begin() + static_cast<long>(k)) {
            continue; // a value seen in an earlier slot
        }
        ++count;
        match.only = static_cast<int>(k);
    }
    match.accepted = count > 0 && !text.empty();
    if (count != 1) {
        match.only.reset();
    }
    return match;
}

std::optional<int> exactAnswer(const std::array<int, 4>& answers, std::string_view text) {
    for (std::size_t k = 0; k < answers.size(); ++k) {
        if (std::to_string(answers[k]) == text) {
            return static_cast<int>(k);
        }
    }
    return std::nullopt;
}

void Extras::type(char c) {
    if (!step_ || typed_.size() >= kLongestAnswer) {
        return;
    }
    const std::string text = typed_ + c;
    const TypedMatch match = matchTyped(step_->answers, text);
    if (!match.accepted) {
        return; // no answer reads like that: the key does nothing
    }
    typed_ = text;
    typedSlot_ = match.only;
}

void Extras::key(HostKey key) {
    using Kind = HostKey::Kind;
    if (cardUp()) {
        closeCards(); // the key does nothing else
        return;
    }
    switch (key.kind) {
    case Kind::Digit:
        if (key.digit >= 0 && key.digit <= 9) {
            type(static_cast<char>('0' + key.digit));
        }
        break;
    case Kind::Minus:
        type('-');
        break;
    case Kind::Enter:
        if (typed_.empty()) {
            keys_.press(GameKey::Confirm);
        } else if (step_) {
            if (const auto exact = exactAnswer(step_->answers, typed_)) {
                typedSlot_ = exact;
            }
        }
        break;
    case Kind::Backspace:
        if (typed_.empty()) {
            back_ = true;
        } else {
            // Edits only: a press waits for the next key.
            typed_.pop_back();
            typedSlot_.reset();
        }
        break;
    case Kind::Escape:
        back_ = true;
        break;
    case Kind::Pause:
        showPause();
        break;
    case Kind::Help:
        showHelp();
        break;
    case Kind::Mute:
        soundOn_ = !soundOn_;
        (void)run_.app().settings().setString(kSoundKey, soundOn_ ? "on" : "off");
        break;
    case Kind::Other:
        break;
    }
}

void Extras::pressTyped(std::vector<TouchInput>& touches) {
    if (typedHeld_) {
        touches.push_back({engine::TouchPhase::Ended, kTypedTouchId, *typedHeld_});
        typedHeld_.reset();
        return;
    }
    if (!typedSlot_) {
        return;
    }
    // Waits while the button cannot be pressed (the panels slide, the worm bites).
    if (const auto at = KeyTouches::answerSlotPoint(run_.runner(), *typedSlot_)) {
        touches.push_back({engine::TouchPhase::Began, kTypedTouchId, *at});
        typedHeld_ = at;
        typedSlot_.reset();
    }
}

void Extras::frame(FrameInput input) {
    engine::SceneRunner& runner = run_.runner();
    if (cardUp()) {
        // The cards' touches, outside the game and its replay; the back key closes them too.
        for (const TouchInput& touch : input.touches) {
            runner.handleTouch(touch.phase, touch.id, touch.window);
        }
        if (input.back || back_) {
            back_ = false;
            closeCards();
        }
        // Nothing ticks, so the frame of this moment is drawn again with the card (or without
        // it, once it is down); a frame equal to the last costs a desktop nothing to show.
        (void)runner.redraw();
        return;
    }
    input.back = input.back || back_;
    back_ = false;
    keys_.addTouches(runner, input.touches);
    pressTyped(input.touches);
    run_.frame(input);
    decorate();
}

void Extras::decorate() {
    engine::SceneRunner& runner = run_.runner();
    engine::Overlay& overlay = runner.overlay();
    const GameScene* game = runningGame(runner);
    const bool playing = game != nullptr && !game->isLeaving() && !runner.isInTransition();

    // What is typed, on the question's board.
    const engine::Node* question =
        playing ? game->getChildByTag(GameScene::kTagFirstPanel + game->getPanelCount() - 1)
                : nullptr;
    if (!typed_.empty() && question != nullptr && step_) {
        if (!typedLabel_) {
            typedLabel_ = engine::RefPtr<engine::Label>(
                engine::Label::createWithBMFont(kTypedFont, typed_, engine::TextAlignment::Center));
            typedLabel_->setColor({255, 236, 140});
        }
        typedLabel_->setString(typed_);
        const Box box = boxOf(*question);
        const float height = box.high.y - box.low.y;
        const engine::Size size = typedLabel_->contentSize();
        if (size.height > 0) {
            typedLabel_->setScale(height * 0.16f / size.height);
        }
        typedLabel_->setPosition((box.low.x + box.high.x) / 2, box.low.y + height * 0.26f);
        if (!overlay.isUp(typedLabel_.get())) {
            overlay.show(typedLabel_.get(), false);
        }
    } else if (typedLabel_) {
        overlay.hide(typedLabel_.get());
    }

    // The Enter key's cap on the button it presses, for a player with keys.
    const engine::Node* confirm = cardUp() || touchHints_ ? nullptr : confirmButton(runner);
    if (confirm != nullptr) {
        if (!hint_) {
            hint_ = engine::RefPtr<engine::Node>(engine::Sprite::create("enterkey.png"));
        }
        const Box box = boxOf(*confirm);
        const engine::Size size = hint_->contentSize();
        if (size.height > 0) {
            hint_->setScale((box.high.y - box.low.y) * 0.32f / size.height);
        }
        hint_->setPosition(box.high.x - (box.high.x - box.low.x) * 0.12f, box.low.y);
        if (!overlay.isUp(hint_.get())) {
            overlay.show(hint_.get(), false);
        }
    } else if (hint_) {
        overlay.hide(hint_.get());
    }

    // The ribbon over the pop-up, once it has scaled in, for as long as the game stays.
    if (!playing) {
        ribbonAt_.reset();
        if (ribbon_) {
            overlay.hide(ribbon_.get());
        }
        return;
    }
    if (ribbonAt_ && run_.time() + 1e-9 >= *ribbonAt_) {
        ribbonAt_.reset();
        const engine::Node* popup = game->getChildByTag(GameScene::kTagPopup);
        if (popup == nullptr) {
            return;
        }
        if (!ribbon_) {
            ribbon_ = engine::RefPtr<engine::Node>(engine::Sprite::create("newbest.png"));
        }
        const Box box = boxOf(*popup);
        const engine::Size size = ribbon_->contentSize();
        const float scale = size.width > 0 ? (box.high.x - box.low.x) * 0.8f / size.width : 1.0f;
        ribbon_->setPosition((box.low.x + box.high.x) / 2, box.high.y);
        ribbon_->stopAllActions();
        if (reducedMotion_) {
            ribbon_->setScale(scale);
        } else {
            ribbon_->setScale(0.0f);
            ribbon_->runAction(engine::ScaleTo::create(kRibbonIn, scale));
        }
        overlay.show(ribbon_.get(), false);
    }
}

} // namespace drive
