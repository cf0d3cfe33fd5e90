// Where everything of the main menu goes, for each screen tier.
#pragma once

#include "layout/LayoutRecords.hpp"

struct MAIN_DEF {
    engine::Vec2 bgPosition; // the sprite "mainbg.png"
    float bgScale = 0.0f;
    DEF_BUTTON scoresButton; // "topscores.png", labelled with the best score
    DEF_BMP_LABEL scoresLabel;
    DEF_BUTTON playButton;    // "play.png"
    DEF_BUTTON likeButton;    // "like.png"
    DEF_BUTTON commentButton; // "comment.png"
    DEF_BUTTON shareButton;   // "share.png"

    friend bool operator==(const MAIN_DEF&, const MAIN_DEF&) = default;
};

namespace ScreenMain {

// A fresh record for the tier (see layout::columnForTier); default for a tier without a column.
[[nodiscard]] MAIN_DEF GET_DEFINATION(int tier);
// The same for the application's tier (layout::currentTier()).
[[nodiscard]] MAIN_DEF GET_DEFINATION();

} // namespace ScreenMain

// The main menu's layout, refilled from the factory each time the menu is set up.
extern MAIN_DEF gMainDef;
