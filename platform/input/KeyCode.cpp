/*
 * Translates between key codes and their names through one table, where a key's numeric value is
 * its index.
 */
#include "platform/input/KeyCode.h"

#include <array>
#include <cctype>

namespace qel {

namespace {
// The order must match the KeyCode enumerators: "Space" is entry 5 because KeyCode::Space is 5. A
// name inserted in only one of the two lists shifts those after it.
constexpr std::array<std::string_view, static_cast<std::size_t>(KeyCode::Count)> kNames = {
    "None",
    "Backspace", "Tab", "Return", "Escape", "Space", "Delete",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V",
    "W", "X", "Y", "Z",
    "UpArrow", "DownArrow", "RightArrow", "LeftArrow",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // std::tolower is undefined for negative values, which a plain char may hold, hence the
        // casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}
}  // namespace

// "none" gives KeyCode::None; only an unknown name gives nullopt.
std::optional<KeyCode> keyCodeFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (equalsIgnoreCase(kNames[i], name)) return static_cast<KeyCode>(i);
    }
    return std::nullopt;
}

std::string_view keyCodeName(KeyCode key) {
    // A negative value turns huge when unsigned, so it fails the range check as Count does.
    const auto i = static_cast<std::size_t>(key);
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

}  // namespace qel
