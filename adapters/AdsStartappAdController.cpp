/*
 * Drives StartApp through four listener objects that start creates and the component keeps for
 * reuse in later requests. Full-page ads are loaded ahead: start requests the first and each show
 * requests the next, with the listener recording the outcome in is_interstAvailable. Rewarded
 * videos are not held back, because their load listener shows them on arrival. The reward comes
 * from the separate video listener, which calls the main manager's give_Reward.
 */
#include "adapters/AdsStartappAdController.h"

#include "mediation/AdsMainManagerController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"
#include "sdk/HalvornAds.h"

using QelAdSdk::HalvornAds;
using qel::startapp::AdType;
using qel::startapp::StartAppWrapper;

AdsStartappAdController* AdsStartappAdController::instance = nullptr;

QEL_REGISTER_STATIC_RESET(AdsStartappAdController::resetStatics);

void AdsStartappAdController::resetStatics() { instance = nullptr; }

namespace {

// The listeners reach the adapter through its instance, so one that outlives it does nothing.
struct FullPageListener : qel::startapp::IAdEventListener {
    void onReceiveAd() override {
        if (auto* a = AdsStartappAdController::instance) a->is_interstAvailable = true;
        qel::Log::write("Ad received");
    }
    void onFailedToReceiveAd() override {
        if (auto* a = AdsStartappAdController::instance) a->is_interstAvailable = false;
        qel::Log::write("Ad failed to receive");
    }
};

// Makes request_rewardvideoad enough to put a video on screen, with no later show call needed. It
// never touches the adapter's flags.
struct RewardedLoadListener : qel::startapp::IAdEventListener {
    void onReceiveAd() override {
        // A rewarded video is shown the moment it arrives, wherever the player is by then.
        StartAppWrapper::showAd();
        qel::Log::write("Ad received reward video");
    }
    void onFailedToReceiveAd() override { qel::Log::write("Ad failed to receive rewardvideo"); }
};

// The reward depends on the video being completed; displaying, hiding or clicking an ad goes to
// DisplayListener, which only logs.
struct VideoListener : qel::startapp::IVideoListener {
    void onVideoCompleted() override {
        AdsMainManagerController::instance->give_Reward();
        qel::Log::write("Rewarded Video Completed");
    }
};

struct DisplayListener : qel::startapp::IAdDisplayListener {
    void adDisplayed() override { qel::Log::write("Ad Displayed"); }
    void adHidden() override { qel::Log::write("Ad Hidden"); }
    void adClicked() override { qel::Log::write("Ad Clicked"); }
};

}  // namespace

void AdsStartappAdController::awake() {
    instance = this;
    qel::engine().dontDestroyOnLoad(gameObject());
}

void AdsStartappAdController::start() {
    // The listeners must exist before the registration and the first load below, which hand them
    // to the library.
    adEventListener = std::make_shared<FullPageListener>();
    adEventListenervideo = std::make_shared<RewardedLoadListener>();
    videoListener = std::make_shared<VideoListener>();
    adDisplayListener = std::make_shared<DisplayListener>();
    // Registered once for the whole wrapper, unlike the load listeners, which go along with each
    // request.
    StartAppWrapper::setVideoListener(videoListener);
    is_interstAvailable = false;
    is_videoAvailble = false;
    // Only the load depends on the disable switch. The listeners are created either way, so they
    // are ready if the switch is off by the time of a later request.
    if (!HalvornAds::AD_DisableStartApp) StartAppWrapper::loadAd(AdType::FULLPAGE, adEventListener);
}

void AdsStartappAdController::onDestroy() {
    // From here on the full-page listener finds a null instance and only logs, unless a newer
    // component has already taken the slot.
    if (instance == this) instance = nullptr;
}

void AdsStartappAdController::request_interstad() {
    if (HalvornAds::AD_DisableStartApp) return;
    StartAppWrapper::loadAd(AdType::FULLPAGE, adEventListener);
}

void AdsStartappAdController::show_interestitialad() {
    if (HalvornAds::AD_DisableStartApp) return;
    // The availability flag is not read here; a caller that needs to know whether an ad has
    // arrived must check it first.
    StartAppWrapper::showAd(adDisplayListener);
    // Asks for the next full-page ad straight away, so it can load while the current one is being
    // watched.
    StartAppWrapper::loadAd(AdType::FULLPAGE, adEventListener);
}

void AdsStartappAdController::request_rewardvideoad() {
    if (HalvornAds::AD_DisableStartApp) return;
    StartAppWrapper::loadAd(AdType::REWARDED_VIDEO, adEventListenervideo);
}

void AdsStartappAdController::show_rewardad() {
    if (HalvornAds::AD_DisableStartApp) return;
    StartAppWrapper::showAd(adDisplayListener);
    is_videoAvailble = false;
}
