#pragma once
// The IronSource client library as the game reaches it: the shared agent (start-up, pause state,
// user id, interstitial load / ready / show, rewarded-video availability and show) and the library's
// events. Backed by the ad sandbox (network token "ironsource"). After init the library loads
// rewarded videos by itself, again after each show and after a failure.

#include <string>

#include "platform/engine/Event.h"

namespace qel::ironsource {

struct IronSourceError {
    int code = 0;
    std::string description;
    int getCode() const { return code; }
    std::string getDescription() const { return description; }
};

struct IronSourcePlacement {
    std::string placementName;
    std::string rewardName;
    int rewardAmount = 0;
    std::string getPlacementName() const { return placementName; }
    std::string getRewardName() const { return rewardName; }
    int getRewardAmount() const { return rewardAmount; }
};

class IronSourceAgent {
public:
    void reportAppStarted();
    void shouldTrackNetworkState(bool track);
    // The library's events arrive on the client side (as callbacks) rather than only on its server.
    void setClientSideCallbacks(bool on);
    std::string getAdvertiserId();
    void validateIntegration();
    std::string engineVersion();
    void setUserId(const std::string& userId);
    void init(const std::string& appKey);
    void onApplicationPause(bool paused);

    void loadInterstitial();
    bool isInterstitialReady();
    void showInterstitial();

    bool isRewardedVideoAvailable();
    void showRewardedVideo();

    // Sandbox view.
    bool isInitialized() const;
    const std::string& appKey() const;
    bool appStartReported() const;
    bool clientSideCallbacks() const;
    const std::string& userId() const;
    bool isPaused() const;
};

// The shared agent object.
IronSourceAgent& Agent();

struct IronSourceEvents {
    static Event<>& onInterstitialAdReadyEvent();
    static Event<IronSourceError>& onInterstitialAdLoadFailedEvent();
    static Event<>& onInterstitialAdShowSucceededEvent();
    static Event<IronSourceError>& onInterstitialAdShowFailedEvent();
    static Event<>& onInterstitialAdClickedEvent();
    static Event<>& onInterstitialAdOpenedEvent();
    static Event<>& onInterstitialAdClosedEvent();

    static Event<bool>& onRewardedVideoAvailabilityChangedEvent();
    static Event<>& onRewardedVideoAdOpenedEvent();
    static Event<>& onRewardedVideoAdStartedEvent();
    static Event<>& onRewardedVideoAdEndedEvent();
    static Event<IronSourcePlacement>& onRewardedVideoAdRewardedEvent();
    static Event<IronSourceError>& onRewardedVideoAdShowFailedEvent();
    static Event<>& onRewardedVideoAdClosedEvent();
};

}  // namespace qel::ironsource
