// krodwell-board's command line.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Result.hpp"
#include "server/Board.hpp"

namespace board {

struct BoardOptions {
    std::string host = "127.0.0.1";
    int port = 8080;
    std::filesystem::path data = "board-data";
    std::filesystem::path site;
    std::string database; // empty: SQLite in the data folder
    BoardConfig config;
    bool help = false;
};

// Every error names the option and the value it refused.
[[nodiscard]] engine::Result<BoardOptions> parseBoardOptions(const std::vector<std::string>& args);
[[nodiscard]] const char* boardUsage();

} // namespace board
