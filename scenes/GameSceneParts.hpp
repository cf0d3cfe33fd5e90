// Helpers the game scene's files share: the screen's layout, numbers as the board shows them,
// sprites from the sheet and the buttons of the board.
#pragma once

#include <cstdio>
#include <string>

#include "engine/nodes/Sprite.hpp"
#include "layout/GameLayout.hpp"
#include "scenes/GameScene.hpp"
#include "widgets/KAVButton.hpp"

namespace scenes::parts {

inline GAME_DEF& def() {
    return gGameDef;
}

inline std::string decimal(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

inline engine::Sprite* frameSprite(const char* name) {
    return engine::Sprite::createWithSpriteFrameName(name);
}

inline KAVButton* makeButton(GameScene* scene, const char* frame, const DEF_BUTTON& place,
                             void (GameScene::*callback)(engine::Node*), bool hasLabel,
                             const DEF_BMP_LABEL& label, const std::string& text) {
    KAVButton* button = KAVButton::create();
    if (button == nullptr) {
        return nullptr;
    }
    button->initWithFileName(frame, frame, place.size, callback, scene, hasLabel, label,
                             text.c_str(), false);
    button->setPosition(place.position);
    return button;
}

} // namespace scenes::parts
