// The board's schema and queries, written once for both databases.
#include "server/Store.hpp"

#include <array>
#include <cmath>

namespace board {

namespace {

// Append only: a released migration is never changed, a new one is added at the end.
constexpr std::array<const char*, 1> kMigrations = {
    R"sql(
CREATE TABLE games (
    id TEXT PRIMARY KEY,
    replay_hash TEXT NOT NULL UNIQUE,
    token_hash TEXT NOT NULL,
    name TEXT NOT NULL,
    mode TEXT NOT NULL,
    day BIGINT NOT NULL,
    score INTEGER NOT NULL,
    seed BIGINT NOT NULL,
    length_ms BIGINT NOT NULL,
    ticketed INTEGER NOT NULL,
    at_ms BIGINT NOT NULL,
    replay TEXT NOT NULL
);
CREATE TABLE entries (
    token_hash TEXT NOT NULL,
    mode TEXT NOT NULL,
    day BIGINT NOT NULL,
    game_id TEXT NOT NULL REFERENCES games (id),
    ticketed INTEGER NOT NULL,
    score INTEGER NOT NULL,
    at_ms BIGINT NOT NULL,
    PRIMARY KEY (token_hash, mode, day)
);
CREATE INDEX entries_by_rank ON entries (mode, day, ticketed, score, at_ms, game_id);
CREATE INDEX entries_all_time ON entries (ticketed, score, at_ms, game_id);
CREATE TABLE names (
    name_key TEXT PRIMARY KEY,
    token_hash TEXT NOT NULL
);
CREATE TABLE tickets (
    ticket_hash TEXT PRIMARY KEY,
    day BIGINT NOT NULL,
    issued_ms BIGINT NOT NULL,
    used INTEGER NOT NULL
);
CREATE INDEX tickets_by_age ON tickets (issued_ms);
)sql",
};

// Entries ranked above `me` (columns of the alias me) among those of e.
constexpr const char* kAbove =
    "(e.ticketed > me.ticketed OR (e.ticketed = me.ticketed AND (e.score > me.score OR "
    "(e.score = me.score AND (e.at_ms < me.at_ms OR (e.at_ms = me.at_ms AND "
    "e.game_id < me.game_id))))))";

constexpr const char* kOrder = " ORDER BY e.ticketed DESC, e.score DESC, e.at_ms, e.game_id";

std::int64_t number(const std::optional<std::string>& field) {
    return field ? std::stoll(*field) : 0;
}

class Transaction {
public:
    explicit Transaction(Database& db) : db_(db) { db_.begin(); }
    ~Transaction() {
        if (!done_) {
            db_.rollback();
        }
    }
    void commit() {
        db_.commit();
        done_ = true;
    }

private:
    Database& db_;
    bool done_ = false;
};

} // namespace

Store::Store(std::unique_ptr<Database> db) : db_(std::move(db)) {
    migrate();
}

void Store::migrate() {
    const std::lock_guard lock(mutex_);
    db_->lockMigrations();
    try {
        db_->script("CREATE TABLE IF NOT EXISTS board_migrations (version INTEGER PRIMARY KEY, "
                    "applied_ms BIGINT NOT NULL)");
        const auto rows = db_->query("SELECT COALESCE(MAX(version), 0) FROM board_migrations", {});
        const auto have = static_cast<std::size_t>(number(rows.at(0).at(0)));
        for (std::size_t v = have; v < kMigrations.size(); ++v) {
            Transaction t(*db_);
            db_->script(kMigrations[v]);
            db_->query("INSERT INTO board_migrations (version, applied_ms) VALUES ($1, $2)",
                       {static_cast<std::int64_t>(v + 1), std::int64_t{0}});
            t.commit();
        }
    } catch (...) {
        db_->unlockMigrations();
        throw;
    }
    db_->unlockMigrations();
}

int Store::schemaVersion() {
    const std::lock_guard lock(mutex_);
    return static_cast<int>(
        number(db_->query("SELECT MAX(version) FROM board_migrations", {}).at(0).at(0)));
}

Stored Store::add(const NewGame& game) {
    const std::lock_guard lock(mutex_);
    // Another process may have taken the same replay or name between our read and our write:
    // the second try sees what it wrote.
    for (int attempt = 0;; ++attempt) {
        try {
            return addOnce(game);
        } catch (const DatabaseConflict&) {
            if (attempt == 2) {
                throw;
            }
        }
    }
}

