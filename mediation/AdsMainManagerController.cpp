#include "mediation/AdsMainManagerController.h"

#include "adapters/AdsChartboostController.h"
#include "adapters/AdsFBInterstitialController.h"
#include "adapters/AdsFB_BannerController.h"
#include "adapters/AdsFB_RewardVideoController.h"
#include "adapters/AdsStartappAdController.h"
#include "adapters/AdsUnityAdsController.h"
#include "inhouse/FuLLInster_ImageSaver.h"
#include "inhouse/InhouseScenes.h"
#include "mediation/AdsManagerMainMenu.h"
#include "mediation/ApplovinMainMenu.h"
#include "platform/ads/AppLovin.h"
#include "platform/ads/IronSource.h"
#include "platform/ads/StartApp.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"
#include "promo/MyGifHandler.h"
#include "sdk/HalvornAds.h"

using QelAdSdk::HalvornAds;

AdsMainManagerController* AdsMainManagerController::instance = nullptr;
qel::Event<> AdsMainManagerController::crossbtn;
qel::Event<> AdsMainManagerController::videocomplete;

void AdsMainManagerController::resetStatics() {
    instance = nullptr;
    crossbtn.clear();
    videocomplete.clear();
}
QEL_REGISTER_STATIC_RESET(AdsMainManagerController::resetStatics);

namespace {

constexpr std::string_view kNoName = "no_namefound";

void log(std::string_view text) { qel::Log::write(text); }
// An ad analytics event: Facebook app event when that SDK is up, then Flurry.
void event(std::string_view name) { HalvornAds::SendAnalyticsEvent(name); }

// Every call the walks make into an adapter or a network library, in one place.
namespace net {
namespace al = qel::applovin;
inline qel::ironsource::IronSourceAgent& iron() { return qel::ironsource::Agent(); }
inline AdsManagerMainMenu& admob() { return *AdsManagerMainMenu::instance; }
inline AdsFBInterstitialController& fbInter() { return *AdsFBInterstitialController::instance; }
inline AdsFB_RewardVideoController& fbVideo() { return *AdsFB_RewardVideoController::instance; }
inline AdsFB_BannerController& fbBanner() { return *AdsFB_BannerController::instance; }
inline AdsUnityAdsController& unity() { return *AdsUnityAdsController::instance; }
inline AdsChartboostController& chartboost() { return *AdsChartboostController::instance; }
inline AdsStartappAdController& startApp() { return *AdsStartappAdController::instance; }
inline ApplovinMainMenu& appLovin() { return *ApplovinMainMenu::ApplovinMainMenu_ins; }

// Interstitials.
bool admobInterReady() { return admob().check_interestitialAdmob; }
void admobInterShow() { admob().show_interestitial(); }
void admobInterLoad() { admob().request_interestitial(); }
bool fbInterReady() { return fbInter().isLoaded; }
void fbInterShow() { fbInter().ShowInterstitial(); }
void fbInterLoad() {
    fbInter().check1 = false;
    fbInter().check2 = false;
    fbInter().loadinterstitial();
}
bool unityInterReady() { return unity().is_unityadready(); }
void unityInterShow() { unity().show_interestAd(); }
bool chartboostInterReady() { return chartboost().is_Chartboost_interestAvailable(); }
void chartboostInterShow() { chartboost().showinstertitial(); }
void chartboostInterLoad() { chartboost().casheinstertital(); }
bool ironSourceInterReady() { return iron().isInterstitialReady(); }
void ironSourceInterShow() { iron().showInterstitial(); }
void ironSourceInterLoad() { iron().loadInterstitial(); }
bool appLovinInterReady() { return al::AppLovin::HasPreloadedInterstitial(); }
void appLovinInterShow() { appLovin().ShowInterstitial(); }
void appLovinInterLoad() { al::AppLovin::PreloadInterstitial(); }
bool startAppInterReady() { return startApp().is_interstAvailable; }
void startAppInterShow() { startApp().show_interestitialad(); }
void startAppInterLoad() { startApp().request_interstad(); }
void startAppSplashShow() { qel::startapp::StartAppWrapper::showSplash(); }

// Banners.
bool admobBannerShown() { return admob().is_admobban_show; }
void admobBannerShow() { admob().show_normal_banner(); }
void admobBannerLoad() { admob().request_normal_banner(); }
void admobBannerHide() { admob().hide_normal_banner(); }
void admobSmartBannerHide() { admob().hidebanner(); }
bool fbBannerShown() { return fbBanner().is_fb_bannershow; }
void fbBannerShow() { fbBanner().showBanner(); }
void fbBannerLoad() { fbBanner().loadbanner(); }
void fbBannerDestroy() { fbBanner().DestroyBanner(); }
bool appLovinBannerShown() { return appLovin().bannershow; }
void appLovinBannerShow() { appLovin().ShowBanner(); }
void appLovinBannerHide() { appLovin().hideBanner(); }

// Rewarded videos.
bool fbVideoReady() { return fbVideo().isLoaded; }
void fbVideoShow() { fbVideo().ShowRewardedVideo(); }
void fbVideoLoad() {
    fbVideo().check1 = false;
    fbVideo().check2 = false;
    fbVideo().loadrewardedvideo();
}
bool unityVideoReady() { return unity().is_unityrewardvideo_Available(); }
void unityVideoShow() { unity().ShowRewardedAd(); }
bool admobVideoReady() { return admob().check_VideoAdmob; }
void admobVideoShow() { admob().showrewardvideo(); }
void admobVideoLoad() { admob().request_rewardvideo(); }
bool chartboostVideoReady() { return chartboost().is_Chartboost_VideoAvailable(); }
void chartboostVideoShow() { chartboost().showrewardedvideo(); }
void chartboostVideoLoad() { chartboost().cacherewardedvideo(); }
bool startAppVideoReady() { return startApp().is_videoAvailble; }
void startAppVideoShow() { startApp().show_rewardad(); }
void startAppVideoLoad() { startApp().request_rewardvideoad(); }
bool ironSourceVideoReady() { return iron().isRewardedVideoAvailable(); }
void ironSourceVideoShow() { iron().showRewardedVideo(); }
bool appLovinVideoReady() { return al::AppLovin::IsIncentInterstitialReady(); }
void appLovinVideoShow() { appLovin().ShowRewardedInterstitial(); }
void appLovinVideoLoad() { appLovin().LoadRewardedInterstitial(); }
}  // namespace net

}  // namespace

