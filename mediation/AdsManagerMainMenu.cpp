/*
 * Creates AdMob ad objects, wires their events to handlers and loads them. For banners and the
 * interstitial, a request replaces the old object, attaches handlers and calls LoadAd. The outcome
 * arrives later in a handler that sets a readiness flag, and the show methods read that flag. The
 * rewarded video reuses one library object and asks it directly whether it is loaded. start()
 * requests the rewarded video, the interstitial and the standard banner, while the smart and big
 * banners wait for an explicit request. Several handlers use AdsMainManagerController::instance
 * directly, so the manager must exist before their events arrive.
 */
#include "mediation/AdsManagerMainMenu.h"

#include "mediation/AdsMainManagerController.h"
#include "mediation/AdsUtils.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"
#include "promo/NativeAdPanelLink.h"
#include "sdk/AdIDs.h"
#include "sdk/HalvornAds.h"

using QelAdSdk::AdIDs;
using QelAdSdk::HalvornAds;
using qel::admob::AdPosition;
using qel::admob::AdRequest;
using qel::admob::AdSize;
using qel::admob::BannerView;

AdsManagerMainMenu* AdsManagerMainMenu::instance = nullptr;
std::shared_ptr<BannerView> AdsManagerMainMenu::bannerView;
std::shared_ptr<BannerView> AdsManagerMainMenu::nml_bannerView;
std::shared_ptr<BannerView> AdsManagerMainMenu::big_bannerView;
std::shared_ptr<qel::admob::InterstitialAd> AdsManagerMainMenu::InterstitialView;
std::shared_ptr<qel::admob::RewardBasedVideoAd> AdsManagerMainMenu::rewardBasedVideo;
bool AdsManagerMainMenu::IsBigBannerShowing = false;

QEL_REGISTER_STATIC_RESET(AdsManagerMainMenu::resetStatics);

// The static pointers outlive the component, so they are dropped here by hand. A rewardBasedVideo
// left from an earlier run, for example, would make request_rewardvideo() believe its handlers are
// already attached and skip them.
void AdsManagerMainMenu::resetStatics() {
    instance = nullptr;
    bannerView.reset();
    nml_bannerView.reset();
    big_bannerView.reset();
    InterstitialView.reset();
    rewardBasedVideo.reset();
    IsBigBannerShowing = false;
}

namespace {

// Whatever is not TOP becomes Bottom, which is also the answer while no AdsUtils instance exists.
AdPosition edgePosition() {
    return AdsUtils::bannerPosition() == AdsUtils::BannerPosition::TOP ? AdPosition::Top : AdPosition::Bottom;
}

AdPosition bigPosition() {
    return AdsUtils::bigBannerPosition() == AdsUtils::BIGBannerPosition::RIGHT ? AdPosition::TopRight
                                                                                : AdPosition::TopLeft;
}

// An id that is not set becomes an empty string, so the ad object is still created.
std::string unit(const QelAdSdk::Text& id) { return id.value_or(""); }

}  // namespace

void AdsManagerMainMenu::awake() {
    instance = this;
    // Keeps the object across scene loads, so the handlers below, which capture this, still have a
    // live component when a load finishes in a later scene.
    qel::engine().dontDestroyOnLoad(gameObject());
}

void AdsManagerMainMenu::start() {
    is_admobban_show = false;
    check_interestitialAdmob = false;
    check_VideoAdmob = false;
    request_rewardvideo();
    // Both flags must be set before the interstitial request, because interstitialUnit() reads
    // them. With both true it picks the plain unit.
    check1 = true;
    check2 = true;
    Request_AdmobInterestitial();
    request_normal_banner();
}

void AdsManagerMainMenu::onDestroy() {
    // If another component has since taken over instance, destroying this one must not clear the
    // newer pointer.
    if (instance == this) instance = nullptr;
}

// ---- banners

