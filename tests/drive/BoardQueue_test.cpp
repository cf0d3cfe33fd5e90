// The board's queue a game at a time, as a host whose sending answers later uses it: the oldest
// game first, kept until the board has answered for it.
#include "drive/BoardQueue.hpp"

#include <gtest/gtest.h>

#include "engine/core/ScratchFolder.hpp"

namespace {

TEST(BoardQueue, KeepsEachGameUntilTheBoardHasAnsweredForIt) {
    const struct {
        drive::Sending sent;
        std::size_t left; // games kept after the oldest's answer
    } cases[] = {
        {drive::Sending::Later, 2},
        {drive::Sending::Taken, 1},
        {drive::Sending::Refused, 1},
    };
    for (const auto& c : cases) {
        engine::ScratchFolder scratch("board-queue");
        drive::BoardQueue queue(scratch.path() / drive::BoardQueue::kFolderName);
        EXPECT_FALSE(queue.oldest()) << "nothing kept yet";
        ASSERT_TRUE(queue.add("{\"n\": 1}").ok());
        ASSERT_TRUE(queue.add("{\"n\": 2}").ok());
        const auto oldest = queue.oldest();
        ASSERT_TRUE(oldest);
        EXPECT_EQ(oldest->body, "{\"n\": 1}");
        queue.settle(oldest->file, c.sent);
        EXPECT_EQ(queue.pending().size(), c.left);
        ASSERT_TRUE(queue.oldest());
        EXPECT_EQ(queue.oldest()->body, c.left == 2 ? "{\"n\": 1}" : "{\"n\": 2}");
    }
}

} // namespace