void AdsMainManagerController::awake() {
    instance = this;
    qel::engine().dontDestroyOnLoad(gameObject());
}

void AdsMainManagerController::start() {
    qel::ironsource::IronSourceEvents::onRewardedVideoAdRewardedEvent().add(
        [this](const qel::ironsource::IronSourcePlacement&) { give_Reward(); }, this);
    is_nativebanercheck = false;
    is_facebookbaner = false;
    is_admobbaner = false;
    is_ApLovinbaner = false;
    is_unitybanner = false;
}

void AdsMainManagerController::onDestroy() {
    qel::ironsource::IronSourceEvents::onRewardedVideoAdRewardedEvent().removeOwner(this);
    if (instance == this) instance = nullptr;
}

void AdsMainManagerController::onAppLovinEventReceived(const std::string& ev) {
    // "REWARDAPPROVEDINFO|<amount>|<currency>": the video was watched to its end; the amount is the
    // game's own (the watch-video button's handler decides it), as with Chartboost.
    if (ev == "REWARDAPPROVEDINFO" || ev.starts_with("REWARDAPPROVEDINFO|")) give_Reward();
}

std::string AdsMainManagerController::get_adnetworkname(int mp_id, int order) {
    for (const auto& entry : HalvornAds::ni.idnetowrk.adnetwork) {
        if (entry.mp_id == mp_id && entry.netowrk_adorder == order) return entry.network_adname;
    }
    return "no_namefound";
}

std::string AdsMainManagerController::Get_Native_Priority(std::string_view tag) {
    log("********************************** tag " + std::string(tag));
    int mpId = 5;
    if (tag == "Splash") mpId = 6;
    else if (tag == "Panal") mpId = 7;
    std::string name = get_adnetworkname(mpId, 0);
    log("**********************************" + name);
    return name;
}

void AdsMainManagerController::raise_fullinster_crossbtn_Event() {
    if (!crossbtn.empty()) crossbtn.invoke();
}

void AdsMainManagerController::removeall_rewardevent() { videocomplete.clear(); }

// ---------------------------------------------------------------- interstitials

void AdsMainManagerController::Load_Instertitial_Selection_Ad() { placementRequest(AdType::SELECTION); }
void AdsMainManagerController::Load_Instertitial_GP_Ad() { placementRequest(AdType::GP); }
void AdsMainManagerController::Load_Instertitial() { placementRequest(AdType::EXIT); }

