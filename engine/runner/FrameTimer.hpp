// The tick of each frame for a host's frame loop (the desktop window, the web page): the real time
// since the last frame, at most the scene runner's longest tick, so that after a stall (a
// debugger, a dragged window, a tab the browser throttled) the game goes on slowly rather than
// jumping ahead. The first frame, and the first after a restart (back from the background), ticks
// 0: time spent away is not the game's. With a fixed step every frame ticks that step instead.
#pragma once

#include <algorithm>

#include "engine/runner/SceneRunner.hpp"

namespace engine {

class FrameTimer {
public:
    // Frames of this step, whatever the clock says; 0 goes back to real time.
    void setFixedStep(double seconds) { fixedStep_ = seconds > 0.0 ? seconds : 0.0; }
    [[nodiscard]] double fixedStep() const { return fixedStep_; }

    // The tick of a frame that begins at `now` (seconds of a monotonic clock).
    [[nodiscard]] double tick(double now) {
        if (fixedStep_ > 0.0) {
            return fixedStep_;
        }
        const double dt = running_ ? std::clamp(now - last_, 0.0, SceneRunner::kLongestTick) : 0.0;
        running_ = true;
        last_ = now;
        return dt;
    }
    // Whether a frame has ticked since the start or the last restart.
    [[nodiscard]] bool running() const { return running_; }
    void restart() { running_ = false; }

private:
    double fixedStep_ = 0.0;
    double last_ = 0.0;
    bool running_ = false;
};

} // namespace engine
