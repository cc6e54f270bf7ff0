#pragma once
// The one entry through which screens ask for an interstitial: the request runs after the configured
// delay, through the scene's AdCallingHelper.

#include "mediation/AdsMainManagerController.h"
#include "platform/engine/Component.h"

class AdCalling : public qel::Component {
public:
    static void showAd(AdsMainManagerController::AdType order);
};