void AdsMainManagerController::placementRequest(AdType type) {
    while (true) {
        if (!HalvornAds::Ad_RoundRobin) {
            orderWalk(static_cast<int>(type), true);
            return;
        }
        if (roundRobinPass(type)) return;
    }
}

void AdsMainManagerController::Load_Splash_Ad() { orderWalk(8, false); }

void AdsMainManagerController::orderWalk(int mpId, bool fallback) {
    for (int pass = 0; pass < 3; ++pass) {
        std::string name = get_adnetworkname(mpId, 0);
        if (name == kNoName) break;
        for (int position = 1; name != kNoName; ++position) {
            if (show_ADnetworks(name)) return;
            name = get_adnetworkname(mpId, position);
        }
    }
    if (fallback) Load_BuitinInstertitial_real();
}

namespace {

enum class Slot { None, Facebook, Unity, Admob, Chartboost, IronSource, AppLovin };

constexpr Slot kCycle[6] = {Slot::Facebook, Slot::Unity, Slot::Admob, Slot::Chartboost, Slot::IronSource, Slot::AppLovin};
// AdMob takes no part in the exit cycle; its slot stays empty.
constexpr Slot kExitCycle[6] = {Slot::Facebook, Slot::None, Slot::Unity, Slot::Chartboost, Slot::IronSource, Slot::AppLovin};

bool slotReady(Slot slot) {
    switch (slot) {
        case Slot::Facebook: return net::fbInterReady();
        case Slot::Unity: return net::unityInterReady();
        case Slot::Admob: return net::admobInterReady();
        case Slot::Chartboost: return net::chartboostInterReady();
        case Slot::IronSource: return net::ironSourceInterReady();
        case Slot::AppLovin: return net::appLovinInterReady();
        case Slot::None: break;
    }
    return false;
}

void slotShow(Slot slot) {
    switch (slot) {
        case Slot::Facebook: event("ADShow Facebook"); net::fbInterShow(); break;
        case Slot::Unity: event("ADShow UnityAD"); net::unityInterShow(); break;
        case Slot::Admob: event("ADShow Admob"); net::admobInterShow(); break;
        case Slot::Chartboost: event("Chartboost Ad show"); net::chartboostInterShow(); break;
        case Slot::IronSource: event("ironSource Ad show"); net::ironSourceInterShow(); break;
        case Slot::AppLovin: event("aplovin Ad show"); net::appLovinInterShow(); break;
        case Slot::None: break;
    }
}

// Unity Ads and the empty slot ask for nothing.
void slotLoad(Slot slot) {
    switch (slot) {
        case Slot::Facebook: net::fbInterLoad(); break;
        case Slot::Admob: net::admobInterLoad(); break;
        case Slot::Chartboost: net::chartboostInterLoad(); break;
        case Slot::IronSource: net::ironSourceInterLoad(); break;
        case Slot::AppLovin: net::appLovinInterLoad(); break;
        case Slot::Unity:
        case Slot::None: break;
    }
}

}  // namespace

bool AdsMainManagerController::roundRobinPass(AdType type) {
    // Slots are 0 to 5; any other cycle length leaves slots unreachable and a pass could never advance.
    if (total_AdNetwork <= 0) return true;
    const Slot* cycle = type == AdType::EXIT ? kExitCycle : kCycle;
    bool matched = false;
    bool lastSlotFailed = false;
    for (int k = 0; k < 6; ++k) {
        if (count_Network % total_AdNetwork != k) continue;
        matched = true;
        ++count_Network;
        const Slot slot = cycle[k];
        if (slot != Slot::None && slotReady(slot)) {
            slotShow(slot);
            // A Unity Ads show leaves the attempt count as it was.
            if (slot != Slot::Unity) max_attempt = 0;
            return true;
        }
        slotLoad(slot);
        ++max_attempt;
        if (max_attempt >= total_attempt) {
            max_attempt = 0;
            Load_BuitinInstertitial_real();
            return true;
        }
        lastSlotFailed = k == 5;
    }
    if (type == AdType::EXIT && lastSlotFailed) {
        // The exit cycle skips one slot after an unready AppLovin, so its next pass starts at slot 1.
        ++count_Network;
        ++max_attempt;
        if (max_attempt >= total_attempt) {
            max_attempt = 0;
            Load_BuitinInstertitial_real();
            return true;
        }
    }
    // A pass that matched no slot would repeat for ever; end the request instead.
    return !matched;
}

