// The board's API without the HTTP around it: each request's body (and the client's address)
// in, a status and a JSON body out. Time comes from a clock the tests set.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "server/RateLimiter.hpp"
#include "server/Store.hpp"
#include "server/Verifier.hpp"

namespace board {

struct BoardConfig {
    std::filesystem::path resources;
    bool freeNames = false;
    std::size_t longestBody = 4 * 1024 * 1024; // bytes of a request
    std::size_t mostFrames = 216'000;          // an hour at 60 frames a second
    double longestGame = 3600.0;               // virtual seconds
    // A ticketed game may take this much wall time: its virtual length times the factor, plus
    // the slack for the network and the menus.
    double ticketFactor = 1.1;
    double ticketSlack = 30.0;
    RateRule perAddress{60, 60};
    RateRule perToken{20, 20};
    int boardSize = 100; // entries a board answer holds at most
};

// Milliseconds since 1970 (UTC).
using Clock = std::function<std::int64_t()>;
[[nodiscard]] std::int64_t wallClockMs();

struct Answer {
    int status = 200;
    std::string body;   // JSON, or the replay's text
    int retryAfter = 0; // seconds, with a 429
    const char* contentType = "application/json";
};

class Board {
public:
    // `scratch`: a folder of this process's own for the verifier.
    Board(BoardConfig config, Store& store, std::filesystem::path scratch, Clock clock);

    Answer submit(std::string_view body, const std::string& address);
    Answer ticket(const std::string& address);
    // `day` empty with `all` for the all-time top; `token` (may be empty) asks for its own rank.
    Answer board(std::string_view day, std::string_view mode, bool all, std::string_view token);
    Answer replay(std::string_view id);

    [[nodiscard]] const BoardConfig& config() const { return config_; }

private:
    Answer refuse(int status, std::string_view why) const;

    BoardConfig config_;
    Store& store_;
    Verifier verifier_;
    Clock clock_;
    RateLimiter byAddress_;
    RateLimiter byToken_;
    RateLimiter ticketsByAddress_;
};

} // namespace board
