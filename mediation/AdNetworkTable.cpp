/*
 * Describes each ad network's calls as a table row per ad kind, and carries out one attempt to
 * show an ad from such a row. A row is found by its token in a configured order (dispatch) or by
 * its network (at); both ways end in serve, which shows the ad if it is ready, or otherwise
 * requests one where the row can and returns false so that the caller can try elsewhere. The rows
 * hold functions that look up the adapters at the moment of the call, so the tables keep no ad
 * state. A row's position is its identity and has to match the AdNetwork value.
 */
#include "mediation/AdNetworkTable.h"

#include <array>
#include <string>

#include "adapters/AdsChartboostController.h"
#include "adapters/AdsFBInterstitialController.h"
#include "adapters/AdsFB_BannerController.h"
#include "adapters/AdsFB_RewardVideoController.h"
#include "adapters/AdsStartappAdController.h"
#include "adapters/AdsUnityAdsController.h"
#include "mediation/AdsMainManagerController.h"
#include "mediation/AdsManagerMainMenu.h"
#include "mediation/ApplovinMainMenu.h"
#include "mediation/PlacementTrace.h"
#include "platform/ads/AppLovin.h"
#include "platform/ads/IronSource.h"
#include "platform/ads/StartApp.h"
#include "platform/engine/Log.h"
#include "sdk/HalvornAds.h"

