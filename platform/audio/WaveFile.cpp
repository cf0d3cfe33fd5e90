// RIFF chunks: "fmt " first of interest, then "data"; other chunks are skipped.
#include "platform/audio/WaveFile.hpp"

namespace audio {

namespace {

// Turns the bytes of a WAVE file into a WaveSound, or a Failure that says why not. parseWave
// checks the RIFF header, then walks the chunks, remembers the format and returns at the first
// data chunk. The two readers assemble little-endian numbers byte by byte and do no bounds checks,
// so parseWave makes sure of the length before it calls them.
std::uint32_t read32(std::string_view bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) {
        v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return v;
}

std::uint16_t read16(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

} // namespace

engine::Result<WaveSound> parseWave(std::string_view bytes) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        return engine::Failure{"not a RIFF WAVE file"};
    }
    WaveSound sound;
    bool format = false;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string_view id = bytes.substr(at, 4);
        const std::uint32_t size = read32(bytes, at + 4);
        const std::size_t body = at + 8;
        // Compared by subtraction, as body + size could overflow where std::size_t has 32 bits;
        // the loop condition keeps body within the input.
        if (size > bytes.size() - body) {
            return engine::Failure{"the " + std::string(id) + " chunk runs past the end"};
        }
        if (id == "fmt ") {
            // The fields read below end at byte 16 of the chunk; longer format chunks are accepted
            // and their rest ignored.
            if (size < 16) {
                return engine::Failure{"the format chunk is too short"};
            }
            if (read16(bytes, body) != 1) {
                return engine::Failure{"the samples are not PCM"};
            }
            sound.channels = read16(bytes, body + 2);
            sound.rate = static_cast<int>(read32(bytes, body + 4));
            sound.bits = read16(bytes, body + 14);
            if ((sound.channels != 1 && sound.channels != 2) ||
                (sound.bits != 8 && sound.bits != 16) || sound.rate < 1000 || sound.rate > 192000) {
                return engine::Failure{"unsupported: " + std::to_string(sound.channels) +
                                       " channels of " + std::to_string(sound.bits) + " bits at " +
                                       std::to_string(sound.rate) + " Hz"};
            }
            format = true;
        } else if (id == "data") {
            if (!format) {
                return engine::Failure{"the samples come before their format"};
            }
            const std::size_t frame =
                static_cast<std::size_t>(sound.channels) * static_cast<std::size_t>(sound.bits / 8);
            // Drops an incomplete last frame: 16-bit stereo has 4-byte frames, so 11 bytes keep 11
            // - 11 % 4 = 8.
            sound.samples = std::string(bytes.substr(body, size - size % frame));
            if (sound.samples.empty()) {
                return engine::Failure{"no samples"};
            }
            return sound;
        }
        // A chunk of 7 bytes is followed by one pad byte, so the next starts at body + 8. If the
        // pad is absent at the end, at passes the size and the loop stops.
        at = body + size + (size & 1u); // chunks are padded to even sizes
    }
    return engine::Failure{format ? "no data chunk" : "no format chunk"};
}

} // namespace audio
