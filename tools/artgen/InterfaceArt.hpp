// Buttons, boards and the full pictures of the screens.
#pragma once

#include <filesystem>

#include "tools/artgen/Families.hpp"
#include "tools/artgen/Picture.hpp"

namespace artgen {

// The frames of the first sheet: every button, the score board, the cup and the question's
// chalkboard.
[[nodiscard]] PictureList interfaceFrames(const Family& family);

// "bg.png", "mainbg.png" (with the game's name, in the fonts of `fontDir`) and "popupbg.png".
[[nodiscard]] PictureList screenPictures(const Family& family,
                                         const std::filesystem::path& fontDir);

} // namespace artgen
