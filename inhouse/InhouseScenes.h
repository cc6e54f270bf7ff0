#pragma once
// Build indices and names of the in-house ad scenes: the animated-GIF interstitial and the full-screen
// image, which the mediation manager opens additively over the running screen; and their build-list entries.

namespace qel {
class SceneManager;
}

namespace inhouse {

inline constexpr int kGifScene = 2;
inline constexpr const char* kGifSceneName = "GifInterstitial";
inline constexpr int kFullScreenScene = 3;
inline constexpr const char* kFullScreenSceneName = "FullScreenInterstitial";

}  // namespace inhouse

namespace scenes {

void registerInhouseScenes(qel::SceneManager& manager);

}  // namespace scenes
