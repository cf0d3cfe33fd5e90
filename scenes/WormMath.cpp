// The push-back and pull-forward of the worm.
#include "scenes/WormMath.hpp"

namespace scenes {

// Both functions turn the worm's distance into seconds, shift them and turn them back into an x.
// With home 100, target 0, duration 20 and wormX 50, 10 s remain: pushBack gives 14 s and x 70,
// pullForward 5 s and x 25. Home must differ from target and duration from 0, as both are
// divisors.
WormMove pushBack(const WormCourse& course, float wormX) {
    const float length = course.home - course.target;
    WormMove move;
    move.remaining = (wormX - course.target) / length * course.duration;
    move.seconds = move.remaining + 4.0f;
    if (move.seconds > course.duration) {
        move.seconds = course.duration;
    }
    move.x = course.target + move.seconds * (length / course.duration);
    return move;
}

WormMove pullForward(const WormCourse& course, float wormX) {
    const float length = course.home - course.target;
    WormMove move;
    move.remaining = (wormX - course.target) / length * course.duration;
    move.seconds = move.remaining - 5.0f;
    // Exactly 5 s left already counts as reaching; seconds then stays at 0 or below, so callers
    // should look at reaches first.
    if (move.seconds > 0.0f) {
        move.x = course.target + move.seconds * (length / course.duration);
    } else {
        move.x = course.target;
        move.reaches = true;
    }
    return move;
}

} // namespace scenes
