// Cards that a host lays over the game (help, pause, scores, short notices). The scene runner
// draws them after the running scene, outside its tree: the game's nodes, dumps and draw lists
// are the same as without them while no card is up. A modal card takes every touch while it is
// up (its own listeners hear them; the scene hears none); a card that is not modal only shows.
// Cards are placed in design points, as a scene's nodes are; their actions run on the runner's
// clock.
#pragma once

#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/nodes/Node.hpp"

namespace engine {

class Overlay {
public:
    Overlay();
    ~Overlay();
    Overlay(const Overlay&) = delete;
    Overlay& operator=(const Overlay&) = delete;

    // Puts a card up in front of the others; a card already up comes to the front with its new
    // modality. Null is refused.
    void show(Node* card, bool modal = true);
    // Takes a card down, stopping its actions; nothing for a card that is not up. Cards come
    // down through here, not by being removed from their parent.
    void hide(Node* card);
    void hideAll();

    [[nodiscard]] bool isUp(const Node* card) const;
    // Some card is up (the runner then draws the overlay).
    [[nodiscard]] bool hasCards() const { return !root_->children().empty(); }
    // A modal card is up: touches go to the cards alone.
    [[nodiscard]] bool isModal() const;

    // The node every card hangs from; always on stage.
    [[nodiscard]] Node& root() const { return *root_; }

private:
    RefPtr<Node> root_;
    std::vector<const Node*> modal_; // cards up that take the touches
};

} // namespace engine
