#include "platform/settings/SqliteSettingsStore.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/engine/Log.h"
#include "platform/files/Files.h"

namespace qel {

namespace {

// These numbers are stored in the kind column, so changing them would make existing rows
// unreadable.
constexpr int kKindInt = 0;
constexpr int kKindText = 1;

// Extended result codes keep the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267, and
// 267 & 0xff gives 11, SQLITE_CORRUPT.
bool isCorruption(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Resets and unbinds on scope exit so a statement never holds a read lock between calls.
struct StmtGuard {
    sqlite3_stmt* stmt;
    ~StmtGuard() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

// An empty view may carry a null pointer, which SQLite would store as NULL rather than "".
void bindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    // SQLITE_STATIC makes SQLite use the caller's bytes without a copy, so they must outlive the
    // step. The size is passed because a view need not end in a zero.
    sqlite3_bind_text(stmt, index, text.data() ? text.data() : "", static_cast<int>(text.size()), SQLITE_STATIC);
}

void bindKey(sqlite3_stmt* stmt, std::string_view key) { bindText(stmt, 1, key); }

// SQLite writes through links: through one at the database's place, and beside a link's target it
// creates the -wal and -shm files. A link there was planted: it is removed and the file treated as
// missing, so that the store stays inside its folder.
void removeLinks(const std::string& path) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const std::string file = path + suffix;
        struct stat st{};
        if (::lstat(file.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) continue;
        Log::warning("Settings: " + file + " is a symbolic link; not followed, removed");
        ::unlink(file.c_str());
    }
}

}  // namespace

std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::open(const std::string& path, std::string* error) {
    removeLinks(path);
    std::string err;
    OpenFailure failure = OpenFailure::None;
    auto store = tryOpen(path, err, failure);
    if (store) return store;
    if (failure == OpenFailure::Corrupt) {
        std::string aside = path + ".corrupt";
        if (std::rename(path.c_str(), aside.c_str()) != 0) {
            // Never start over on top of a file we could not keep.
            err += std::string("; cannot move it aside: ") + std::strerror(errno);
        } else {
            std::rename((path + "-wal").c_str(), (aside + "-wal").c_str());
            std::remove((path + "-shm").c_str());
            Log::warning("Settings: " + path + " is not a valid settings database (" + err + "); moved it to " +
                       aside + " and started an empty store");
            store = tryOpen(path, err, failure);
            if (store) return store;
        }
    }
    if (error) *error = "cannot open settings database " + path + ": " + err;
    return nullptr;
}

std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::tryOpen(const std::string& path, std::string& error,
                                                                  OpenFailure& failure) {
    std::unique_ptr<SqliteSettingsStore> store(new SqliteSettingsStore());
    store->path_ = path;
    int rc = sqlite3_open_v2(path.c_str(), &store->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                             nullptr);
    if (rc != SQLITE_OK) {
        error = store->db_ ? sqlite3_errmsg(store->db_) : sqlite3_errstr(rc);
        failure = isCorruption(rc) ? OpenFailure::Corrupt : OpenFailure::Other;
        return nullptr;
    }
    sqlite3_extended_result_codes(store->db_, 1);
    sqlite3_busy_timeout(store->db_, 2000);

    auto fail = [&](int code) {
        error = sqlite3_errmsg(store->db_);
        failure = isCorruption(code) ? OpenFailure::Corrupt : OpenFailure::Other;
        return nullptr;
    };
    // Set first, so that even creating the file does not wait for the disk in a folder that is thrown
    // away after the run (Files::syncWrites off).
    rc = sqlite3_exec(store->db_, Files::syncWrites() ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=OFF",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    // Everything that can reject the file runs before anything writes to it, so a file moved aside
    // keeps the bytes it had. A damaged page inside an otherwise readable file shows only when it is
    // read; check them all now (the store is small) rather than lose writes to it later.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(store->db_, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    std::string verdict;
    rc = sqlite3_step(check);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(check, 0);
        verdict = text ? reinterpret_cast<const char*>(text) : "";
    }
    int stepRc = rc;
    sqlite3_finalize(check);
    if (stepRc != SQLITE_ROW && stepRc != SQLITE_DONE) return fail(stepRc);
    if (verdict != "ok") {
        error = "integrity check failed: " + verdict;
        failure = OpenFailure::Corrupt;
        return nullptr;
    }
    // A table called settings without our columns belongs to something else: not ours to write into.
    sqlite3_stmt* probe = nullptr;
    rc = sqlite3_prepare_v2(store->db_, "SELECT count(*) FROM sqlite_master WHERE name = 'settings'", -1, &probe,
                            nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    bool exists = sqlite3_step(probe) == SQLITE_ROW && sqlite3_column_int(probe, 0) > 0;
    sqlite3_finalize(probe);
    if (exists) {
        rc = sqlite3_prepare_v2(store->db_, "SELECT key, kind, value FROM settings LIMIT 0", -1, &probe, nullptr);
        sqlite3_finalize(probe);
        if (rc != SQLITE_OK) {
            error = std::string("unexpected settings table: ") + sqlite3_errmsg(store->db_);
            failure = OpenFailure::Corrupt;
            return nullptr;
        }
    }

    // WAL where the file system allows it; otherwise the rollback journal, still one synced
    // transaction per write.
    rc = sqlite3_exec(store->db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    rc = sqlite3_exec(store->db_,
                      "CREATE TABLE IF NOT EXISTS settings("
                      "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL) WITHOUT ROWID",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    if (!store->prepare(error)) {
        failure = OpenFailure::Other;
        return nullptr;
    }
    return store;
}

bool SqliteSettingsStore::prepare(std::string& error) {
    const char* sqls[] = {
        "SELECT kind, value FROM settings WHERE key = ?1",
        ("INSERT INTO settings(key, kind, value) VALUES(?1, ?2, ?3) "
         "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"),
        "DELETE FROM settings WHERE key = ?1",
    };
    sqlite3_stmt** targets[] = {&select_, &upsert_, &delete_};
    for (int i = 0; i < 3; ++i) {
        if (sqlite3_prepare_v3(db_, sqls[i], -1, SQLITE_PREPARE_PERSISTENT, targets[i], nullptr) != SQLITE_OK) {
            error = sqlite3_errmsg(db_);
            return false;
        }
    }
    return true;
}

SqliteSettingsStore::~SqliteSettingsStore() { close(); }

// Statements go first because sqlite3_close refuses while any remain. Finalizing null does
// nothing, so a half-opened store can be closed too.
void SqliteSettingsStore::close() {
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_);
    select_ = upsert_ = delete_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

std::optional<int> SqliteSettingsStore::getInt(std::string_view key) {
    StmtGuard guard{select_};
    bindKey(select_, key);
    if (sqlite3_step(select_) != SQLITE_ROW) return std::nullopt;
    if (sqlite3_column_int(select_, 0) != kKindInt || sqlite3_column_type(select_, 1) != SQLITE_INTEGER) {
        return std::nullopt;
    }
    sqlite3_int64 v = sqlite3_column_int64(select_, 1);
    // A wider number counts as absent rather than being cut: with a 32-bit int, a stored
    // 3000000000 gives nullopt.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(v);
}

std::optional<std::string> SqliteSettingsStore::getString(std::string_view key) {
    StmtGuard guard{select_};
    bindKey(select_, key);
    if (sqlite3_step(select_) != SQLITE_ROW) return std::nullopt;
    if (sqlite3_column_int(select_, 0) != kKindText || sqlite3_column_type(select_, 1) != SQLITE_TEXT) {
        return std::nullopt;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_, 1));
    // The length is asked for after the text, since fetching the text may convert the value; using
    // it keeps embedded zeros. The copy is made before the guard resets the statement and
    // invalidates the buffer.
    return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(select_, 1)));
}

bool SqliteSettingsStore::has(std::string_view key) {
    StmtGuard guard{select_};
    bindKey(select_, key);
    return sqlite3_step(select_) == SQLITE_ROW;
}

// Expects a fully bound statement. Removing an absent key also ends in SQLITE_DONE, so it counts
// as success. The message is read before the caller's guard resets the statement.
bool SqliteSettingsStore::runWrite(sqlite3_stmt* stmt, std::string_view key) {
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) return true;
    Log::warning("Settings: cannot write \"" + std::string(key) + "\" to " + path_ + ": " + sqlite3_errmsg(db_));
    return false;
}

bool SqliteSettingsStore::setInt(std::string_view key, int value) {
    StmtGuard guard{upsert_};
    bindKey(upsert_, key);
    sqlite3_bind_int(upsert_, 2, kKindInt);
    sqlite3_bind_int64(upsert_, 3, value);
    return runWrite(upsert_, key);
}

bool SqliteSettingsStore::setString(std::string_view key, std::string_view value) {
    StmtGuard guard{upsert_};
    bindKey(upsert_, key);
    sqlite3_bind_int(upsert_, 2, kKindText);
    bindText(upsert_, 3, value);
    return runWrite(upsert_, key);
}

bool SqliteSettingsStore::remove(std::string_view key) {
    StmtGuard guard{delete_};
    bindKey(delete_, key);
    return runWrite(delete_, key);
}

// A passive checkpoint does not wait for readers or writers, so true does not promise that the
// whole WAL was folded in.
bool SqliteSettingsStore::save() {
    return sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace qel
