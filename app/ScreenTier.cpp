/*
 * Picks one of four constant rows by comparing the width with rising limits, the first match
 * winning. The two narrower rows share one folder and its sheets, and the two wider ones share the
 * other.
 */
#include "app/ScreenTier.hpp"

namespace app {

namespace {

constexpr std::string_view smallFolder = "480X320_KT";
constexpr std::string_view largeFolder = "1280X720_KT";
constexpr std::array<std::string_view, 2> smallPlists{"480X320_1.plist", "480X320_2.plist"};
constexpr std::array<std::string_view, 2> smallTextures{"480X320_1.png", "480X320_2.png"};
constexpr std::array<std::string_view, 2> largePlists{"1280X720_1.plist", "1280X720_2.plist"};
constexpr std::array<std::string_view, 2> largeTextures{"1280X720_1.png", "1280X720_2.png"};

// tierRowForWidth picks rows by position, so their order must match its limits.
constexpr std::array<TierRow, 4> rows{{
    {1, {240.0f, 320.0f}, smallFolder, smallPlists, smallTextures},
    {3, {320.0f, 480.0f}, smallFolder, smallPlists, smallTextures},
    {7, {480.0f, 800.0f}, largeFolder, largePlists, largeTextures},
    {5, {720.0f, 1280.0f}, largeFolder, largePlists, largeTextures},
}};

} // namespace

const TierRow& tierRowForWidth(float width) {
    // Limits are inclusive: 320 gives tier 3, 321 gives tier 7.
    if (width <= 240.0f) {
        return rows[0];
    }
    if (width <= 320.0f) {
        return rows[1];
    }
    if (width <= 480.0f) {
        return rows[2];
    }
    return rows[3];
}

} // namespace app
