/*
 * Loads Audience Network rewarded videos through a chain of three placement ids and pays the
 * reward on completion. check1 and check2 hold the position in the chain, and the failure callback
 * moves it on and loads again. An ad replaced while still on screen moves to replacedOnScreen_, so
 * that its completion still counts, and leaves when a close callback finds it no longer showing.
 * ShowRewardedVideo either shows the loaded ad or starts a new chain.
 */
#include "adapters/AdsFB_RewardVideoController.h"

#include "mediation/AdsMainManagerController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"
#include "sdk/AdIDs.h"

using QelAdSdk::AdIDs;

AdsFB_RewardVideoController* AdsFB_RewardVideoController::instance = nullptr;

QEL_REGISTER_STATIC_RESET(AdsFB_RewardVideoController::resetStatics);

void AdsFB_RewardVideoController::resetStatics() { instance = nullptr; }

void AdsFB_RewardVideoController::awake() {
    instance = this;
    qel::engine().dontDestroyOnLoad(gameObject());
}

void AdsFB_RewardVideoController::start() {
    isLoaded = false;
    check1 = false;
    check2 = false;
    loadrewardedvideo();
}

void AdsFB_RewardVideoController::onDestroy() {
    if (rewardedVideoAd) rewardedVideoAd->Dispose();
    // Releases the replaced ads too, so no completion is delivered to them after this point.
    replacedOnScreen_.clear();
    if (instance == this) instance = nullptr;
}

void AdsFB_RewardVideoController::get_FBVideoid() {
    // Custom id first, then FBVideoID once check1 is set, then FBVideoID_All once both are set.
    const QelAdSdk::Text& id = !check1 ? AdIDs::FBVideoID_Custom : (!check2 ? AdIDs::FBVideoID : AdIDs::FBVideoID_All);
    interID = id.value_or("");
}

void AdsFB_RewardVideoController::loadrewardedvideo() {
    get_FBVideoid();
    // The previous object is not disposed; it stops being the current one.
    if (rewardedVideoAd && rewardedVideoAd->isShowing()) replacedOnScreen_.push_back(std::move(rewardedVideoAd));
    auto ad = std::make_shared<qel::audience::RewardedVideoAd>(interID);
    // If the old ad was moved to replacedOnScreen_ the member is null here; otherwise this
    // assignment drops its reference to the old ad.
    rewardedVideoAd = ad;
    ad->Register(gameObject());
    // The chain position is left where it is, so a plain loadrewardedvideo after a success repeats
    // the step that worked. LoadRewardedVideo is the call that rewinds it.
    ad->RewardedVideoAdDidLoad = [this] {
        qel::Log::write("RewardedVideo ad loaded.");
        isLoaded = true;
    };
    // Two failures advance the chain and reload; a third finds both flags set and leaves the
    // adapter idle until another call starts a load.
    ad->RewardedVideoAdDidFailWithError = [this](const std::string& error) {
        qel::Log::write("RewardedVideo ad failed to load with error: " + error);
        isLoaded = false;
        if (!check1) {
            check1 = true;
            loadrewardedvideo();
        } else if (!check2) {
            check2 = true;
            loadrewardedvideo();
        }
    };
    ad->RewardedVideoAdWillLogImpression = [] { qel::Log::write("RewardedVideo ad logged impression."); };
    ad->RewardedVideoAdDidClick = [] { qel::Log::write("RewardedVideo ad clicked."); };
    // Does not ask which object finished, so a replaced ad that completes pays in the same way as
    // the current one.
    ad->RewardedVideoAdComplete = [] {
        AdsMainManagerController::instance->give_Reward();
        qel::Log::write("RewardedVideo ad complete");
    };
    ad->RewardedVideoAdDidClose = [this] {
        qel::Log::write("RewardedVideo ad Close");
        // The library holds the closing object for the length of this call.
        std::erase_if(replacedOnScreen_, [](const auto& a) { return !a->isShowing(); });
    };
    ad->LoadAd();
}

void AdsFB_RewardVideoController::LoadRewardedVideo() {
    check1 = false;
    check2 = false;
    loadrewardedvideo();
}

void AdsFB_RewardVideoController::ShowRewardedVideo() {
    if (isLoaded) {
        if (rewardedVideoAd) rewardedVideoAd->Show();
        // One load allows one show. Nothing is reloaded here, so a following call finds the flag
        // clear and starts a load instead of showing.
        isLoaded = false;
    } else {
        check1 = false;
        check2 = false;
        loadrewardedvideo();
    }
}
