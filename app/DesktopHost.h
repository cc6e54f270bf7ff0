#pragma once
// Runs the game in an SDL2 window on the real clock.

#include <optional>

#include "app/GameOptions.h"

namespace app {

// Returns the process exit status, or nothing when no window can be opened (no display), so the
// caller can fall back on a headless run.
std::optional<int> runDesktop(const GameOptions& options);

}  // namespace app
