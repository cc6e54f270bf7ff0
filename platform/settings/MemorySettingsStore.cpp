/*
 * Keeps settings in a map whose values are either an int or a string. Nothing is converted: a
 * getter finds no value when the key holds the other type, and a setter replaces the value along
 * with its type.
 */
#include "platform/settings/MemorySettingsStore.h"

namespace qel {

std::optional<int> MemorySettingsStore::getInt(std::string_view key) {
    // The map's transparent comparison lets find() take the view without building a string.
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    if (const int* v = std::get_if<int>(&it->second)) return *v;
    return std::nullopt;
}

std::optional<std::string> MemorySettingsStore::getString(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    if (const auto* v = std::get_if<std::string>(&it->second)) return *v;
    return std::nullopt;
}

bool MemorySettingsStore::has(std::string_view key) { return values_.find(key) != values_.end(); }

bool MemorySettingsStore::setInt(std::string_view key, int value) {
    values_.insert_or_assign(std::string(key), value);
    return true;
}

bool MemorySettingsStore::setString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
    return true;
}

bool MemorySettingsStore::remove(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
    // An absent key counts as removed.
    return true;
}

}  // namespace qel
