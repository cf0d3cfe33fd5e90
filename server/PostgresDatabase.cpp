// PostgreSQL through libpqxx: one connection of this process; several processes share the
// database, and its transactions keep their writes apart.
#include <optional>
#include <pqxx/pqxx>

#include "server/Database.hpp"

namespace board {

namespace {

// A fixed key of the board's own for its migration lock.
constexpr long long kMigrationLock = 0x6b726f64776c6c;

class Postgres final : public Database {
public:
    explicit Postgres(const std::string& url) try : connection_(url) {
    } catch (const std::exception& e) {
        throw DatabaseError(std::string("postgresql: ") + e.what());
    }

    std::string kind() const override { return "postgresql"; }

    void begin() override { work_.emplace(connection_); }
    void commit() override {
        guard([&] { work_->commit(); });
        work_.reset();
    }
    void rollback() override {
        if (work_) {
            try {
                work_->abort();
            } catch (...) {
            }
            work_.reset();
        }
    }
    void lockMigrations() override {
        script("SELECT pg_advisory_lock(" + std::to_string(kMigrationLock) + ")");
    }
    void unlockMigrations() override {
        script("SELECT pg_advisory_unlock(" + std::to_string(kMigrationLock) + ")");
    }

    void script(std::string_view sql) override {
        guard([&] {
            if (work_) {
                work_->exec(std::string(sql));
            } else {
                pqxx::nontransaction once(connection_);
                once.exec(std::string(sql));
            }
        });
    }

    std::vector<SqlRow> query(std::string_view sql, const std::vector<SqlParam>& params) override {
        std::vector<std::string> texts;
        for (const SqlParam& p : params) {
            texts.push_back(std::holds_alternative<std::int64_t>(p)
                                ? std::to_string(std::get<std::int64_t>(p))
                                : std::get<std::string>(p));
        }
        std::vector<SqlRow> rows;
        guard([&] {
            const auto run = [&](pqxx::transaction_base& t) {
                const pqxx::result result =
                    t.exec_params(std::string(sql), pqxx::prepare::make_dynamic_params(texts));
                for (const auto& r : result) {
                    SqlRow row;
                    for (const auto& field : r) {
                        if (field.is_null()) {
                            row.emplace_back(std::nullopt);
                        } else {
                            row.emplace_back(std::string(field.c_str(), field.size()));
                        }
                    }
                    rows.push_back(std::move(row));
                }
            };
            if (work_) {
                run(*work_);
            } else {
                pqxx::work once(connection_);
                run(once);
                once.commit();
            }
        });
        return rows;
    }

private:
    template <class F>
    void guard(F&& f) {
        try {
            f();
        } catch (const pqxx::unique_violation& e) {
            throw DatabaseConflict(std::string("postgresql: ") + e.what());
        } catch (const pqxx::serialization_failure& e) {
            throw DatabaseConflict(std::string("postgresql: ") + e.what());
        } catch (const std::exception& e) {
            throw DatabaseError(std::string("postgresql: ") + e.what());
        }
    }

    pqxx::connection connection_;
    std::optional<pqxx::work> work_;
};

} // namespace

std::unique_ptr<Database> openPostgres(const std::string& url) {
    return std::make_unique<Postgres>(url);
}

} // namespace board
