// Options of the board, each checked.
#include "server/BoardOptions.hpp"

#include <charconv>

namespace board {

namespace {

bool wholeNumber(const std::string& text, long long low, long long high, long long& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size() && out >= low && out <= high;
}

} // namespace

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
           "  --help                this text\n";
}

engine::Result<BoardOptions> parseBoardOptions(const std::vector<std::string>& args) {
    BoardOptions o;
#ifdef KRODWELL_RESOURCE_DIR
    o.config.resources = KRODWELL_RESOURCE_DIR;
#endif
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const auto value = [&]() -> const std::string* {
            return i + 1 < args.size() ? &args[++i] : nullptr;
        };
        if (a == "--help") {
            o.help = true;
        } else if (a == "--free-names") {
            o.config.freeNames = true;
        } else if (a == "--listen" || a == "--data" || a == "--database" || a == "--site" ||
                   a == "--resources" || a == "--address-rate" || a == "--token-rate") {
            const std::string* v = value();
            if (v == nullptr || v->empty()) {
                return engine::Failure{a + " needs a value"};
            }
            if (a == "--listen") {
                const auto colon = v->rfind(':');
                long long port = 0;
                if (colon == std::string::npos || colon == 0 ||
                    !wholeNumber(v->substr(colon + 1), 0, 65535, port)) {
                    return engine::Failure{"--listen " + *v + ": not ADDR:PORT"};
                }
                o.host = v->substr(0, colon);
                o.port = static_cast<int>(port);
            } else if (a == "--data") {
                o.data = *v;
            } else if (a == "--database") {
                if (v->rfind("postgresql://", 0) != 0 && v->rfind("postgres://", 0) != 0) {
                    return engine::Failure{"--database " + *v + ": not a postgresql:// address"};
                }
                o.database = *v;
            } else if (a == "--site") {
                o.site = *v;
            } else if (a == "--resources") {
                o.config.resources = *v;
            } else {
                long long rate = 0;
                if (!wholeNumber(*v, 0, 1'000'000, rate)) {
                    return engine::Failure{a + " " + *v + ": not a whole number from 0 to 1000000"};
                }
                RateRule& rule = a == "--address-rate" ? o.config.perAddress : o.config.perToken;
                rule = {static_cast<double>(rate), static_cast<double>(rate)};
            }
        } else {
            return engine::Failure{"unknown option " + a};
        }
    }
    return o;
}

} // namespace board
