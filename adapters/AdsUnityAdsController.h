#pragma once
// The Unity Ads adapter for interstitial and rewarded videos: readiness is asked of the library per
// placement ("video", "rewardedVideo"), and a show request waits until its placement is ready.
// Long-lived, one per run.

#include "platform/ads/UnityAds.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

class AdsUnityAdsController : public qel::Component {
public:
    static AdsUnityAdsController* instance;

    void awake() override;
    void start() override;
    void onDestroy() override;

    bool is_unityadready();
    void show_interestAd();
    bool is_unityrewardvideo_Available();
    void ShowRewardedAd();

    // Polls "video" every 0.25 s of game time, then shows it.
    qel::Routine ShowAdWhenReady();
    // Polls "rewardedVideo" every frame, then shows it.
    qel::Routine WaitForAd();
    void HandleInterstitialResult(qel::unityads::ShowResult result);
    void HandleRewardResult(qel::unityads::ShowResult result);

    static void resetStatics();
};
