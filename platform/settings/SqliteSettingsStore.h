#pragma once
// Stored settings in an SQLite database file in the app's private storage.
//
// One table, settings(key, kind, value), kind 0 = integer, 1 = text. The database runs in WAL mode
// with synchronous=FULL and every write is its own transaction, so a write that has returned survives
// the process being killed at any moment (unless Files::syncWrites is off when it is opened: a
// throw-away folder runs with synchronous=OFF). Statements are prepared once and reused.
//
// A file that is not a readable settings database is moved aside to <path>.corrupt (its WAL to
// <path>.corrupt-wal), the fact is written to the log, and a fresh empty store takes its place.

#include <memory>
#include <string>

#include "platform/settings/SettingsStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace qel {

class SqliteSettingsStore : public SettingsStore {
public:
    // Nullptr (with *error set) only when not even a fresh store can be created at path.
    static std::unique_ptr<SqliteSettingsStore> open(const std::string& path, std::string* error = nullptr);
    ~SqliteSettingsStore() override;
    SqliteSettingsStore(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

    std::optional<int> getInt(std::string_view key) override;
    std::optional<std::string> getString(std::string_view key) override;
    bool has(std::string_view key) override;
    bool setInt(std::string_view key, int value) override;
    bool setString(std::string_view key, std::string_view value) override;
    bool remove(std::string_view key) override;
    // Folds the WAL back into the database file; the data was already durable.
    bool save() override;

    const std::string& path() const { return path_; }

private:
    enum class OpenFailure { None, Corrupt, Other };
    SqliteSettingsStore() = default;
    static std::unique_ptr<SqliteSettingsStore> tryOpen(const std::string& path, std::string& error,
                                                        OpenFailure& failure);
    bool prepare(std::string& error);
    bool runWrite(sqlite3_stmt* stmt, std::string_view key);
    void close();

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
};

}  // namespace qel