bool AdsMainManagerController::show_ADnetworks(std::string_view adnetwork_Name) {
    if (adnetwork_Name == "admob") return show_netowrkAdmob();
    if (adnetwork_Name == "fb") return show_netowrkFB();
    if (adnetwork_Name == "unityad") return show_netowrkUnityAd();
    if (adnetwork_Name == "chartboost") {
        log("Showing chartboost");
        return show_netowrkChartboostAd();
    }
    if (adnetwork_Name == "ironsource") return show_netowrkIronSource();
    if (adnetwork_Name == "applovin") return show_netowrkApplovin();
    if (adnetwork_Name == "startapp") {
        // The splash ad is shown without asking for readiness and always counts as shown.
        net::startAppSplashShow();
        return true;
    }
    return false;
}

bool AdsMainManagerController::show_netowrkAdmob() {
    log("Admob Func Called . . . . .");
    if (!net::admobInterReady()) {
        net::admobInterLoad();
        return false;
    }
    event("ADShow Admob");
    net::admobInterShow();
    return true;
}

bool AdsMainManagerController::show_netowrkFB() {
    log("facebook Func Called . . . . .");
    if (!net::fbInterReady()) {
        net::fbInterLoad();
        return false;
    }
    event("ADShow Facebook");
    net::fbInterShow();
    return true;
}

bool AdsMainManagerController::show_netowrkUnityAd() {
    log("unity Func Called . . . . .");
    if (!net::unityInterReady()) return false;
    event("ADShow UnityAD");
    net::unityInterShow();
    return true;
}

bool AdsMainManagerController::show_netowrkChartboostAd() {
    log("In Showing chartboost Fun");
    if (!net::chartboostInterReady()) {
        log(" cache chartboost");
        net::chartboostInterLoad();
        return false;
    }
    log(" Available chartboost");
    event("ADShow Chartboost");
    net::chartboostInterShow();
    return true;
}

bool AdsMainManagerController::show_netowrkIronSource() {
    log("show_netowrkIronSource");
    if (!net::ironSourceInterReady()) {
        log("IronSource loadInterstitial");
        net::ironSourceInterLoad();
        return false;
    }
    log("IronSource sInterstitialReady");
    event("ADShow ironsource");
    net::ironSourceInterShow();
    return true;
}

bool AdsMainManagerController::show_netowrkApplovin() {
    log("applovin Func Called . . . . .");
    if (!net::appLovinInterReady()) {
        net::appLovinInterLoad();
        return false;
    }
    event("ADShow Aplovin");
    net::appLovinInterShow();
    return true;
}

void AdsMainManagerController::Load_BuitinInstertitial_real() {
    auto spent = [this] {
        // At or past the budget: a budget lowered below the count must still end the call.
        if (countlastattempt < lasttotalattempt) return false;
        countlastattempt = 0;
        return true;
    };
    while (true) {
        log("static fullscreen AD");
        event("ADShow Not AT ALL");
        if (lastattempt == 0) {
            lastattempt = 1;
            ++countlastattempt;
            if (HalvornAds::AD_DisableStartApp) return;
            if (net::startAppInterReady()) {
                event("ADShow StartApp");
                net::startAppInterShow();
                countlastattempt = 0;
                return;
            }
            net::startAppInterLoad();
            if (spent()) return;
        }
        if (lastattempt == 1) {
            lastattempt = 2;
            ++countlastattempt;
            if (!HalvornAds::arlistgif.empty() && MyGifHandler::loadedCount() > 0) {
                event("ADShow Gif");
                hide_Banner();
                qel::engine().scenes().loadScene(inhouse::kGifScene, qel::LoadSceneMode::Additive);
                countlastattempt = 0;
                return;
            }
            if (spent()) return;
        }
        if (lastattempt == 2) {
            lastattempt = 3;
            ++countlastattempt;
            if (!HalvornAds::arlistfullinster.empty() && FuLLInster_ImageSaver::firstAvailable()) {
                event("ADShow fullscreen");
                hide_Banner();
                qel::engine().scenes().loadScene(inhouse::kFullScreenScene, qel::LoadSceneMode::Additive);
                countlastattempt = 0;
                return;
            }
            if (spent()) return;
        }
        // Stage 3 (and any stage value a scene may have set out of range) wraps to StartApp.
        lastattempt = 0;
        if (spent()) return;
    }
}

// ---------------------------------------------------------------- banners

bool AdsMainManagerController::bannerOnScreen() const {
    return net::appLovinBannerShown() || net::admobBannerShown() || net::fbBannerShown();
}

