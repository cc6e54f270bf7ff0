#pragma once
// The in-house GIF scene (build index 2) and full-screen image scene (build index 3), which the mediation
// manager opens additively over the running screen. Until their controllers exist they hold one object
// that closes the scene again on its first frame.

namespace qel {
class SceneManager;
}

namespace scenes {

inline constexpr int kInhouseGifScene = 2;
inline constexpr int kInhouseFullScreenScene = 3;

void registerInhouseScenes(qel::SceneManager& manager);

}  // namespace scenes
