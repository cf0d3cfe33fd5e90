// The worm's arithmetic after an answer, in single precision as the game has always done it.
// The worm crawls from its home x to the target x at the speed of one full crawl (distance over
// crawl seconds); its distance to go is worth r seconds. A right answer adds 4 seconds of
// distance, never beyond home; a wrong one takes 5 away.
#pragma once

namespace scenes {

struct WormCourse {
    float home = 0.0f;     // wormStart.x
    float target = 0.0f;   // wormTarget.x
    float duration = 0.0f; // the full crawl of the stage, seconds
};

struct WormMove {
    float remaining = 0.0f; // r: seconds still to go before the answer
    float seconds = 0.0f;   // t: seconds of crawl after the 0.2 s move
    float x = 0.0f;         // where the 0.2 s move ends
    bool reaches = false;   // a wrong answer within 5 s: straight to the target
};

[[nodiscard]] WormMove pushBack(const WormCourse& course, float wormX);
[[nodiscard]] WormMove pullForward(const WormCourse& course, float wormX);

} // namespace scenes
