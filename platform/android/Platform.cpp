/*
 * Holds two process-wide settings, the platform kind and the application identifier, behind plain
 * getters and setters, and converts kinds to and from their text.
 */
#include "platform/android/Platform.h"

namespace qel {

namespace {
PlatformKind g_kind = PlatformKind::Android;

// A function-local static is built on first call, so other static initialisers can use it.
std::string& identifier() {
    static std::string id;
    return id;
}
}  // namespace

PlatformKind Platform::kind() { return g_kind; }
void Platform::setKind(PlatformKind kind) { g_kind = kind; }

std::optional<PlatformKind> Platform::parseKind(std::string_view text) {
    if (text == "android") return PlatformKind::Android;
    if (text == "desktop") return PlatformKind::Desktop;
    return std::nullopt;
}

std::string_view Platform::name(PlatformKind kind) { return kind == PlatformKind::Android ? "android" : "desktop"; }

const std::string& Platform::applicationIdentifier() { return identifier(); }
void Platform::setApplicationIdentifier(std::string id) { identifier() = std::move(id); }

}  // namespace qel
