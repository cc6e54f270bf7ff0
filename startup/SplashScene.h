#pragma once
// The splash scene (build index 1): the splash controller with its loading bar, disclaimer, loading
// text, home-ad panel, native popup, the two native panels, the GIF-cache object and the ad-manager
// template, and the object that stores the variant's asset prefix.

#include "qel/ads/Scenes.h"

namespace qel {
class SceneManager;
}

namespace scenes {

inline constexpr int kSplashScene = qel::ads::kSplashScene;
inline constexpr const char* kSplashSceneName = qel::ads::kSplashSceneName;

void buildSplashScene();
void registerSplashScene(qel::SceneManager& manager);

}  // namespace scenes
