// The board as its clients meet it: a real server on a loopback port over a real database, games
// played by the simulator, and the answers read as JSON.
#include <atomic>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>

#include "drive/Day.hpp"
#include "drive/Json.hpp"
#include "drive/Replay.hpp"
#include "engine/core/ScratchFolder.hpp"
#include "server/Board.hpp"
#include "server/HttpServer.hpp"
#include "server/JsonReader.hpp"
#include "tests/server/PlayedGame.hpp"

namespace {

using boardtest::PlayedGame;
using boardtest::playGame;

constexpr std::int64_t kToday = 20'822; // 2027-01-04
constexpr std::int64_t kNoon = kToday * 86'400'000 + 12 * 3'600'000;

const char* kTokenA = "0123456789abcdef0123456789abcdef";
const char* kTokenB = "fedcba9876543210fedcba9876543210";
const char* kTokenC = "00112233445566778899aabbccddeeff";

// Each game once for the whole suite: they take a moment to play.
const PlayedGame& game(std::int64_t seed, const std::string& answers) {
    static engine::ScratchFolder scratch("board-games");
    static std::map<std::string, PlayedGame> played;
    const std::string key = std::to_string(seed) + answers;
    auto found = played.find(key);
    if (found == played.end()) {
        found = played.emplace(key, playGame(seed, answers, scratch.path())).first;
    }
    return found->second;
}

std::string body(const PlayedGame& g, const std::string& token, const std::string& mode = "daily",
                 std::int64_t day = kToday, std::string name = "", int score = -1,
                 const std::string& ticket = "") {
    drive::JsonObject o;
    o.add("replay", g.replay).add("score", score >= 0 ? score : g.score).add("mode", mode);
    o.add("day", drive::formatDay(day)).add("name", name).add("token", token);
    if (!ticket.empty()) {
        o.add("ticket", ticket);
    }
    return o.str();
}

board::JsonObjectMap json(const std::string& text) {
    auto parsed = board::parseFlatJson(text);
    EXPECT_TRUE(parsed.ok()) << text;
    return parsed ? *parsed : board::JsonObjectMap{};
}

std::string text(const board::JsonObjectMap& m, const char* key) {
    const auto found = m.find(key);
    const auto* s = found == m.end() ? nullptr : std::get_if<std::string>(&found->second);
    return s ? *s : "";
}

std::int64_t number(const board::JsonObjectMap& m, const char* key) {
    const auto found = m.find(key);
    const auto* n = found == m.end() ? nullptr : std::get_if<std::int64_t>(&found->second);
    return n ? *n : -1;
}

// The database the suite runs on: SQLite by default, or the PostgreSQL one named.
enum class Backend { Sqlite, Postgres };

void PrintTo(Backend backend, std::ostream* out) {
    *out << (backend == Backend::Sqlite ? "SQLite" : "PostgreSQL");
}

class BoardTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch_.path().empty());
        const char* url = std::getenv("KRODWELL_TEST_POSTGRES");
        if (GetParam() == Backend::Postgres) {
            if (url == nullptr || *url == '\0') {
                GTEST_SKIP() << "KRODWELL_TEST_POSTGRES names no database";
            }
            url_ = url;
        }
        config_.resources = KRODWELL_RESOURCE_DIR;
        config_.freeNames = true;
        config_.perAddress = {0, 0};
        config_.perToken = {0, 0};
        config_.longestBody = 1024 * 1024;
    }
    void TearDown() override {
        if (http_) {
            http_->stop();
            thread_.join();
        }
    }

    std::unique_ptr<board::Database> open() {
        return url_.empty() ? board::openSqlite((scratch_.path() / "board.sqlite").string())
                            : board::openPostgres(url_);
    }

    // A board on a free loopback port; a fresh database the first time.
    void start() {
        if (!store_) {
            store_ = std::make_unique<board::Store>(open());
            if (!url_.empty()) {
                open()->script("TRUNCATE entries, games, names, tickets");
            }
        }
        board_ = std::make_unique<board::Board>(config_, *store_, scratch_.path(),
                                                [this] { return now_.load(); });
        http_ = std::make_unique<board::HttpServer>(*board_, std::filesystem::path{}, 4);
        port_ = http_->bind("127.0.0.1", 0);
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { http_->run(); });
        client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
        client_->set_read_timeout(60, 0);
    }

    httplib::Result post(const std::string& path, const std::string& b) {
        return client_->Post(path.c_str(), b, "application/json");
    }

    // Refused with a 4xx whose error says `why`, nothing stored.
    void expectRefused(const std::string& b, int status, const std::string& why) {
        const std::int64_t before = store_->gameCount();
        const auto res = post("/api/games", b);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, status) << res->body;
        EXPECT_NE(text(json(res->body), "error").find(why), std::string::npos) << res->body;
        EXPECT_EQ(store_->gameCount(), before);
    }

    engine::ScratchFolder scratch_{"board-test"};
    std::string url_;
    board::BoardConfig config_;
    std::atomic<std::int64_t> now_{kNoon};
    std::unique_ptr<board::Store> store_;
    std::unique_ptr<board::Board> board_;
    std::unique_ptr<board::HttpServer> http_;
    std::thread thread_;
    int port_ = 0;
    std::unique_ptr<httplib::Client> client_;
};

