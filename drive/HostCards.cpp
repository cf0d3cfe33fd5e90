// Cards built from the engine's own nodes, sized from the design resolution so that every tier
// shows them alike; the fonts are the game's shared ones.
#include "drive/HostCards.hpp"

#include <algorithm>
#include <cstdio>

#include "engine/actions/CallBack.hpp"
#include "engine/actions/CompositeActions.hpp"
#include "engine/actions/TimedActions.hpp"
#include "engine/input/TouchListener.hpp"
#include "engine/nodes/Label.hpp"
#include "engine/nodes/Layer.hpp"
#include "engine/nodes/Sprite.hpp"
#include "engine/runner/SceneRunner.hpp"

namespace drive {

namespace {

constexpr const char* kBold = "fonts/fnt_white_bold_40.fnt";
constexpr const char* kPlain = "fonts/fnt_white_40.fnt";
// The cards' ink and accent, as the art generator draws their words.
constexpr engine::Color3B kInk{74, 44, 20};
constexpr engine::Color3B kAccent{194, 65, 12};

// Depth first, a node before its children, so the lines follow the order that children() gives.
void texts(const engine::Node& node, std::vector<std::string>& out) {
    if (const auto* label = dynamic_cast<const engine::Label*>(&node)) {
        out.push_back(label->string());
    }
    for (const auto& child : node.children()) {
        texts(*child, out);
    }
}

engine::Label* line(const char* font, const std::string& text, float scale, engine::Vec2 at) {
    engine::Label* label = engine::Label::createWithBMFont(font, text);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setScale(scale);
    label->setPosition(at);
    return label;
}

} // namespace

std::vector<std::string> scoreLines(const std::vector<ScoreEntry>& best) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < best.size() && best[i].score > 0; ++i) {
        char row[64] = {};
        std::snprintf(row, sizeof row, "%2zu.  %3d   %s", i + 1, best[i].score,
                      best[i].date.c_str());
        lines.emplace_back(row);
    }
    if (lines.empty()) {
        lines.emplace_back("No points scored yet");
    }
    return lines;
}

HostCards::HostCards(engine::SceneRunner& runner) : runner_(runner) {}

// The tap listener and the notice's callback hold this object's address, so both cards must be
// down before it goes.
HostCards::~HostCards() {
    closeScores();
    if (notice_) {
        runner_.overlay().hide(notice_.get());
    }
}

void HostCards::showScores(const std::vector<ScoreEntry>& best,
                           const std::vector<std::string>& more,
                           std::optional<std::size_t> justPlayed) {
    closeScores();
    best_ = best;
    more_ = more;
    justPlayed_ = justPlayed;
    const engine::Size design = runner_.designSize();
    engine::ColorLayer* card = engine::ColorLayer::create({0, 0, 0, 150}, design);
    // The card's body from the art generator; the words are laid on it in its own pixels,
    // measured for the large family's 640-pixel width.
    engine::Sprite* body = engine::Sprite::create("scorescard.png");
    const engine::Size size = body->contentSize();
    if (size.width > 0 && size.height > 0) {
        body->setScale(
            std::min(design.width * 0.9f / size.width, design.height * 0.9f / size.height));
    }
    body->setPosition(design.width / 2, design.height / 2);
    card->addChild(body);
    const float unit = size.width / 640.0f;
    const float x = size.width / 2;
    engine::Label* title = line(kBold, "Best games", 1.25f * unit, {x, size.height - 95 * unit});
    title->setColor(kAccent);
    body->addChild(title);
    engine::Label* today = nullptr;
    if (onTodaysGame) {
        // Under the title's rule, in the title's colour: the card's one button.
        today = line(kBold, "Today's game (D)", 0.7f * unit, {x, size.height - 188 * unit});
        today->setColor(kAccent);
        body->addChild(today);
    }
    const std::vector<std::string> rows = scoreLines(best);
    marked_.reset();
    if (justPlayed && *justPlayed < best.size() && best[*justPlayed].score > 0) {
        marked_ = justPlayed;
    }
    // Rows closer together when more lines follow, so that all fit on the card.
    // The rows start lower under today's line; the lines below them (six at most: the streak,
    // today's board, its top three and the player's rank) take the room that is left.
    const float top = today != nullptr ? 240.0f : 205.0f;
    const float step = more.empty() ? 62.0f : 42.0f;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const float y = size.height - (top + step * static_cast<float>(i)) * unit;
        const bool mark = marked_ == i;
        if (mark) {
            // A band behind the row of the game just played.
            const engine::Size band{size.width - 80 * unit, 56 * unit};
            engine::ColorLayer* behind = engine::ColorLayer::create({255, 210, 122, 255}, band);
            behind->setPosition(40 * unit, y - band.height / 2);
            body->addChild(behind);
        }
        engine::Label* row =
            line(mark ? kBold : kPlain, rows[i], (more.empty() ? 0.85f : 0.75f) * unit, {x, y});
        row->setColor(mark ? kAccent : kInk);
        body->addChild(row);
    }
    const float below = top + step * static_cast<float>(rows.size()) + 4;
    for (std::size_t i = 0; i < more.size() && i < 6; ++i) {
        engine::Label* extra = line(kPlain, more[i], 0.6f * unit,
                                    {x, size.height - (below + 32 * static_cast<float>(i)) * unit});
        extra->setColor(kInk);
        body->addChild(extra);
    }
    engine::Label* close = line(kPlain, "Tap to close", 0.7f * unit, {x, 55 * unit});
    close->setColor(kInk);
    body->addChild(close);
    // A tap anywhere, ended, takes the card down; one that began and ended on today's line also
    // starts today's game.
    const auto onToday = [today](engine::Vec2 at) {
        if (today == nullptr) {
            return false;
        }
        const engine::Vec2 local = today->convertToNodeSpace(at);
        const engine::Size box = today->contentSize();
        const float slack = box.height * 0.4f;
        return local.x >= -slack && local.x <= box.width + slack && local.y >= -slack &&
               local.y <= box.height + slack;
    };
    auto listener = std::make_shared<engine::TouchListener>();
    auto beganOnToday = std::make_shared<bool>(false);
    listener->onBegan = [onToday, beganOnToday](const engine::Touch& touch) {
        *beganOnToday = onToday(touch.location);
        return true;
    };
    listener->onEnded = [this, onToday, beganOnToday](const engine::Touch& touch) {
        const bool start = *beganOnToday && onToday(touch.location);
        closeScores();
        if (start && onTodaysGame) {
            onTodaysGame();
        }
    };
    listener->setSwallowTouches(true);
    card->addTouchListener(listener);
    scores_ = engine::RefPtr<engine::Node>(card);
    runner_.overlay().show(card, true);
}

