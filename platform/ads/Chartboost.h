#pragma once
// The Chartboost client library as the game reaches it: the client created with an app id and
// signature, automatic caching, and cache / has / show of interstitials and rewarded videos per
// location, with the rewarded-video completion event. Backed by the ad sandbox (network token
// "chartboost"). With automatic caching on, the library caches the next ad of a kind after a show.

#include <string>

#include "platform/engine/Event.h"

namespace qel::chartboost {

enum class CBLocation { Default };

class Chartboost {
public:
    static void CreateWithAppId(const std::string& appId, const std::string& appSignature);
    static void setAutoCacheAds(bool autoCache);

    static void cacheInterstitial(CBLocation location);
    static bool hasInterstitial(CBLocation location);
    static void showInterstitial(CBLocation location);

    static void cacheRewardedVideo(CBLocation location);
    static bool hasRewardedVideo(CBLocation location);
    static void showRewardedVideo(CBLocation location);

    // A rewarded video played to its end: location and the reward amount the network reports.
    static Event<CBLocation, int>& didCompleteRewardedVideo();
};

}  // namespace qel::chartboost
