#pragma once
// One headless app run of a scenario on the virtual clock: the run set up by the scenario, its frames
// stepped at a fixed rate with the scenario's actions between them, and the run ended. The game's
// headless host and the ad-operations simulator both run sessions through it, so a seed replays the
// same timeline in either.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/Scenario.h"

namespace app {

class DataDir;

struct SessionLength {
    double seconds = 40;
    int fps = 60;
};

// What a host adds to a session: the pictures of "screenshot" actions, a step after every frame, and
// one after the scenario's device, stores and plans are installed, before the first scene wakes.
struct SessionHooks {
    std::function<std::optional<std::string>(const std::string& file)> screenshot;
    std::function<void()> afterFrame;
    std::function<void()> afterInstall;
};

struct SessionOutcome {
    std::size_t actions = 0;
    std::size_t failedActions = 0;
};

class HeadlessSession {
public:
    // Runs to the end (or until the game quits) and leaves the engine as the run ended it; the caller
    // reads what it needs before starting the next run.
    static SessionOutcome run(Scenario scenario, std::uint64_t seed, SessionLength length, const DataDir& data,
                              const SessionHooks& hooks = {});
    // The same with a scenario that many runs share.
    static SessionOutcome run(std::shared_ptr<const Scenario> scenario, std::uint64_t seed, SessionLength length,
                              const DataDir& data, const SessionHooks& hooks = {});

    // For a process that runs sessions: the large pictures a run decodes in turn are taken from and
    // given back to the heap instead of being mapped from fresh pages (and faulted in) each time.
    static void keepPictureBlocksOnHeap();
};

}  // namespace app
