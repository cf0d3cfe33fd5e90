// The game's sound effects, synthesised: short mono 16-bit WAV files, the same bytes every run and
// on every processor. The art generator writes them into the resource tree; the web page makes
// them itself rather than download them.
#pragma once

#include <string>
#include <vector>

namespace audio {

struct NamedSound {
    std::string name; // "press.wav"
    std::string wav;  // the file's bytes
};

// The sample rate of every effect.
inline constexpr int kSoundRate = 22050;

// press, right, wrong, bite, gameover and newbest.
[[nodiscard]] std::vector<NamedSound> soundEffects();

// A RIFF WAVE file of 16-bit mono samples.
[[nodiscard]] std::string wavFile(const std::vector<short>& samples, int rate);

} // namespace audio
