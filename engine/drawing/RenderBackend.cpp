// The backend that draws nothing.
#include "engine/drawing/RenderBackend.hpp"

namespace engine {

void HeadlessBackend::render(const DrawList& frame) {
    ++frames_;
    last_ = frame;
}

} // namespace engine
