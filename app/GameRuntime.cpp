#include "app/GameRuntime.h"

#include "platform/engine/Engine.h"
#include "platform/services/FrameServices.h"
#include "scenes/BuildList.h"

namespace app {

void startAppRun(std::uint64_t seed, const std::function<void()>& installServices) {
    qel::installFrameServices();
    qel::Engine& engine = qel::Engine::instance();
    engine.newRun(seed);
    if (installServices) installServices();
    engine.scenes().clearBuildList();
    scenes::registerBuildList(engine.scenes());
    if (engine.scenes().sceneCountInBuildSettings() > 0) engine.scenes().loadScene(scenes::kFirstScene);
}

}  // namespace app
