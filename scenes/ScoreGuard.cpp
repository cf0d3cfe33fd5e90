// Masking and checking of the running score.
#include "scenes/ScoreGuard.hpp"

#include <atomic>

namespace scenes {

namespace {

// splitmix64's finaliser: every input bit reaches every output bit.
std::uint64_t mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// Keys never come from lrand48: the game's draws must stay the same for a seed.
std::uint32_t freshKey(const void* owner) {
    static std::atomic<std::uint64_t> counter{0x9e3779b97f4a7c15ULL};
    const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(owner));
    const std::uint64_t z = mix(address ^ counter.fetch_add(0x9e3779b97f4a7c15ULL));
    return static_cast<std::uint32_t>(z ^ (z >> 32)) | 1u;
}

} // namespace

ScoreGuard::ScoreGuard() {
    reset(0);
}

void ScoreGuard::reset(int score) {
    key_ = freshKey(this);
    seal(score);
}

void ScoreGuard::seal(int score) {
    // Conversions between int and uint32_t keep the bits (two's complement).
    masked_ = static_cast<std::uint32_t>(score) ^ key_;
    check_ = checkOf(masked_);
}

std::uint32_t ScoreGuard::checkOf(std::uint32_t masked) const {
    const std::uint64_t z = mix((static_cast<std::uint64_t>(key_) << 32) | masked);
    return static_cast<std::uint32_t>(z >> 32);
}

bool ScoreGuard::intact() const {
    return check_ == checkOf(masked_);
}

int ScoreGuard::sealed() const {
    return static_cast<int>(masked_ ^ key_);
}

bool ScoreGuard::verify(int score) const {
    return intact() && sealed() == score;
}

int ScoreGuard::settle(int score) {
    if (intact()) {
        return sealed();
    }
    seal(score);
    return score;
}

} // namespace scenes
