/*
 * Passes reads and writes to one replaceable store, which is in memory until another is set. A
 * write is first passed to record(), then raises the revision, then reaches the store; a refusal
 * is only logged. A failed database open falls back to an empty memory store, so the run can go
 * on.
 */
#include "platform/settings/Settings.h"

#include "platform/engine/Log.h"
#include "platform/engine/Timeline.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/settings/SqliteSettingsStore.h"

namespace qel {

namespace {

std::unique_ptr<SettingsStore>& current() {
    // Created on first use, so it also serves calls made during static initialisation.
    static std::unique_ptr<SettingsStore> store = std::make_unique<MemorySettingsStore>();
    return store;
}

std::uint64_t revisionCounter = 0;

void reportFailure(std::string_view op, std::string_view key) {
    Log::warning("Settings: " + std::string(op) + " of \"" + std::string(key) + "\" was not stored");
}

}  // namespace

int Settings::GetInt(std::string_view key, int defaultValue) { return store().getInt(key).value_or(defaultValue); }

std::string Settings::GetString(std::string_view key, std::string_view defaultValue) {
    auto v = store().getString(key);
    return v ? std::move(*v) : std::string(defaultValue);
}

bool Settings::HasKey(std::string_view key) { return store().has(key); }

void Settings::SetInt(std::string_view key, int value) {
    record("settings", {{"key", key}, {"value", value}});
    // Raised even when the value is unchanged or the store refuses it: a new revision means a
    // possible change, not a certain one.
    ++revisionCounter;
    if (!store().setInt(key, value)) reportFailure("SetInt", key);
}

void Settings::SetString(std::string_view key, std::string_view value) {
    record("settings", {{"key", key}, {"value", value}});
    ++revisionCounter;
    if (!store().setString(key, value)) reportFailure("SetString", key);
}

void Settings::DeleteKey(std::string_view key) {
    // Null marks a deletion in the record.
    record("settings", {{"key", key}, {"value", nullptr}});
    ++revisionCounter;
    if (!store().remove(key)) reportFailure("DeleteKey", key);
}

void Settings::Save() { store().save(); }

bool Settings::openDatabase(const std::string& path) {
    std::string error;
    auto db = SqliteSettingsStore::open(path, &error);
    if (!db) {
        Log::warning("Settings: " + error + "; settings of this run will not be kept");
        setStore(nullptr);
        return false;
    }
    setStore(std::move(db));
    return true;
}

void Settings::setStore(std::unique_ptr<SettingsStore> store) {
    // Must not be left null, since store() dereferences it. References obtained from store() end
    // with the old store.
    current() = store ? std::move(store) : std::make_unique<MemorySettingsStore>();
    // Any key may read differently in the new store.
    ++revisionCounter;
}

SettingsStore& Settings::store() { return *current(); }

std::uint64_t Settings::revision() { return revisionCounter; }

}  // namespace qel