void AdsManagerMainMenu::request_normal_banner() {
    if (!HalvornAds::AdmobFill) return;
    // A loaded banner is reused: hiding it leaves checknormalbanner true, so a later request shows
    // it at once with no new load. The flag goes back to false only when a load fails.
    if (checknormalbanner) {
        show_normal_banner();
        return;
    }
    qel::Log::write("request to normal banner");
    // Reached while no loaded banner is held, which includes a load still in progress. A second
    // request in that time discards the pending banner and starts over.
    if (nml_bannerView) nml_bannerView->Destroy();
    // The screen edge is read only at creation, so a changed AdsUtils setting takes effect with
    // the next banner built here.
    nml_bannerView = std::make_shared<BannerView>(unit(AdIDs::AdmobNormalBannerID), AdSize::Banner, edgePosition());
    // Handlers are attached before LoadAd so that no outcome can arrive unheard.
    nml_bannerView->OnAdLoaded.add([this] { Normal_HandleAdLoaded(); }, this);
    nml_bannerView->OnAdFailedToLoad.add([this](std::string m) { Normal_HandleAdFailedToLoad(m); }, this);
    nml_bannerView->OnAdClosed.add([this] { Normal_HandleAdClosed(); }, this);
    nml_bannerView->OnAdLeavingApplication.add([this] { Normal_HandleAdLeftApplication(); }, this);
    nml_bannerView->LoadAd(AdRequest{});
}

void AdsManagerMainMenu::show_normal_banner() {
    // When nothing is loaded this returns before is_admobban_show is set, so a banner that
    // finishes loading afterwards stays hidden until the next show call.
    if (!HalvornAds::AdmobFill || !checknormalbanner) return;
    is_admobban_show = true;
    if (nml_bannerView) nml_bannerView->Show();
}

void AdsManagerMainMenu::hide_normal_banner() {
    if (!HalvornAds::AdmobFill) return;
    // Cleared even if there is no banner object, since BannerRotation::onScreen() reads this flag
    // to decide whether a new request may go ahead.
    is_admobban_show = false;
    if (nml_bannerView) nml_bannerView->Hide();
}

void AdsManagerMainMenu::request_smart_banner() {
    if (!HalvornAds::AdmobFill) return;
    // Same reuse rule as the standard banner, but with its own flag, and without a record of
    // whether the banner is meant to be on screen.
    if (checksmartbanner) {
        showsmartbanner();
        return;
    }
    qel::Log::write("request to smart banner");
    if (bannerView) bannerView->Destroy();
    bannerView = std::make_shared<BannerView>(unit(AdIDs::AdmobBannerID), AdSize::SmartBanner, edgePosition());
    bannerView->OnAdLoaded.add([this] { HandleAdLoaded(); }, this);
    bannerView->OnAdFailedToLoad.add([this](std::string m) { HandleAdFailedToLoad(m); }, this);
    bannerView->OnAdClosed.add([this] { HandleAdClosed(); }, this);
    bannerView->OnAdLeavingApplication.add([this] { HandleAdLeftApplication(); }, this);
    bannerView->LoadAd(AdRequest{});
}

void AdsManagerMainMenu::showsmartbanner() {
    if (!HalvornAds::AdmobFill || !checksmartbanner) return;
    if (bannerView) bannerView->Show();
}

void AdsManagerMainMenu::hidebanner() {
    // Needs only an existing object, not a loaded one, so it can also be called while the load is
    // still running.
    if (!HalvornAds::AdmobFill || !bannerView) return;
    bannerView->Hide();
}

void AdsManagerMainMenu::request_Big_banner() {
    if (!HalvornAds::AdmobFill) return;
    if (checkbigbanner) {
        show_Big_banner();
        return;
    }
    qel::Log::write("request to big banner");
    if (big_bannerView) big_bannerView->Destroy();
    big_bannerView = std::make_shared<BannerView>(unit(AdIDs::AdmobBigBannerID), AdSize::MediumRectangle, bigPosition());
    big_bannerView->OnAdLoaded.add([this] { BigHandleAdLoaded(); }, this);
    big_bannerView->OnAdFailedToLoad.add([this](std::string m) { BigHandleAdFailedToLoad(m); }, this);
    big_bannerView->OnAdClosed.add([this] { BigHandleAdClosed(); }, this);
    big_bannerView->OnAdLeavingApplication.add([this] { BigHandleAdLeftApplication(); }, this);
    big_bannerView->LoadAd(AdRequest{});
}

void AdsManagerMainMenu::show_Big_banner() {
    // Set ahead of the readiness check, so the wish is recorded even when no big banner has loaded
    // yet.
    IsBigBannerShowing = true;
    if (!checkbigbanner) return;
    // The manager takes its banners down before the big one appears.
    AdsMainManagerController::instance->hide_Banner();
    if (big_bannerView) big_bannerView->Show();
}

void AdsManagerMainMenu::hide_Big_banner() {
    qel::Log::write("hide big banner");
    if (big_bannerView) big_bannerView->Hide();
}

