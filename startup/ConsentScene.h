#pragma once
// The consent scene (build index 0, the first of every run): the object that stores the variant's asset
// prefix, the consent dialog's two screens (box unticked with its tick button, box ticked with its
// untick and OK buttons) and the privacy policy the dialog can open.

#include "qel/ads/Scenes.h"

namespace qel {
class SceneManager;
}

namespace scenes {

inline constexpr int kConsentScene = qel::ads::kConsentScene;
inline constexpr const char* kConsentSceneName = qel::ads::kConsentSceneName;

void buildConsentScene();
void registerConsentScene(qel::SceneManager& manager);

}  // namespace scenes
