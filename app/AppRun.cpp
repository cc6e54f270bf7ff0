#include "app/AppRun.h"

#include <string>

#include "app/HostedGame.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/files/Files.h"
#include "platform/services/FramePumps.h"

namespace app {

void AppRun::start(std::uint64_t seed, const std::function<void()>& installServices) {
    qel::installFramePumps();
    qel::Engine& engine = qel::Engine::instance();
    engine.newRun(seed);
    const qel::host::Game& game = HostedGame::get();
    // The game variant the build generated; a host may point elsewhere in installServices.
    qel::Files::setAssetRoot(game.assetDir);
    if (installServices) installServices();
    // A kill during a cache write of an earlier run leaves its temporary file behind; nothing else removes it.
    if (const std::size_t swept = qel::Files::sweepTemporaries(qel::Files::privateRoot()))
        qel::Log::write("temporary files of interrupted writes removed: " + std::to_string(swept));
    engine.scenes().clearBuildList();
    if (game.registerScenes) game.registerScenes(engine.scenes());
    if (engine.scenes().sceneCountInBuildSettings() > 0) engine.scenes().loadScene(0);
}

}  // namespace app
