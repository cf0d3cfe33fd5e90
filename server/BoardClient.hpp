// The client side of the board's API, for the desktop host: sending a game, asking for a start
// ticket and reading a day's board, over HTTP or HTTPS (cpp-httplib). Every call waits at most a
// few seconds; none throws.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "drive/BoardQueue.hpp"
#include "engine/core/Result.hpp"

namespace httplib {
class Client;
}

namespace board {

class BoardClient {
public:
    // "http://host:port" or "https://host"; a path after it is ignored.
    explicit BoardClient(const std::string& url);
    ~BoardClient();

    // False when the address is not one the client can use.
    [[nodiscard]] bool valid() const { return client_ != nullptr; }

    [[nodiscard]] drive::Sending send(const std::string& body);
    // The ticket of a daily game that starts now, or nothing when the board is not there.
    [[nodiscard]] std::optional<std::string> ticket();
    // The day's board (GET /api/board) as the board answered it, with the player's rank.
    [[nodiscard]] std::optional<std::string> board(std::int64_t day, const std::string& token);

private:
    std::unique_ptr<httplib::Client> client_;
};

// The text at an http:// or https:// address (a kept replay: /api/games/ID/replay), at most
// `largest` bytes; a failure says why.
[[nodiscard]] engine::Result<std::string> fetchText(const std::string& url, std::size_t largest);

} // namespace board
