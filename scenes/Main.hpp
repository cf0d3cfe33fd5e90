// The title screen's root layer: a background and the play, scores, like, comment and share
// buttons.
#pragma once

#include "engine/nodes/Layer.hpp"
#include "engine/nodes/Scene.hpp"

class Main final : public engine::ColorLayer {
public:
    // A scene with a new menu on it; the scene without a layer when the menu cannot be made.
    [[nodiscard]] static engine::Scene* createScene();
    // Autoreleased; null when the set-up fails.
    [[nodiscard]] static Main* create();

    Main() = default;
    ~Main() override;

    bool init() override;

    void pressPlay(engine::Node* sender);
    void pressScore(engine::Node* sender);
    void pressShare(engine::Node* sender);
    void pressLike(engine::Node* sender);
    void pressComment(engine::Node* sender);

    // True once play has started a game: the menu leaves once.
    [[nodiscard]] bool isLeaving() const { return leaving; }

private:
    bool leaving = false;
};