TEST_P(BoardTest, RanksSeededGamesAsTheirScoresSayAndKeepsTheirReplays) {
    start();
    const std::int64_t seed = drive::dailySeed(kToday);
    const PlayedGame& good = game(seed, "RRRRRRRRRRRR");
    const PlayedGame& fair = game(seed, "RWRWRWRWRW");
    const PlayedGame& poor = game(seed, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    ASSERT_GT(good.score, fair.score);
    ASSERT_GT(fair.score, poor.score);

    std::map<std::string, std::string> ids;
    for (const auto& [g, token] : {std::pair{&fair, kTokenA}, {&poor, kTokenB}, {&good, kTokenC}}) {
        const auto res = post("/api/games", body(*g, token));
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 201) << res->body;
        ids[token] = text(json(res->body), "id");
    }
    const auto list =
        client_->Get("/api/board?day=2027-01-04", httplib::Headers{{"Krodwell-Token", kTokenA}});
    ASSERT_TRUE(list);
    ASSERT_EQ(list->status, 200);
    // The order of the ids in the answer is the ranking.
    const std::string& b = list->body;
    const auto at = [&](const char* token) { return b.find("\"id\": \"" + ids[token] + "\""); };
    ASSERT_NE(at(kTokenC), std::string::npos) << b;
    EXPECT_LT(at(kTokenC), at(kTokenA));
    EXPECT_LT(at(kTokenA), at(kTokenB));
    EXPECT_NE(b.find("\"me\": {\"rank\": 2,"), std::string::npos) << b;
    EXPECT_NE(b.find("\"score\": " + std::to_string(good.score)), std::string::npos);

    const auto replay = client_->Get(("/api/games/" + ids[kTokenC] + "/replay").c_str());
    ASSERT_TRUE(replay);
    EXPECT_EQ(replay->status, 200);
    EXPECT_EQ(replay->body, good.replay);
    EXPECT_EQ(client_->Get("/api/games/0000000000000000/replay")->status, 404);
}

