// The backend that draws nothing.
#include "engine/drawing/RenderBackend.hpp"

namespace engine {

void HeadlessBackend::render(const DrawList& frame) {
    ++frames_;
    last_ = &frame;
}

const DrawList& HeadlessBackend::lastFrame() const {
    static const DrawList none;
    return last_ != nullptr ? *last_ : none;
}

} // namespace engine
