// What the apple and the worm share: the units they are drawn in (large-family units, y down, as
// cairo draws, the frame centre at the origin), where they meet, and a few colours.
#pragma once

#include <algorithm>

#include "tools/artgen/Paint.hpp"

namespace artgen::creature {

constexpr double pi = 3.14159265358979323846;

constexpr double ground = 68;      // below the frame centre
constexpr double appleDrop = 8;    // the apple's body centre below the frame centre
constexpr double mouthHeight = 38; // the worm's mouth below the apple's body centre
constexpr double appleReach = 52;  // the worm's mouth tip at rest, right of the apple's centre
constexpr double biteLunge = 6;    // how far the head pushes in while it bites

inline const Rgb flesh = hex(0xfff1c9);
inline const Rgb ink = hex(0x3b1212);
inline const Rgb cheekPink = hex(0xff8a80);

// 0 to 1 with zero slope at both ends.
inline double smooth(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

} // namespace artgen::creature
