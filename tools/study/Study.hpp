// A study: many games of the real game, each played by a modelled player from its own row of a
// table. A row is fixed by the study's seed, its player choice and its number alone, so a row
// comes out the same whichever process plays it and whatever else the study plays.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "drive/GameEvent.hpp"
#include "drive/PlayerModel.hpp"
#include "drive/Replay.hpp"
#include "engine/core/Result.hpp"

namespace study {

// Who plays the rows.
struct PlayerChoice {
    enum class Kind {
        Grid,   // row r plays cell r mod (skills x speeds): skill i/(skills-1), speed j/speeds
        Random, // skill from 0 to 1 and speed from 0.1 to 1, uniform, in steps of 0.0001
        One,    // every row the same player
    };
    Kind kind = Kind::Random;
    int skills = 11;
    int speeds = 10;
    drive::PlayerTraits one;
};

struct StudyPlan {
    std::uint64_t seed = 1;
    int games = 1000;
    PlayerChoice players;
    int windowWidth = 720;
    int windowHeight = 1280;
};

// One row before it is played.
struct GamePlan {
    int row = 0;
    drive::PlayerTraits traits;
    std::int64_t gameSeed = 0;    // the seconds the game's seeding sees
    std::uint64_t playerSeed = 0; // the player's own stream
};

[[nodiscard]] GamePlan gameOf(const StudyPlan& plan, int row);

// A game stops here, in virtual seconds after launch, if its fourth bite has not come.
inline constexpr double kLongestGame = 3600.0;

// What one game came to. Times are virtual seconds from the game's set-up.
struct GameRecord {
    GamePlan game;
    bool ended = false; // by its fourth bite, not by kLongestGame
    int score = 0;      // as the game over reported it
    int answers = 0;
    int right = 0;
    double length = 0.0;
    std::vector<double> reached; // [c]: when category c was first asked
    std::vector<double> bites;
};

struct PlayedGame {
    GameRecord record;
    std::vector<drive::Event> events; // from launch to the game over
    drive::Replay replay;
};

// Plays a row's game in a fresh application of this process, with its settings in `settings`
// (replaced, so every game starts from a best score of 0).
[[nodiscard]] engine::Result<PlayedGame> playGame(const StudyPlan& plan, const GamePlan& game,
                                                  const std::filesystem::path& resources,
                                                  const std::filesystem::path& settings);

// The row as one JSON line, without its newline.
[[nodiscard]] std::string rowLine(const GameRecord& record);

} // namespace study
