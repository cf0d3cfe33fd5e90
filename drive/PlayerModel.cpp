// The modelled player's curves and its random stream.
#include "drive/PlayerModel.hpp"

#include <cassert>
#include <cmath>
#include <numbers>

namespace drive {

// Turns a question and a player's traits into a chance of a right answer and a think time, and
// supplies the random numbers to draw them with. Those numbers depend on the seed alone, so the
// same seed and the same order of calls repeat the same draws.
double questionDifficulty(int category, int group) {
    return (category + 1) + kBracketWeight * (group + 1);
}

double chanceOfRight(double skill, double difficulty) {
    const double even = kEvenAtSkill0 + kEvenRisePerSkill * skill;
    // A logistic curve: 0.5 when the difficulty equals even, and 1 / (1 + e), about 0.27, when it
    // lies one spread above.
    return 1.0 / (1.0 + std::exp((difficulty - even) / kChanceSpread));
}

int questionLength(std::string_view shown) {
    if (shown.ends_with("=?")) {
        shown.remove_suffix(2);
    }
    int characters = 0;
    for (const char c : shown) {
        // Continuation bytes of UTF-8 do not start a character.
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return characters;
}

double medianThink(double speed, int length) {
    assert(speed > 0.0);
    return (kThinkBase + kThinkPerCharacter * length) / speed;
}

namespace {

std::uint64_t splitmix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

std::uint64_t rotate(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

} // namespace

std::uint64_t mixSeed(std::uint64_t seed, std::uint64_t salt) {
    std::uint64_t state = seed ^ rotate(salt * 0xD1B54A32D192ED03ULL, 17);
    (void)splitmix(state);
    return splitmix(state);
}

PlayerRandom::PlayerRandom(std::uint64_t seed) {
    for (auto& word : state_) {
        word = splitmix(seed);
    }
}

std::uint64_t PlayerRandom::next() {
    const std::uint64_t result = rotate(state_[1] * 5, 7) * 9;
    // Taken before state_[1] changes below; the order of these updates is part of the generator,
    // and a swap would change the later draws.
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotate(state_[3], 45);
    return result;
}

double PlayerRandom::uniform() {
    // Keeps the top 53 bits, which a double holds exactly, giving 0 up to 1 - 2^-53 but never 1.
    return static_cast<double>(next() >> 11) * 0x1.0p-53;
}

double PlayerRandom::normal() {
    const double u = 1.0 - uniform(); // (0, 1]: the logarithm stays finite
    const double v = uniform();
    // Box-Muller with one of its two values kept, so a call uses exactly two draws of the stream.
    return std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * std::numbers::pi * v);
}

double drawThink(PlayerRandom& random, double speed, int length) {
    return medianThink(speed, length) * std::exp(kThinkSpread * random.normal());
}

int PlayerRandom::below(int n) {
    assert(n >= 1);
    // uniform() stays below 1, so n = 3 gives 0, 1 or 2: a draw of 0.7 becomes 2.1 and then 2.
    return static_cast<int>(uniform() * n);
}

} // namespace drive
