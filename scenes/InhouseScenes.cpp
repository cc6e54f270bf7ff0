#include "scenes/InhouseScenes.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "scenes/FullInsterScene.h"

namespace scenes {
namespace {

// Unloads its scene when it first runs, so an opening leaves the screen below as it was.
class CloseOwnScene : public qel::Component {
public:
    explicit CloseOwnScene(int buildIndex) : buildIndex_(buildIndex) {}
    void start() override { qel::engine().scenes().unloadSceneAsync(buildIndex_); }

private:
    int buildIndex_;
};

void selfClosing(const char* name, int buildIndex) {
    qel::engine().create(name).addComponent<CloseOwnScene>(buildIndex);
}

}  // namespace

void registerInhouseScenes(qel::SceneManager& manager) {
    manager.registerScene(inhouse::kGifScene, inhouse::kGifSceneName,
                          [] { selfClosing("GifPanel", inhouse::kGifScene); });
    manager.registerScene(inhouse::kFullScreenScene, inhouse::kFullScreenSceneName, buildFullInsterScene);
}

}  // namespace scenes