// ---- banner handlers

void AdsManagerMainMenu::Normal_HandleAdLoaded() {
    checknormalbanner = true;
    // Mirrors the outcome into the manager's flag, which the failure handler sets back to false.
    AdsMainManagerController::instance->is_admobbaner = true;
    // A banner loaded in the background stays hidden until a walk shows it.
    if (!is_admobban_show) hide_normal_banner();
    qel::Log::write("HandleAdLoaded event received.");
}

void AdsManagerMainMenu::Normal_HandleAdFailedToLoad(const std::string& message) {
    checknormalbanner = false;
    AdsMainManagerController::instance->is_admobbaner = false;
    // Besides hiding the view this clears is_admobban_show, so BannerRotation no longer counts
    // AdMob as on screen and the next request can try the networks again.
    hide_normal_banner();
    qel::Log::write("HandleFailedToReceiveAd event received with message: " + message);
}

void AdsManagerMainMenu::Normal_HandleAdClosed() { qel::Log::write("HandleAdClosed event received"); }

void AdsManagerMainMenu::Normal_HandleAdLeftApplication() { qel::Log::write("HandleAdLeftApplication event received"); }

void AdsManagerMainMenu::HandleAdLoaded() {
    checksmartbanner = true;
    qel::Log::write("HandleAdLoaded event received.");
}

void AdsManagerMainMenu::HandleAdFailedToLoad(const std::string& message) {
    qel::Log::write("HandleFailedToReceiveAd event received with message: " + message);
}

void AdsManagerMainMenu::HandleAdClosed() { qel::Log::write("HandleAdClosed event received"); }

void AdsManagerMainMenu::HandleAdLeftApplication() { qel::Log::write("HandleAdLeftApplication event received"); }

void AdsManagerMainMenu::BigHandleAdLoaded() {
    checkbigbanner = true;
    // A finished load counts as showing without a call to show_Big_banner(), so the manager's
    // banners are hidden here too.
    IsBigBannerShowing = true;
    AdsMainManagerController::instance->hide_Banner();
    qel::Log::write("BigHandleAdLoaded event received.");
}

void AdsManagerMainMenu::BigHandleAdFailedToLoad(const std::string& message) {
    checkbigbanner = false;
    qel::Log::write("BigHandleFailedToReceiveAd event received with message: " + message);
    // No panel may be open when the failure arrives; then the log entry is all that happens.
    NativeAdPanelLink* panel = NativeAdPanelLink::current;
    if (!panel) return;
    // Recorded before the branch so the panel knows AdMob has failed. The GIF is used once
    // Facebook has failed as well; otherwise the panel goes on with its own routine.
    panel->admobFail = true;
    if (panel->fbFail) {
        panel->showGif();
    } else {
        // Run by the panel rather than by this adapter, so that it ends with the panel it refers to.
        panel->startRoutine(panel->ReadyToNative());
    }
}

void AdsManagerMainMenu::BigHandleAdClosed() { qel::Log::write("BigHandleAdClosed event received"); }

void AdsManagerMainMenu::BigHandleAdLeftApplication() { qel::Log::write("BigHandleAdLeftApplication event received"); }

// ---- interstitial

std::string AdsManagerMainMenu::interstitialUnit() const {
    // check1 is tested first, so it wins when both flags are false. Both false gives Custom, only
    // check2 false gives High, both true gives the plain unit.
    if (!check1) return unit(AdIDs::AdmobInter_CustomID);
    if (!check2) return unit(AdIDs::AdmobInter_HighID);
    return unit(AdIDs::AdmobInterID);
}

void AdsManagerMainMenu::request_interestitial() {
    // Skips the Custom and High units, so this entry point asks for the plain unit directly.
    check1 = true;
    check2 = true;
    Request_AdmobInterestitial();
}

void AdsManagerMainMenu::Request_AdmobInterestitial() {
    // A loaded interstitial is kept until it is shown, so callers wanting a new one must clear
    // check_interestitialAdmob first.
    if (!HalvornAds::AdmobFill || check_interestitialAdmob) return;
    if (InterstitialView) InterstitialView->Destroy();
    // An AdMob interstitial object serves a single show, so each load gets a new one.
    InterstitialView = std::make_shared<qel::admob::InterstitialAd>(interstitialUnit());
    InterstitialView->OnAdClosed.add([this] { Interstitial_HandleAdClosed(); }, this);
    InterstitialView->OnAdFailedToLoad.add([this](std::string m) { Interstitial_HandleAdFailedToLoad(m); }, this);
    InterstitialView->OnAdLoaded.add([this] { Interstitial_HandleAdLoaded(); }, this);
    InterstitialView->OnAdOpening.add([this] { Interstitial_HandleAdOpened(); }, this);
    InterstitialView->LoadAd(AdRequest{});
}

