#pragma once
// Stored settings kept in memory only: the store of unit tests and of headless runs.

#include <map>
#include <string>
#include <variant>

#include "platform/settings/SettingsStore.h"

namespace qel {

class MemorySettingsStore : public SettingsStore {
public:
    std::optional<int> getInt(std::string_view key) override;
    std::optional<std::string> getString(std::string_view key) override;
    bool has(std::string_view key) override;
    bool setInt(std::string_view key, int value) override;
    bool setString(std::string_view key, std::string_view value) override;
    bool remove(std::string_view key) override;
    bool save() override { return true; }

private:
    std::map<std::string, std::variant<int, std::string>, std::less<>> values_;
};

}  // namespace qel
