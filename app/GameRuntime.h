#pragma once
// What both hosts do to start an app run: platform services hooked into the frame, a clean engine,
// the host's own services installed, the game's build list, and the first scene loaded.

#include <cstdint>
#include <functional>

namespace app {

// `installServices` runs after the engine's reset and before the first scene wakes: the place for a
// host to choose its HTTP transport, stores and folders.
void startAppRun(std::uint64_t seed, const std::function<void()>& installServices = {});

}  // namespace app
