#pragma once
// The stored settings as the game and the SDK call them: integers and texts under string keys with a
// default for an absent key, backed by a pluggable store (in memory until the host installs one).
//
// A key holds one kind: reading a key stored as an integer with GetString (or the other way round)
// answers the default, as the engine's own store does. Every write is a "settings" event on the
// timeline: SetInt records {key, value: integer}, SetString {key, value: text}, DeleteKey
// {key, value: null}. A write the store could not keep is also written to the log.
//
// The store is device state, not state of one app run: StaticReset leaves it alone, so a new run in
// the same process sees what the previous one stored, as after a restart.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/settings/SettingsStore.h"

namespace qel {

class Settings {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void Save();

    // Switches to the SQLite store at path (normally the private folder's "settings.db"). When not even
    // a fresh database can be made there, logs why, keeps an in-memory store and returns false.
    static bool openDatabase(const std::string& path);
    // Replaces the backing store; nullptr returns to a fresh in-memory store.
    static void setStore(std::unique_ptr<SettingsStore> store);
    static SettingsStore& store();

    // Changes with every write and every change of store, so a reader that shows a stored value can
    // skip re-reading it while the revision it last read at is still current.
    static std::uint64_t revision();
};

}  // namespace qel
