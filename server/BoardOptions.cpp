// Options of the board, each checked.
#include "server/BoardOptions.hpp"

#include <optional>

#include "engine/core/Arguments.hpp"

namespace board {

const char* boardUsage() {
    return "usage: krodwell-board [options]\n"
           "  --listen ADDR:PORT    where to listen (default 127.0.0.1:8080; port 0: any free "
           "one)\n"
           "  --data DIR            the board's folder, with its SQLite file (default board-data)\n"
           "  --database URL        a postgresql://... database instead of SQLite\n"
           "  --site DIR            serve the web page's files from DIR at /\n"
           "  --free-names          let players type their names (default: a name is given)\n"
           "  --resources DIR       the game's resource tree (default: the build's)\n"
           "  --address-rate N      games a minute from one address (default 60; 0: no limit)\n"
           "  --token-rate N        games a minute from one player (default 20; 0: no limit)\n"
           "  --help                this text; --version, the version\n";
}

engine::Result<BoardOptions> parseBoardOptions(const std::vector<std::string>& args) {
    BoardOptions o;
#ifdef KRODWELL_RESOURCE_DIR
    o.config.resources = KRODWELL_RESOURCE_DIR;
#endif
    using Wanted = std::optional<std::string>;
    const auto path = [](std::filesystem::path& into) {
        return [&into](const std::string& value) -> Wanted {
            if (value.empty()) {
                return "a folder name";
            }
            into = value;
            return std::nullopt;
        };
    };
    const auto rate = [](RateRule& into) {
        return [&into](const std::string& value) -> Wanted {
            const auto games = engine::cli::wholeValue(value, 0, 1'000'000);
            if (!games) {
                return "a whole number from 0 to 1000000";
            }
            into = {static_cast<double>(*games), static_cast<double>(*games)};
            return std::nullopt;
        };
    };
    const std::vector<engine::cli::Option> rules = {
        {"--free-names", [&o] { o.config.freeNames = true; }},
        {"--listen",
         [&o](const std::string& value) -> Wanted {
             const auto colon = value.rfind(':');
             const auto port = colon == std::string::npos
                                   ? std::nullopt
                                   : engine::cli::wholeValue(value.substr(colon + 1), 0, 65535);
             if (colon == std::string::npos || colon == 0 || !port) {
                 return "ADDR:PORT, the port from 0 to 65535";
             }
             o.host = value.substr(0, colon);
             o.port = static_cast<int>(*port);
             return std::nullopt;
         }},
        {"--data", path(o.data)},
        {"--database",
         [&o](const std::string& value) -> Wanted {
             if (value.rfind("postgresql://", 0) != 0 && value.rfind("postgres://", 0) != 0) {
                 return "a postgresql:// address";
             }
             o.database = value;
             return std::nullopt;
         }},
        {"--site", path(o.site)},
        {"--resources", path(o.config.resources)},
        {"--address-rate", rate(o.config.perAddress)},
        {"--token-rate", rate(o.config.perToken)},
    };
    const auto read = engine::cli::readArguments(args, rules);
    if (!read) {
        return engine::Failure{read.error()};
    }
    o.asked = *read;
    return o;
}

} // namespace board