void AdsMainManagerController::Load_Banner_Ad() {
    // A banner already on screen: asking again must not stack another.
    if (bannerOnScreen()) return;
    log("No Banner Showing Calling Banner");
    event("First Banner");
    if (!HalvornAds::BannerAd_RoundRobin) {
        for (int position = 0;; ++position) {
            std::string name = get_adnetworkname(3, position);
            if (name == kNoName) break;
            if (show_bannerNetworks(name)) return;
        }
        Load_Buitin_Banner();
        return;
    }
    // Round robin. State 1 is not a network of its own: it is the hand-over from AdMob to Facebook. Both
    // AdMob's failure (state 0) and AppLovin's (state 3) lead to it, so it checks AdMob once more (asking
    // it to load when it still has nothing) and goes on with Facebook in the same request. That way
    // AdMob, Facebook and AppLovin are visited in turn and each is asked to load when it has nothing.
    if (ban_attempt == 0) {
        if (is_admobbaner) {
            event("ADShow Banner Admob");
            net::admobBannerShow();
            return;
        }
        net::admobBannerLoad();
        ban_attempt = 1;
        return;
    }
    if (ban_attempt == 1) {
        if (is_admobbaner) {
            event("ADShow Banner Admob");
            net::admobBannerShow();
            ban_attempt = 0;
            return;
        }
        net::admobBannerLoad();
        ban_attempt = 2;
    }
    if (ban_attempt == 2) {
        if (is_facebookbaner) {
            event("ADShow Banner Facebook");
            net::fbBannerShow();
            return;
        }
        ban_attempt = 3;
        net::fbBannerLoad();
    }
    if (ban_attempt == 3) {
        ban_attempt = 0;
        if (is_ApLovinbaner) {
            event("ADShow Banner applovin");
            net::appLovinBannerShow();
            return;
        }
        ban_attempt = 1;
        Load_Buitin_Banner();
        return;
    }
    // Any other state (set by a scene) starts the rotation over at AdMob on the next request.
    ban_attempt = 0;
}

bool AdsMainManagerController::show_bannerNetworks(std::string_view adnetwork_Name) {
    if (adnetwork_Name == "admob") {
        log("show admob network");
        return show_netowrk_banner_Admob();
    }
    if (adnetwork_Name == "fb") return show_netowrk_banner_FB();
    if (adnetwork_Name == "applovin") return show_netowrk_banner_ApLovin();
    return false;
}

bool AdsMainManagerController::show_netowrk_banner_Admob() {
    log("admob banner called");
    if (!is_admobbaner) {
        net::admobBannerLoad();
        return false;
    }
    event("ADShow Banner Admob");
    net::admobBannerShow();
    return true;
}

bool AdsMainManagerController::show_netowrk_banner_FB() {
    log("fb banner called");
    if (!is_facebookbaner) {
        net::fbBannerLoad();
        return false;
    }
    event("ADShow Banner Facebook");
    net::fbBannerShow();
    return true;
}

bool AdsMainManagerController::show_netowrk_banner_ApLovin() {
    if (!is_ApLovinbaner) return false;
    event("ADShow Banner Aplovin");
    net::appLovinBannerShow();
    return true;
}

void AdsMainManagerController::Load_Buitin_Banner() {
    if (HalvornAds::AD_DisableStartApp) return;
    event("NotATALL Banner");
}

void AdsMainManagerController::hide_Banner() {
    net::admobBannerHide();
    net::admobSmartBannerHide();
    if (is_facebookbaner && net::fbBannerShown()) {
        // A fresh Facebook banner starts loading for the next request.
        net::fbBannerDestroy();
        net::fbBannerLoad();
    }
    net::appLovinBannerHide();
}

// ---------------------------------------------------------------- rewarded video

bool AdsMainManagerController::cascadeFacebook() {
    if (net::fbVideoReady()) {
        event("RewardVideo Facebook");
        net::fbVideoShow();
        return true;
    }
    net::fbVideoLoad();
    return false;
}

bool AdsMainManagerController::cascadeUnity() {
    if (!net::unityVideoReady()) return false;
    event("RewardVideo Unity");
    net::unityVideoShow();
    return true;
}

bool AdsMainManagerController::cascadeAdmob() {
    if (net::admobVideoReady()) {
        event("RewardVideo Admob");
        net::admobVideoShow();
        return true;
    }
    net::admobVideoLoad();
    return false;
}

bool AdsMainManagerController::cascadeChartboost() {
    if (net::chartboostVideoReady()) {
        event("RewardVideo Chartboost");
        net::chartboostVideoShow();
        return true;
    }
    net::chartboostVideoLoad();
    return false;
}

