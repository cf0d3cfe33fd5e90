// One file a game, "<milliseconds>-<hash>.json": the name orders them and finds a body kept
// already.
#include "drive/BoardQueue.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

#include "drive/Day.hpp"
#include "drive/Json.hpp"
#include "engine/core/FileWrite.hpp"
#include "engine/core/Log.hpp"
#include "engine/resources/SettingsStore.hpp"

namespace drive {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTokenKey = "board_token";
constexpr std::size_t kLargestBody = 8 * 1024 * 1024;

// FNV-1a, 64 bits: a name, not a secret.
std::string hashName(std::string_view bytes) {
    std::uint64_t h = 1469598103934665603ull;
    for (const char c : bytes) {
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

bool isToken(const std::string& text) {
    return text.size() == 32 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

} // namespace

BoardQueue::BoardQueue(fs::path folder) : folder_(std::move(folder)) {}

std::vector<fs::path> BoardQueue::pending() const {
    std::vector<fs::path> out;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder_, error)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(error) && name.size() > 5 &&
            name.compare(name.size() - 5, 5, ".json") == 0) {
            out.push_back(entry.path());
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

engine::Status BoardQueue::add(std::string_view body) {
    const std::string hash = hashName(body);
    const std::vector<fs::path> kept = pending();
    for (const fs::path& file : kept) {
        if (file.filename().string().find("-" + hash + ".json") != std::string::npos) {
            return {};
        }
    }
    if (kept.size() >= kMostGames) {
        return engine::Failure{"the board's queue is full (" + std::to_string(kMostGames) +
                               " games): the game is not kept for the board"};
    }
    std::error_code error;
    fs::create_directory(folder_, error); // inside the data folder, never above it
    if (error) {
        return engine::Failure{folder_.string() + ": " + error.message()};
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    char stamp[24];
    std::snprintf(stamp, sizeof stamp, "%013lld", static_cast<long long>(ms));
    return engine::writeWholeFile(folder_ / (std::string(stamp) + "-" + hash + ".json"), body, true,
                                  engine::SpecialFile::Refuse);
}

namespace {

std::optional<std::string> readKept(const fs::path& file) {
    std::error_code error;
    if (fs::file_size(file, error) > kLargestBody || error) {
        return std::nullopt; // not ours to send
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream body;
    body << in.rdbuf();
    if (!in.good() && !in.eof()) {
        return std::nullopt;
    }
    return body.str();
}

} // namespace

int BoardQueue::flush(const std::function<Sending(const std::string& body)>& send) {
    int taken = 0;
    for (const fs::path& file : pending()) {
        const std::optional<std::string> body = readKept(file);
        if (!body) {
            continue;
        }
        const Sending sent = send(*body);
        if (sent == Sending::Later) {
            break;
        }
        taken += sent == Sending::Taken ? 1 : 0;
        settle(file, sent);
    }
    return taken;
}

std::optional<BoardQueue::Kept> BoardQueue::oldest() const {
    for (const fs::path& file : pending()) {
        if (std::optional<std::string> body = readKept(file)) {
            return Kept{file, std::move(*body)};
        }
    }
    return std::nullopt;
}

void BoardQueue::settle(const fs::path& file, Sending sent) {
    if (sent == Sending::Later) {
        return;
    }
    if (sent == Sending::Refused) {
        engine::logFormat(engine::LogPriority::Warn, "board",
                          "the board refused a kept game: dropped %s", file.filename().c_str());
    }
    std::error_code error;
    fs::remove(file, error);
}

std::string submissionBody(std::string_view replay, int score, bool daily, std::int64_t day,
                           std::string_view token, std::string_view ticket) {
    JsonObject o;
    o.add("replay", replay).add("score", score).add("mode", daily ? "daily" : "free");
    o.add("day", formatDay(day)).add("name", "").add("token", token);
    if (!ticket.empty()) {
        o.add("ticket", ticket);
    }
    return o.str();
}

std::string boardToken(engine::SettingsStore& settings) {
    std::string token = settings.getString(kTokenKey);
    if (isToken(token)) {
        return token;
    }
    std::random_device random;
    token.clear();
    for (int n = 0; n < 4; ++n) {
        char part[9];
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(random()));
        token += part;
    }
    (void)settings.setString(kTokenKey, token);
    return token;
}

} // namespace drive
