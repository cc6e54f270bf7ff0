#pragma once
// Carries out a screen's interstitial request after AdIDs.AdDelayValue seconds of real time, so that the
// panel a screen opens is up before the ad covers it, also while the game is paused. Also hides the
// AdMob big banner when a screen leaves a native-ad panel. One instance in each scene that asks for ads.

#include "mediation/AdsMainManagerController.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

class AdCallingHelper : public qel::Component {
public:
    using AdType = AdsMainManagerController::AdType;

    static AdCallingHelper* AdCallingHelper_ins;
    // A native ad panel is shown on an in-game panel.
    static bool PanelActivate;

    // The scene's helper object "AdCallingHelper"; created first, so that it is ready before the screen's
    // own components start.
    static AdCallingHelper& create();

    void start() override;
    void onDestroy() override;

    // Starts one delayed request; requests are neither merged nor cancelled.
    void ShowAd(AdType order);
    void HideBigBanner();

    static void resetStatics();

private:
    qel::Routine delayedCall(AdType order);
};
