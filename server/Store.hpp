// What the board keeps: every accepted game with its replay, the best entry of each token for
// each day and mode, the typed names and who owns them, and the start tickets of daily games.
// One schema for SQLite and PostgreSQL, brought up to date by numbered migrations at start.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "server/Database.hpp"

namespace board {

struct NewGame {
    std::string id; // from the replay's hash
    std::string replayHash;
    std::string tokenHash;
    std::string name;
    std::string nameKey; // typed names only: the name this token claims
    std::string mode;
    std::int64_t day = 0;
    int score = 0;
    std::int64_t seed = 0;
    std::int64_t lengthMs = 0;      // the game's virtual length
    std::int64_t atMs = 0;          // wall time of the submission
    std::string ticketHash;         // empty without a ticket
    std::int64_t ticketSlackMs = 0; // how much longer than the game the ticket may have lasted
    double ticketFactor = 1.0;
    std::string replay;
};

struct Stored {
    enum class Kind { Added, Again, NameTaken } kind = Kind::Added;
    std::string id;
    int rank = 0;
    bool ticketed = false;
    int score = 0; // of a kept replay
};

struct BoardEntry {
    int rank = 0;
    std::string name;
    int score = 0;
    std::string id;
    std::int64_t atMs = 0;
    bool offline = false;
    std::string mode;
    std::int64_t day = 0;
};

struct Ticket {
    std::int64_t day = 0;
    std::int64_t issuedMs = 0;
};

class Store {
public:
    // Applies the migrations the database has not seen. Throws DatabaseError.
    explicit Store(std::unique_ptr<Database> db);

    [[nodiscard]] std::string kind() const { return db_->kind(); }
    [[nodiscard]] int schemaVersion();

    // In one transaction: a replay already kept is the same entry again; a typed name of
    // another token refuses the game; else the game is kept and its token's entry of the day
    // becomes it when it ranks higher.
    Stored add(const NewGame& game);
    // The entry of a replay already kept (Kind::Again), without playing it again.
    std::optional<Stored> kept(const std::string& replayHash);
    void addTicket(const std::string& ticketHash, std::int64_t day, std::int64_t issuedMs);

    // Best first: ticketed games above offline ones, then the higher score, then the earlier.
    std::vector<BoardEntry> board(const std::string& mode, std::int64_t day, int limit);
    std::vector<BoardEntry> allTime(int limit);
    std::optional<BoardEntry> entryOf(const std::string& tokenHash, const std::string& mode,
                                      std::int64_t day);
    std::optional<std::string> replay(const std::string& id);
    std::int64_t gameCount();

private:
    void migrate();
    Stored addOnce(const NewGame& game);
    int rankOf(const std::string& tokenHash, const std::string& mode, std::int64_t day);
    std::vector<BoardEntry> entries(const std::string& where, const std::vector<SqlParam>& params,
                                    int limit);

    std::mutex mutex_; // one connection, one statement at a time
    std::unique_ptr<Database> db_;
};

} // namespace board
