#pragma once
// Ad set-up of the level selection: the gameplay interstitial when the screen opens, and the banner
// again when an in-house ad is closed.

#include "platform/engine/Component.h"

class LevelPlayerPrefab : public qel::Component {
public:
    void start() override;
    void onDisable() override;
    void OnCrossBtn_loadBanner();
};
