// Picture sizes from PNG headers, and the headers that are refused.
#include "engine/resources/PngInfo.hpp"

#include <gtest/gtest.h>

#include "tests/engine/ResourceFixtures.hpp"

namespace engine {
namespace {

using testing::pngHeader;

// Takes a picture's size from the first bytes of a PNG, held in a string or in a file, and expects
// an empty result where those bytes are no usable header. Good input comes from pngHeader, and the
// refused headers are mostly that same text with one field overwritten or its end cut off.
TEST(PngInfo, ReadsWidthAndHeightFromTheHeader) {
    EXPECT_EQ(readPngSizeFromBytes(pngHeader(3, 5)), (Size{3, 5}));
    EXPECT_EQ(readPngSizeFromBytes(pngHeader(4096, 1) + "more chunks"), (Size{4096, 1}));
}

TEST(PngInfo, RefusesBytesThatAreNotAPngHeader) {
    const std::string good = pngHeader(3, 5);
    // Works on a copy, so the cases stay independent, and overwrites as many bytes as it is given,
    // so later fields keep their offsets: length at 8, type at 12, width at 16, height at 20.
    const auto patched = [&good](std::size_t at, std::string_view bytes) {
        std::string s = good;
        s.replace(at, bytes.size(), bytes);
        return s;
    };
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"signature", patched(1, "JPG")},
        {"cut short", good.substr(0, 28)},
        {"chunk type", patched(12, "IDAT")},
        {"chunk length", patched(8, std::string("\0\0\0\x0c", 4))},
        {"zero width", patched(16, std::string("\0\0\0\0", 4))},
        {"zero height", patched(20, std::string("\0\0\0\0", 4))},
        {"width over 2^31-1", patched(16, "\x80\0\0\0")},
    };
    for (const auto& [what, bytes] : cases) {
        EXPECT_FALSE(readPngSizeFromBytes(bytes).has_value()) << what;
    }
}

TEST(PngInfo, ReadsOnlyTheStartOfAFile) {
    const testing::TempFolder folder;
    EXPECT_EQ(readPngSize(folder.write("a.png", pngHeader(640, 480) + std::string(1000, 'x'))),
              (Size{640, 480}));
    // Twenty bytes end right after the width, so the height is missing.
    EXPECT_FALSE(readPngSize(folder.write("short.png", pngHeader(1, 1).substr(0, 20))));
    EXPECT_FALSE(readPngSize(folder.path() / "missing.png"));
    EXPECT_FALSE(readPngSize(folder.path()));
}

} // namespace
} // namespace engine
