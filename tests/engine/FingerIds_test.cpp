// Several fingers at once on a touch screen (the desktop window's, the page's): each keeps its own
// id while it is down, ids are reused from the smallest once free, and a finger never seen going
// down is refused.
#include "engine/input/FingerIds.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(FingerIds, EachFingerKeepsItsOwnIdWhileDown) {
    FingerIds ids;
    EXPECT_EQ(ids.idOf(5000, true), 1);
    EXPECT_EQ(ids.idOf(7, true), 2);
    EXPECT_EQ(ids.idOf(5000, false), 1); // moves
    EXPECT_EQ(ids.idOf(7, false), 2);
    EXPECT_EQ(ids.idOf(123, true), 3);
    EXPECT_EQ(ids.down().size(), 3u);
}

TEST(FingerIds, AFreedIdIsTheNextOneGiven) {
    FingerIds ids;
    (void)ids.idOf(10, true);
    (void)ids.idOf(11, true);
    (void)ids.idOf(12, true);
    ids.release(10);
    EXPECT_EQ(ids.idOf(13, true), 1); // the smallest free one
    ids.release(11);
    ids.release(11); // twice is harmless
    EXPECT_EQ(ids.idOf(14, true), 2);
    EXPECT_EQ(ids.idOf(12, false), 3);
}

TEST(FingerIds, AFingerNeverSeenGoingDownHasNoId) {
    FingerIds ids;
    EXPECT_EQ(ids.idOf(9, false), -1);
    EXPECT_EQ(ids.down().size(), 0u);
    (void)ids.idOf(9, true);
    ids.release(9);
    EXPECT_EQ(ids.idOf(9, false), -1); // lifted: its moves no longer count
}

} // namespace
} // namespace engine
