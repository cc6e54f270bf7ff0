/*
 * Plays the part of the mediation library with a process-wide state that the agent's methods
 * change and the event accessors expose. Interstitials are loaded on request, one at a time, and a
 * show uses up the ready ad. Rewarded videos run in a loop started by init: load, announce
 * availability, show, load again. Loads and shows go through the ad sandbox, whose callbacks
 * update the flags first and then raise the events.
 */
#include "platform/ads/IronSource.h"

#include <algorithm>

#include "platform/ads/AdSandbox.h"
#include "platform/engine/StaticReset.h"

namespace qel::ironsource {

namespace {

constexpr const char* kNetwork = "ironsource";
constexpr double kRetrySeconds = 5.0;

// The agent object has no fields of its own; what it reports is read from here, so the static
// reset returns it to its uninitialised condition.
struct State {
    bool initialized = false;
    bool paused = false;
    bool appStarted = false, clientSide = false;
    std::string appKey, userId;
    bool interstitialReady = false, interstitialLoading = false;
    bool rewardedAvailable = false, rewardedLoading = false;
    Event<> interReady, interShowSucceeded, interClicked, interOpened, interClosed;
    Event<IronSourceError> interLoadFailed, interShowFailed, rewardShowFailed;
    Event<bool> rewardAvailability;
    Event<> rewardOpened, rewardStarted, rewardEnded, rewardClosed;
    Event<IronSourcePlacement> rewardRewarded;
};

State& state() {
    static State s;
    return s;
}

QEL_REGISTER_STATIC_RESET([] { state() = State{}; });

// Raises the event on a change only. A first load that fails goes from false to false and is
// therefore silent.
void setRewardedAvailable(bool available) {
    State& s = state();
    if (s.rewardedAvailable == available) return;
    s.rewardedAvailable = available;
    s.rewardAvailability.invoke(available);
}

// Schedules a rewarded load after the delay in seconds. The flags are tested when the delay has
// passed, not when it is requested, because another load may have started or filled meanwhile;
// overlapping requests thus end in one load.
void loadRewarded(double delay) {
    AdSandbox::later(delay, [] {
        State& s = state();
        if (s.rewardedLoading || s.rewardedAvailable) return;
        s.rewardedLoading = true;
        AdSandbox::load(kNetwork, "rewarded", std::nullopt, {}, [](bool filled, const std::string&) {
            // Cleared before the availability event so that its handlers see the load as finished,
            // and before the retry, which would otherwise give up at the flag test.
            state().rewardedLoading = false;
            setRewardedAvailable(filled);
            // Waits for the longer of the retry time and the planned latency: a latency of 2 gives
            // a wait of 5 seconds, a latency of 8 gives 8. The retries go on until a load fills.
            if (!filled) loadRewarded(std::max(kRetrySeconds, AdSandbox::plan(kNetwork, "rewarded").latency));
        });
    });
}

}  // namespace

void IronSourceAgent::reportAppStarted() { state().appStarted = true; }
void IronSourceAgent::setClientSideCallbacks(bool on) { state().clientSide = on; }
void IronSourceAgent::shouldTrackNetworkState(bool) {}
std::string IronSourceAgent::getAdvertiserId() { return "00000000-0000-4000-8000-000000000000"; }
void IronSourceAgent::validateIntegration() {}
std::string IronSourceAgent::engineVersion() { return "qel-sandbox"; }
void IronSourceAgent::setUserId(const std::string& userId) { state().userId = userId; }

void IronSourceAgent::init(const std::string& appKey) {
    State& s = state();
    // A second call changes nothing: the first app key stays and no second rewarded loop is
    // started.
    if (s.initialized) return;
    s.initialized = true;
    s.appKey = appKey;
    loadRewarded(0);
}

// Stored for isPaused to report; the load and show paths here do not read it.
void IronSourceAgent::onApplicationPause(bool paused) { state().paused = paused; }

void IronSourceAgent::loadInterstitial() {
    State& s = state();
    // A repeated request is recorded but raises no event of its own. During a load the caller
    // hears that load's outcome; with an ad already held, no further ready event comes.
    if (s.interstitialLoading || s.interstitialReady) {
        AdSandbox::recordCoalescedLoad(kNetwork, "interstitial");
        return;
    }
    s.interstitialLoading = true;
    AdSandbox::load(kNetwork, "interstitial", std::nullopt, {}, [](bool filled, const std::string& error) {
        State& st = state();
        // Both flags are settled before the events, so a ready handler can show the ad at once and
        // a failure handler can start a new load without being counted as a repeat. Unlike
        // rewarded videos, a failed interstitial is not retried here.
        st.interstitialLoading = false;
        st.interstitialReady = filled;
        if (filled) {
            st.interReady.invoke();
        } else {
            st.interLoadFailed.invoke(IronSourceError{509, error});
        }
    });
}

bool IronSourceAgent::isInterstitialReady() { return state().interstitialReady; }

void IronSourceAgent::showInterstitial() {
    AdSandbox::record(kNetwork, "interstitial", "show");
    State& s = state();
    if (!s.interstitialReady) {
        AdSandbox::showFailed(kNetwork, "interstitial", "No ads to show",
                              [] { state().interShowFailed.invoke(IronSourceError{509, "No ads to show"}); });
        return;
    }
    // Cleared at once, so a second show before the close fails instead of presenting the same ad
    // twice, and the next interstitial can be loaded while this one is on screen.
    s.interstitialReady = false;
    // Queued rather than raised here, so the handlers run after this call has returned.
    AdSandbox::later(0, [] {
        state().interOpened.invoke();
        state().interShowSucceeded.invoke();
    });
    AdSandbox::present(kNetwork, "interstitial", [] { state().interClosed.invoke(); });
}

bool IronSourceAgent::isRewardedVideoAvailable() { return state().rewardedAvailable; }

void IronSourceAgent::showRewardedVideo() {
    AdSandbox::record(kNetwork, "rewarded", "show");
    if (!state().rewardedAvailable) {
        AdSandbox::showFailed(kNetwork, "rewarded", "No ads to show",
                              [] { state().rewardShowFailed.invoke(IronSourceError{509, "No ads to show"}); });
        return;
    }
    // The availability change is an event like any other: heard in a later frame.
    state().rewardedAvailable = false;
    // The flag is written directly because setRewardedAvailable would raise the event inside this
    // call.
    AdSandbox::later(0, [] { state().rewardAvailability.invoke(false); });
    // Asked once and only when an ad was available; the answer is then carried into the callbacks
    // below.
    const RewardOutcome outcome = AdSandbox::nextRewardOutcome(kNetwork, "rewarded");
    if (outcome == RewardOutcome::Fail) {
        AdSandbox::showFailed(kNetwork, "rewarded", "Video failed to play", [] {
            state().rewardShowFailed.invoke(IronSourceError{520, "Video failed to play"});
            // The failed video has already been given up, so a fresh load is needed to make one
            // available again.
            loadRewarded(0);
        });
        return;
    }
    AdSandbox::later(0, [] {
        state().rewardOpened.invoke();
        state().rewardStarted.invoke();
    });
    // The first callback handles the close and starts the next load; the second handles the end of
    // the video and grants the reward only for the outcome Complete.
    AdSandbox::present(
        kNetwork, "rewarded",
        [] {
            state().rewardClosed.invoke();
            loadRewarded(0);
        },
        [outcome] {
            state().rewardEnded.invoke();
            if (outcome != RewardOutcome::Complete) return;
            AdSandbox::record(kNetwork, "rewarded", "reward");
            state().rewardRewarded.invoke(IronSourcePlacement{"DefaultRewardedVideo", "Virtual Item", 1});
        });
}

// True as soon as init has been called, before any ad has loaded.
bool IronSourceAgent::isInitialized() const { return state().initialized; }
const std::string& IronSourceAgent::appKey() const { return state().appKey; }
bool IronSourceAgent::appStartReported() const { return state().appStarted; }
bool IronSourceAgent::clientSideCallbacks() const { return state().clientSide; }
const std::string& IronSourceAgent::userId() const { return state().userId; }
bool IronSourceAgent::isPaused() const { return state().paused; }

// Built on first use and shared by all callers.
IronSourceAgent& Agent() {
    static IronSourceAgent agent;
    return agent;
}

// The accessors return references into the shared state, so handlers are added to the same event
// objects the agent invokes.
Event<>& IronSourceEvents::onInterstitialAdReadyEvent() { return state().interReady; }
Event<IronSourceError>& IronSourceEvents::onInterstitialAdLoadFailedEvent() { return state().interLoadFailed; }
Event<>& IronSourceEvents::onInterstitialAdShowSucceededEvent() { return state().interShowSucceeded; }
Event<IronSourceError>& IronSourceEvents::onInterstitialAdShowFailedEvent() { return state().interShowFailed; }
Event<>& IronSourceEvents::onInterstitialAdClickedEvent() { return state().interClicked; }
Event<>& IronSourceEvents::onInterstitialAdOpenedEvent() { return state().interOpened; }
Event<>& IronSourceEvents::onInterstitialAdClosedEvent() { return state().interClosed; }
Event<bool>& IronSourceEvents::onRewardedVideoAvailabilityChangedEvent() { return state().rewardAvailability; }
Event<>& IronSourceEvents::onRewardedVideoAdOpenedEvent() { return state().rewardOpened; }
Event<>& IronSourceEvents::onRewardedVideoAdStartedEvent() { return state().rewardStarted; }
Event<>& IronSourceEvents::onRewardedVideoAdEndedEvent() { return state().rewardEnded; }
Event<IronSourcePlacement>& IronSourceEvents::onRewardedVideoAdRewardedEvent() { return state().rewardRewarded; }
Event<IronSourceError>& IronSourceEvents::onRewardedVideoAdShowFailedEvent() { return state().rewardShowFailed; }
Event<>& IronSourceEvents::onRewardedVideoAdClosedEvent() { return state().rewardClosed; }

}  // namespace qel::ironsource
