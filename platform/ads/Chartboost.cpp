/*
 * Keeps one ad slot for interstitials and one for rewarded videos and runs both through the same
 * cache and show helpers, which tell them apart by the format string. A cache request becomes a
 * sandbox load whose callback fills the slot; a show empties it and hands the ad to the sandbox.
 * The location argument is ignored, so a slot serves the whole process.
 */
#include "platform/ads/Chartboost.h"

#include "platform/ads/AdSandbox.h"
#include "platform/engine/StaticReset.h"

namespace qel::chartboost {

namespace {

constexpr const char* kNetwork = "chartboost";
// What the network reports as the reward of a completed video; the game ignores it.
constexpr int kRewardAmount = 10;

struct Kind {
    bool cached = false;
    bool caching = false;
};

struct State {
    bool autoCache = false;
    Kind interstitial, rewarded;
    Event<CBLocation, int> completed;
};

State& state() {
    static State s;
    return s;
}

QEL_REGISTER_STATIC_RESET([] { state() = State{}; });

// Only the first letter is tested: "rewarded" picks the rewarded slot and any other text the
// interstitial one.
Kind& kindOf(const char* format) { return format[0] == 'r' ? state().rewarded : state().interstitial; }

void cache(const char* format) {
    Kind& k = kindOf(format);
    if (k.cached || k.caching) {
        // The library answers a repeated request from its cache; it is still a call into the network.
        AdSandbox::recordCoalescedLoad(kNetwork, format);
        return;
    }
    k.caching = true;
    // The callback keeps the raw pointer until the load answers, so format must be a string
    // literal. An unfilled load clears both flags, which lets the next request load again.
    AdSandbox::load(kNetwork, format, std::nullopt, {}, [format](bool filled, const std::string&) {
        Kind& q = kindOf(format);
        q.caching = false;
        q.cached = filled;
    });
}

void show(const char* format) {
    AdSandbox::record(kNetwork, format, "show");
    Kind& k = kindOf(format);
    if (!k.cached) return;
    // Emptied before the outcome is known: a failed show also uses up the ad, and the refill is
    // not taken for a repeated request.
    k.cached = false;
    const bool rewarded = format[0] == 'r';
    const RewardOutcome outcome = rewarded ? AdSandbox::nextRewardOutcome(kNetwork, format) : RewardOutcome::Complete;
    auto refill = [format] {
        if (state().autoCache) cache(format);
    };
    if (outcome == RewardOutcome::Fail) {
        AdSandbox::showFailed(kNetwork, format, "Show failed", refill);
        return;
    }
    AdSandbox::present(kNetwork, format, refill, [rewarded, outcome] {
        // Interstitials carry the outcome Complete too, so without the first test they would raise
        // the reward event.
        if (!rewarded || outcome != RewardOutcome::Complete) return;
        AdSandbox::record(kNetwork, "rewarded", "reward");
        state().completed.invoke(CBLocation::Default, kRewardAmount);
    });
}

}  // namespace

void Chartboost::CreateWithAppId(const std::string&, const std::string&) {}
void Chartboost::setAutoCacheAds(bool autoCache) { state().autoCache = autoCache; }

void Chartboost::cacheInterstitial(CBLocation) { cache("interstitial"); }
bool Chartboost::hasInterstitial(CBLocation) { return state().interstitial.cached; }
void Chartboost::showInterstitial(CBLocation) { show("interstitial"); }

void Chartboost::cacheRewardedVideo(CBLocation) { cache("rewarded"); }
bool Chartboost::hasRewardedVideo(CBLocation) { return state().rewarded.cached; }
void Chartboost::showRewardedVideo(CBLocation) { show("rewarded"); }

Event<CBLocation, int>& Chartboost::didCompleteRewardedVideo() { return state().completed; }

}  // namespace qel::chartboost