namespace {

using M = AdsMainManagerController;
namespace al = qel::applovin;

// The adapter accessors below dereference their instance pointers directly, so a row's functions
// may run only once the adapters exist. The tables themselves can be built earlier, because the
// lambdas put the lookup off until they are called.
qel::ironsource::IronSourceAgent& iron() { return qel::ironsource::Agent(); }
AdsManagerMainMenu& admob() { return *AdsManagerMainMenu::instance; }
AdsFBInterstitialController& fbInter() { return *AdsFBInterstitialController::instance; }
AdsFB_RewardVideoController& fbVideo() { return *AdsFB_RewardVideoController::instance; }
AdsFB_BannerController& fbBanner() { return *AdsFB_BannerController::instance; }
AdsUnityAdsController& unity() { return *AdsUnityAdsController::instance; }
AdsChartboostController& chartboost() { return *AdsChartboostController::instance; }
AdsStartappAdController& startApp() { return *AdsStartappAdController::instance; }
ApplovinMainMenu& appLovin() { return *ApplovinMainMenu::ApplovinMainMenu_ins; }

// Length of all three tables. A new network needs a new AdNetwork value, a larger count and a row
// at the same position in each table; a missing trailing row would silently become an empty one.
constexpr std::size_t kNetworks = 7;
using Rows = std::array<AdNetworkCalls, kNetworks>;

// Rows in the order of AdNetwork.
const Rows kInterstitials = {{
    {.token = "admob",
     .ready = [](const M&) { return admob().check_interestitialAdmob; },
     .show = [] { admob().show_interestitial(); },
     .load = [] { admob().request_interestitial(); },
     .orderEvent = "ADShow Admob",
     .cycleEvent = "ADShow Admob",
     .calledLog = "Admob Func Called . . . . ."},
    {.token = "fb",
     .ready = [](const M&) { return fbInter().isLoaded; },
     .show = [] { fbInter().ShowInterstitial(); },
     .load =
         [] {
             fbInter().check1 = false;
             fbInter().check2 = false;
             fbInter().loadinterstitial();
         },
     .orderEvent = "ADShow Facebook",
     .cycleEvent = "ADShow Facebook",
     .calledLog = "facebook Func Called . . . . ."},
    {.token = "unityad",
     .ready = [](const M&) { return unity().is_unityadready(); },
     .show = [] { unity().show_interestAd(); },
     .orderEvent = "ADShow UnityAD",
     .cycleEvent = "ADShow UnityAD",
     .calledLog = "unity Func Called . . . . ."},
    {.token = "chartboost",
     .ready = [](const M&) { return chartboost().is_Chartboost_interestAvailable(); },
     .show = [] { chartboost().showinstertitial(); },
     .load = [] { chartboost().casheinstertital(); },
     .orderEvent = "ADShow Chartboost",
     .cycleEvent = "Chartboost Ad show",
     .tokenLog = "Showing chartboost",
     .calledLog = "In Showing chartboost Fun",
     .notReadyLog = " cache chartboost",
     .readyLog = " Available chartboost"},
    // The splash ad is shown without asking for readiness and always counts as shown.
    {.token = "startapp",
     .ready = [](const M&) { return true; },
     .show = [] { qel::startapp::StartAppWrapper::showSplash(); }},
    {.token = "ironsource",
     .ready = [](const M&) { return iron().isInterstitialReady(); },
     .show = [] { iron().showInterstitial(); },
     .load = [] { iron().loadInterstitial(); },
     .orderEvent = "ADShow ironsource",
     .cycleEvent = "ironSource Ad show",
     .calledLog = "show_netowrkIronSource",
     .notReadyLog = "IronSource loadInterstitial",
     .readyLog = "IronSource sInterstitialReady"},
    {.token = "applovin",
     .ready = [](const M&) { return al::AppLovin::HasPreloadedInterstitial(); },
     .show = [] { appLovin().ShowInterstitial(); },
     .load = [] { al::AppLovin::PreloadInterstitial(); },
     .orderEvent = "ADShow Aplovin",
     .cycleEvent = "aplovin Ad show",
     .calledLog = "applovin Func Called . . . . ."},
}};

// Kept outside the tables because StartApp's place among the interstitials belongs to the splash
// ad, which counts as ready at any time. This row asks for a loaded interstitial and can request
// one. It has no token, so a configured order cannot reach it; callers get it through
// startAppInterstitial.
const AdNetworkCalls kStartAppInterstitial = {
    .ready = [](const M&) { return startApp().is_interstAvailable; },
    .show = [] { startApp().show_interestitialad(); },
    .load = [] { startApp().request_interstad(); },
    .orderEvent = "ADShow StartApp",
    .cycleEvent = "ADShow StartApp"};

// The unityad and ironsource rows have no load function: when their video is not ready, serve just
// returns false and requests nothing.
const Rows kRewardedVideos = {{
    {.token = "admob",
     .ready = [](const M&) { return admob().check_VideoAdmob; },
     .show = [] { admob().showrewardvideo(); },
     .load = [] { admob().request_rewardvideo(); },
     .orderEvent = "RewardVideo Admob",
     .cycleEvent = "RewardVideo Admob"},
    {.token = "fb",
     .ready = [](const M&) { return fbVideo().isLoaded; },
     .show = [] { fbVideo().ShowRewardedVideo(); },
     .load =
         [] {
             fbVideo().check1 = false;
             fbVideo().check2 = false;
             fbVideo().loadrewardedvideo();
         },
     .orderEvent = "RewardVideo Facebook",
     .cycleEvent = "RewardVideo Facebook"},
    {.token = "unityad",
     .ready = [](const M&) { return unity().is_unityrewardvideo_Available(); },
     .show = [] { unity().ShowRewardedAd(); },
     .orderEvent = "RewardVideo Unity",
     .cycleEvent = "RewardVideo Unity"},
    // The order walk reports a Chartboost video under the interstitial's event name.
    {.token = "chartboost",
     .ready = [](const M&) { return chartboost().is_Chartboost_VideoAvailable(); },
     .show = [] { chartboost().showrewardedvideo(); },
     .load = [] { chartboost().cacherewardedvideo(); },
     .orderEvent = "ADShow Chartboost",
     .cycleEvent = "RewardVideo Chartboost"},
    // Only the cascades reach StartApp's video; a "startapp" entry of the order is skipped.
    {.ready = [](const M&) { return startApp().is_videoAvailble; },
     .show = [] { startApp().show_rewardad(); },
     .load = [] { startApp().request_rewardvideoad(); },
     .orderEvent = "RewardVideo StartApp",
     .cycleEvent = "RewardVideo StartApp"},
    {.token = "ironsource",
     .ready = [](const M&) { return iron().isRewardedVideoAvailable(); },
     .show = [] { iron().showRewardedVideo(); },
     .orderEvent = "RewardVideo ironsource",
     .cycleEvent = "RewardVideo ironsource",
     .calledLog = "show_netowrk_video_IronSource",
     .notReadyLog = "NotAvailable",
     .readyLog = "isRewardedVideoAvailable"},
    {.token = "applovin",
     .ready = [](const M&) { return al::AppLovin::IsIncentInterstitialReady(); },
     .show = [] { appLovin().ShowRewardedInterstitial(); },
     .load = [] { appLovin().LoadRewardedInterstitial(); },
     .orderEvent = "RewardVideo Applovin",
     .cycleEvent = "RewardVideo Applovin"},
}};

// Banner readiness is the loaded flag the adapters' callbacks set on the manager.
const Rows kBanners = {{
    {.token = "admob",
     .ready = [](const M& m) { return m.is_admobbaner; },
     .show = [] { admob().show_normal_banner(); },
     .load = [] { admob().request_normal_banner(); },
     .orderEvent = "ADShow Banner Admob",
     .cycleEvent = "ADShow Banner Admob",
     .tokenLog = "show admob network",
     .calledLog = "admob banner called"},
    {.token = "fb",
     .ready = [](const M& m) { return m.is_facebookbaner; },
     .show = [] { fbBanner().showBanner(); },
     .load = [] { fbBanner().loadbanner(); },
     .orderEvent = "ADShow Banner Facebook",
     .cycleEvent = "ADShow Banner Facebook",
     .calledLog = "fb banner called"},
    {},
    {},
    {},
    {},
    {.token = "applovin",
     .ready = [](const M& m) { return m.is_ApLovinbaner; },
     .show = [] { appLovin().ShowBanner(); },
     .orderEvent = "ADShow Banner Aplovin",
     .cycleEvent = "ADShow Banner applovin"},
}};

const Rows& rows(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial:
            return kInterstitials;
        case AdKind::RewardedVideo:
            return kRewardedVideos;
        case AdKind::Banner:
            // Leaves the switch for the common return below, which also gives a kind outside the
            // enum a valid reference.
            break;
    }
    return kBanners;
}

