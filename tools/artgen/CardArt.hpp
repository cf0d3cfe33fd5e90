// The pictures the hosts lay over the game: the first-run help card, the pause card, the new-best
// ribbon and the small key cap shown on buttons that Enter presses. Words are drawn with cairo in
// DejaVu Sans, sized per family so that each reads at its screens' scale.
#pragma once

#include <cairo.h>

#include <filesystem>

#include "tools/artgen/Families.hpp"
#include "tools/artgen/Picture.hpp"

namespace artgen {

// "help.png", "paused.png", "newbest.png" and "enterkey.png"; "help-touch.png" and
// "paused-touch.png" say the same to a player with a touch screen; "scoremark.png" (laid over the
// pop-up's trophy: this game's score), "scorescard.png" (the scores card's body) and
// "turnphone.png" (a landscape phone's card).
[[nodiscard]] PictureList cardPictures(const Family& family, const std::filesystem::path& fontDir);

// The game's name in the menu's lettering, centred on (cx, cy), letters `size` pixels high.
void drawGameTitle(cairo_t* cr, const std::filesystem::path& fontDir, double cx, double cy,
                   double size);

} // namespace artgen
