/*
 * Pairs the shared indices and names of the two in-house ad scenes with their builders, which are
 * passed on, not called here.
 */
#include "scenes/InhouseScenes.h"

#include "platform/engine/SceneManager.h"
#include "scenes/FullInsterScene.h"
#include "scenes/GifInterstitialScene.h"

namespace scenes {
void registerInhouseScenes(qel::SceneManager& manager) {
    manager.registerScene(inhouse::kGifScene, inhouse::kGifSceneName, buildGifInterstitial);
    manager.registerScene(inhouse::kFullScreenScene, inhouse::kFullScreenSceneName, buildFullInsterScene);
}

}  // namespace scenes
