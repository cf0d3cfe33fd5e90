// The running score's tamper guard: a masked copy of the score with a check word, kept beside the
// plain number. A score changed in memory from outside (a cheat tool searching for the value) no
// longer matches its sealed copy, and the sealed value, which only the game itself wrote, wins.
#pragma once

#include <cstdint>

namespace scenes {

class ScoreGuard {
public:
    // Sealed for 0, under a key of its own.
    ScoreGuard();

    // Forgets what was sealed and seals `score` under a new key.
    void reset(int score);
    // Whether `score` is the value last sealed, and the seal itself is intact.
    [[nodiscard]] bool verify(int score) const;
    // The honest value of `score`: the sealed one when the seal is intact, otherwise `score`
    // itself (nothing better is known), which is then sealed afresh.
    [[nodiscard]] int settle(int score);
    // Seals a new value, after the game itself changed the score.
    void seal(int score);

private:
    [[nodiscard]] bool intact() const;
    [[nodiscard]] int sealed() const;
    [[nodiscard]] std::uint32_t checkOf(std::uint32_t masked) const;

    std::uint32_t key_ = 0;
    std::uint32_t masked_ = 0;
    std::uint32_t check_ = 0;
};

} // namespace scenes
