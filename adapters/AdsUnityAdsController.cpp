/*
 * Shows Unity Ads interstitials and rewarded videos from routines that wait for the placement to
 * become ready. A show call starts its routine and returns at once; the routine polls, fetches the
 * placement content and shows it if possible. The result later travels through the static instance
 * to a handler, where a finished rewarded video calls give_Reward. Initialisation in start is
 * skipped on unsupported platforms.
 */
#include "adapters/AdsUnityAdsController.h"

#include "mediation/AdsMainManagerController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"
#include "sdk/AdIDs.h"

using QelAdSdk::AdIDs;
using qel::unityads::Advertisement;
using qel::unityads::Monetization;
using qel::unityads::ShowResult;

AdsUnityAdsController* AdsUnityAdsController::instance = nullptr;

QEL_REGISTER_STATIC_RESET(AdsUnityAdsController::resetStatics);

void AdsUnityAdsController::resetStatics() { instance = nullptr; }

void AdsUnityAdsController::awake() {
    instance = this;
    qel::engine().dontDestroyOnLoad(gameObject());
}

void AdsUnityAdsController::start() {
    if (!Advertisement::isSupported()) return;
    qel::Log::write("******************initialize*********************");
    // In Unity Ads the second argument is the test mode switch, so false asks for live ads. An
    // unset id is passed as an empty string.
    Advertisement::Initialize(AdIDs::UnityAdID.value_or(""), false);
}

void AdsUnityAdsController::onDestroy() {
    if (instance == this) instance = nullptr;
}

// Asks the library on each call, so the answer can change between this check and a later show.
bool AdsUnityAdsController::is_unityadready() { return Advertisement::IsReady("video"); }

bool AdsUnityAdsController::is_unityrewardvideo_Available() { return Advertisement::IsReady("rewardedVideo"); }

void AdsUnityAdsController::show_interestAd() {
    qel::Log::write("show unity interestitial");
    startRoutine(ShowAdWhenReady());
}

void AdsUnityAdsController::ShowRewardedAd() { startRoutine(WaitForAd()); }

// Readiness is tested before the first wait, so an ad that is already there is shown without
// delay. Otherwise it is noticed up to about a quarter of a second late. The loop has no time
// limit.
qel::Routine AdsUnityAdsController::ShowAdWhenReady() {
    while (!Advertisement::IsReady("video")) co_await qel::WaitForSeconds{0.25};
    auto content = Monetization::GetPlacementContent("video");
    // Being ready does not guarantee showable content. In that case the routine ends quietly and
    // no result handler runs.
    if (!content.showable()) co_return;
    // The result arrives after the video; it goes to whichever adapter is current then.
    content.Show([](ShowResult r) {
        if (instance) instance->HandleInterstitialResult(r);
    });
}

// Works like ShowAdWhenReady but polls every frame, so a waiting player sees the video as soon as
// it is ready.
qel::Routine AdsUnityAdsController::WaitForAd() {
    while (!Advertisement::IsReady("rewardedVideo")) co_await qel::NextFrame{};
    auto content = Monetization::GetPlacementContent("rewardedVideo");
    if (!content.showable()) co_return;
    // Captures nothing, so the callback cannot reach a destroyed component. If no adapter is
    // current when the result arrives, the result is dropped and no reward is given.
    content.Show([](ShowResult r) {
        if (instance) instance->HandleRewardResult(r);
    });
}

void AdsUnityAdsController::HandleInterstitialResult(ShowResult result) {
    qel::Log::write("HandleInterstitialResult");
    switch (result) {
        case ShowResult::Failed: qel::Log::write("The unity ad failed to be shown."); break;
        case ShowResult::Skipped: qel::Log::write("The unity ad was skipped before reaching the end."); break;
        case ShowResult::Finished: qel::Log::write("The unity ad was successfully shown."); break;
    }
}

void AdsUnityAdsController::HandleRewardResult(ShowResult result) {
    qel::Log::write("HandleRewardResult");
    switch (result) {
        case ShowResult::Failed: qel::Log::write("The unity reward ad failed to be shown."); break;
        case ShowResult::Skipped: qel::Log::write("The unity reward ad was skipped before reaching the end."); break;
        // The only result that pays; a failed or skipped video is just logged.
        case ShowResult::Finished:
            qel::Log::write("The unity reward ad was successfully shown.");
            AdsMainManagerController::instance->give_Reward();
            break;
    }
}
