// A client's queue against a real board process: games kept while the board is down are sent
// once it is up, none lost and none counted twice.
#include <ctime>
#include <string>

#include <gtest/gtest.h>
#include <httplib.h>

#include "drive/BoardAnswer.hpp"
#include "drive/BoardQueue.hpp"
#include "drive/Day.hpp"
#include "engine/core/ScratchFolder.hpp"
#include "engine/resources/SettingsStore.hpp"
#include "server/BoardClient.hpp"
#include "tests/server/BoardProcess.hpp"
#include "tests/server/PlayedGame.hpp"

namespace {

TEST(BoardQueue, SendsWhatWasKeptOfflineOnceTheBoardIsUpAndNothingTwice) {
    engine::ScratchFolder scratch("board-queue");
    ASSERT_FALSE(scratch.path().empty());
    const std::int64_t today = drive::dayOf(std::time(nullptr));
    engine::SettingsStore settings(scratch.path() / "settings.txt");
    const std::string token = drive::boardToken(settings);
    EXPECT_EQ(drive::boardToken(settings), token); // made once, then kept
    EXPECT_EQ(token.size(), 32u);

    const auto daily = boardtest::playGame(drive::dailySeed(today), "RRWRR", scratch.path());
    const auto other = boardtest::playGame(drive::dailySeed(today), "RWRRW", scratch.path());
    drive::BoardQueue queue(scratch.path() / drive::BoardQueue::kFolderName);
    const std::string first =
        drive::submissionBody(daily.replay, daily.score, true, today, token, "");
    const std::string second =
        drive::submissionBody(other.replay, other.score, true, today, token, "");
    ASSERT_TRUE(queue.add(first).ok());
    ASSERT_TRUE(queue.add(second).ok());
    ASSERT_TRUE(queue.add(first).ok()); // the same game once
    EXPECT_EQ(queue.pending().size(), 2u);

    // Offline: nothing answers on port 1.
    board::BoardClient offline("http://127.0.0.1:1");
    EXPECT_EQ(queue.flush([&](const std::string& b) { return offline.send(b); }), 0);
    EXPECT_EQ(queue.pending().size(), 2u);

    boardtest::BoardProcess board(KRODWELL_BOARD_PROGRAM,
                                  {"--listen", "127.0.0.1:0", "--data", scratch.path().string()});
    ASSERT_GT(board.port(), 0);
    board::BoardClient client("http://127.0.0.1:" + std::to_string(board.port()) + "/");
    EXPECT_EQ(queue.flush([&](const std::string& b) { return client.send(b); }), 2);
    EXPECT_TRUE(queue.pending().empty());
    // Sent again (a client that died before it removed the file): the same entry.
    ASSERT_TRUE(queue.add(first).ok());
    EXPECT_EQ(queue.flush([&](const std::string& b) { return client.send(b); }), 1);

    const auto listed = client.board(today, token);
    ASSERT_TRUE(listed);
    std::size_t entries = 0;
    for (std::size_t at = 0; (at = listed->find("\"rank\": ", at)) != std::string::npos; ++at) {
        ++entries;
    }
    // One entry for the player's best, and "me" beside it.
    EXPECT_EQ(entries, 2u) << *listed;
    EXPECT_NE(listed->find("\"score\": " + std::to_string(std::max(daily.score, other.score))),
              std::string::npos);
    // What the scores card shows of it.
    const auto lines = drive::boardSummary(*listed);
    ASSERT_EQ(lines.size(), 2u) << *listed;
    EXPECT_EQ(lines[0].rfind("1.  " + std::to_string(std::max(daily.score, other.score)) + "  ", 0),
              0u);
    EXPECT_EQ(lines[1].rfind("You: #1, ", 0), 0u) << lines[1];
    EXPECT_TRUE(drive::boardSummary("{\"entries\": [{\"name\": 3}]}").empty());
    EXPECT_TRUE(drive::boardSummary("garbage{").empty());
    const auto ticket = client.ticket();
    ASSERT_TRUE(ticket);
    EXPECT_EQ(ticket->size(), 32u);
    EXPECT_FALSE(board::BoardClient("ftp://x").valid());
}

} // namespace
