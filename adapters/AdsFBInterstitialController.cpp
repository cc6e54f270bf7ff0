/*
 * Keeps one Audience Network interstitial loading or ready and walks a chain of three placement
 * ids when loads fail. fb_idSelector picks the screen family, check1 and check2 pick the step
 * inside it, and loadinterstitial turns both into interID before it builds the ad. The load
 * callbacks drive the rest: success rewinds the chain, failure advances it and loads again.
 * LoadInterstitial and ShowInterstitial are the entries that restart the chain from its first
 * step.
 */
#include "adapters/AdsFBInterstitialController.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"
#include "sdk/AdIDs.h"

using QelAdSdk::AdIDs;

AdsFBInterstitialController* AdsFBInterstitialController::instance = nullptr;

QEL_REGISTER_STATIC_RESET(AdsFBInterstitialController::resetStatics);

void AdsFBInterstitialController::resetStatics() { instance = nullptr; }

namespace {

// First step while check1 is clear, second while only check1 is set, third once both are set.
const QelAdSdk::Text& step(bool check1, bool check2, const QelAdSdk::Text& custom, const QelAdSdk::Text& plain,
                           const QelAdSdk::Text& all) {
    if (!check1) return custom;
    if (!check2) return plain;
    return all;
}

}  // namespace

void AdsFBInterstitialController::awake() {
    instance = this;
    qel::engine().dontDestroyOnLoad(gameObject());
}

void AdsFBInterstitialController::start() {
    // The flags must be cleared before the load, because loadinterstitial reads check1 and check2
    // to choose the id.
    isLoaded = false;
    check1 = false;
    check2 = false;
    loadinterstitial();
}

void AdsFBInterstitialController::onDestroy() {
    if (interstitialAd) interstitialAd->Dispose();
    qel::Log::write("InterstitialAdTest was destroyed!");
    if (instance == this) instance = nullptr;
}

void AdsFBInterstitialController::get_FBInterid() {
    // With check1 set and check2 clear, for example, this yields FBInterID. An unset id becomes an
    // empty string.
    interID = step(check1, check2, AdIDs::FBInter_CustomID, AdIDs::FBInterID, AdIDs::FBInter_AllID).value_or("");
}

void AdsFBInterstitialController::get_FBInterid_Exit() {
    interID = step(check1, check2, AdIDs::FBInterExit_CustomID, AdIDs::FBInterExitID, AdIDs::FBInterExit_AllID).value_or("");
}

void AdsFBInterstitialController::get_FBInterid_Panel() {
    interID =
        step(check1, check2, AdIDs::FBInterPanel_CustomID, AdIDs::FBInterPanelID, AdIDs::FBInterPanel_AllID).value_or("");
}

void AdsFBInterstitialController::loadinterstitial() {
    if (interstitialAd) {
        qel::Log::write("DISPOSE");
        interstitialAd->Dispose();
    }
    // Any selector other than 1 or 2 falls through to the general family.
    if (fb_idSelector == 2) {
        get_FBInterid_Panel();
    } else if (fb_idSelector == 1) {
        get_FBInterid_Exit();
    } else {
        get_FBInterid();
    }
    auto ad = std::make_shared<qel::audience::InterstitialAd>(interID);
    interstitialAd = ad;
    ad->Register(gameObject());
    // Rewinding here means the load after a success begins again at the custom id, even if a later
    // step supplied this ad.
    ad->InterstitialAdDidLoad = [this] {
        qel::Log::write("Interstitial ad loaded.");
        isLoaded = true;
        check1 = false;
        check2 = false;
    };
    // The first failure sets check1 and retries with the second id, the next sets check2 and
    // retries with the third, and a failure with both set stops, so one chain makes at most three
    // loads. The log line comes before the retry because the retry overwrites interID.
    ad->InterstitialAdDidFailWithError = [this](const std::string& error) {
        isLoaded = false;
        qel::Log::write("Interstitial ad failed to load with error:-" + interID + "-:" + error);
        if (!check1) {
            check1 = true;
            loadinterstitial();
        } else if (!check2) {
            check2 = true;
            loadinterstitial();
        }
    };
    ad->InterstitialAdWillLogImpression = [] { qel::Log::write("Interstitial ad logged impression."); };
    ad->InterstitialAdDidClick = [] { qel::Log::write("Interstitial ad clicked."); };
    ad->interstitialAdActivityDestroyed = [] {
        qel::Log::write("Interstitial activity destroyed without being closed first.");
        qel::Log::write("Game should resume.");
    };
    ad->LoadAd();
}

void AdsFBInterstitialController::LoadInterstitial() {
    check1 = false;
    check2 = false;
    loadinterstitial();
}

void AdsFBInterstitialController::ShowInterstitial() {
    if (isLoaded) {
        qel::Log::write("show fb interestitial");
        // Cleared before the reload below, so that a true value can only come from a load that
        // finished after this show.
        isLoaded = false;
        if (interstitialAd) interstitialAd->Show();
    }
    check1 = false;
    check2 = false;
    loadinterstitial();
}
