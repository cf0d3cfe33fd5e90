// Typing, cues, cards and the ribbon over one game run.
#include "drive/Extras.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

#include "app/GameApp.hpp"
#include "drive/GameView.hpp"
#include "engine/actions/TimedActions.hpp"
#include "engine/nodes/Label.hpp"
#include "engine/nodes/Layer.hpp"
#include "engine/nodes/Sprite.hpp"
#include "engine/runner/SceneRunner.hpp"
#include "layout/GameLayout.hpp"
#include "scenes/GameScene.hpp"
#include "scenes/Main.hpp"
#include "scenes/QuestionFit.hpp"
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
constexpr float kTurnShare = 0.9f;
constexpr const char* kTypedFont = "fonts/fnt_white_bold_60.fnt";
constexpr const char* kBestFont = "fonts/fnt_white_bold_40.fnt";
// How many characters an answer from -99 to 99 has at most.
constexpr std::size_t kLongestAnswer = 3;
// A refused key's sign: the text shakes this long, this far (of the board's height) to each side.
constexpr double kRefusalSeconds = 0.35;
constexpr float kShake = 0.05f;

bool isAnswerButton(const KAVButton& button) {
    const engine::Node* panel = button.parent();
    return panel != nullptr && panel->tag() >= GameScene::panelTag(0) &&
           button.tag() >= GameScene::kTagBlueButton &&
           button.tag() < GameScene::buttonTag(GameScene::kTagBlueButton, GameScene::kSlots);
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
    case Cue::Refuse:
        return "refuse";
    }
    return "press";
}

Extras::Extras(GameRun& run) : run_(run) {
    run_.addListener([this](const Event& event) { track(event); });
    run_.seams().pressObserver = [this](const KAVButton& button) { pressed(button); };
}

Extras::~Extras() {
    run_.seams().pressObserver = {};
    run_.runner().overlay().hideAll();
}

