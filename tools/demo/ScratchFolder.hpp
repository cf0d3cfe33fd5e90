// A temporary folder for the demo's placeholder art and settings, removed when it goes. Its path
// is empty when the folder could not be made.
#pragma once

#include "tools/support/ScratchFolder.hpp"

namespace demo {

class ScratchFolder : public tools::ScratchFolder {
public:
    ScratchFolder() : tools::ScratchFolder("krodwell-demo") {}
};

} // namespace demo
