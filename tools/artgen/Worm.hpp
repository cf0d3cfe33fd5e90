// The worm: its poses and their drawing, in large-family units around the frame centre.
#pragma once

#include <cairo.h>

#include "tools/artgen/CreatureParts.hpp"

namespace artgen::creature {

constexpr double headRadius = 23;
constexpr double bodyRadius = 16.5;
constexpr double stride = 26;
constexpr double headY = ground - bodyRadius - 11;

struct WormPose {
    double headX = 0; // head centre
    double span = 0;  // from the neck to the tail tip, along the ground
    double hump = 0;  // height of the arch
    double jaw = 0;   // half the mouth's opening angle
    bool crumbs = false;
    bool frown = false;
};

// The span that keeps the body its length under an arch of the given height.
[[nodiscard]] double spanFor(double hump);
// The arch at which the tail has been drawn in by one stride.
[[nodiscard]] double fullHump();
void drawWorm(cairo_t* cr, const WormPose& pose);

} // namespace artgen::creature