Stored Store::addOnce(const NewGame& g) {
    Transaction t(*db_);
    const auto existing = db_->query(
        "SELECT id, token_hash, mode, day FROM games WHERE replay_hash = $1", {g.replayHash});
    if (!existing.empty()) {
        const SqlRow& row = existing[0];
        Stored out{Stored::Kind::Again, *row[0], rankOf(*row[1], *row[2], number(row[3])), false};
        t.commit();
        return out;
    }
    if (!g.nameKey.empty()) {
        const auto owner =
            db_->query("SELECT token_hash FROM names WHERE name_key = $1", {g.nameKey});
        if (!owner.empty() && *owner[0][0] != g.tokenHash) {
            return {Stored::Kind::NameTaken, "", 0, false};
        }
        if (owner.empty()) {
            db_->query("INSERT INTO names (name_key, token_hash) VALUES ($1, $2)",
                       {g.nameKey, g.tokenHash});
        }
    }
    bool ticketed = false;
    if (!g.ticketHash.empty()) {
        const auto ticket = db_->query("UPDATE tickets SET used = 1 WHERE ticket_hash = $1 AND "
                                       "used = 0 AND day = $2 RETURNING issued_ms",
                                       {g.ticketHash, g.day});
        if (!ticket.empty()) {
            const std::int64_t took = g.atMs - number(ticket[0][0]);
            const auto allowed = static_cast<std::int64_t>(std::llround(
                                     static_cast<double>(g.lengthMs) * g.ticketFactor)) +
                                 g.ticketSlackMs;
            ticketed = took >= 0 && took <= allowed;
        }
    }
    const std::int64_t flag = ticketed ? 1 : 0;
    db_->query("INSERT INTO games (id, replay_hash, token_hash, name, mode, day, score, seed, "
               "length_ms, ticketed, at_ms, replay) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, "
               "$10, $11, $12)",
               {g.id, g.replayHash, g.tokenHash, g.name, g.mode, g.day, std::int64_t{g.score},
                g.seed, g.lengthMs, flag, g.atMs, g.replay});
    db_->query("INSERT INTO entries (token_hash, mode, day, game_id, ticketed, score, at_ms) "
               "VALUES ($1, $2, $3, $4, $5, $6, $7) ON CONFLICT (token_hash, mode, day) DO "
               "UPDATE SET game_id = excluded.game_id, ticketed = excluded.ticketed, score = "
               "excluded.score, at_ms = excluded.at_ms WHERE excluded.ticketed > "
               "entries.ticketed OR (excluded.ticketed = entries.ticketed AND excluded.score > "
               "entries.score)",
               {g.tokenHash, g.mode, g.day, g.id, flag, std::int64_t{g.score}, g.atMs});
    Stored out{Stored::Kind::Added, g.id, rankOf(g.tokenHash, g.mode, g.day), ticketed};
    t.commit();
    return out;
}

std::optional<Stored> Store::kept(const std::string& replayHash) {
    const std::lock_guard lock(mutex_);
    const auto rows = db_->query(
        "SELECT id, token_hash, mode, day, score FROM games WHERE replay_hash = $1", {replayHash});
    if (rows.empty()) {
        return std::nullopt;
    }
    return Stored{Stored::Kind::Again, *rows[0][0],
                  rankOf(*rows[0][1], *rows[0][2], number(rows[0][3])), false,
                  static_cast<int>(number(rows[0][4]))};
}

void Store::addTicket(const std::string& ticketHash, std::int64_t day, std::int64_t issuedMs) {
    const std::lock_guard lock(mutex_);
    Transaction t(*db_);
    // Tickets older than two days can no longer start a game that counts.
    db_->query("DELETE FROM tickets WHERE issued_ms < $1",
               {issuedMs - std::int64_t{2} * 86'400'000});
    db_->query("INSERT INTO tickets (ticket_hash, day, issued_ms, used) VALUES ($1, $2, $3, 0)",
               {ticketHash, day, issuedMs});
    t.commit();
}

int Store::rankOf(const std::string& tokenHash, const std::string& mode, std::int64_t day) {
    const auto rows =
        db_->query(std::string("SELECT COUNT(e.game_id) FROM entries me JOIN "
                               "entries e ON e.mode = me.mode AND e.day = me.day "
                               "AND ") +
                       kAbove + " WHERE me.token_hash = $1 AND me.mode = $2 AND me.day = $3",
                   {tokenHash, mode, day});
    return rows.empty() ? 0 : static_cast<int>(number(rows[0][0])) + 1;
}

std::vector<BoardEntry> Store::entries(const std::string& where,
                                       const std::vector<SqlParam>& params, int limit) {
    std::vector<SqlParam> all = params;
    all.emplace_back(std::int64_t{limit});
    const auto rows = db_->query(
        "SELECT g.name, e.score, e.game_id, e.at_ms, e.ticketed, e.mode, e.day FROM entries e "
        "JOIN games g ON g.id = e.game_id" +
            where + kOrder + " LIMIT $" + std::to_string(all.size()),
        all);
    std::vector<BoardEntry> out;
    for (const SqlRow& row : rows) {
        out.push_back({static_cast<int>(out.size()) + 1, *row[0], static_cast<int>(number(row[1])),
                       *row[2], number(row[3]), number(row[4]) == 0, *row[5], number(row[6])});
    }
    return out;
}

std::vector<BoardEntry> Store::board(const std::string& mode, std::int64_t day, int limit) {
    const std::lock_guard lock(mutex_);
    return entries(" WHERE e.mode = $1 AND e.day = $2", {mode, day}, limit);
}

std::vector<BoardEntry> Store::allTime(int limit) {
    const std::lock_guard lock(mutex_);
    return entries("", {}, limit);
}

std::optional<BoardEntry> Store::entryOf(const std::string& tokenHash, const std::string& mode,
                                         std::int64_t day) {
    const std::lock_guard lock(mutex_);
    const auto rows = db_->query("SELECT g.name, e.score, e.game_id, e.at_ms, e.ticketed FROM "
                                 "entries e JOIN games g ON g.id = e.game_id WHERE "
                                 "e.token_hash = $1 AND e.mode = $2 AND e.day = $3",
                                 {tokenHash, mode, day});
    if (rows.empty()) {
        return std::nullopt;
    }
    const SqlRow& row = rows[0];
    return BoardEntry{rankOf(tokenHash, mode, day),
                      *row[0],
                      static_cast<int>(number(row[1])),
                      *row[2],
                      number(row[3]),
                      number(row[4]) == 0,
                      mode,
                      day};
}

std::optional<std::string> Store::replay(const std::string& id) {
    const std::lock_guard lock(mutex_);
    const auto rows = db_->query("SELECT replay FROM games WHERE id = $1", {id});
    if (rows.empty()) {
        return std::nullopt;
    }
    return rows[0][0];
}

std::int64_t Store::gameCount() {
    const std::lock_guard lock(mutex_);
    return number(db_->query("SELECT COUNT(*) FROM games", {}).at(0).at(0));
}

} // namespace board
