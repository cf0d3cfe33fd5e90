// Two krodwell-board processes on one database, as behind a load balancer: games sent to both at
// once are all kept, and both tell the same ranks.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>

#include "drive/Day.hpp"
#include "drive/Json.hpp"
#include "engine/core/ScratchFolder.hpp"
#include "tests/server/BoardProcess.hpp"
#include "tests/server/PlayedGame.hpp"

namespace {

using boardtest::BoardProcess;

std::vector<std::string> databaseArgs(const engine::ScratchFolder& scratch) {
    const char* url = std::getenv("KRODWELL_TEST_POSTGRES");
    if (url != nullptr && *url != '\0') {
        return {"--database", url, "--data", scratch.path().string()};
    }
    return {"--data", scratch.path().string()};
}

TEST(TwoBoards, TakeGamesAtOnceOnOneDatabaseAndAgreeOnTheRanks) {
    engine::ScratchFolder scratch("two-boards");
    ASSERT_FALSE(scratch.path().empty());
    const std::int64_t today = drive::dayOf(std::time(nullptr));
    const std::int64_t seed = drive::dailySeed(today);
    // Distinct games: each script goes wrong at another step.
    std::vector<boardtest::PlayedGame> games;
    for (int n = 0; n < 8; ++n) {
        std::string answers(12, 'R');
        answers[static_cast<std::size_t>(n)] = 'W';
        games.push_back(boardtest::playGame(seed, answers.substr(0, 4 + n), scratch.path()));
    }
    std::vector<std::string> args = databaseArgs(scratch);
    for (const char* a : {"--listen", "127.0.0.1:0", "--address-rate", "0", "--token-rate", "0"}) {
        args.emplace_back(a);
    }
    // Started one after the other: the second finds the schema the first made.
    BoardProcess first(KRODWELL_BOARD_PROGRAM, args);
    ASSERT_GT(first.port(), 0);
    BoardProcess second(KRODWELL_BOARD_PROGRAM, args);
    ASSERT_GT(second.port(), 0);

    std::vector<int> statuses(games.size(), 0);
    std::vector<std::thread> senders;
    for (std::size_t n = 0; n < games.size(); ++n) {
        senders.emplace_back([&, n] {
            httplib::Client client("127.0.0.1", n % 2 == 0 ? first.port() : second.port());
            client.set_read_timeout(60, 0);
            char token[33];
            std::snprintf(token, sizeof token, "%032zx", n + 1);
            drive::JsonObject o;
            o.add("replay", games[n].replay).add("score", games[n].score).add("mode", "daily");
            o.add("day", drive::formatDay(today)).add("name", "").add("token", token);
            const auto res = client.Post("/api/games", o.str(), "application/json");
            statuses[n] = res ? res->status : 0;
        });
    }
    for (std::thread& t : senders) {
        t.join();
    }
    for (std::size_t n = 0; n < games.size(); ++n) {
        EXPECT_EQ(statuses[n], 201) << "game " << n;
    }
    const std::string path = "/api/board?day=" + drive::formatDay(today);
    const auto a = httplib::Client("127.0.0.1", first.port()).Get(path.c_str());
    const auto b = httplib::Client("127.0.0.1", second.port()).Get(path.c_str());
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->body, b->body);
    std::size_t entries = 0;
    for (std::size_t at = 0; (at = a->body.find("\"rank\": ", at)) != std::string::npos; ++at) {
        ++entries;
    }
    EXPECT_EQ(entries, games.size()) << a->body;
}

} // namespace
