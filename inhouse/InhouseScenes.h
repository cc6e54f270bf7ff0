#pragma once
// Build indices and names of the in-house ad scenes: the animated-GIF interstitial and the full-screen
// image, which the mediation manager opens additively over the running screen; and their build-list entries.

#include "qel/ads/Scenes.h"

namespace qel {
class SceneManager;
}

namespace inhouse {

inline constexpr int kGifScene = qel::ads::kGifScene;
inline constexpr const char* kGifSceneName = qel::ads::kGifSceneName;
inline constexpr int kFullScreenScene = qel::ads::kFullScreenScene;
inline constexpr const char* kFullScreenSceneName = qel::ads::kFullScreenSceneName;

}  // namespace inhouse

namespace scenes {

void registerInhouseScenes(qel::SceneManager& manager);

}  // namespace scenes
