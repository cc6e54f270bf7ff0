/*
 * Ties the build index and name of each in-house ad scene to the function that builds it, for the
 * scene manager to use.
 */
#include "inhouse/InhouseScenes.h"

#include "inhouse/FullInsterScene.h"
#include "inhouse/GifInterstitialScene.h"
#include "platform/engine/SceneManager.h"

namespace scenes {
void registerInhouseScenes(qel::SceneManager& manager) {
    manager.registerScene(inhouse::kGifScene, inhouse::kGifSceneName, buildGifInterstitial);
    manager.registerScene(inhouse::kFullScreenScene, inhouse::kFullScreenSceneName, buildFullInsterScene);
}

}  // namespace scenes
