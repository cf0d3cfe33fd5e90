// Where the scene runner sends each frame's draw list. The headless backend draws nothing; it
// keeps the last list and counts, which is all tests and the simulator need.
#pragma once

#include <cstddef>

#include "engine/drawing/DrawList.hpp"

namespace engine {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void render(const DrawList& frame) = 0;
};

class HeadlessBackend final : public RenderBackend {
public:
    void render(const DrawList& frame) override;

    [[nodiscard]] std::size_t framesRendered() const { return frames_; }
    [[nodiscard]] const DrawList& lastFrame() const { return last_; }

private:
    std::size_t frames_ = 0;
    DrawList last_;
};

} // namespace engine
