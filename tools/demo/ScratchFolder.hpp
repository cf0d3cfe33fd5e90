// A temporary folder for the demo's placeholder art and settings, removed when it goes. Its path
// is empty when the folder could not be made.
#pragma once

#include "engine/core/ScratchFolder.hpp"

namespace demo {

class ScratchFolder : public engine::ScratchFolder {
public:
    ScratchFolder() : engine::ScratchFolder("krodwell-demo") {}
};

} // namespace demo
