#pragma once
// Ad set-up of the main menu: banners on every visit, the selection interstitial from the second visit
// of the process on, and the banner again when an in-house ad is closed.

#include "platform/engine/Component.h"

class MainMenuPrefab : public qel::Component {
public:
    // True until the first of the three screens' ad set-ups starts: the first visit of the main menu.
    static bool mainmenufirst;

    void awake() override;
    void start() override;
    void onDisable() override;
    void OnCrossBtn_loadBanner();

    static void resetStatics();
};