const char* kindName(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial: return "interstitial";
        case AdKind::RewardedVideo: return "rewarded video";
        case AdKind::Banner: return "banner";
    }
    return "";
}

// Rows leave out the log texts they do not need, and those empty texts must not produce blank log
// lines.
void logLine(std::string_view line) { if (!line.empty()) qel::Log::write(line); }

// Works out the network from the row's address: a row five places after the start of
// kRewardedVideos is network 5, ironsource. This holds only for references into the tables. A
// copied row lies in none of them and would be reported as StartApp, so rows have to be passed on
// by reference. The separate StartApp row is checked first because it belongs to no table.
AdNetwork networkOf(const AdNetworkCalls* row) {
    if (row == &kStartAppInterstitial) return AdNetwork::StartApp;
    for (const Rows* table : {&kInterstitials, &kRewardedVideos, &kBanners})
        if (row >= table->data() && row < table->data() + kNetworks) return static_cast<AdNetwork>(row - table->data());
    return AdNetwork::StartApp;
}

}  // namespace

// For callers that walk the networks themselves: they supply the event name, and the row's own log
// lines stay out of the log.
bool AdNetworkCalls::offer(const AdsMainManagerController& manager, std::string_view event) const {
    return serve(manager, event, false);
}

// For the configured order: calledLog is written before readiness is known, so it marks an attempt
// and not a shown ad.
bool AdNetworkCalls::showFromOrder(const AdsMainManagerController& manager) const {
    logLine(calledLog);
    return serve(manager, orderEvent, true);
}

bool AdNetworkCalls::serve(const AdsMainManagerController& manager, std::string_view event,
                           bool debugLines) const {
    // Asked once and reused, so that the trace and the branch below agree even if the network's
    // state changes in between.
    const bool isReady = ready(manager);
    // The last argument tells the trace whether a load request is about to follow, which needs
    // both an ad that is not ready and a row with a load function.
    PlacementTrace::offered(networkOf(this), isReady, !isReady && load);
    if (!isReady) {
        if (debugLines) logLine(notReadyLog);
        // Requests an ad for a later attempt; this attempt has failed either way, and the result
        // does not wait for the load. A Facebook banner that is not ready calls loadbanner and
        // returns false, while a Unity interstitial only returns false.
        if (load) load();
        return false;
    }
    if (debugLines) logLine(readyLog);
    // The event goes out before the ad is shown. The splash row has no event name, so it is shown
    // without one.
    if (!event.empty()) QelAdSdk::HalvornAds::SendAnalyticsEvent(event);
    show();
    PlacementTrace::served(networkOf(this));
    // Means that show was called, not that the network confirmed an ad on screen.
    return true;
}

// The network is used as an index without a range check. In the banner table positions 2 to 5 are
// empty rows with neither ready nor show, so a caller must not offer the banner of those networks.
const AdNetworkCalls& AdNetworkTable::at(AdKind kind, AdNetwork network) {
    return rows(kind)[static_cast<std::size_t>(network)];
}

bool AdNetworkTable::dispatch(AdKind kind, const AdsMainManagerController& manager, std::string_view token) {
    // Tokens compare exactly; an empty token (two commas in a configured order) names no row.
    if (token.empty()) {
        // Has to be ruled out before the search, because rows without a token would match an empty
        // one: among the rewarded videos it would select StartApp's, and among the banners an
        // empty row with nothing to call.
        PlacementTrace::skipped("an empty token names no network");
        return false;
    }
    // The first row with the token decides, and its result is returned as it is. "fb" as a banner
    // runs the Facebook row, whereas "unityad" as a banner matches nothing and falls through to
    // the skip note with false.
    for (const AdNetworkCalls& row : rows(kind)) {
        if (row.token != token) continue;
        logLine(row.tokenLog);
        return row.showFromOrder(manager);
    }
    // The message is put together from several strings, so it is built only when someone is
    // observing the trace.
    if (PlacementTrace::observed())
        PlacementTrace::skipped("no " + std::string(kindName(kind)) + " network answers to \"" + std::string(token) + "\"");
    return false;
}

// Returned by reference because networkOf recognises this row by its address.
const AdNetworkCalls& AdNetworkTable::startAppInterstitial() { return kStartAppInterstitial; }
