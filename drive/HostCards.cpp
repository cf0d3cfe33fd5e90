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
#include "engine/runner/SceneRunner.hpp"

namespace drive {

namespace {

constexpr const char* kBold = "fonts/fnt_white_bold_40.fnt";
constexpr const char* kPlain = "fonts/fnt_white_40.fnt";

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
    for (std::size_t i = 0; i < best.size(); ++i) {
        char row[64] = {};
        std::snprintf(row, sizeof row, "%2zu.  %3d   %s", i + 1, best[i].score,
                      best[i].date.c_str());
        lines.emplace_back(row);
    }
    if (lines.empty()) {
        lines.emplace_back("No games yet");
    }
    return lines;
}

HostCards::HostCards(engine::SceneRunner& runner) : runner_(runner) {}

HostCards::~HostCards() {
    closeScores();
    if (notice_) {
        runner_.overlay().hide(notice_.get());
    }
}

void HostCards::showScores(const std::vector<ScoreEntry>& best,
                           const std::vector<std::string>& more) {
    closeScores();
    const engine::Size design = runner_.designSize();
    // Text sized for a 720-point-wide design, scaled to this one.
    const float unit = design.width / 720.0f;
    engine::ColorLayer* card = engine::ColorLayer::create({0, 0, 0, 170}, design);
    const engine::Size panelSize{design.width * 0.9f, design.height * 0.7f};
    engine::ColorLayer* panel = engine::ColorLayer::create({40, 44, 80, 245}, panelSize);
    panel->setPosition((design.width - panelSize.width) / 2,
                       (design.height - panelSize.height) / 2);
    card->addChild(panel);
    const float x = design.width / 2;
    const float top = (design.height + panelSize.height) / 2;
    card->addChild(line(kBold, "Best games", 1.2f * unit, {x, top - 70 * unit}));
    const std::vector<std::string> rows = scoreLines(best);
    // Rows closer together when more lines follow, so that all fit in the panel.
    const float step = more.empty() ? 62.0f : 50.0f;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        card->addChild(line(kPlain, rows[i], (more.empty() ? 0.9f : 0.8f) * unit,
                            {x, top - (160 + step * static_cast<float>(i)) * unit}));
    }
    const float below = 160 + step * static_cast<float>(rows.size()) + 10;
    for (std::size_t i = 0; i < more.size() && i < 5; ++i) {
        card->addChild(line(kPlain, more[i], 0.62f * unit,
                            {x, top - (below + 40 * static_cast<float>(i)) * unit}));
    }
    card->addChild(line(kPlain, "Tap to close", 0.7f * unit,
                        {x, (design.height - panelSize.height) / 2 + 45 * unit}));
    // A tap anywhere, ended, takes the card down.
    auto listener = std::make_shared<engine::TouchListener>();
    listener->onBegan = [](const engine::Touch&) { return true; };
    listener->onEnded = [this](const engine::Touch&) { closeScores(); };
    listener->setSwallowTouches(true);
    card->addTouchListener(listener);
    scores_ = engine::RefPtr<engine::Node>(card);
    runner_.overlay().show(card, true);
}

void HostCards::closeScores() {
    if (scores_) {
        const engine::RefPtr<engine::Node> card = std::move(scores_);
        runner_.overlay().hide(card.get());
    }
}

bool HostCards::scoresUp() const {
    return scores_ && runner_.overlay().isUp(scores_.get());
}

void HostCards::showNotice(std::string_view text) {
    if (notice_) {
        runner_.overlay().hide(notice_.get());
    }
    const engine::Size design = runner_.designSize();
    const float unit = design.width / 720.0f;
    const engine::Size size{design.width * 0.7f, 90 * unit};
    engine::ColorLayer* card = engine::ColorLayer::create({20, 20, 30, 220}, size);
    card->setPosition((design.width - size.width) / 2, design.height * 0.12f);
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
