// Reading a RIFF WAVE file of PCM samples (8 or 16 bits, mono or stereo), as the art generator
// writes the sound effects. Anything else is refused with a reason; nothing in the file sizes a
// buffer beyond the bytes that are there.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Result.hpp"

namespace audio {

struct WaveSound {
    int rate = 0;
    int channels = 0;
    int bits = 0;
    std::string samples; // little-endian PCM, as in the file
};

[[nodiscard]] engine::Result<WaveSound> parseWave(std::string_view bytes);

} // namespace audio
