#include "app/AppRun.h"

#include "platform/engine/Engine.h"
#include "platform/files/Files.h"
#include "platform/services/FramePumps.h"
#include "scenes/BuildList.h"

namespace app {

void AppRun::start(std::uint64_t seed, const std::function<void()>& installServices) {
    qel::installFramePumps();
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
