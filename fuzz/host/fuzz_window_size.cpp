// Any bytes as a window size the desktop host is given: the first eight a screen as SDL could
// report it (two floats, any bits: NaN, infinities, negatives, denormals), the rest the "WxH"
// text, read by the shared size reader with the host's sides (how window.txt's kept size and the
// --window size the launcher checked come to the natives). A size taken keeps to its sides, and
// its fit to the screen is whole, at least a pixel a side, never larger than asked, within the
// room it leaves on a known screen, and of the shape asked to within a pixel.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "engine/core/Arguments.hpp"
#include "host/native/WindowFit.hpp"

namespace {

constexpr int kSmallest = 100; // the host's sides
constexpr int kLargest = 8192;

[[noreturn]] void fail(const char* what, engine::Size wanted, std::optional<engine::Size> screen,
                       engine::Size fitted) {
    std::fprintf(stderr, "%s: %g x %g on %g x %g gives %g x %g\n", what, wanted.width,
                 wanted.height, screen ? screen->width : -1.0, screen ? screen->height : -1.0,
                 fitted.width, fitted.height);
    std::abort();
}

void check(engine::Size wanted, std::optional<engine::Size> screen, engine::Size fitted,
           bool halvedWithoutScreen) {
    const bool whole =
        fitted.width == std::floor(fitted.width) && fitted.height == std::floor(fitted.height);
    if (!whole || !(fitted.width >= 1.0f) || !(fitted.height >= 1.0f)) {
        fail("not whole pixels, at least one a side", wanted, screen, fitted);
    }
    if (fitted.width > wanted.width || fitted.height > wanted.height) {
        fail("larger than asked", wanted, screen, fitted);
    }
    const bool known = screen && screen->width > 0.0f && screen->height > 0.0f;
    if (known && ((fitted.width > 1.0f && fitted.width > screen->width) ||
                  (fitted.height > 1.0f && fitted.height > screen->height))) {
        fail("past the screen", wanted, screen, fitted);
    }
    if (!known && !halvedWithoutScreen && fitted != wanted) {
        fail("changed without a screen", wanted, screen, fitted);
    }
    // The shape: the height the fitted width would have, to within a pixel and its rounding.
    if (fitted.width > 1.0f && fitted.height > 1.0f) {
        const double height = static_cast<double>(fitted.width) * wanted.height / wanted.width;
        const double slack = 1.0 + static_cast<double>(wanted.height) / wanted.width;
        if (std::abs(height - fitted.height) > slack) {
            fail("of another shape", wanted, screen, fitted);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 8) {
        return 0;
    }
    float sides[2];
    std::memcpy(sides, data, sizeof sides);
    const std::optional<engine::Size> screen =
        (data[0] & 1) != 0 ? std::nullopt : std::optional(engine::Size{sides[0], sides[1]});
    const std::string_view text(reinterpret_cast<const char*>(data + 8), size - 8);
    const auto read = engine::cli::sizeValue(text, kSmallest, kLargest);
    if (!read) {
        return 0;
    }
    if (read->first < kSmallest || read->first > kLargest || read->second < kSmallest ||
        read->second > kLargest) {
        std::fprintf(stderr, "taken past the sides: %d x %d\n", read->first, read->second);
        std::abort();
    }
    const engine::Size wanted{static_cast<float>(read->first), static_cast<float>(read->second)};
    check(wanted, screen, host::shrinkToFit(wanted, screen), false);
    check(wanted, screen, host::fitWithin(wanted, screen), true);
    return 0;
}
