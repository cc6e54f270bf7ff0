#pragma once
// The AppLovin client library as the game reaches it: SDK key and initialisation, the receiver of its
// text event messages, interstitial preload / show, the rewarded (incentivised) interstitial and the
// banner. Backed by the ad sandbox (network token "applovin").
//
// Events are texts delivered to onAppLovinEventReceived of a component on the object registered by
// name (looked up among the active objects when the event is delivered; no such object, no event):
//   banner: "LOADED", "LOADFAILED", "DISPLAYED", "HIDDEN"
//   interstitial: "LOADEDINTER", "LOADINTERFAILED", "DISPLAYEDINTER", "HIDDENINTER"
//   rewarded: "LOADEDREWARDED", "LOADREWARDEDFAILED", "DISPLAYEDREWARDED", "HIDDENREWARDED",
//             "REWARDAPPROVEDINFO|<amount>|<currency>" when a video was watched to its end,
//             "REWARDREJECTED" when it was not.

#include <string>

namespace qel::applovin {

// Implemented by the component that receives the library's event messages.
class AppLovinEventReceiver {
public:
    virtual ~AppLovinEventReceiver() = default;
    virtual void onAppLovinEventReceived(const std::string& ev) = 0;
};

class AppLovin {
public:
    static constexpr float AD_POSITION_CENTER = -10000.0f;
    static constexpr float AD_POSITION_LEFT = -20000.0f;
    static constexpr float AD_POSITION_RIGHT = -30000.0f;
    static constexpr float AD_POSITION_TOP = -40000.0f;
    static constexpr float AD_POSITION_BOTTOM = -50000.0f;

    static void SetSdkKey(const std::string& sdkKey);
    static void InitializeSdk();
    static void SetTestAdsEnabled(const std::string& enabled);
    static void SetUnityAdListener(const std::string& gameObjectName);
    static void SetRewardedVideoUsername(const std::string& userName);

    static void PreloadInterstitial();
    static bool HasPreloadedInterstitial();
    static void ShowInterstitial();

    static void LoadRewardedInterstitial();
    static bool IsIncentInterstitialReady();
    static void ShowRewardedInterstitial();

    // Loads the banner without putting it on screen.
    static void LoadBanner();
    // Puts the banner on screen at (x, y), loading it first if it has not loaded.
    static void ShowAd(float x, float y);
    static void HideAd();

    // Sandbox view.
    static bool isBannerVisible();
    static float bannerX();
    static float bannerY();
    static const std::string& listenerName();
    static const std::string& testAdsSetting();
};

}  // namespace qel::applovin
