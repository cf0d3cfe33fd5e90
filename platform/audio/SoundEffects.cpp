// Each effect is a sum of notes: a tone (sine, with a touch of its octave for brightness) or a
// burst of noise, shaped by a quick attack and an exponential decay. Everything is computed in
// double precision from the sample index, and the noise comes from a fixed generator, so the
// files are the same on every machine.
#include "platform/audio/SoundEffects.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace audio {

namespace {

struct Note {
    double start = 0;    // seconds
    double length = 0;   // seconds
    double from = 0;     // Hz at the start; 0 for noise
    double to = 0;       // Hz at the end (a glide)
    double level = 0.5;  // peak, 0 to 1
    double decay = 8.0;  // per second
    double octave = 0.2; // share of the octave above
};

// Park and Miller's minimal standard generator, as a fixed noise source.
class Noise {
public:
    double next() {
        state_ =
            static_cast<std::uint32_t>((static_cast<std::uint64_t>(state_) * 48271u) % 2147483647u);
        return static_cast<double>(state_) / 1073741823.5 - 1.0;
    }

private:
    std::uint32_t state_ = 12345;
};

std::vector<short> render(const std::vector<Note>& notes) {
    double end = 0;
    for (const Note& n : notes) {
        end = std::max(end, n.start + n.length);
    }
    const auto count = static_cast<std::size_t>(std::ceil(end * kSoundRate));
    std::vector<double> mix(count, 0.0);
    Noise noise;
    for (const Note& n : notes) {
        const auto first = static_cast<std::size_t>(std::lround(n.start * kSoundRate));
        const auto length = static_cast<std::size_t>(std::lround(n.length * kSoundRate));
        double phase = 0;
        double low = 0; // the noise, smoothed a little
        for (std::size_t i = 0; i < length && first + i < count; ++i) {
            const double t = static_cast<double>(i) / kSoundRate;
            const double along = static_cast<double>(i) / static_cast<double>(length);
            const double attack = std::min(1.0, t / 0.004);
            const double release = std::min(1.0, (n.length - t) / 0.01);
            const double envelope = n.level * attack * release * std::exp(-n.decay * t);
            double value = 0;
            if (n.from > 0) {
                const double hz = n.from + (n.to - n.from) * along;
                phase += 2.0 * std::numbers::pi * hz / kSoundRate;
                value = (1.0 - n.octave) * std::sin(phase) + n.octave * std::sin(2.0 * phase);
            } else {
                low += 0.35 * (noise.next() - low);
                value = low * 1.6;
            }
            mix[first + i] += envelope * value;
        }
    }
    std::vector<short> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double v = std::clamp(mix[i], -1.0, 1.0);
        samples[i] = static_cast<short>(std::lround(v * 32000.0));
    }
    return samples;
}

void put16(std::string& out, unsigned v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>((v >> 8) & 0xff));
}

void put32(std::string& out, std::uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

} // namespace

std::string wavFile(const std::vector<short>& samples, int rate) {
    const auto data = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    put32(out, 36 + data);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, static_cast<std::uint32_t>(rate));
    put32(out, static_cast<std::uint32_t>(rate) * 2);
    put16(out, 2);
    put16(out, 16);
    out += "data";
    put32(out, data);
    for (const short s : samples) {
        put16(out, static_cast<std::uint16_t>(s));
    }
    return out;
}

std::vector<NamedSound> soundEffects() {
    // Notes of C major, in Hz.
    constexpr double c5 = 523.25, e5 = 659.26, g5 = 783.99, c6 = 1046.5, e6 = 1318.5;
    const std::vector<std::pair<std::string, std::vector<Note>>> effects = {
        {"press.wav", {{0.0, 0.05, 1400, 1100, 0.45, 60, 0.1}}},
        // Soft and low: a key that no answer takes.
        {"refuse.wav", {{0.0, 0.1, 300, 260, 0.22, 18, 0.1}}},
        {"right.wav", {{0.0, 0.12, c6, c6, 0.5, 14, 0.25}, {0.08, 0.22, e6, e6, 0.5, 12, 0.25}}},
        {"wrong.wav", {{0.0, 0.28, 220, 150, 0.55, 6, 0.45}, {0.0, 0.28, 233, 160, 0.3, 6, 0.45}}},
        {"bite.wav",
         {{0.0, 0.09, 0, 0, 0.7, 25, 0},
          {0.1, 0.09, 0, 0, 0.6, 25, 0},
          {0.0, 0.2, 180, 90, 0.35, 12, 0.1}}},
        {"gameover.wav",
         {{0.0, 0.3, g5, g5, 0.45, 5, 0.3},
          {0.28, 0.3, e5, e5, 0.45, 5, 0.3},
          {0.56, 0.6, c5, c5 * 0.97, 0.5, 3, 0.3}}},
        {"newbest.wav",
         {{0.0, 0.14, c5, c5, 0.4, 6, 0.3},
          {0.11, 0.14, e5, e5, 0.4, 6, 0.3},
          {0.22, 0.14, g5, g5, 0.4, 6, 0.3},
          {0.33, 0.5, c6, c6, 0.45, 4, 0.3},
          {0.33, 0.5, e6, e6, 0.2, 4, 0.2}}},
    };
    std::vector<NamedSound> out;
    for (const auto& [name, notes] : effects) {
        out.push_back({name, wavFile(render(notes), kSoundRate)});
    }
    return out;
}

} // namespace audio
