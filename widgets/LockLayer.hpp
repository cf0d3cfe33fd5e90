// A modal shield: an opaque black colour layer over the design area that, while it is shown,
// claims and swallows every touch that begins on it, so nothing drawn behind it hears a touch.
// Whatever is drawn in front of it is offered the touch first. Its opacity does not matter.
#pragma once

#include <memory>

#include "engine/input/TouchListener.hpp"
#include "engine/nodes/Layer.hpp"

class LockLayer : public engine::ColorLayer {
public:
    LockLayer() = default;
    ~LockLayer() override;

    // Autoreleased; null when allocation or the colour layer's set-up fails.
    [[nodiscard]] static LockLayer* create();
    // Opaque black over the design area, and its swallowing touch listener.
    bool init() override;

    // The touch's location in the layer's own space (origin at its lower-left corner).
    [[nodiscard]] engine::Vec2 convertTouch(const engine::Touch& touch) const;

    void onEnter() override;

    // Claims a touch inside its rectangle (edges included) while it and its ancestors are shown.
    virtual bool onTouchBegan(const engine::Touch& touch);
    // A claimed touch needs nothing more.
    virtual void onTouchMoved(const engine::Touch&) {}
    virtual void onTouchEnded(const engine::Touch&) {}
    virtual void onTouchCancelled(const engine::Touch& touch) { onTouchEnded(touch); }

private:
    void listen();

    std::shared_ptr<engine::TouchListener> listener;
};