void AdsManagerMainMenu::Interstitial_HandleAdLoaded() {
    check_interestitialAdmob = true;
    qel::Log::write("Interstitial_HandleAdLoaded event received.");
}

void AdsManagerMainMenu::Interstitial_HandleAdFailedToLoad(const std::string&) {
    check_interestitialAdmob = false;
    // Steps to the next unit by raising one flag per failure. Starting with both false, Custom
    // fails and check1 turns true, High fails and check2 turns true, then the plain unit is tried.
    // If that fails too, neither branch applies and the retries stop, so a failing network cannot
    // cause an endless loop.
    if (!check1) {
        check1 = true;
        Request_AdmobInterestitial();
    } else if (!check2) {
        check2 = true;
        Request_AdmobInterestitial();
    }
}

void AdsManagerMainMenu::Interstitial_HandleAdOpened() {
    check_interestitialAdmob = false;
    qel::Log::write("Interestital_HandleAdClosing event received");
}

void AdsManagerMainMenu::Interstitial_HandleAdClosed() { qel::Log::write("Interstitial_HandleAdClosed event received"); }

void AdsManagerMainMenu::show_interestitial() {
    qel::Log::write("show Admob interestitial");
    if (!check_interestitialAdmob) return;
    if (InterstitialView) InterstitialView->Show();
    // Must be cleared before the request below, which returns at once while the flag is set.
    check_interestitialAdmob = false;
    check1 = true;
    check2 = true;
    // The next one loads while this one is on screen.
    Request_AdmobInterestitial();
}

// ---- rewarded video

void AdsManagerMainMenu::request_rewardvideo() {
    if (!HalvornAds::AdmobFill || check_VideoAdmob) return;
    // Taken before the assignment on the next line, after which the pointer no longer tells
    // whether this is the first call.
    const bool first = !rewardBasedVideo;
    rewardBasedVideo = qel::admob::RewardBasedVideoAd::Instance();
    if (first) {
        // Attached once for the run, so each library event reaches each handler once.
        rewardBasedVideo->OnAdLoaded.add([this] { RewardBasedVideo_OnAdLoaded(); }, this);
        rewardBasedVideo->OnAdFailedToLoad.add([this](std::string m) { RewardBasedVideo_OnAdFailedToLoad(m); }, this);
        rewardBasedVideo->OnAdOpening.add([this] { RewardBasedVideo_OnAdOpening(); }, this);
        rewardBasedVideo->OnAdRewarded.add([this](qel::admob::Reward r) { RewardBasedVideo_OnAdRewarded(r); }, this);
    }
    rewardBasedVideo->LoadAd(AdRequest{}, unit(AdIDs::AdmobVideoID));
}

void AdsManagerMainMenu::RewardBasedVideo_OnAdLoaded() {
    check_VideoAdmob = true;
    qel::Log::write("onvideo load");
}

void AdsManagerMainMenu::RewardBasedVideo_OnAdFailedToLoad(const std::string&) {
    // There is no retry here; the cleared flag lets the next request_rewardvideo() call load
    // again.
    check_VideoAdmob = false;
    qel::Log::write("onvideo failedtoload");
}

void AdsManagerMainMenu::RewardBasedVideo_OnAdOpening() { qel::Log::write("onvideo adopened"); }

void AdsManagerMainMenu::RewardBasedVideo_OnAdRewarded(const qel::admob::Reward&) {
    qel::Log::write("onvideo give reward");
    // The reward's type and amount from AdMob are ignored; the manager alone decides what is
    // given.
    AdsMainManagerController::instance->give_Reward();
}

void AdsManagerMainMenu::showrewardvideo() {
    // Asks the library itself instead of trusting check_VideoAdmob, which only guards against
    // repeated requests.
    if (!HalvornAds::AdmobFill || !rewardBasedVideo || !rewardBasedVideo->IsLoaded()) return;
    rewardBasedVideo->Show();
    // Opens the guard in request_rewardvideo(). No new video is loaded here, so a caller has to
    // request the next one.
    check_VideoAdmob = false;
}
