#include "mediation/BannerRotation.h"

#include "adapters/AdsFB_BannerController.h"
#include "mediation/AdsManagerMainMenu.h"
#include "mediation/ApplovinMainMenu.h"
#include "mediation/NetworkOrder.h"
#include "mediation/PlacementTrace.h"
#include "platform/engine/Log.h"
#include "sdk/HalvornAds.h"

using QelAdSdk::HalvornAds;

namespace {

constexpr int kBannerPlacement = 3;

AdsManagerMainMenu& admob() { return *AdsManagerMainMenu::instance; }
AdsFB_BannerController& fbBanner() { return *AdsFB_BannerController::instance; }
ApplovinMainMenu& appLovin() { return *ApplovinMainMenu::ApplovinMainMenu_ins; }

}  // namespace

bool BannerRotation::onScreen() const {
    return appLovin().bannershow || admob().is_admobban_show || fbBanner().is_fb_bannershow;
}

void BannerRotation::request() {
    // A banner already on screen: asking again must not stack another.
    if (onScreen()) return;
    PlacementTrace::requested(Placement::Banner);
    qel::Log::write("No Banner Showing Calling Banner");
    HalvornAds::SendAnalyticsEvent("First Banner");
    if (HalvornAds::BannerAd_RoundRobin)
        roundRobin();
    else
        orderWalk();
}

void BannerRotation::orderWalk() {
    // Walked once per request, unlike the interstitial orders.
    const bool shown = NetworkOrder::walk(kBannerPlacement, [this](const std::string& token) {
        return AdNetworkTable::dispatch(AdKind::Banner, manager_, token);
    });
    if (!shown) manager_.Load_Buitin_Banner();
}

bool BannerRotation::offer(AdNetwork network) {
    const AdNetworkCalls& calls = AdNetworkTable::at(AdKind::Banner, network);
    return calls.offer(manager_, calls.cycleEvent);
}

void BannerRotation::roundRobin() {
    // State 1 is not a network of its own: it is the hand-over from AdMob to Facebook. Both AdMob's
    // failure (state 0) and AppLovin's (state 3) lead to it, so it checks AdMob once more (asking it to
    // load when it still has nothing) and goes on with Facebook in the same request. That way AdMob,
    // Facebook and AppLovin are visited in turn and each is asked to load when it has nothing.
    int& state = manager_.ban_attempt;
    switch (state) {
        case 0:
            if (!offer(AdNetwork::Admob)) state = 1;
            return;
        case 1:
            if (offer(AdNetwork::Admob)) {
                state = 0;
                return;
            }
            state = 2;
            [[fallthrough]];
        case 2:
            if (offer(AdNetwork::Facebook)) return;
            state = 3;
            [[fallthrough]];
        case 3:
            state = 0;
            if (offer(AdNetwork::AppLovin)) return;
            state = 1;
            manager_.Load_Buitin_Banner();
            return;
        default:
            // Any other state (set by a scene) starts the rotation over at AdMob on the next request.
            state = 0;
    }
}

void BannerRotation::builtin() {
    PlacementTrace::unserved("no banner was ready (the built-in banner stage shows nothing)");
    PlacementTrace::fellBack(FallbackStage::BuiltinBanner);
    if (HalvornAds::AD_DisableStartApp) return;
    HalvornAds::SendAnalyticsEvent("NotATALL Banner");
}

void BannerRotation::hide() {
    admob().hide_normal_banner();
    admob().hidebanner();
    if (manager_.is_facebookbaner && fbBanner().is_fb_bannershow) {
        // A fresh Facebook banner starts loading for the next request.
        fbBanner().DestroyBanner();
        fbBanner().loadbanner();
    }
    appLovin().hideBanner();
}
