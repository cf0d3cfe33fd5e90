// The two databases the board keeps its games in, behind one small interface: statements with
// bound parameters only (numbered $1, $2 ... in both), rows of text, and transactions. The
// schema and every query are written once, in Store.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace board {

using SqlParam = std::variant<std::int64_t, std::string>;
using SqlRow = std::vector<std::optional<std::string>>;

// A statement or a connection that failed; the message is for the operator's log.
struct DatabaseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// Two writers met on one key (a unique constraint): the caller may try again.
struct DatabaseConflict : DatabaseError {
    using DatabaseError::DatabaseError;
};

class Database {
public:
    virtual ~Database() = default;
    [[nodiscard]] virtual std::string kind() const = 0;

    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual std::vector<SqlRow> query(std::string_view sql,
                                      const std::vector<SqlParam>& params) = 0;
    // Several statements without parameters (a migration).
    virtual void script(std::string_view sql) = 0;
    // Holds off every other process's migrations until released (a no-op where one file is
    // locked by its first writer anyway).
    virtual void lockMigrations() = 0;
    virtual void unlockMigrations() = 0;
};

// A file in WAL mode, created when missing.
[[nodiscard]] std::unique_ptr<Database> openSqlite(const std::string& file);
// A "postgresql://..." connection string.
[[nodiscard]] std::unique_ptr<Database> openPostgres(const std::string& url);

} // namespace board
