#pragma once
// A stand-alone test panel for the Audience Network interstitial: load and show buttons and a status
// text. No other part of the game calls it.

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AudienceNetwork.h"
#include "platform/engine/Component.h"

class InterstitialAdTest : public qel::Component {
public:
    std::shared_ptr<qel::audience::InterstitialAd> interstitialAd;
    bool isLoaded = false;
    bool didClose = false;
    // The status text the test screen shows.
    std::string statusLabel;
    // The network's test placement (a setting of the test screen).
    std::string testPlacementId = "000000000000000_000000000000000";

    void LoadInterstitial();
    void ShowInterstitial();
    void onDestroy() override;

private:
    // Replaced ads still on screen, held until they close so that their close is heard.
    std::vector<std::shared_ptr<qel::audience::InterstitialAd>> replacedOnScreen_;
};
