// The draws of lrand48 computed in place. The C library's 48-bit state is taken over when the
// object is made and handed back when it goes, so every lrand48 call before and after sees the
// stream it would have seen; in between a draw is one multiply and one add. While an object
// lives, nothing may call the library's lrand48 family directly.
#pragma once

#include <array>
#include <cstddef>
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

    // The n draws that follow, each computed straight from the present state (the k-th state is
    // a^k X + c (a^(k-1) + ... + 1) mod 2^48), so that no draw waits for the one before it;
    // the stream then stands after the last. Exactly what n calls of next() give.
    // The values are those of next(), 31 bits wide, held unsigned; only the first `wanted` are
    // worked out, the stream moves on by n all the same.
    template <std::size_t n>
    void nextBlock(std::array<std::uint32_t, n>& out, std::size_t wanted = n) {
        static constexpr Jumps<n> kJumps{};
        const std::uint64_t from = state_;
        for (std::size_t k = 0; k < n && k < wanted; ++k) {
            out[k] = static_cast<std::uint32_t>(
                ((kJumps.multiplier[k] * from + kJumps.addend[k]) & kMask) >> 17);
        }
        state_ = (kJumps.multiplier[n - 1] * from + kJumps.addend[n - 1]) & kMask;
    }

    // The 48-bit state, to come back to a point of the stream.
    [[nodiscard]] std::uint64_t state() const { return state_; }
    void setState(std::uint64_t state) { state_ = state & kMask; }

private:
    static constexpr std::uint64_t kMultiplier = 0x5DEECE66DULL;
    static constexpr std::uint64_t kAddend = 0xB;
    static constexpr std::uint64_t kMask = (std::uint64_t{1} << 48) - 1;

    // Multiplier and addend from a state to the one k + 1 draws later, mod 2^64 (and so mod
    // 2^48 once masked).
    template <std::size_t n>
    struct Jumps {
        std::array<std::uint64_t, n> multiplier{};
        std::array<std::uint64_t, n> addend{};
        constexpr Jumps() {
            std::uint64_t a = kMultiplier;
            std::uint64_t c = kAddend;
            for (std::size_t k = 0; k < n; ++k) {
                multiplier[k] = a;
                addend[k] = c;
                a *= kMultiplier;
                c = c * kMultiplier + kAddend;
            }
        }
    };

    std::uint64_t state_ = 0;
};

} // namespace puzzle
