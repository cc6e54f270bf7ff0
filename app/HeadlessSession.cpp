/*
 * Steps one run of the engine from start to quit. The scenario's runner is installed while the app
 * run starts, then each frame lets the runner act, advances the engine by the fixed step and calls
 * the host's hook. The first overload only wraps its scenario for the second.
 */
#include "app/HeadlessSession.h"

#include <malloc.h>

#include <cmath>

#include "app/AppRun.h"
#include "app/DataDir.h"
#include "app/ScenarioRunner.h"
#include "platform/engine/Engine.h"

namespace app {

SessionOutcome HeadlessSession::run(Scenario scenario, std::uint64_t seed, SessionLength length, const DataDir& data,
                                    const SessionHooks& hooks) {
    return run(std::make_shared<const Scenario>(std::move(scenario)), seed, length, data, hooks);
}

SessionOutcome HeadlessSession::run(std::shared_ptr<const Scenario> scenario, std::uint64_t seed, SessionLength length,
                                    const DataDir& data, const SessionHooks& hooks) {
    qel::Engine& engine = qel::Engine::instance();
    ScenarioRunner runner(std::move(scenario));
    runner.screenshot = hooks.screenshot;
    AppRun::start(seed, [&engine, &runner, &data, &hooks] {
        runner.install(data, [&engine] { return engine.realTime(); });
        if (hooks.afterInstall) hooks.afterInstall();
    });

    const double step = 1.0 / length.fps;
    // Rounded to whole frames: 2.51 s at 10 fps is 25.1, so 25 frames. Zero seconds steps none and
    // goes straight to quit.
    const auto frames = static_cast<long long>(std::llround(length.seconds * length.fps));
    for (long long i = 0; i < frames && !engine.quitRequested(); ++i) {
        runner.beforeFrame();
        engine.frame(step);
        if (hooks.afterFrame) hooks.afterFrame();
    }
    engine.quit();
    // The runner lives on this stack, so its counts are copied out here.
    return {runner.scenario().actions.size(), runner.failedActions()};
}

void HeadlessSession::keepPictureBlocksOnHeap() {
    ::mallopt(M_MMAP_THRESHOLD, 64 << 20);
    ::mallopt(M_TRIM_THRESHOLD, 256 << 20);
}

}  // namespace app
