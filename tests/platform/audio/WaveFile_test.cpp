// The WAV reader: the generated effects read back, and damaged or foreign files are refused with
// their reason, never read past their end.
#include "platform/audio/WaveFile.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/engine/ResourceFixtures.hpp"

namespace audio {
namespace {

void put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    }
}

// A mono 16-bit file at 22050 Hz with `count` samples, its data chunk claiming `claimed` bytes.
std::string wave(std::size_t count, std::uint32_t claimed, std::uint16_t format = 1,
                 std::uint16_t channels = 1) {
    std::string out = "RIFF";
    put32(out, 0);
    out += "WAVEfmt ";
    put32(out, 16);
    out += std::string{static_cast<char>(format), 0, static_cast<char>(channels), 0};
    put32(out, 22050);
    put32(out, 44100);
    out += std::string{2, 0, 16, 0};
    out += "LIST";
    put32(out, 3); // odd: padded
    out += "abc";
    out.push_back(0);
    out += "data";
    put32(out, claimed);
    out += std::string(count * 2, '\x10');
    return out;
}

TEST(WaveFile, TheGeneratedEffectsReadBack) {
    for (const char* name : {"press", "right", "wrong", "bite", "gameover", "newbest", "refuse"}) {
        SCOPED_TRACE(name);
        const auto path =
            std::filesystem::path(KRODWELL_RESOURCE_DIR) / "sounds" / (std::string(name) + ".wav");
        const auto sound = parseWave(engine::testing::readText(path));
        ASSERT_TRUE(sound) << sound.error();
        EXPECT_EQ(sound->rate, 22050);
        EXPECT_EQ(sound->channels, 1);
        EXPECT_EQ(sound->bits, 16);
        // From a twentieth of a second to a second and a half.
        EXPECT_GE(sound->samples.size(), 22050u / 20 * 2);
        EXPECT_LE(sound->samples.size(), 22050u * 3 / 2 * 2);
    }
}

TEST(WaveFile, DamagedOrForeignFilesAreRefusedWithTheirReason) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", "", "not a RIFF WAVE file"},
        {"another kind", "RIFF....AVI LIST", "not a RIFF WAVE file"},
        {"data past the end", wave(10, 400), "the data chunk runs past the end"},
        {"not PCM", wave(10, 20, 3), "the samples are not PCM"},
        {"six channels", wave(10, 20, 1, 6), "unsupported: 6 channels of 16 bits at 22050 Hz"},
        {"no samples", wave(0, 0), "no samples"},
        {"cut in the format", wave(10, 20).substr(0, 24), "the fmt  chunk runs past the end"},
        {"no data", wave(10, 20).substr(0, 52), "no data chunk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto sound = parseWave(c.bytes);
        ASSERT_FALSE(sound);
        EXPECT_EQ(sound.error(), c.reason);
    }
    const auto whole = parseWave(wave(10, 20));
    ASSERT_TRUE(whole) << whole.error();
    EXPECT_EQ(whole->samples.size(), 20u);
    // A last odd byte of a frame is left out.
    const auto odd = parseWave(wave(10, 19) + "x");
    ASSERT_TRUE(odd) << odd.error();
    EXPECT_EQ(odd->samples.size(), 18u);
}

} // namespace
} // namespace audio
