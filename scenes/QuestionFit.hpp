// How large the question is written on its chalkboard: a text wider than the board's writing
// area (its chalk, inside the wooden frame, with a margin) is scaled down to that width, as well
// as one wider than the layout's own limit.
#pragma once

#include <algorithm>

namespace scenes {

// Of the board picture's width, what the question may take: the frame and a margin take the rest.
inline constexpr float kBoardWriting = 0.84f;

// The question label's scale: 1 when `textWidth` fits, else the fitting width over it.
[[nodiscard]] inline float questionScale(float textWidth, float boardWidth, float maxWidth) {
    const float widest =
        boardWidth > 0.0f ? std::min(maxWidth, boardWidth * kBoardWriting) : maxWidth;
    return textWidth > widest ? widest / textWidth : 1.0f;
}

} // namespace scenes
