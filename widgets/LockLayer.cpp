// The lock layer: a black layer whose listener swallows what begins on it.
#include "widgets/LockLayer.hpp"

#include "widgets/TouchArea.hpp"

LockLayer::~LockLayer() = default;

LockLayer* LockLayer::create() {
    return engine::createObject<LockLayer>();
}

bool LockLayer::init() {
    if (!initWithColor(engine::Color4B{0, 0, 0, 255})) {
        return false;
    }
    listen();
    return true;
}

void LockLayer::listen() {
    listener = widgets::bindTouchHandlers(*this, true);
    addTouchListener(listener);
}

void LockLayer::onEnter() {
    ColorLayer::onEnter();
    // Registered at set-up; if a clean-up dropped it, the layer still locks when it returns.
    if (listener && listener->node() != this) {
        listen();
    }
}

engine::Vec2 LockLayer::convertTouch(const engine::Touch& touch) const {
    return widgets::toNodeSpace(*this, touch.location);
}

bool LockLayer::onTouchBegan(const engine::Touch& touch) {
    return widgets::isShown(*this) && widgets::containsPoint(*this, touch.location);
}
