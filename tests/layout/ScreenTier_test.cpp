// The tier rule shared by both layout factories, and the tier source the application installs.
#include "layout/ScreenTier.hpp"

#include <climits>

#include <gtest/gtest.h>

#include "layout/GameLayout.hpp"
#include "layout/MainLayout.hpp"

namespace layout {
namespace {

// Checks the tier rule directly against a table, then through both layout factories with the tier
// source swapped underneath them. The installed source is shared state that outlasts a call, so
// the second test clears it with a null pointer at its start and its end. With none installed the
// current tier is 0.
TEST(ScreenTierTest, EachTierReadsItsColumn) {
    struct Case {
        int tier;
        std::optional<Column> column;
    };
    // Columns don't follow tier order: 12 and 13 share 320 x 480 with 2 and 3, while 8 to 11 have
    // none.
    const Case cases[] = {
        {0, k240x320},           {1, k240x320},           {2, k320x480},      {3, k320x480},
        {12, k320x480},          {13, k320x480},          {4, k720x1280},     {5, k720x1280},
        {6, k480x800},           {7, k480x800},           {8, std::nullopt},  {9, std::nullopt},
        {10, std::nullopt},      {11, std::nullopt},      {14, std::nullopt}, {-1, std::nullopt},
        {INT_MIN, std::nullopt}, {INT_MAX, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tier);
        EXPECT_EQ(columnForTier(c.tier), c.column);
    }
}

int tierSeven() {
    return 7;
}

TEST(ScreenTierTest, FactoriesWithoutArgumentsReadTheInstalledSource) {
    setTierSource(nullptr);
    EXPECT_EQ(currentTier(), 0);
    // Tier 0, the application's tier before launch chooses one, reads the 240 x 320 column.
    EXPECT_EQ(ScreenMain::GET_DEFINATION(), ScreenMain::GET_DEFINATION(1));
    EXPECT_EQ(ScreenGame::GET_DEFINATION(), ScreenGame::GET_DEFINATION(1));

    setTierSource(&tierSeven);
    EXPECT_EQ(currentTier(), 7);
    EXPECT_EQ(ScreenMain::GET_DEFINATION(), ScreenMain::GET_DEFINATION(7));
    EXPECT_EQ(ScreenGame::GET_DEFINATION(), ScreenGame::GET_DEFINATION(7));
    // Tiers 7 and 1 read different columns, so factories that ignored the tier would fail here.
    EXPECT_NE(ScreenGame::GET_DEFINATION(), ScreenGame::GET_DEFINATION(1));

    setTierSource(nullptr);
    EXPECT_EQ(currentTier(), 0);
}

} // namespace
} // namespace layout
