#pragma once
// Writes the IronSource library's rewarded-video events to the log, with the reward's amount and
// name; it grants nothing (rewards reach the game through the mediation manager).

#include "platform/engine/Component.h"

class IronSourceRewardedVideoListener : public qel::Component {
public:
    void start() override;
    void onDestroy() override;
};
