#pragma once
// Rewarded video requests of the mediation manager: the fixed cascades over every network or the walk
// of the configured order, the reward delivery to the game, and the pre-loading after each reward.

#include <span>

#include "mediation/AdNetworkTable.h"
#include "mediation/AdsMainManagerController.h"

class RewardedCascade {
public:
    explicit RewardedCascade(AdsMainManagerController& manager) : manager_(manager) {}

    // The watch-video button's request.
    void request();
    // The older fixed cascade, which also empties the reward handlers first.
    void olderCascade();
    // The order walk's fallback: StartApp is asked to load, no video is shown.
    void builtin();
    void giveReward();
    void preload();

    // The networks the round-robin request offers, in order.
    static std::span<const AdNetwork> cascadeOrder();

private:
    AdsMainManagerController& manager_;
};
