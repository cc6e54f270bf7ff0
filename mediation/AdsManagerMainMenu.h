#pragma once
// The AdMob adapter: owns every AdMob ad object of the run (smart, standard and big banners, the
// interstitial and the library's rewarded-video object), keeps a readiness flag per kind for the
// mediation manager and requests again after shows and failures. Every request is gated by
// HalvornAds::AdmobFill. Long-lived, one per run.

#include <memory>
#include <string>

#include "platform/ads/AdMob.h"
#include "platform/engine/Component.h"

class AdsManagerMainMenu : public qel::Component {
public:
    static AdsManagerMainMenu* instance;

    static std::shared_ptr<qel::admob::BannerView> bannerView;      // smart banner
    static std::shared_ptr<qel::admob::BannerView> nml_bannerView;  // standard banner
    static std::shared_ptr<qel::admob::BannerView> big_bannerView;  // medium rectangle
    static std::shared_ptr<qel::admob::InterstitialAd> InterstitialView;
    static std::shared_ptr<qel::admob::RewardBasedVideoAd> rewardBasedVideo;
    // The big banner is meant to be on screen (also cleared by the native ad panel).
    static bool IsBigBannerShowing;

    bool checksmartbanner = false;
    bool checknormalbanner = false;
    bool checkbigbanner = false;
    // The standard banner is meant to be on screen.
    bool is_admobban_show = false;
    // An interstitial has loaded and has not been shown or opened since.
    bool check_interestitialAdmob = false;
    // A rewarded video has loaded and has not been shown since.
    bool check_VideoAdmob = false;
    // Choose the interstitial ad unit: Custom, High, then the plain unit.
    bool check1 = false;
    bool check2 = false;

    void awake() override;
    void start() override;
    void onDestroy() override;

    // Banners.
    void request_normal_banner();
    void show_normal_banner();
    void hide_normal_banner();
    void request_smart_banner();
    void showsmartbanner();
    void hidebanner();
    void request_Big_banner();
    void show_Big_banner();
    void hide_Big_banner();

    // Interstitial.
    void request_interestitial();
    void Request_AdmobInterestitial();
    void show_interestitial();

    // Rewarded video.
    void request_rewardvideo();
    void showrewardvideo();

    // Standard banner handlers.
    void Normal_HandleAdLoaded();
    void Normal_HandleAdFailedToLoad(const std::string& message);
    void Normal_HandleAdClosed();
    void Normal_HandleAdLeftApplication();
    // Smart banner handlers.
    void HandleAdLoaded();
    void HandleAdFailedToLoad(const std::string& message);
    void HandleAdClosed();
    void HandleAdLeftApplication();
    // Big banner handlers.
    void BigHandleAdLoaded();
    void BigHandleAdFailedToLoad(const std::string& message);
    void BigHandleAdClosed();
    void BigHandleAdLeftApplication();
    // Interstitial handlers.
    void Interstitial_HandleAdLoaded();
    void Interstitial_HandleAdFailedToLoad(const std::string& message);
    void Interstitial_HandleAdOpened();
    void Interstitial_HandleAdClosed();
    // Rewarded-video handlers.
    void RewardBasedVideo_OnAdLoaded();
    void RewardBasedVideo_OnAdFailedToLoad(const std::string& message);
    void RewardBasedVideo_OnAdOpening();
    void RewardBasedVideo_OnAdRewarded(const qel::admob::Reward& reward);

    static void resetStatics();

private:
    // The ad unit chosen by check1 / check2.
    std::string interstitialUnit() const;
};