TEST_P(BoardTest, RefusesWhatTheGameDoesNotProveAndStoresNothing) {
    start();
    const std::int64_t seed = drive::dailySeed(kToday);
    const PlayedGame& g = game(seed, "RRWRR");
    ASSERT_TRUE(post("/api/games", body(g, kTokenA, "daily", kToday, "Otto"))->status == 201);

    const PlayedGame& yesterdays = game(drive::dailySeed(kToday - 1), "RRWRR");
    std::string cut = g.replay.substr(0, g.replay.size() / 2);
    auto early = drive::parseReplay(g.replay, "game").value();
    early.frames.resize(early.frames.size() - 120);
    const std::string unfinished = drive::formatReplay(early);

    struct Case {
        const char* what;
        std::string body;
        int status;
        const char* why;
    };
    const Case cases[] = {
        {"a forged score", body(g, kTokenB, "daily", kToday, "", g.score + 1), 422,
         "the replay scores"},
        {"another day's seed", body(yesterdays, kTokenB), 422, "another day's"},
        {"a day long gone", body(g, kTokenB, "free", kToday - 2), 422, "neither today"},
        {"a truncated replay", body({cut, g.score, 0}, kTokenB), 422, "does not read"},
        {"no game over", body({unfinished, g.score, 0}, kTokenB), 422,
         "does not end with its game over"},
        {"an overlong name", body(g, kTokenB, "daily", kToday, "Seventeen letters"), 400,
         "longer than 16"},
        {"a name of symbols", body(g, kTokenB, "daily", kToday, "<b>hi</b>"), 400, "only letters"},
        {"invalid UTF-8",
         R"({"replay":"x","score":1,"mode":"free","day":"2027-01-04","name":")"
         "\xff\xfe"
         R"(","token":"0123456789abcdef0123456789abcdef"})",
         400, "UTF-8"},
        {"a name another token has", body(game(seed, "RRRRR"), kTokenB, "daily", kToday, "otto "),
         409, "another player"},
        {"a short token", body(g, "abc"), 400, "token"},
        {"not JSON", "replay=1", 400, "not a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectRefused(c.body, c.status, c.why);
    }

    // 100 MB, streamed: refused by its length, nothing of it kept.
    const std::int64_t before = store_->gameCount();
    const std::string chunk(1 << 20, 'x');
    const auto res = client_->Post(
        "/api/games", std::size_t{100} << 20,
        [&](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            (void)offset;
            return sink.write(chunk.data(), std::min(length, chunk.size()));
        },
        "application/json");
    if (res) {
        EXPECT_EQ(res->status, 413);
    }
    EXPECT_EQ(store_->gameCount(), before);
}

TEST_P(BoardTest, ProvesTheLastGameOfARunByTheWholeRunsReplay) {
    start();
    // The second game's seed follows from the first's: a free game, not the day's.
    const PlayedGame two = playGame(drive::dailySeed(kToday), "RRWRRW", scratch_.path(), 0.8, 2);
    ASSERT_GT(two.seed, drive::dailySeed(kToday));
    expectRefused(body(two, kTokenA), 422, "another day's");
    const auto res = post("/api/games", body(two, kTokenA, "free"));
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 201) << res->body;
    const std::string b = client_->Get("/api/board?day=2027-01-04&mode=free")->body;
    EXPECT_NE(b.find("\"score\": " + std::to_string(two.score) + ","), std::string::npos) << b;
}

TEST_P(BoardTest, ASecondSendingOfAReplayIsTheSameEntry) {
    start();
    const PlayedGame& g = game(drive::dailySeed(kToday), "RRWRR");
    const auto first = post("/api/games", body(g, kTokenA));
    const auto again = post("/api/games", body(g, kTokenA));
    const auto copied = post("/api/games", body(g, kTokenB));
    ASSERT_TRUE(first && again && copied);
    EXPECT_EQ(first->status, 201);
    EXPECT_EQ(again->status, 200);
    EXPECT_EQ(copied->status, 200);
    EXPECT_EQ(text(json(first->body), "id"), text(json(again->body), "id"));
    EXPECT_EQ(text(json(first->body), "id"), text(json(copied->body), "id"));
    EXPECT_EQ(store_->gameCount(), 1);
}