void Extras::launched(bool firstRunCard) {
    run_.seams().install();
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
        timesPending_ = true; // the first step starts before its scene runs
        break;
    case Event::Kind::Answer:
        if (!event.answer.correct) {
            showRightTwin();
        }
        if (step_ && !typed_.empty()) {
            // Pressed by a prefix: the rest of its spelling may still be on its way.
            const std::string value = std::to_string(event.answer.value);
            if (value.starts_with(typed_)) {
                spill_ = value.substr(typed_.size());
                spillStep_ = step_->number;
            }
        }
        step_.reset();
        typed_.clear();
        typedSlot_.reset();
        refusedAt_.reset();
        cue(event.answer.correct ? Cue::Right : Cue::Wrong);
        break;
    case Event::Kind::Bite:
        cue(Cue::Bite);
        break;
    case Event::Kind::GameOver: {
        step_.reset();
        typed_.clear();
        typedSlot_.reset();
        spill_.reset();
        refusedAt_.reset();
        // Told before the store keeps the score: the best is still the old one.
        const int before = std::atoi(run_.app().bestScore.c_str());
        const bool best = event.number > before;
        cue(best ? Cue::NewBest : Cue::GameOver);
        popupAt_ = event.t + kPopupIn;
        ribbonWanted_ = best;
        bestAfter_ = std::max(before, event.number);
        if (best) {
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
    if (turnShown()) {
        return turnPicture_;
    }
    return paused() ? pausePicture_ : std::string();
}

void Extras::setLandscapePhone(bool landscape) {
    if (landscape == landscape_) {
        return;
    }
    landscape_ = landscape;
    if (landscape && !cardUp()) {
        showCard(turnCard_, turnPicture_, "turnphone", kTurnShare, false);
    } else if (!landscape && turnShown()) {
        run_.runner().overlay().hide(turnCard_.get());
    }
}

void Extras::showCard(engine::RefPtr<engine::Node>& card, std::string& shownPicture,
                      const char* name, float share, bool forInput) {
    const std::string wanted =
        std::string(name) + (forInput && touchHints_ ? "-touch.png" : ".png");
    if (card && !isUp(card.get())) {
        // Taking it down cleaned it up, its listener too; and the input may have changed.
        card.reset();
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
    for (const auto* card : {&pauseCard_, &turnCard_}) {
        if (*card) {
            overlay.hide(card->get());
        }
    }
}

void Extras::focusLost() {
    run_.seams().install();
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

void Extras::showRightTwin() {
    GameScene* game = runningGame(run_.runner());
    if (!step_ || game == nullptr) {
        return;
    }
    engine::Node* panel = game->getChildByTag(game->stepAnswerPanelTag());
    const auto& answers = step_->answers;
    const auto right = std::find(answers.begin(), answers.end(), step_->rightAnswer);
    if (panel == nullptr || right == answers.end()) {
        return;
    }
    // Disabled with the rest of the step's buttons, so showing it changes no touch.
    const int slot = static_cast<int>(right - answers.begin());
    if (engine::Node* twin =
            panel->getChildByTag(GameScene::buttonTag(GameScene::kTagGreenButton, slot))) {
        twin->setVisible(true);
    }
}

void Extras::drawTimesSign(GameScene& game) {
    if (!step_ || step_->question.find('x') == std::string::npos) {
        return;
    }
    engine::Node* panel = game.getChildByTag(game.stepQuestionPanelTag());
    if (panel == nullptr) {
        return;
    }
    engine::Label* label = nullptr;
    const engine::Node* board = nullptr;
    for (const auto& child : panel->children()) {
        if (auto* text = dynamic_cast<engine::Label*>(child.get())) {
            label = text;
        } else {
            board = child.get();
        }
    }
    if (label == nullptr) {
        return;
    }
    // The game writes a product with the letter; the sign is wider, so the fit is made again.
    std::string text = step_->question;
    for (std::size_t at = text.find('x'); at != std::string::npos; at = text.find('x', at)) {
        text.replace(at, 1, "\u00d7");
    }
    label->setString(text);
    const float boardWidth = board != nullptr ? board->contentSize().width : 0.0f;
    label->setScale(
        scenes::questionScale(label->contentSize().width, boardWidth, gGameDef.questionMaxWidth));
}

bool Extras::spilled(char c) {
    if (!spill_) {
        return false;
    }
    if (!spill_->empty() && spill_->front() == c) {
        spill_->erase(0, 1);
        return true;
    }
    spill_.reset();
    return false;
}

void Extras::refuse(std::string text) {
    refusedText_ = std::move(text);
    refusedAt_ = run_.time();
    cue(Cue::Refuse);
}

void Extras::type(char c) {
    run_.seams().install();
    if (spilled(c) || !step_) {
        return;
    }
    const std::string text = typed_ + c;
    const TypedMatch match =
        typed_.size() < kLongestAnswer ? matchTyped(step_->answers, text) : TypedMatch{};
    if (!match.accepted) {
        refuse(text); // no answer reads like that
        return;
    }
    typed_ = text;
    typedSlot_ = match.only;
    refusedAt_.reset();
}

void Extras::key(HostKey key) {
    run_.seams().install();
    using Kind = HostKey::Kind;
    if (key.kind == Kind::Mute && paused()) {
        toggleSound(); // the card says so, and stays
        return;
    }
    if (cardUp()) {
        closeCards(); // the key does nothing else
        return;
    }
    if (key.kind != Kind::Digit && key.kind != Kind::Minus && spill_) {
        const bool enter = key.kind == Kind::Enter;
        spill_.reset();
        if (enter) {
            return; // the end of the answer just pressed
        }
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
            } else {
                refuse(typed_); // "-" alone names no answer
            }
        }
        break;
    case Kind::Backspace:
        // Edits only, never the back key; a press waits for the next key.
        if (!typed_.empty()) {
            typed_.pop_back();
            typedSlot_.reset();
        }
        refusedAt_.reset();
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
        toggleSound();
        break;
    case Kind::Today: // the host's, before it comes here
    case Kind::Other:
        break;
    }
}

void Extras::toggleSound() {
    soundOn_ = !soundOn_;
    (void)run_.app().settings().setString(kSoundKey, soundOn_ ? "on" : "off");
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
    run_.seams().install(); // the game's nodes and layout records are this run's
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
    GameScene* game = runningGame(runner);
    const bool playing = game != nullptr && !game->isLeaving() && !runner.isInTransition();
    if (timesPending_ && playing) {
        timesPending_ = false;
        drawTimesSign(*game);
    }

    // The spill of a pressed answer ends when the next step's buttons can be pressed.
    if (spill_ && step_ && step_->number != spillStep_ && KeyTouches::answerSlotPoint(runner, 0)) {
        spill_.reset();
    }
    if (refusedAt_ && run_.time() >= *refusedAt_ + kRefusalSeconds) {
        refusedAt_.reset();
    }

    // What is typed, on the question's board; a refused key's text shakes there in red.
    const engine::Node* question =
        playing ? game->getChildByTag(game->stepQuestionPanelTag()) : nullptr;
    const bool refusing = refusedAt_.has_value();
    if ((!typed_.empty() || refusing) && question != nullptr && step_) {
        if (!typedLabel_) {
            typedLabel_ = engine::RefPtr<engine::Label>(
                engine::Label::createWithBMFont(kTypedFont, typed_, engine::TextAlignment::Center));
        }
        typedLabel_->setString(refusing ? refusedText_ : typed_);
        typedLabel_->setColor(refusing ? engine::Color3B{255, 110, 90}
                                       : engine::Color3B{255, 236, 140});
        const Box box = boxOf(*question);
        const float height = box.high.y - box.low.y;
        const engine::Size size = typedLabel_->contentSize();
        if (size.height > 0) {
            typedLabel_->setScale(height * 0.16f / size.height);
        }
        float shake = 0.0f;
        if (refusing) {
            // Three swings that die away.
            const double along = (run_.time() - *refusedAt_) / kRefusalSeconds;
            shake = static_cast<float>(std::sin(along * 6.0 * std::numbers::pi) * (1.0 - along)) *
                    kShake * height;
        }
        typedLabel_->setPosition((box.low.x + box.high.x) / 2 + shake, box.low.y + height * 0.26f);
        if (!overlay.isUp(typedLabel_.get())) {
            overlay.show(typedLabel_.get(), false);
        }
    } else if (typedLabel_) {
        overlay.hide(typedLabel_.get());
    }

    // Words under the menu's icon buttons: like, comment, share.
    const bool covered = cardUp() || overlay.isModal(); // a card of the hosts' own too
    const Main* menu = runner.isInTransition() || covered ? nullptr : runningMenu(runner);
    if (menu != nullptr) {
        if (!menuWords_) {
            menuWords_ = engine::RefPtr<engine::Node>(engine::Node::create());
            for (const char* word : {"Like", "Comment", "Share"}) {
                menuWords_->addChild(engine::Label::createWithBMFont(
                    kBestFont, word, engine::TextAlignment::Center));
            }
        }
        for (int i = 0; i < 3; ++i) {
            auto* word = static_cast<engine::Label*>(
                menuWords_->children()[static_cast<std::size_t>(i)].get());
            const KAVButton* button = nthButton(*menu, 2 + i);
            if (button == nullptr) {
                continue;
            }
            const Box box = boxOf(*button);
            const float height = box.high.y - box.low.y;
            if (const engine::Size size = word->contentSize(); size.height > 0) {
                word->setScale(height * 0.3f / size.height);
            }
            word->setPosition((box.low.x + box.high.x) / 2, box.low.y - height * 0.12f);
        }
        if (!overlay.isUp(menuWords_.get())) {
            overlay.show(menuWords_.get(), false);
        }
    } else if (menuWords_) {
        overlay.hide(menuWords_.get());
    }

    // The Enter key's cap on the button it presses, for a player with keys.
    const engine::Node* confirm = covered || touchHints_ ? nullptr : confirmButton(runner);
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

    // The pop-up's marks, once it has scaled in, for as long as the game stays.
    if (!playing) {
        popupAt_.reset();
        for (const auto* mark : {&ribbon_, &scoreMark_}) {
            if (*mark) {
                overlay.hide(mark->get());
            }
        }
        if (bestLabel_) {
            overlay.hide(bestLabel_.get());
        }
        return;
    }
    if (popupAt_ && run_.time() + 1e-9 >= *popupAt_) {
        popupAt_.reset();
        showPopupMarks(*game);
    }
}

void Extras::showPopupMarks(const GameScene& game) {
    engine::Overlay& overlay = run_.runner().overlay();
    const engine::Node* popup = game.getChildByTag(GameScene::kTagPopup);
    const engine::Node* scores =
        popup != nullptr ? popup->getChildByTag(GameScene::kTagPopupScores) : nullptr;
    const engine::Node* retry = popup != nullptr ? nthButton(*popup, 0) : nullptr;
    const engine::Node* close = popup != nullptr ? nthButton(*popup, 1) : nullptr;
    if (scores == nullptr || retry == nullptr || close == nullptr) {
        return;
    }
    // This game's score: "Score" over the trophy the menu and the top bar use for the best.
    const Box bar = boxOf(*scores);
    const float barHeight = bar.high.y - bar.low.y;
    if (!scoreMark_) {
        scoreMark_ = engine::RefPtr<engine::Node>(engine::Sprite::create("scoremark.png"));
    }
    if (const engine::Size size = scoreMark_->contentSize(); size.height > 0) {
        scoreMark_->setScale(barHeight * 0.76f / size.height);
    }
    // Where the button's picture has its trophy.
    scoreMark_->setPosition(bar.low.x + barHeight * 0.7f, bar.high.y - barHeight * 0.455f);
    overlay.show(scoreMark_.get(), false);

    // The best, between the score and the retry button.
    const Box again = boxOf(*retry);
    if (!bestLabel_) {
        bestLabel_ = engine::RefPtr<engine::Label>(
            engine::Label::createWithBMFont(kBestFont, "", engine::TextAlignment::Center));
        bestLabel_->setColor({74, 44, 20});
    }
    bestLabel_->setString("Best " + std::to_string(bestAfter_));
    const float gap = bar.low.y - again.high.y;
    if (const engine::Size size = bestLabel_->contentSize(); size.height > 0 && gap > 0) {
        bestLabel_->setScale(gap * 0.8f / size.height);
    }
    bestLabel_->setPosition((bar.low.x + bar.high.x) / 2, (bar.low.y + again.high.y) / 2);
    overlay.show(bestLabel_.get(), false);

    // A new best's ribbon along the pop-up's top, left of the close button.
    if (!ribbonWanted_) {
        return;
    }
    const Box box = boxOf(*popup);
    const float closeLeft = boxOf(*close).low.x;
    if (!ribbon_) {
        ribbon_ = engine::RefPtr<engine::Node>(engine::Sprite::create("newbest.png"));
    }
    const engine::Size size = ribbon_->contentSize();
    const float width = std::min((box.high.x - box.low.x) * 0.8f, (closeLeft - box.low.x) * 0.96f);
    const float scale = size.width > 0 ? width / size.width : 1.0f;
    ribbon_->setPosition((box.low.x + closeLeft) / 2, box.high.y);
    ribbon_->stopAllActions();
    if (reducedMotion_) {
        ribbon_->setScale(scale);
    } else {
        ribbon_->setScale(0.0f);
        ribbon_->runAction(engine::ScaleTo::create(kRibbonIn, scale));
    }
    overlay.show(ribbon_.get(), false);
}

std::optional<std::string> Extras::popupBest() const {
    if (bestLabel_ && isUp(bestLabel_.get())) {
        return bestLabel_->string();
    }
    return std::nullopt;
}

std::vector<std::string> Extras::menuWords() const {
    std::vector<std::string> out;
    if (menuWords_ && isUp(menuWords_.get())) {
        for (const auto& child : menuWords_->children()) {
            out.push_back(static_cast<const engine::Label&>(*child).string());
        }
    }
    return out;
}

bool Extras::scoreMarkShown() const {
    return scoreMark_ && isUp(scoreMark_.get());
}

} // namespace drive
