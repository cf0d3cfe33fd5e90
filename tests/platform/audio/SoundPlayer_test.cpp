// The player over OpenAL Soft's null backend (ALSOFT_DRIVERS=null, set by the test's
// environment): every effect of a folder loads, a damaged file or an unknown name is left out
// without harm.
#include "platform/audio/SoundPlayer.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/engine/ResourceFixtures.hpp"

namespace audio {
namespace {

TEST(SoundPlayer, LoadsTheEffectsOfAFolderAndLeavesOutWhatItCannotRead) {
    const std::filesystem::path sounds = std::filesystem::path(KRODWELL_RESOURCE_DIR) / "sounds";
    {
        SoundPlayer player(sounds);
        ASSERT_TRUE(player.usable());
        EXPECT_EQ(player.soundCount(), 7u);
        for (int i = 0; i < 10; ++i) { // more than its voices at once
            player.play("bite");
        }
        player.play("no such sound");
    }
    engine::testing::TempFolder folder;
    std::filesystem::copy_file(sounds / "press.wav", folder.path() / "press.wav");
    (void)folder.write("cut.wav", std::string("RIFF\x04\x00\x00\x00WAVE", 12));
    (void)folder.write("notes.txt", "not a sound");
    SoundPlayer player(folder.path());
    EXPECT_EQ(player.soundCount(), 1u);
    player.play("cut");
    SoundPlayer none(folder.path() / "missing");
    EXPECT_TRUE(none.usable());
    EXPECT_EQ(none.soundCount(), 0u);
}

} // namespace
} // namespace audio
