// Games of modelled players: rows fixed by the study's seed and their number, the skill showing
// in the score, and every row's game played again from its replay to the same end.
#include "tools/study/Study.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <set>

#include "app/ScoreStore.hpp"
#include "drive/PlayerModel.hpp"
#include "tests/engine/ResourceFixtures.hpp"
#include "tools/sim/Session.hpp"

namespace study {
namespace {

StudyPlan onePlayer(double skill, double speed, std::uint64_t seed) {
    StudyPlan plan;
    plan.seed = seed;
    plan.games = 3;
    plan.players.kind = PlayerChoice::Kind::One;
    plan.players.one = {skill, speed};
    return plan;
}

// The games are played once for the whole suite: they are what every test looks at.
class StudyGames : public ::testing::Test {
protected:
    struct Played {
        StudyPlan plan;
        PlayedGame game;
    };

    static void SetUpTestSuite() {
        folder_ = std::make_unique<engine::testing::TempFolder>();
        for (const StudyPlan& plan : {onePlayer(0.95, 1.0, 11), onePlayer(0.05, 1.0, 11)}) {
            for (int row = 0; row < plan.games; ++row) {
                auto played = playGame(plan, gameOf(plan, row), KRODWELL_RESOURCE_DIR,
                                       folder_->path() / "settings.txt");
                ASSERT_TRUE(played) << played.error();
                games_.push_back({plan, *played});
            }
        }
    }
    static void TearDownTestSuite() {
        games_.clear();
        folder_.reset();
    }

    static std::vector<GameRecord> of(double skill) {
        std::vector<GameRecord> out;
        for (const Played& played : games_) {
            if (played.plan.players.one.skill == skill) {
                out.push_back(played.game.record);
            }
        }
        return out;
    }

