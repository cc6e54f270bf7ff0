#pragma once
// The Audience Network interstitial adapter: one interstitial object at a time, loaded along the
// three-step placement-id chain of the current screen family, with the readiness flag the mediation
// manager reads. Long-lived, one per run.

#include <memory>
#include <string>

#include "platform/ads/AudienceNetwork.h"
#include "platform/engine/Component.h"

class AdsFBInterstitialController : public qel::Component {
public:
    static AdsFBInterstitialController* instance;

    std::shared_ptr<qel::audience::InterstitialAd> interstitialAd;
    // An interstitial has loaded and has not been shown since.
    bool isLoaded = false;
    // The first / second step of the id chain has failed.
    bool check1 = false;
    bool check2 = false;
    // Screen family of the ids: 0 general, 1 exit, 2 gameplay panel.
    int fb_idSelector = 0;
    // Placement id of the current load.
    std::string interID;

    void awake() override;
    void start() override;
    void onDestroy() override;

    // Loads at the step chosen by check1 / check2.
    void loadinterstitial();
    // Resets the chain, then loads.
    void LoadInterstitial();
    // Shows a loaded ad, and in every case starts the next load at the first step.
    void ShowInterstitial();

    void get_FBInterid();
    void get_FBInterid_Exit();
    void get_FBInterid_Panel();

    static void resetStatics();
};