void HostCards::closeScores() {
    if (scores_) {
        // Taken out of the member first, so scoresUp() already says no while the overlay works;
        // the local reference keeps the card alive until hide() has returned.
        const engine::RefPtr<engine::Node> card = std::move(scores_);
        runner_.overlay().hide(card.get());
    }
}

bool HostCards::scoresUp() const {
    return scores_ && runner_.overlay().isUp(scores_.get());
}

void HostCards::updateMore(const std::vector<std::string>& more) {
    if (scoresUp() && more != more_) {
        const std::vector<ScoreEntry> best = best_;
        showScores(best, more, justPlayed_);
    }
}

void HostCards::showNotice(std::string_view text) {
    if (notice_) {
        runner_.overlay().hide(notice_.get());
    }
    const engine::Size design = runner_.designSize();
    const float unit = design.width / 720.0f;
    const engine::Size size{design.width * 0.7f, 90 * unit};
    engine::ColorLayer* card = engine::ColorLayer::create({20, 20, 30, 220}, size);
    // Above the menu's scores and play buttons and clear of its icons: over the sky.
    card->setPosition((design.width - size.width) / 2, design.height * 0.56f);
    card->addChild(line(kPlain, std::string(text), 0.9f * unit, {size.width / 2, size.height / 2}));
    notice_ = engine::RefPtr<engine::Node>(card);
    engine::Node* shown = card;
    card->runAction(engine::Sequence::create(engine::Delay::create(kNoticeSeconds),
                                             engine::CallBack::create([this, shown] {
                                                 if (notice_.get() == shown) {
                                                     runner_.overlay().hide(shown);
                                                     notice_.reset();
                                                 }
                                             })));
    runner_.overlay().show(card, false);
}

bool HostCards::noticeUp() const {
    return notice_ && runner_.overlay().isUp(notice_.get());
}

bool HostCards::takeTouches() const {
    return runner_.overlay().isModal();
}

void HostCards::routeTouches(std::vector<TouchInput>& touches) {
    if (!takeTouches()) {
        return;
    }
    for (const TouchInput& touch : touches) {
        runner_.handleTouch(touch.phase, touch.id, touch.window);
    }
    // Emptied once the last is handed over, so whatever reads the frame's touches next finds none.
    touches.clear();
}

bool HostCards::back() {
    if (!scoresUp()) {
        return false;
    }
    closeScores();
    return true;
}

bool HostCards::takeKey(bool isBack) {
    if (!scoresUp()) {
        return false;
    }
    if (isBack) {
        closeScores();
    }
    return true;
}

std::vector<std::string> HostCards::scoresText() const {
    std::vector<std::string> out;
    if (scoresUp()) {
        texts(*scores_, out);
    }
    return out;
}

std::vector<std::string> HostCards::noticeText() const {
    std::vector<std::string> out;
    if (noticeUp()) {
        texts(*notice_, out);
    }
    return out;
}

} // namespace drive
