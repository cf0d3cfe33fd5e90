// Where everything of the game screen goes, for each screen tier. The button records of this
// screen carry no scale: those buttons keep scale 1.
#pragma once

#include <array>

#include "layout/LayoutRecords.hpp"

struct GAME_DEF {
    float bgScale = 0.0f; // the full-screen sprite "bg.png"
    engine::Vec2 bgPosition;
    float panelSlide = 0.0f; // how far panels slide in from the left and out to the right
    engine::Size questionPanelSize;
    float questionMaxWidth = 0.0f; // a wider question text is scaled down to this width
    engine::Vec2 questionPanelPosition;
    float questionPanelScale = 0.0f;
    engine::Size answerPanelSize;
    engine::Vec2 answerPanelPosition;
    float answerPanelScale = 0.0f;
    std::array<DEF_BUTTON, 4> answerButtons; // one slot a value, in the answer panel
    DEF_BMP_LABEL answerLabel;               // on each answer button's picture
    DEF_BMP_LABEL questionLabel;             // in the question panel
    engine::Vec2 scoreBoardPosition;         // "topbg.png" behind the running score
    engine::Vec2 bestBoardPosition;          // "topbg.png" behind the best score
    engine::Vec2 cupPosition;                // "cup.png"
    float topBarScale = 0.0f;                // both boards and the cup
    DEF_BMP_LABEL scoreLabel;
    DEF_BMP_LABEL bestLabel;
    engine::Size popupSize;
    engine::Vec2 popupPosition;
    float popupScale = 0.0f;        // resting scale; it pops in through popupScale + 0.1
    DEF_BUTTON retryButton;         // "button_retry.png", in the pop-up
    DEF_BUTTON popupScoresButton;   // "topscores.png", in the pop-up
    DEF_BUTTON closeButton;         // "button_close.png", in the pop-up
    DEF_BMP_LABEL popupScoresLabel; // on the pop-up scores button's picture
    engine::Vec2 wormStart;         // the worm's home
    engine::Vec2 wormTarget;        // next to the apple; moved left by each bite during a game
    engine::Vec2 applePosition;
    float creatureScale = 0.0f; // the apple, the worm and all their frames
    float biteShift = 0.0f;     // the n-th bite moves wormTarget.x by n times this
    float appleHop1 = 0.0f;     // heights of the apple's three panic hops, first to third
    float appleHop2 = 0.0f;
    float appleHop3 = 0.0f;

    friend bool operator==(const GAME_DEF&, const GAME_DEF&) = default;
};

namespace ScreenGame {

// A fresh record for the tier (see layout::columnForTier); default for a tier without a column.
[[nodiscard]] GAME_DEF GET_DEFINATION(int tier);
// The same for the application's tier (layout::currentTier()).
[[nodiscard]] GAME_DEF GET_DEFINATION();

} // namespace ScreenGame

// The game screen's layout, refilled from the factory at each set-up of the game scene.
extern GAME_DEF gGameDef;
