#pragma once
// The storage behind the stored settings: integers and texts under string keys, each key holding one
// kind. A read of the other kind answers nothing, so the facade falls back on the caller's default.

#include <optional>
#include <string>
#include <string_view>

namespace qel {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    virtual std::optional<int> getInt(std::string_view key) = 0;
    virtual std::optional<std::string> getString(std::string_view key) = 0;
    virtual bool has(std::string_view key) = 0;

    // Writes return false when the value could not be stored; a value replaces any earlier one,
    // whatever its kind.
    virtual bool setInt(std::string_view key, int value) = 0;
    virtual bool setString(std::string_view key, std::string_view value) = 0;
    virtual bool remove(std::string_view key) = 0;
    // Every write is already durable when it returns; save() only gives the store a chance to tidy up.
    virtual bool save() = 0;
};

}  // namespace qel
