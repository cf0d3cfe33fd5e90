// Taking the lrand48 state from the C library and giving it back, through seed48.
#include "puzzle/Lrand48Draws.hpp"

#include <cstdlib>

namespace puzzle {

Lrand48Draws::Lrand48Draws() {
    // seed48 installs a state and returns the one it replaced, low 16 bits first.
    unsigned short placeholder[3] = {0, 0, 0};
    const unsigned short* old = seed48(placeholder);
    state_ = std::uint64_t{old[0]} | std::uint64_t{old[1]} << 16 | std::uint64_t{old[2]} << 32;
}

Lrand48Draws::~Lrand48Draws() {
    unsigned short words[3] = {static_cast<unsigned short>(state_),
                               static_cast<unsigned short>(state_ >> 16),
                               static_cast<unsigned short>(state_ >> 32)};
    (void)seed48(words);
}

} // namespace puzzle
