// A modelled player, in numbers: how likely a right answer is and how long the thinking takes,
// from the player's skill and speed. The player draws from a random stream of its own, apart
// from the game's lrand48 draws, so the game's questions for a seed stay the same whoever plays.
//
// Difficulty of a question: d = operators + 0.5 x bracket pairs of its template, from 1.5 (one
// operator in one pair) to 12 (eight operators, eight pairs).
// Chance of a right answer: 1 / (1 + exp((d - h) / 0.8)), where h = 1 + 8 x skill is the
// difficulty that the player answers right half of the time (9 at skill 1: 87% at
// five operators in five pairs, 2% at the hardest question).
// Think time: log-normal with median (0.4 s + 0.3 s x characters of the question) / speed and
// a spread of 0.35 (the standard deviation of its logarithm).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace drive {

struct PlayerTraits {
    double skill = 0.5; // 0 to 1
    double speed = 1.0; // above 0 (1: the quickest modelled thinking); divides the think time
};

inline constexpr double kLowestSpeed = 0.01;
inline constexpr double kHighestSpeed = 4.0;

inline constexpr double kBracketWeight = 0.5; // a bracket pair against an operator
inline constexpr double kEvenAtSkill0 = 1.0;  // h at skill 0, below the easiest question
inline constexpr double kEvenRisePerSkill = 8.0;
inline constexpr double kChanceSpread = 0.8; // difficulty from an even chance to 78%
inline constexpr double kThinkBase = 0.4;    // seconds
inline constexpr double kThinkPerCharacter = 0.3;
inline constexpr double kThinkSpread = 0.35;

// Of a question of a category (operators - 1) and a group (bracket pairs - 1).
[[nodiscard]] double questionDifficulty(int category, int group);
[[nodiscard]] double chanceOfRight(double skill, double difficulty);
// Characters of a question as shown, without its "=?" ("7-3=?" has 3; "÷" is one).
[[nodiscard]] int questionLength(std::string_view shown);
[[nodiscard]] double medianThink(double speed, int length);

// xoshiro256** seeded through splitmix64: the same numbers for a seed on every machine.
class PlayerRandom {
public:
    explicit PlayerRandom(std::uint64_t seed);

    [[nodiscard]] std::uint64_t next();
    // In [0, 1), from the top 53 bits.
    [[nodiscard]] double uniform();
    // Standard normal, by Box-Muller (one draw of two uniforms a number).
    [[nodiscard]] double normal();
    // 0 to n - 1, for n from 1.
    [[nodiscard]] int below(int n);

private:
    std::array<std::uint64_t, 4> state_{};
};

// A think time of the model: one normal draw of `random`.
[[nodiscard]] double drawThink(PlayerRandom& random, double speed, int length);

// splitmix64's step: mixes a seed and a salt into a new, well spread seed.
[[nodiscard]] std::uint64_t mixSeed(std::uint64_t seed, std::uint64_t salt);

} // namespace drive
