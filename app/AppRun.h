#pragma once
// Starts an app run the same way for both hosts: the platform services' pumps hooked into the frame,
// a clean engine, the host's own services installed, leftovers of interrupted writes swept from private
// storage, the hosted game's build list, and its first scene (build index 0) loaded.

#include <cstdint>
#include <functional>

namespace app {

class AppRun {
public:
    // `installServices` runs after the engine's reset and before the first scene wakes: the place for
    // a host to choose its HTTP transport, stores and folders.
    static void start(std::uint64_t seed, const std::function<void()>& installServices = {});
};

}  // namespace app
