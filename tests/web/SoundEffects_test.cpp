// The page makes its sounds instead of downloading them: they must be the art generator's files,
// byte for byte, also when made in the browser's build (this test runs under node too).
#include "platform/audio/SoundEffects.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/resources/FileLookup.hpp"

namespace {

TEST(SoundEffects, AreTheResourceTreesSoundsByteForByte) {
    const std::filesystem::path folder = std::filesystem::path(KRODWELL_RESOURCE_DIR) / "sounds";
    std::set<std::string> made;
    for (const audio::NamedSound& sound : audio::soundEffects()) {
        made.insert(sound.name);
        const auto file = engine::FileLookup::readPath(folder / sound.name);
        ASSERT_TRUE(file) << folder / sound.name;
        EXPECT_TRUE(*file == sound.wav) << sound.name << " differs from the tree's";
    }
    std::set<std::string> inTree;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        inTree.insert(entry.path().filename().string());
    }
    EXPECT_EQ(made, inTree);
}

} // namespace
