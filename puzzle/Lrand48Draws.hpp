// The draws of lrand48 computed in place. The C library's 48-bit state is taken over when the
// object is made and handed back when it goes, so every lrand48 call before and after sees the
// stream it would have seen; in between a draw is one multiply and one add. While an object
// lives, nothing may call the library's lrand48 family directly.
#pragma once

#include <cstdint>

namespace puzzle {

class Lrand48Draws {
public:
    Lrand48Draws();
    ~Lrand48Draws();
    Lrand48Draws(const Lrand48Draws&) = delete;
    Lrand48Draws& operator=(const Lrand48Draws&) = delete;

    // What lrand48() would return: X := (a X + c) mod 2^48 with the multiplier and addend that
    // srand48 and seed48 install, then the top 31 bits of X.
    long next() {
        state_ = (kMultiplier * state_ + kAddend) & kMask;
        return static_cast<long>(state_ >> 17);
    }

private:
    static constexpr std::uint64_t kMultiplier = 0x5DEECE66DULL;
    static constexpr std::uint64_t kAddend = 0xB;
    static constexpr std::uint64_t kMask = (std::uint64_t{1} << 48) - 1;

    std::uint64_t state_ = 0;
};

} // namespace puzzle
