#pragma once
// One interstitial request of the mediation manager: the walk over a placement's configured order, or
// a pass over the round-robin cycle whose position and budget the manager keeps between requests.

#include <optional>
#include <span>

#include "mediation/AdNetworkTable.h"
#include "mediation/AdsMainManagerController.h"

class InterstitialWalk {
public:
    explicit InterstitialWalk(AdsMainManagerController& manager) : manager_(manager) {}

    // A placement request; the in-house fallback runs when no network serves.
    void request(AdsMainManagerController::AdType type);
    // The splash placement's order walk, which has no fallback and no round robin.
    void splash();

    // The round-robin cycle of a placement kind, slot by slot (an empty slot offers nothing).
    static std::span<const std::optional<AdNetwork>> cycle(AdsMainManagerController::AdType type);

private:
    // Walks the order of `mpId` up to three times; `fallback` runs the in-house ads when nothing serves.
    void orderWalk(int mpId, bool fallback);
    // One pass of the round-robin cycle; true when the request is over.
    bool roundRobinPass(AdsMainManagerController::AdType type);
    // Counts one slot tried; at the budget the in-house ads run and the request is over.
    bool spendAttempt();

    AdsMainManagerController& manager_;
};