TEST_P(BoardTest, GivesFriendlyNamesUnlessTypedOnesAreAllowed) {
    config_.freeNames = false;
    start();
    const PlayedGame& today = game(drive::dailySeed(kToday), "RRWRR");
    const PlayedGame& free = game(kToday * 86400 + 4000, "RRRW");
    ASSERT_EQ(post("/api/games", body(today, kTokenA, "daily", kToday, "Alice Smith"))->status,
              201);
    ASSERT_EQ(post("/api/games", body(free, kTokenA, "free", kToday, "Bob"))->status, 201);
    const auto daily = client_->Get("/api/board?day=2027-01-04")->body;
    const auto frees = client_->Get("/api/board?day=2027-01-04&mode=free")->body;
    EXPECT_EQ(daily.find("Alice"), std::string::npos) << daily;
    EXPECT_EQ(frees.find("Bob"), std::string::npos) << frees;
    const auto nameIn = [](const std::string& b) {
        const auto at = b.find("\"name\": \"");
        return b.substr(at, b.find('"', at + 9) - at);
    };
    EXPECT_EQ(nameIn(daily), nameIn(frees));
    EXPECT_NE(client_->Get("/api/board?all")->body.find(nameIn(daily)), std::string::npos);
}

TEST_P(BoardTest, RanksTicketedGamesAboveOfflineAndLateOnes) {
    start();
    const std::int64_t seed = drive::dailySeed(kToday);
    const PlayedGame& best = game(seed, "RRRRRRRRRRRR");
    const PlayedGame& fair = game(seed, "RWRWRWRWRW");
    const PlayedGame& poor = game(seed, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");

    const auto ticket = [&] {
        const auto res = post("/api/tickets", "");
        EXPECT_TRUE(res && res->status == 201);
        return res ? text(json(res->body), "ticket") : std::string();
    };
    // In time: as long as the game, plus the network's moment.
    const std::string onTime = ticket();
    now_ += static_cast<std::int64_t>(poor.seconds * 1000) + 2000;
    ASSERT_EQ(post("/api/games", body(poor, kTokenA, "daily", kToday, "", -1, onTime))->status,
              201);
    // Slowed down: the wall clock ran far longer than the game's own.
    const std::string slow = ticket();
    now_ += static_cast<std::int64_t>(fair.seconds * 1000) * 3;
    ASSERT_EQ(post("/api/games", body(fair, kTokenB, "daily", kToday, "", -1, slow))->status, 201);
    // Offline: no ticket at all. The best score, but ranked below the ticketed game.
    ASSERT_EQ(post("/api/games", body(best, kTokenC))->status, 201);

    const std::string b = client_->Get("/api/board?day=2027-01-04")->body;
    const auto first = b.find("\"rank\": 1,");
    ASSERT_NE(first, std::string::npos) << b;
    EXPECT_NE(b.find("\"score\": " + std::to_string(poor.score) + ",", first), std::string::npos);
    EXPECT_LT(b.find("\"offline\": false"), b.find("\"offline\": true")) << b;
    EXPECT_EQ(b.find("\"offline\": false", b.find("\"offline\": true")), std::string::npos) << b;
    // A ticket starts one game only.
    EXPECT_EQ(post("/api/games", body(game(seed, "RRR"), kTokenA, "daily", kToday, "", -1, onTime))
                  ->status,
              201);
}

TEST_P(BoardTest, LimitsTheRateOfEachAddressWithRetryAfter) {
    config_.perAddress = {2, 2};
    start();
    const PlayedGame& g = game(drive::dailySeed(kToday), "RRWRR");
    EXPECT_EQ(post("/api/games", body(g, kTokenA))->status, 201);
    EXPECT_EQ(post("/api/games", body(g, kTokenA))->status, 200);
    const auto third = post("/api/games", body(g, kTokenA));
    ASSERT_TRUE(third);
    EXPECT_EQ(third->status, 429);
    EXPECT_EQ(third->get_header_value("Retry-After"), "30");
    now_ += 30'000;
    EXPECT_EQ(post("/api/games", body(g, kTokenA))->status, 200);
}

INSTANTIATE_TEST_SUITE_P(OnBoth, BoardTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) {
                             return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
                         });

} // namespace
