// The screen tier as the layout factories see it, and which column of a layout table a tier
// reads. The tier belongs to the application, which sits above this layer, so the application
// installs a source that reads its own tier, once, before any screen is set up:
//
//     layout::setTierSource([] {
//         const GameApp* app = GameApp::instance();
//         return app != nullptr ? app->tier : 0;
//     });
//
// Until one is installed (and whenever the source says so) the tier is 0.
#pragma once

#include <cstddef>
#include <optional>

namespace layout {

// A plain function, so that installing one needs no allocation and no static of class type.
using TierSource = int (*)();

// Null uninstalls the source.
void setTierSource(TierSource source);
// The installed source's tier, or 0 without one.
[[nodiscard]] int currentTier();

// The columns of every layout table, named by design size, in table order.
enum Column : std::size_t { k240x320, k320x480, k480x800, k720x1280, kColumnCount };

// 0 or 1: 240 x 320; 2, 3, 12 or 13: 320 x 480; 6 or 7: 480 x 800; 4 or 5: 720 x 1280. Any
// other tier has no column and gets a default record.
[[nodiscard]] std::optional<Column> columnForTier(int tier);

// One row of a layout table read in a column; the values are given in column order.
template <class T>
[[nodiscard]] T cell(Column column, const T& in240x320, const T& in320x480, const T& in480x800,
                     const T& in720x1280) {
    switch (column) {
    case k240x320:
        return in240x320;
    case k320x480:
        return in320x480;
    case k480x800:
        return in480x800;
    default:
        return in720x1280;
    }
}

} // namespace layout
