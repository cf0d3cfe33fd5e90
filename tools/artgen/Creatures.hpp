// The apple and the worm: their frames for the second sheet, and the drawing itself for the
// title picture.
#pragma once

#include <cairo.h>

#include "tools/artgen/Families.hpp"
#include "tools/artgen/Picture.hpp"

namespace artgen {

// "e_1.png" to "e_5.png" (idle with a blink), "e_i_1.png" to "e_i_3.png" (after one, two and
// three bites), "e_k_1.png" to "e_k_7.png" (panic), "t_s_1.png" to "t_s_12.png" (the crawl) and
// "t_i_1.png" to "t_i_6.png" (the bite).
[[nodiscard]] PictureList creatureFrames(const Family& family);

// For pictures beyond the sheets: a calm apple and a resting worm in large-family units, the
// apple's centre at the origin, the worm's head at the origin.
void drawHappyApple(cairo_t* cr);
void drawRestingWorm(cairo_t* cr);

} // namespace artgen