    static std::unique_ptr<engine::testing::TempFolder> folder_;
    static std::vector<Played> games_;
};

std::unique_ptr<engine::testing::TempFolder> StudyGames::folder_;
std::vector<StudyGames::Played> StudyGames::games_;

TEST_F(StudyGames, ASkilledQuickPlayerScoresFarAboveAnUnskilledOne) {
    const std::vector<GameRecord> skilled = of(0.95);
    const std::vector<GameRecord> unskilled = of(0.05);
    ASSERT_EQ(skilled.size(), 3u);
    ASSERT_EQ(unskilled.size(), 3u);
    int highestUnskilled = 0;
    for (const GameRecord& game : unskilled) {
        EXPECT_TRUE(game.ended);
        highestUnskilled = std::max(highestUnskilled, game.score);
    }
    for (const GameRecord& game : skilled) {
        EXPECT_TRUE(game.ended);
        EXPECT_GE(game.score, 2 * highestUnskilled) << rowLine(game);
    }
}

// Each row's game, played again from its replay in a fresh application: the same game over at
// the same moment, with as many right answers as the score; and no answer pressed before its
// panels were in place.
TEST_F(StudyGames, EveryRowsGamePlaysBackFromItsReplayToItsScoreAndLength) {
    for (const Played& played : games_) {
        const GameRecord& record = played.game.record;
        const drive::Replay& replay = played.game.replay;
        SCOPED_TRACE(rowLine(record));
        EXPECT_EQ(replay.seed, record.game.gameSeed);
        const std::filesystem::path settings = folder_->path() / "replayed.txt";
        std::filesystem::remove(settings);
        ASSERT_TRUE(app::storeBestScore(settings, replay.best));
        sim::SessionConfig config;
        config.windowWidth = replay.width;
        config.windowHeight = replay.height;
        config.resources = KRODWELL_RESOURCE_DIR;
        config.settings = settings;
        config.seed = replay.seed;
        sim::Session session(config);
        ASSERT_TRUE(session.launch());
        for (const drive::FrameInput& frame : replay.frames) {
            session.frame(frame);
        }
        std::optional<double> start;
        std::optional<double> over;
        double stepAt = 0.0;
        int right = 0;
        int score = -1;
        for (const drive::Event& event : session.events()) {
            if (event.kind == drive::Event::Kind::Step) {
                stepAt = event.t;
                start = start.value_or(event.t);
            } else if (event.kind == drive::Event::Kind::Answer) {
                right += event.answer.correct ? 1 : 0;
                EXPECT_GT(event.t - stepAt, 0.35 - 1e-6) << "answer " << event.answer.step;
            } else if (event.kind == drive::Event::Kind::GameOver) {
                score = event.number;
                over = event.t;
            }
        }
        ASSERT_TRUE(start && over);
        EXPECT_EQ(score, record.score);
        EXPECT_EQ(right, record.score);
        EXPECT_EQ(record.right, record.score);
        EXPECT_NEAR(*over - *start, record.length, 1e-9);
    }
}

// The model as the games show it: each answer comes its think time after the panels are in
// place (0.35 s after the step starts), with a median of the model's; and the right answers
// are as many as the chances of their questions make likely.
TEST_F(StudyGames, AnswersFollowTheModelsThinkTimesAndChances) {
    for (const double skill : {0.95, 0.05}) {
        std::vector<double> ratios;
        double expectedRight = 0.0;
        double variance = 0.0;
        int right = 0;
        for (const Played& played : games_) {
            if (played.plan.players.one.skill != skill) {
                continue;
            }
            const drive::Event* step = nullptr;
            for (const drive::Event& event : played.game.events) {
                if (event.kind == drive::Event::Kind::Step) {
                    step = &event;
                } else if (event.kind == drive::Event::Kind::Answer && step != nullptr) {
                    const double think = event.t - step->t - 0.35;
                    ratios.push_back(think / drive::medianThink(
                                                 1.0, drive::questionLength(step->step.question)));
                    const double p = drive::chanceOfRight(
                        skill, drive::questionDifficulty(step->step.category, step->step.group));
                    expectedRight += p;
                    variance += p * (1.0 - p);
                    right += event.answer.correct ? 1 : 0;
                }
            }
        }
        SCOPED_TRACE(skill);
        ASSERT_GT(ratios.size(), 60u);
        std::sort(ratios.begin(), ratios.end());
        EXPECT_NEAR(ratios[ratios.size() / 2], 1.0, 0.12);
        EXPECT_GT(ratios.front(), 0.0);
        EXPECT_NEAR(right, expectedRight, 3.0 * std::sqrt(variance) + 1.0);
    }
}

TEST(StudyRows, AGridGivesEachRowItsCellInTurn) {
    StudyPlan plan;
    plan.players.kind = PlayerChoice::Kind::Grid;
    plan.players.skills = 3;
    plan.players.speeds = 2;
    struct Cell {
        int row;
        double skill;
        double speed;
    };
    for (const Cell cell : {Cell{0, 0.0, 0.5}, Cell{1, 0.0, 1.0}, Cell{2, 0.5, 0.5},
                            Cell{5, 1.0, 1.0}, Cell{6, 0.0, 0.5}, Cell{11, 1.0, 1.0}}) {
        const GamePlan game = gameOf(plan, cell.row);
        EXPECT_EQ(game.traits.skill, cell.skill) << "row " << cell.row;
        EXPECT_EQ(game.traits.speed, cell.speed) << "row " << cell.row;
    }
    // Rows of the same cell play other games.
    EXPECT_NE(gameOf(plan, 0).gameSeed, gameOf(plan, 6).gameSeed);
    EXPECT_NE(gameOf(plan, 0).playerSeed, gameOf(plan, 6).playerSeed);
}

TEST(StudyRows, ARowDependsOnTheSeedAndItsNumberAlone) {
    StudyPlan small;
    small.games = 10;
    StudyPlan large = small;
    large.games = 100000;
    StudyPlan other = small;
    other.seed = 2;
    std::set<std::int64_t> seeds;
    for (int row = 0; row < 200; ++row) {
        const GamePlan a = gameOf(small, row);
        const GamePlan b = gameOf(large, row);
        EXPECT_EQ(a.traits.skill, b.traits.skill);
        EXPECT_EQ(a.traits.speed, b.traits.speed);
        EXPECT_EQ(a.gameSeed, b.gameSeed);
        EXPECT_EQ(a.playerSeed, b.playerSeed);
        EXPECT_NE(a.playerSeed, gameOf(other, row).playerSeed);
        // Random players: skill 0 to 1, speed 0.1 to 1, in steps of 0.0001; game seeds as the
        // game's clock gives them.
        EXPECT_GE(a.traits.skill, 0.0);
        EXPECT_LE(a.traits.skill, 1.0);
        EXPECT_GE(a.traits.speed, 0.1);
        EXPECT_LE(a.traits.speed, 1.0);
        EXPECT_DOUBLE_EQ(a.traits.skill * 10000.0, std::round(a.traits.skill * 10000.0));
        EXPECT_GE(a.gameSeed, 0);
        EXPECT_LE(a.gameSeed, 2147483647);
        seeds.insert(a.gameSeed);
    }
    EXPECT_EQ(seeds.size(), 200u);
}

} // namespace
} // namespace study
