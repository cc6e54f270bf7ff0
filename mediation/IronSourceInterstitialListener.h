#pragma once
// Writes the IronSource library's interstitial events to the log, and asks for the first
// interstitial when it starts.

#include "platform/engine/Component.h"

class IronSourceInterstitialListener : public qel::Component {
public:
    void start() override;
    void onDestroy() override;
};
