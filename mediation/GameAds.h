#pragma once
// The one place where a game's screens reach the ad mediation: interstitial requests through the
// delayed ad call, banners, and the flags the screens set for the ad components. Keeping these calls
// behind one class lets screens stay unaware of which ad components a run has created. The public
// requests (qel/ads/Ads.h) are made of these; this repository's game also sets the finer flags.

#include <functional>

#include "mediation/AdsMainManagerController.h"

class GameAds {
public:
    using AdType = AdsMainManagerController::AdType;

    static void showAd(AdType order);
    static void HideBigBanner();
    // Mediated banner (manager): request, hide, and whether a native panel holds its place.
    static void Load_Banner_Ad();
    static void hide_Banner();
    static bool is_nativebanercheck();
    // AdMob banners.
    static void request_smart_banner();
    static void hidebanner();
    static void setBigBannerShowing(bool showing);
    // Flags of other ad components.
    static void setFbIdSelector(int selector);
    // The manager's `crossbtn` event; the returned id removes the handler.
    static int onCrossBtn(std::function<void()> handler, const void* owner);
    static void removeCrossBtn(const void* owner);
    // Rewarded video: the manager's `videocomplete` event and the request through the configured networks.
    static void removeall_rewardevent();
    static int onVideoComplete(std::function<void()> handler, const void* owner);
    static void removeVideoComplete(const void* owner);
    static void loadReward_VideoAd();
};
