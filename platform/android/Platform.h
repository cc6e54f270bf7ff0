#pragma once
// Which platform the app believes it runs on, and the app's own platform identifier (its Android
// package name). The default is an emulated Android device; the desktop host may choose "desktop".
// Both are host settings, not state of one app run, so StaticReset leaves them alone.

#include <optional>
#include <string>
#include <string_view>

namespace qel {

enum class PlatformKind { Android, Desktop };

class Platform {
public:
    static PlatformKind kind();
    static void setKind(PlatformKind kind);
    static bool isAndroid() { return kind() == PlatformKind::Android; }

    // "android" or "desktop" (the scenario's spelling); nothing for any other text.
    static std::optional<PlatformKind> parseKind(std::string_view text);
    static std::string_view name(PlatformKind kind);

    // The game's package name on both kinds, as the game sets it before its first run (a setting of its
    // build, what the app's manifest would declare); "" when the platform reports none.
    static const std::string& applicationIdentifier();
    static void setApplicationIdentifier(std::string id);
};

}  // namespace qel
