/*
 * Offers a rewarded video to one network after another, in a fixed cascade or in the configured
 * order, and stops at the first that shows one. When nothing is ready, the order walk turns to the
 * manager's built-in video, while a cascade just reports the request unserved. Paying out a reward
 * also asks the manager for the next video.
 */
#include "mediation/RewardedCascade.h"

#include <span>
#include <string>

#include "mediation/AdNetworkTable.h"
#include "mediation/NetworkOrder.h"
#include "mediation/PlacementTrace.h"
#include "platform/engine/Log.h"
#include "sdk/HalvornAds.h"

using QelAdSdk::HalvornAds;

namespace {

constexpr int kRewardedPlacement = 4;

constexpr AdNetwork kCascade[] = {AdNetwork::Facebook,   AdNetwork::Unity,    AdNetwork::Admob,
                                  AdNetwork::Chartboost, AdNetwork::StartApp, AdNetwork::IronSource,
                                  AdNetwork::AppLovin};
// Unlike kCascade, this order leaves Chartboost out and tries StartApp before AdMob.
constexpr AdNetwork kOlderCascade[] = {AdNetwork::Facebook, AdNetwork::Unity,      AdNetwork::StartApp,
                                       AdNetwork::Admob,    AdNetwork::IronSource, AdNetwork::AppLovin};

const AdNetworkCalls& video(AdNetwork network) { return AdNetworkTable::at(AdKind::RewardedVideo, network); }

// Each step ends the cascade when its network shows a video; there is no fallback.
void cascade(const AdsMainManagerController& manager, std::span<const AdNetwork> order) {
    for (AdNetwork network : order) {
        if (video(network).offer(manager, video(network).cycleEvent)) return;
    }
    PlacementTrace::unserved("no network of the cascade had a video ready");
}

}  // namespace

std::span<const AdNetwork> RewardedCascade::cascadeOrder() { return kCascade; }

void RewardedCascade::request() {
    PlacementTrace::requested(Placement::RewardedVideo);
    HalvornAds::SendAnalyticsEvent("First RewardVideo Call");
    if (HalvornAds::VideoAd_RoundRobin) {
        cascade(manager_, kCascade);
        return;
    }
    // The order is walked once, where an interstitial request walks its own up to three times.
    const bool shown = NetworkOrder::walk(kRewardedPlacement, [this](const std::string& token) {
        return AdNetworkTable::dispatch(AdKind::RewardedVideo, manager_, token);
    });
    // An empty order ends here too, since its walk answers false at once.
    if (!shown) manager_.Load_BuiltinVideo();
}

void RewardedCascade::olderCascade() {
    manager_.removeall_rewardevent();
    PlacementTrace::requested(Placement::RewardedVideo);
    HalvornAds::SendAnalyticsEvent("First RewardVideo Call");
    cascade(manager_, kOlderCascade);
}

void RewardedCascade::builtin() {
    PlacementTrace::unserved(HalvornAds::AD_DisableStartApp
                                 ? "no network had a video ready (StartApp, switched off, is not asked)"
                                 : "no network had a video ready; StartApp's video is asked to load");
    PlacementTrace::fellBack(FallbackStage::BuiltinVideo);
    // The fallback stage is reported before this check, so an observer hears of it even when
    // StartApp is switched off.
    if (HalvornAds::AD_DisableStartApp) return;
    HalvornAds::SendAnalyticsEvent("RewardVideo StartApp");
    video(AdNetwork::StartApp).load();
}

void RewardedCascade::giveReward() {
    qel::Log::write("Manager Controller Give Reward.");
    HalvornAds::SendAnalyticsEvent("Video Reward");
    // With no handler attached the event is skipped, yet the next video is still requested.
    if (!AdsMainManagerController::videocomplete.empty()) AdsMainManagerController::videocomplete.invoke();
    manager_.Request_RewardedVideoAd();
}

void RewardedCascade::preload() {
    auto ready = [this](AdNetwork network) { return video(network).ready(manager_); };
    auto word = [](bool b) { return std::string(b ? "True" : "False"); };
    // These states are read before any load is asked for, so the log shows what the decisions
    // below use; StartApp's state is logged but decides nothing.
    const bool fb = ready(AdNetwork::Facebook);
    const bool unity = ready(AdNetwork::Unity);
    const bool admob = ready(AdNetwork::Admob);
    const bool ironSource = ready(AdNetwork::IronSource);
    qel::Log::write("fb-" + word(fb) + "Un-" + word(unity) + "St-" + word(ready(AdNetwork::StartApp)) +
                    "Ad-" + word(admob) + "Mp-irs" + word(ironSource));
    // Each check ends the chain once enough is ready. With only Unity ready, Facebook is asked to
    // load and nothing else; with nothing ready, Facebook, AdMob and AppLovin are all asked.
    if (fb) return;
    video(AdNetwork::Facebook).load();
    if (unity || admob) return;
    video(AdNetwork::Admob).load();
    if (ironSource || ready(AdNetwork::AppLovin)) return;
    video(AdNetwork::AppLovin).load();
}
