// Texture handles: one per path for the process, none for the empty path, and the path back.
#include "engine/drawing/TextureHandle.hpp"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(TextureHandle, OnePathOneHandleAndBack) {
    const TextureHandle none;
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.index(), 0u);
    EXPECT_EQ(none.path(), "");
    EXPECT_EQ(TextureHandle::intern(""), none);

    // Names that share a prefix or differ only in case are different pictures.
    const std::string paths[] = {"/res/hi/sheet.png", "/res/hi/sheet.png2", "/res/hi/Sheet.png",
                                 "/res/lo/sheet.png", "b.png"};
    TextureHandle handles[std::size(paths)];
    for (std::size_t i = 0; i < std::size(paths); ++i) {
        handles[i] = TextureHandle::intern(paths[i]);
        EXPECT_FALSE(handles[i].empty()) << paths[i];
        EXPECT_EQ(handles[i].path(), paths[i]);
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_NE(handles[i], handles[j]) << paths[i] << " and " << paths[j];
        }
    }
    // Asked again, from a different string, in any order: the same handles, and the paths
    // stay where they were.
    const std::string& kept = handles[0].path();
    for (std::size_t i = std::size(paths); i-- > 0;) {
        EXPECT_EQ(TextureHandle::intern(std::string(paths[i])), handles[i]) << paths[i];
    }
    for (int i = 0; i < 1000; ++i) {
        (void)TextureHandle::intern("/many/" + std::to_string(i) + ".png");
    }
    EXPECT_EQ(&handles[0].path(), &kept);
    EXPECT_EQ(kept, paths[0]);
}

} // namespace
} // namespace engine
