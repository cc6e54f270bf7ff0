#pragma once
// The AppLovin wrapper: initialises the AppLovin library with the scene's SDK key, preloads its
// interstitial, rewarded interstitial and banner, shows them for the mediation manager and turns the
// library's text events into the manager's AppLovin banner flag. Long-lived, one per run.

#include <string>

#include "platform/ads/AppLovin.h"
#include "platform/engine/Component.h"

class ApplovinMainMenu : public qel::Component, public qel::applovin::AppLovinEventReceiver {
public:
    static ApplovinMainMenu* ApplovinMainMenu_ins;

    // Set in the scene.
    std::string SDK_KEY;
    bool IsPreloadingRewardedVideo = false;
    // ShowBanner() has been asked for; never cleared during a run.
    bool bannershow = false;

    void awake() override;
    void start() override;
    void onDestroy() override;

    void ShowInterstitial();
    void ShowRewardedInterstitial();
    void LoadRewardedInterstitial();
    void ShowBanner();
    void hideBanner();

    void onAppLovinEventReceived(const std::string& ev) override;

    static void resetStatics();
};
