// The overlay's cards: children of an always-running root, tagged modal or not.
#include "engine/runner/Overlay.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"

namespace engine {

Overlay::Overlay() {
    // Made before the runner's pool is current, so held at once rather than autoreleased.
    Node* root = new Node();
    root_ = RefPtr<Node>(root);
    root->release();
    root_->onEnter();
}

Overlay::~Overlay() {
    hideAll();
    root_->onExit();
}

void Overlay::show(Node* card, bool modal) {
    if (card == nullptr) {
        logWrite(LogPriority::Error, "engine", "overlay: the card is null");
        return;
    }
    const RefPtr<Node> keep(card);
    if (card->parent() != nullptr && card->parent() != root_.get()) {
        card->removeFromParentAndCleanup(false);
    }
    if (card->parent() == root_.get()) {
        root_->removeChild(card, false);
    }
    std::erase(modal_, card);
    if (modal) {
        modal_.push_back(card);
    }
    // Later children of equal z are drawn later: in front.
    root_->addChild(card, 0);
}

void Overlay::hide(Node* card) {
    if (card != nullptr && card->parent() == root_.get()) {
        std::erase(modal_, card);
        root_->removeChild(card, true);
    }
}

void Overlay::hideAll() {
    modal_.clear();
    root_->removeAllChildren();
}

bool Overlay::isUp(const Node* card) const {
    // Looked for, never followed: the caller may hold a card that is gone.
    const auto& cards = root_->children();
    return card != nullptr && std::any_of(cards.begin(), cards.end(),
                                          [card](const auto& up) { return up.get() == card; });
}

bool Overlay::isModal() const {
    // Compared, never followed: a card taken off by other hands may be gone.
    for (const auto& child : root_->children()) {
        if (std::find(modal_.begin(), modal_.end(), child.get()) != modal_.end()) {
            return true;
        }
    }
    return false;
}

} // namespace engine
