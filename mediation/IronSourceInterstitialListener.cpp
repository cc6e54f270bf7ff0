/*
 * Logs what the ad library reports about interstitials: each event gets a handler that only writes
 * a line, and no game state changes. The handlers live in the library's event objects rather than
 * in this component, so they are added under the component's address as owner and taken off by
 * that same address when it is destroyed. The first load is requested once all handlers are in
 * place.
 */
#include "mediation/IronSourceInterstitialListener.h"

#include "platform/ads/IronSource.h"
#include "platform/engine/Log.h"

using namespace qel::ironsource;

void IronSourceInterstitialListener::start() {
    IronSourceEvents::onInterstitialAdReadyEvent().add([] { qel::Log::write("I got InterstitialAdReadyEvent"); }, this);
    IronSourceEvents::onInterstitialAdLoadFailedEvent().add(
        [](IronSourceError e) {
            qel::Log::write("I got InterstitialAdLoadFailedEvent, code: " + std::to_string(e.getCode()) +
                            ", description : " + e.getDescription());
        },
        this);
    IronSourceEvents::onInterstitialAdShowSucceededEvent().add(
        [] { qel::Log::write("I got InterstitialAdShowSucceededEvent"); }, this);
    IronSourceEvents::onInterstitialAdShowFailedEvent().add(
        [](IronSourceError e) {
            qel::Log::write("I got InterstitialAdShowFailedEvent, code :  " + std::to_string(e.getCode()) +
                            ", description : " + e.getDescription());
        },
        this);
    IronSourceEvents::onInterstitialAdClickedEvent().add([] { qel::Log::write("I got InterstitialAdClickedEvent"); }, this);
    IronSourceEvents::onInterstitialAdOpenedEvent().add([] { qel::Log::write("I got InterstitialAdOpenedEvent"); }, this);
    IronSourceEvents::onInterstitialAdClosedEvent().add([] { qel::Log::write("I got InterstitialAdClosedEvent"); }, this);
    // Comes last so that the events this load raises find their handlers already added.
    Agent().loadInterstitial();
}

// Has to name the same seven events as start; a handler left behind would go on logging after the
// component is gone.
void IronSourceInterstitialListener::onDestroy() {
    IronSourceEvents::onInterstitialAdReadyEvent().removeOwner(this);
    IronSourceEvents::onInterstitialAdLoadFailedEvent().removeOwner(this);
    IronSourceEvents::onInterstitialAdShowSucceededEvent().removeOwner(this);
    IronSourceEvents::onInterstitialAdShowFailedEvent().removeOwner(this);
    IronSourceEvents::onInterstitialAdClickedEvent().removeOwner(this);
    IronSourceEvents::onInterstitialAdOpenedEvent().removeOwner(this);
    IronSourceEvents::onInterstitialAdClosedEvent().removeOwner(this);
}
