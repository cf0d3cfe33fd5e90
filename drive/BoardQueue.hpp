// The games a host has to send to a scores board, kept in a folder of the data folder until the
// board has answered for each: a game that cannot be sent (offline, the board down) waits there
// for the next try, so nothing is lost; the board takes the same replay twice as one entry, so
// nothing counts twice. Also the submission's body and the player's token.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.hpp"

namespace engine {
class SettingsStore;
}

namespace drive {

// What became of one sending.
enum class Sending {
    Taken,   // the board kept it (or had it)
    Refused, // the board will never take it (its 4xx other than 429): dropped
    Later,   // no answer, a 5xx or a 429: kept for the next try
};

class BoardQueue {
public:
    static constexpr const char* kFolderName = "board-queue";
    // The most games kept; past it a new game waits until one is sent.
    static constexpr std::size_t kMostGames = 200;

    explicit BoardQueue(std::filesystem::path folder);

    // Keeps the body (written whole, before anything is sent); the same body twice is one file.
    engine::Status add(std::string_view body);
    // The kept bodies' files, oldest first.
    [[nodiscard]] std::vector<std::filesystem::path> pending() const;
    // Sends each in turn, oldest first, until one must wait; returns how many the board took.
    int flush(const std::function<Sending(const std::string& body)>& send);

    // The same a game at a time, for a host whose sending answers later (the page's fetch):
    // the oldest kept game, and what became of it (a game the board answered for goes).
    struct Kept {
        std::filesystem::path file;
        std::string body;
    };
    [[nodiscard]] std::optional<Kept> oldest() const;
    void settle(const std::filesystem::path& file, Sending sent);

private:
    std::filesystem::path folder_;
};

// The body of POST /api/games.
[[nodiscard]] std::string submissionBody(std::string_view replay, int score, bool daily,
                                         std::int64_t day, std::string_view token,
                                         std::string_view ticket);

// The player's token ("board_token" in the settings): 128 random bits as 32 hexadecimal digits,
// made and kept on first use.
[[nodiscard]] std::string boardToken(engine::SettingsStore& settings);

} // namespace drive
