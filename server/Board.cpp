// Submissions: limits, fields, the replay read and played, the day's checks, then the store.
#include "server/Board.hpp"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "drive/Day.hpp"
#include "drive/Json.hpp"
#include "drive/Replay.hpp"
#include "engine/core/Log.hpp"
#include "server/Hash.hpp"
#include "server/Names.hpp"
#include "server/Submission.hpp"

namespace board {

namespace {

std::string isoTime(std::int64_t ms) {
    const std::int64_t seconds = ms / 1000;
    const std::int64_t inDay = seconds % drive::kSecondsADay;
    char text[48];
    std::snprintf(text, sizeof text, "%sT%02d:%02d:%02dZ",
                  drive::formatDay(drive::dayOf(seconds)).c_str(), static_cast<int>(inDay / 3600),
                  static_cast<int>(inDay / 60 % 60), static_cast<int>(inDay % 60));
    return text;
}

std::string entryJson(const BoardEntry& e) {
    drive::JsonObject o;
    o.add("rank", e.rank).add("name", e.name).add("score", e.score).add("id", e.id);
    o.add("at", isoTime(e.atMs)).add("offline", e.offline);
    return o.str();
}

} // namespace

std::int64_t wallClockMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

Board::Board(BoardConfig config, Store& store, std::filesystem::path scratch, Clock clock)
    : config_(std::move(config)), store_(store), verifier_(config_.resources, std::move(scratch)),
      clock_(std::move(clock)), byAddress_(config_.perAddress), byToken_(config_.perToken),
      ticketsByAddress_(config_.perAddress) {}

Answer Board::refuse(int status, std::string_view why) const {
    return {status, drive::JsonObject().add("error", why).str()};
}

Answer Board::submit(std::string_view body, const std::string& address) {
    const std::int64_t now = clock_();
    if (const int wait = byAddress_.take(address, now); wait > 0) {
        Answer a = refuse(429, "too many games from this address: try again later");
        a.retryAfter = wait;
        return a;
    }
    if (body.size() > config_.longestBody) {
        return refuse(413, "the body is larger than the board takes");
    }
    auto parsed = parseSubmission(body, config_.longestBody);
    if (!parsed) {
        return refuse(400, parsed.error());
    }
    Submission& s = parsed.value();
    const std::string tokenHash = sha256Hex(s.token);
    if (const int wait = byToken_.take(tokenHash, now); wait > 0) {
        Answer a = refuse(429, "too many games from this player: try again later");
        a.retryAfter = wait;
        return a;
    }
    const std::int64_t today = drive::dayOf(now / 1000);
    if (s.day != today && s.day != today - 1) {
        return refuse(422, "the day is neither today nor yesterday (UTC)");
    }
    NewGame game;
    game.tokenHash = tokenHash;
    if (config_.freeNames && !s.name.empty()) {
        const auto typed = checkTypedName(s.name);
        if (!typed) {
            return refuse(400, typed.error());
        }
        game.name = typed->shown;
        game.nameKey = typed->key;
    } else {
        game.name = friendlyName(tokenHash);
    }

    // A replay kept already is its entry again: nothing to play, nothing stored twice.
    const std::string replayHash = sha256Hex(s.replay);
    try {
        if (const auto again = store_.kept(replayHash)) {
            if (again->score != s.score) {
                return refuse(422, "the replay scores " + std::to_string(again->score) + ", not " +
                                       std::to_string(s.score));
            }
            drive::JsonObject o;
            o.add("id", again->id).add("rank", again->rank);
            return {200, o.str()};
        }
    } catch (const DatabaseError& e) {
        engine::logFormat(engine::LogPriority::Error, "board", "reading a game: %s", e.what());
        return refuse(503, "the board cannot store games now");
    }
    auto replay = drive::parseReplay(s.replay, "replay");
    if (!replay) {
        return refuse(422, "the replay does not read: " + replay.error());
    }
    if (replay->frames.size() > config_.mostFrames) {
        return refuse(422, "the replay is longer than the board plays");
    }
    double length = 0;
    for (const drive::FrameInput& f : replay->frames) {
        length += f.dt;
    }
    if (length > config_.longestGame) {
        return refuse(422, "the game is longer than the board plays");
    }
    const auto verified = verifier_.verify(*replay);
    if (!verified) {
        return refuse(422, verified.error());
    }
    if (s.mode == Mode::Daily && verified->seed != drive::dailySeed(s.day)) {
        return refuse(422, "the replay is not that day's game: its seed is another day's");
    }
    if (verified->score != s.score) {
        return refuse(422, "the replay scores " + std::to_string(verified->score) + ", not " +
                               std::to_string(s.score));
    }

    game.replayHash = replayHash;
    game.id = game.replayHash.substr(0, 16);
    game.mode = modeName(s.mode);
    game.day = s.day;
    game.score = verified->score;
    game.seed = verified->seed;
    game.lengthMs = std::llround(verified->seconds * 1000.0);
    game.atMs = now;
    if (s.mode == Mode::Daily && !s.ticket.empty()) {
        game.ticketHash = sha256Hex(s.ticket);
    }
    game.ticketFactor = config_.ticketFactor;
    game.ticketSlackMs = std::llround(config_.ticketSlack * 1000.0);
    game.replay = std::move(s.replay);
    Stored stored;
    try {
        stored = store_.add(game);
    } catch (const DatabaseError& e) {
        engine::logFormat(engine::LogPriority::Error, "board", "storing a game: %s", e.what());
        return refuse(503, "the board cannot store games now");
    }
    if (stored.kind == Stored::Kind::NameTaken) {
        return refuse(409, "the name belongs to another player");
    }
    drive::JsonObject o;
    o.add("id", stored.id).add("rank", stored.rank);
    return {stored.kind == Stored::Kind::Added ? 201 : 200, o.str()};
}

Answer Board::ticket(const std::string& address) {
    const std::int64_t now = clock_();
    if (const int wait = ticketsByAddress_.take(address, now); wait > 0) {
        Answer a = refuse(429, "too many tickets for this address: try again later");
        a.retryAfter = wait;
        return a;
    }
    const std::int64_t today = drive::dayOf(now / 1000);
    std::string ticket;
    try {
        ticket = randomHex128();
        store_.addTicket(sha256Hex(ticket), today, now);
    } catch (const std::exception& e) {
        engine::logFormat(engine::LogPriority::Error, "board", "a ticket: %s", e.what());
        return refuse(503, "the board cannot hand out tickets now");
    }
    drive::JsonObject o;
    o.add("ticket", ticket).add("day", drive::formatDay(today));
    return {201, o.str()};
}

Answer Board::board(std::string_view day, std::string_view mode, bool all, std::string_view token) {
    std::string modeText = mode.empty() ? "daily" : std::string(mode);
    if (modeText != "daily" && modeText != "free") {
        return refuse(400, "mode must be daily or free");
    }
    std::int64_t dayNumber = drive::dayOf(clock_() / 1000);
    if (!day.empty()) {
        const auto parsed = drive::parseDay(day);
        if (!parsed) {
            return refuse(400, "day must be a date written YYYY-MM-DD");
        }
        dayNumber = *parsed;
    }
    std::optional<std::string> tokenHash;
    if (!token.empty()) {
        const auto hex = parseHex128(token);
        if (!hex) {
            return refuse(400, "the token must be 32 hexadecimal digits");
        }
        tokenHash = sha256Hex(*hex);
    }
    try {
        const auto list = all ? store_.allTime(config_.boardSize)
                              : store_.board(modeText, dayNumber, config_.boardSize);
        std::string entries = "[";
        for (const BoardEntry& e : list) {
            entries += (entries.size() > 1 ? "," : "") + entryJson(e);
        }
        entries += "]";
        drive::JsonObject o;
        if (!all) {
            o.add("day", drive::formatDay(dayNumber)).add("mode", modeText);
        }
        o.addRaw("entries", entries);
        if (tokenHash && !all) {
            const auto mine = store_.entryOf(*tokenHash, modeText, dayNumber);
            o.addRaw("me", mine ? entryJson(*mine) : "null");
        }
        return {200, o.str()};
    } catch (const DatabaseError& e) {
        engine::logFormat(engine::LogPriority::Error, "board", "reading the board: %s", e.what());
        return refuse(503, "the board cannot be read now");
    }
}

Answer Board::replay(std::string_view id) {
    if (id.size() != 16 || id.find_first_not_of("0123456789abcdef") != std::string_view::npos) {
        return refuse(404, "no such game");
    }
    try {
        const auto text = store_.replay(std::string(id));
        if (!text) {
            return refuse(404, "no such game");
        }
        return {200, *text, 0, "text/plain; charset=utf-8"};
    } catch (const DatabaseError& e) {
        engine::logFormat(engine::LogPriority::Error, "board", "reading a replay: %s", e.what());
        return refuse(503, "the board cannot be read now");
    }
}

} // namespace board
