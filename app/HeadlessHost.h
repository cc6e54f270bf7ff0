#pragma once
// Runs the game without a window: fixed frame step on the virtual clock, so a run is reproducible to
// the frame; writes the timeline and, when asked, prints its summary.

#include "app/GameOptions.h"

namespace app {

// Returns the process exit status.
int runHeadless(const GameOptions& options);

}  // namespace app
