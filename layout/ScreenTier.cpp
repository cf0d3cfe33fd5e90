// The tier source and the tier-to-column rule shared by both layout factories.
#include "layout/ScreenTier.hpp"

namespace layout {

namespace {

// Set once at launch and read on the main thread only.
TierSource installedSource = nullptr;

} // namespace

void setTierSource(TierSource source) {
    installedSource = source;
}

int currentTier() {
    return installedSource != nullptr ? installedSource() : 0;
}

std::optional<Column> columnForTier(int tier) {
    switch (tier) {
    case 0:
    case 1:
        return k240x320;
    case 2:
    case 3:
    case 12:
    case 13:
        return k320x480;
    case 6:
    case 7:
        return k480x800;
    case 4:
    case 5:
        return k720x1280;
    default:
        return std::nullopt;
    }
}

} // namespace layout
