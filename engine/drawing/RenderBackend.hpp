// Where the scene runner sends each frame's draw list. The headless backend draws nothing; it
// remembers the last list and counts, which is all tests and the simulator need.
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
    // Keeps a reference, not a copy: the caller keeps the list alive until the next render or
    // the backend's end (the scene runner's list lives as long as the runner).
    void render(const DrawList& frame) override;

    [[nodiscard]] std::size_t framesRendered() const { return frames_; }
    // The list of the last render; an empty one before the first.
    [[nodiscard]] const DrawList& lastFrame() const;

private:
    std::size_t frames_ = 0;
    const DrawList* last_ = nullptr;
};

} // namespace engine
