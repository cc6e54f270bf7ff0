/*
 * Connects Chartboost to the mediation layer. Awake publishes the component and creates the
 * library session, start subscribes to video completion and asks for the first two ads, and later
 * calls cache or show at the default location. No readiness flag is kept here: the availability,
 * cache and show methods ask the library each time. A finished video comes back through the
 * subscription and ends in the main manager's give_Reward.
 */
#include "adapters/AdsChartboostController.h"

#include "mediation/AdsMainManagerController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"
#include "sdk/AdIDs.h"

using QelAdSdk::AdIDs;
using qel::chartboost::CBLocation;
using qel::chartboost::Chartboost;

AdsChartboostController* AdsChartboostController::instance = nullptr;

QEL_REGISTER_STATIC_RESET(AdsChartboostController::resetStatics);

void AdsChartboostController::resetStatics() { instance = nullptr; }

void AdsChartboostController::awake() {
    instance = this;
    qel::engine().dontDestroyOnLoad(gameObject());
    // An unset id goes in as an empty string. The session is created here so that it exists before
    // start makes its first cache requests.
    Chartboost::CreateWithAppId(AdIDs::ChartAppID.value_or(""), AdIDs::ChartSignID.value_or(""));
}

void AdsChartboostController::start() {
    Chartboost::setAutoCacheAds(true);
    // The returned number lets onDisable remove exactly this handler, while passing this as owner
    // lets onDestroy remove by owner. The lambda captures this, so the subscription must not
    // outlive the component.
    completionHandler_ = Chartboost::didCompleteRewardedVideo().add(
        [this](CBLocation location, int reward) { didCompleteRewardedVideo(location, reward); }, this);
    cacherewardedvideo();
    casheinstertital();
}

void AdsChartboostController::onDisable() {
    Chartboost::didCompleteRewardedVideo().remove(completionHandler_);
    completionHandler_ = 0;
}

void AdsChartboostController::onDestroy() {
    Chartboost::didCompleteRewardedVideo().removeOwner(this);
    // A newer component may have taken over in its own awake; the comparison keeps that one
    // published.
    if (instance == this) instance = nullptr;
}

bool AdsChartboostController::is_Chartboost_interestAvailable() { return Chartboost::hasInterstitial(CBLocation::Default); }

bool AdsChartboostController::is_Chartboost_VideoAvailable() { return Chartboost::hasRewardedVideo(CBLocation::Default); }

void AdsChartboostController::casheinstertital() {
    qel::Log::write(" cache chartboost Called");
    if (Chartboost::hasInterstitial(CBLocation::Default)) {
        qel::Log::write(" NO CACHE");
        return;
    }
    qel::Log::write(" cache chartboost CBLocation Default");
    Chartboost::cacheInterstitial(CBLocation::Default);
}

void AdsChartboostController::cacherewardedvideo() {
    if (!Chartboost::hasRewardedVideo(CBLocation::Default)) Chartboost::cacheRewardedVideo(CBLocation::Default);
}

void AdsChartboostController::showinstertitial() {
    qel::Log::write("show chartboost interestitial");
    if (Chartboost::hasInterstitial(CBLocation::Default)) Chartboost::showInterstitial(CBLocation::Default);
}

void AdsChartboostController::showrewardedvideo() {
    if (Chartboost::hasRewardedVideo(CBLocation::Default)) Chartboost::showRewardedVideo(CBLocation::Default);
}

void AdsChartboostController::didCompleteRewardedVideo(CBLocation, int) {
    // Location and amount are ignored, so a completion is one give_Reward call whatever number the
    // library reports.
    AdsMainManagerController::instance->give_Reward();
}
