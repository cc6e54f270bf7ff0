#include "app/GameRuntime.h"

#include "platform/engine/Engine.h"
#include "platform/files/Files.h"
#include "platform/services/FrameServices.h"
#include "scenes/BuildList.h"

namespace app {

void startAppRun(std::uint64_t seed, const std::function<void()>& installServices) {
    qel::installFrameServices();
    qel::Engine& engine = qel::Engine::instance();
    engine.newRun(seed);
#ifdef QEL_ASSET_DIR
    // The game variant the build generated; a host may point elsewhere in installServices.
    qel::Files::setAssetRoot(QEL_ASSET_DIR);
#endif
    if (installServices) installServices();
    engine.scenes().clearBuildList();
    scenes::registerBuildList(engine.scenes());
    if (engine.scenes().sceneCountInBuildSettings() > 0) engine.scenes().loadScene(scenes::kFirstScene);
}

}  // namespace app
