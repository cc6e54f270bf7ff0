#pragma once
// Ad set-up of the play screen: the small banner only, requested again when an in-house ad is closed.

#include "platform/engine/Component.h"

class GameplayPrefab : public qel::Component {
public:
    void start() override;
    void onDisable() override;
    void OnCrossBtn_loadBanner();
};
