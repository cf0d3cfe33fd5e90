// SQLite: one connection, write-ahead log, every commit synced (an acknowledged game survives a
// killed process and a power cut).
#include <sqlite3.h>

#include "server/Database.hpp"

namespace board {

namespace {

class Sqlite final : public Database {
public:
    explicit Sqlite(const std::string& file) {
        if (sqlite3_open_v2(file.c_str(), &db_,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw DatabaseError(file + ": " + why);
        }
        sqlite3_busy_timeout(db_, 10000);
        script("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;");
    }
    ~Sqlite() override { sqlite3_close(db_); }

    std::string kind() const override { return "sqlite"; }
    void begin() override { script("BEGIN IMMEDIATE"); }
    void commit() override { script("COMMIT"); }
    void rollback() override {
        if (!sqlite3_get_autocommit(db_)) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
    void lockMigrations() override {}
    void unlockMigrations() override {}

    void script(std::string_view sql) override {
        char* error = nullptr;
        const std::string text(sql);
        if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string why = error ? error : sqlite3_errmsg(db_);
            sqlite3_free(error);
            throw DatabaseError("sqlite: " + why);
        }
    }

    std::vector<SqlRow> query(std::string_view sql, const std::vector<SqlParam>& params) override {
        // $N becomes ?N: the same numbered parameters.
        std::string text(sql);
        for (char& c : text) {
            if (c == '$') {
                c = '?';
            }
        }
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, text.c_str(), static_cast<int>(text.size()), &statement,
                               nullptr) != SQLITE_OK) {
            throw DatabaseError(std::string("sqlite: ") + sqlite3_errmsg(db_));
        }
        struct Finalize {
            sqlite3_stmt* s;
            ~Finalize() { sqlite3_finalize(s); }
        } finalize{statement};
        for (std::size_t i = 0; i < params.size(); ++i) {
            const int at = static_cast<int>(i + 1);
            if (const auto* number = std::get_if<std::int64_t>(&params[i])) {
                sqlite3_bind_int64(statement, at, *number);
            } else {
                const std::string& s = std::get<std::string>(params[i]);
                sqlite3_bind_text(statement, at, s.data(), static_cast<int>(s.size()),
                                  SQLITE_TRANSIENT);
            }
        }
        std::vector<SqlRow> rows;
        while (true) {
            const int step = sqlite3_step(statement);
            if (step == SQLITE_DONE) {
                break;
            }
            if (step != SQLITE_ROW) {
                const int code = sqlite3_extended_errcode(db_);
                const std::string why = std::string("sqlite: ") + sqlite3_errmsg(db_);
                if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY) {
                    throw DatabaseConflict(why);
                }
                throw DatabaseError(why);
            }
            SqlRow row;
            for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                const auto* value =
                    reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                if (value == nullptr) {
                    row.emplace_back(std::nullopt);
                } else {
                    row.emplace_back(std::string(
                        value, static_cast<std::size_t>(sqlite3_column_bytes(statement, c))));
                }
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }

private:
    sqlite3* db_ = nullptr;
};

} // namespace

std::unique_ptr<Database> openSqlite(const std::string& file) {
    return std::make_unique<Sqlite>(file);
}

} // namespace board
