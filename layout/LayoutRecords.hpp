// The two small placement records every screen table is made of: one for a sprite button, one
// for a bitmap-font label. Plain values in design points, all zero (and no font) by default.
#pragma once

#include <string>

#include "engine/core/Geometry.hpp"

struct DEF_BUTTON {
    engine::Vec2 position; // in the parent
    engine::Size size;     // the button's touch and content area
    float scale = 0.0f;    // applied by the main menu only

    friend bool operator==(const DEF_BUTTON&, const DEF_BUTTON&) = default;
};

struct DEF_BMP_LABEL {
    float scale = 0.0f;
    engine::Vec2 position; // in the parent: a button picture, a panel or the scene
    int alignment = 0;     // 0 left, 1 centre, 2 right
    engine::Size size;     // content size; its width, truncated, is also the line width
    engine::Vec2 anchor;   // in fractions of the size
    std::string fontFile;

    friend bool operator==(const DEF_BMP_LABEL&, const DEF_BMP_LABEL&) = default;
};
