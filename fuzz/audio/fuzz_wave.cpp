// Any bytes as a WAV file: a sound that reads holds whole frames of samples from inside the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/audio/WaveFile.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto sound = audio::parseWave(bytes);
    if (sound) {
        const auto frame = static_cast<std::size_t>(sound->channels * sound->bits / 8);
        if (frame == 0 || sound->samples.empty() || sound->samples.size() % frame != 0 ||
            sound->samples.size() > size) {
            std::abort();
        }
    } else if (sound.error().empty()) {
        std::abort(); // every refusal says why
    }
    return 0;
}
