#pragma once
// Scene data of the in-house GIF interstitial (build index 2), which the mediation manager opens over
// the running screen: a GIF slot with its fallback strip over a backdrop, and a close button.

namespace scenes {

void buildGifInterstitial();

}  // namespace scenes
