/*
 * Gives the log a trace of a rewarded video's life, from availability through opening and reward
 * to closing or a failed show. Handlers are added under this component's address when it starts
 * and removed by it on destruction. They capture nothing, so they touch neither the component nor
 * any game state, and no video is requested from here.
 */
#include "mediation/IronSourceRewardedVideoListener.h"

#include "platform/ads/IronSource.h"
#include "platform/engine/Log.h"

using namespace qel::ironsource;

void IronSourceRewardedVideoListener::start() {
    IronSourceEvents::onRewardedVideoAdOpenedEvent().add([] { qel::Log::write("I got RewardedVideoAdOpenedEvent"); }, this);
    IronSourceEvents::onRewardedVideoAdClosedEvent().add([] { qel::Log::write("I got RewardedVideoAdClosedEvent"); }, this);
    IronSourceEvents::onRewardedVideoAvailabilityChangedEvent().add(
        [](bool available) {
            // The explicit std::string is needed because two C strings cannot be joined with +.
            qel::Log::write(std::string("I got RewardedVideoAvailabilityChangedEvent, value = ") +
                            (available ? "True" : "False"));
        },
        this);
    IronSourceEvents::onRewardedVideoAdStartedEvent().add([] { qel::Log::write("I got RewardedVideoAdStartedEvent"); }, this);
    IronSourceEvents::onRewardedVideoAdEndedEvent().add([] { qel::Log::write("I got RewardedVideoAdEndedEvent"); }, this);
    IronSourceEvents::onRewardedVideoAdRewardedEvent().add(
        [](IronSourcePlacement p) {
            qel::Log::write("I got RewardedVideoAdRewardedEvent, amount = " + std::to_string(p.getRewardAmount()) +
                            " name = " + p.getRewardName());
        },
        this);
    IronSourceEvents::onRewardedVideoAdShowFailedEvent().add(
        [](IronSourceError e) {
            qel::Log::write("I got RewardedVideoAdShowFailedEvent, code :  " + std::to_string(e.getCode()) +
                            ", description : " + e.getDescription());
        },
        this);
}

// Mirrors start's subscriptions one for one: seven added, seven removed. An event added there
// needs a line here too, or its handler outlives the component and a later instance would make
// that event log twice.
void IronSourceRewardedVideoListener::onDestroy() {
    IronSourceEvents::onRewardedVideoAdOpenedEvent().removeOwner(this);
    IronSourceEvents::onRewardedVideoAdClosedEvent().removeOwner(this);
    IronSourceEvents::onRewardedVideoAvailabilityChangedEvent().removeOwner(this);
    IronSourceEvents::onRewardedVideoAdStartedEvent().removeOwner(this);
    IronSourceEvents::onRewardedVideoAdEndedEvent().removeOwner(this);
    IronSourceEvents::onRewardedVideoAdRewardedEvent().removeOwner(this);
    IronSourceEvents::onRewardedVideoAdShowFailedEvent().removeOwner(this);
}
