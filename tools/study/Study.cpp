// Rows: their players and seeds, their games, their lines.
#include "tools/study/Study.hpp"

#include <cmath>
#include <system_error>

#include "drive/Json.hpp"
#include "drive/ModelledPlayer.hpp"
#include "scenes/GameScene.hpp"
#include "tools/sim/Session.hpp"

namespace study {

namespace {

// Salts of the three streams a row draws from the study's seed.
constexpr std::uint64_t kTraitsSalt = 1;
// The salts stay below 4, the stride of a row in streamOf, so two rows never share a number: row 0
// uses 1 to 3, row 1 uses 5 to 7. Changing a salt changes the tables that existing seeds give.
constexpr std::uint64_t kGameSeedSalt = 2;
constexpr std::uint64_t kPlayerSalt = 3;

constexpr double kFrame = 1.0 / 60.0;
constexpr std::int64_t kSeedRange = 2147483648; // the game's seeds: 0 to 2147483647

// Depends on the study's seed, the row and the salt alone, with no generator carried from row to
// row. That is what lets any process play any row, in any order, with the same outcome.
std::uint64_t streamOf(const StudyPlan& plan, int row, std::uint64_t salt) {
    return drive::mixSeed(plan.seed, static_cast<std::uint64_t>(row) * 4 + salt);
}

// Rounds to four decimals, so 0.123456 becomes 0.1235.
double inSteps(double value) {
    return std::round(value * 10000.0) / 10000.0;
}

// A grid walks the speeds fastest. With 11 skills and 10 speeds, row 25 is cell 25, i = 2 and j =
// 5, which gives skill 0.2 and speed 0.6; row 110 wraps round to cell 0.
drive::PlayerTraits traitsOf(const StudyPlan& plan, int row) {
    const PlayerChoice& players = plan.players;
    switch (players.kind) {
    case PlayerChoice::Kind::Grid: {
        const int cell = row % (players.skills * players.speeds);
        const int i = cell / players.speeds;
        const int j = cell % players.speeds;
        // A grid with a single skill takes the middle, 0.5, since skills - 1 would divide by zero.
        const double skill =
            players.skills > 1 ? static_cast<double>(i) / (players.skills - 1) : 0.5;
        // j + 1 keeps the slowest column at 1/speeds rather than 0; the player's think time is
        // divided by the speed.
        return {skill, static_cast<double>(j + 1) / players.speeds};
    }
    case PlayerChoice::Kind::Random: {
        // Skill is drawn before speed from the same stream, so swapping the two draws would change
        // the players of every random study.
        drive::PlayerRandom random(streamOf(plan, row, kTraitsSalt));
        const double skill = inSteps(random.uniform());
        const double speed = inSteps(0.1 + 0.9 * random.uniform());
        return {skill, speed};
    }
    case PlayerChoice::Kind::One:
        break;
    }
    return players.one;
}

std::string numbers(const std::vector<double>& values) {
    std::string out = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        out += (i > 0 ? ", " : "") + drive::jsonNumber(values[i]);
    }
    return out + "]";
}

} // namespace

// The three streams are independent of each other: another choice of players leaves a row's game
// seed and player seed as they were.
GamePlan gameOf(const StudyPlan& plan, int row) {
    GamePlan game;
    game.row = row;
    game.traits = traitsOf(plan, row);
    // The remainder keeps the low 31 bits of the stream's number, so the result lies from 0 to
    // 2147483647 and fits the signed field.
    game.gameSeed = static_cast<std::int64_t>(streamOf(plan, row, kGameSeedSalt) % kSeedRange);
    game.playerSeed = streamOf(plan, row, kPlayerSalt);
    return game;
}

engine::Result<PlayedGame> playGame(const StudyPlan& plan, const GamePlan& game,
                                    const std::filesystem::path& resources,
                                    const std::filesystem::path& settings) {
    std::error_code ignored;
    std::filesystem::remove(settings, ignored);
    sim::SessionConfig config;
    config.windowWidth = plan.windowWidth;
    config.windowHeight = plan.windowHeight;
    config.resources = resources;
    config.settings = settings;
    config.seed = game.gameSeed;
    sim::Session session(config);
    session.run().setDrawing(false); // nothing reads its frames
    if (const engine::Status launched = session.launch(); !launched) {
        return engine::Failure{"row " + std::to_string(game.row) + ": " + launched.error()};
    }
    drive::ModelledPlayer player(session.run(), game.traits, game.playerSeed);
    while (!player.done() && session.time() < kLongestGame) {
        drive::FrameInput input = player.nextFrame();
        input.dt = kFrame;
        session.frame(input);
    }

    PlayedGame played;
    GameRecord& record = played.record;
    record.game = game;
    std::optional<double> start;
    for (const drive::Event& event : session.events()) {
        if (event.kind == drive::Event::Kind::Step && event.step.number == 1 && !start) {
            start = event.t;
        }
        if (!start) {
            continue;
        }
        const double at = event.t - *start;
        switch (event.kind) {
        case drive::Event::Kind::Step:
            if (static_cast<std::size_t>(event.step.category) >= record.reached.size()) {
                record.reached.resize(static_cast<std::size_t>(event.step.category) + 1, at);
            }
            break;
        case drive::Event::Kind::Answer:
            ++record.answers;
            record.right += event.answer.correct ? 1 : 0;
            break;
        case drive::Event::Kind::Bite:
            record.bites.push_back(at);
            break;
        case drive::Event::Kind::GameOver:
            record.ended = true;
            record.score = event.number;
            record.length = at;
            break;
        default:
            break;
        }
    }
    if (!start) {
        return engine::Failure{"row " + std::to_string(game.row) + ": no game was started"};
    }
    if (!record.ended) {
        record.length = session.time() - *start;
        if (const GameScene* running = session.game()) {
            record.score = running->getScore();
        }
    }
    played.events = session.events();
    played.replay = session.run().replay();
    return played;
}

// With no answers the accuracy is not a number rather than a division by zero; 30 right of 40
// gives 0.75. An empty reached gives -1 for highest.
std::string rowLine(const GameRecord& record) {
    drive::JsonObject row;
    row.add("row", record.game.row)
        .add("skill", record.game.traits.skill)
        .add("speed", record.game.traits.speed)
        .addRaw("seed", std::to_string(record.game.gameSeed))
        .add("ended", record.ended)
        .add("score", record.score)
        .add("length", record.length)
        .add("answers", record.answers)
        .add("right", record.right)
        .add("accuracy",
             record.answers > 0 ? static_cast<double>(record.right) / record.answers : std::nan(""))
        .add("highest", static_cast<int>(record.reached.size()) - 1)
        .add("highestAt", record.reached.empty() ? std::nan("") : record.reached.back())
        .addRaw("reached", numbers(record.reached))
        .addRaw("bites", numbers(record.bites));
    return row.str();
}

} // namespace study