bool AdsMainManagerController::cascadeStartApp() {
    if (net::startAppVideoReady()) {
        event("RewardVideo StartApp");
        net::startAppVideoShow();
        return true;
    }
    net::startAppVideoLoad();
    return false;
}

bool AdsMainManagerController::cascadeIronSource() {
    if (!net::ironSourceVideoReady()) return false;
    event("RewardVideo ironsource");
    net::ironSourceVideoShow();
    return true;
}

bool AdsMainManagerController::cascadeAppLovin() {
    if (net::appLovinVideoReady()) {
        event("RewardVideo Applovin");
        net::appLovinVideoShow();
        return true;
    }
    net::appLovinVideoLoad();
    return false;
}

void AdsMainManagerController::loadReward_VideoAd() {
    event("First RewardVideo Call");
    if (HalvornAds::VideoAd_RoundRobin) {
        cascadeFacebook() || cascadeUnity() || cascadeAdmob() || cascadeChartboost() || cascadeStartApp() ||
            cascadeIronSource() || cascadeAppLovin();
        return;
    }
    for (int position = 0;; ++position) {
        std::string name = get_adnetworkname(4, position);
        if (name == kNoName) break;
        if (show_VideoNetworks(name)) return;
    }
    Load_BuiltinVideo();
}

void AdsMainManagerController::Load_RewardedVideoAd() {
    removeall_rewardevent();
    event("First RewardVideo Call");
    cascadeFacebook() || cascadeUnity() || cascadeStartApp() || cascadeAdmob() || cascadeIronSource() ||
        cascadeAppLovin();
}

bool AdsMainManagerController::show_VideoNetworks(std::string_view adnetwork_Name) {
    if (adnetwork_Name == "admob") return show_netowrk_video_Admob();
    if (adnetwork_Name == "fb") return show_netowrk_video_FB();
    if (adnetwork_Name == "unityad") return show_netowrk_video_UnityAd();
    if (adnetwork_Name == "chartboost") return show_netowrk_video_Chartboost();
    if (adnetwork_Name == "ironsource") return show_netowrk_video_IronSource();
    if (adnetwork_Name == "applovin") return show_netowrk_video_Applovin();
    return false;
}

bool AdsMainManagerController::show_netowrk_video_Admob() { return cascadeAdmob(); }
bool AdsMainManagerController::show_netowrk_video_FB() { return cascadeFacebook(); }
bool AdsMainManagerController::show_netowrk_video_UnityAd() { return cascadeUnity(); }

bool AdsMainManagerController::show_netowrk_video_Chartboost() {
    if (net::chartboostVideoReady()) {
        event("ADShow Chartboost");
        net::chartboostVideoShow();
        return true;
    }
    net::chartboostVideoLoad();
    return false;
}

bool AdsMainManagerController::show_netowrk_video_IronSource() {
    log("show_netowrk_video_IronSource");
    if (!net::ironSourceVideoReady()) {
        log("NotAvailable");
        return false;
    }
    log("isRewardedVideoAvailable");
    event("RewardVideo ironsource");
    net::ironSourceVideoShow();
    return true;
}

bool AdsMainManagerController::show_netowrk_video_Applovin() { return cascadeAppLovin(); }

void AdsMainManagerController::Load_BuiltinVideo() {
    if (HalvornAds::AD_DisableStartApp) return;
    event("RewardVideo StartApp");
    net::startAppVideoLoad();
}

void AdsMainManagerController::give_Reward() {
    log("Manager Controller Give Reward.");
    event("Video Reward");
    if (!videocomplete.empty()) videocomplete.invoke();
    Request_RewardedVideoAd();
}

void AdsMainManagerController::Request_RewardedVideoAd() {
    auto word = [](bool b) { return std::string(b ? "True" : "False"); };
    const bool fb = net::fbVideoReady();
    const bool unity = net::unityVideoReady();
    const bool admob = net::admobVideoReady();
    const bool ironSource = net::ironSourceVideoReady();
    log("fb-" + word(fb) + "Un-" + word(unity) + "St-" + word(net::startAppVideoReady()) + "Ad-" + word(admob) +
        "Mp-irs" + word(ironSource));
    if (fb) return;
    net::fbVideoLoad();
    if (unity || admob) return;
    net::admobVideoLoad();
    if (ironSource || net::appLovinVideoReady()) return;
    net::appLovinVideoLoad();
}
