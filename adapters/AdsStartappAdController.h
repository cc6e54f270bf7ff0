#pragma once
// The StartApp adapter: full-page interstitials and rewarded videos through the library's listeners,
// readiness for the mediation manager, the reward when a video completes. HalvornAds::AD_DisableStartApp
// turns every request and show into a no-op. Long-lived, one per run.

#include <memory>

#include "platform/ads/StartApp.h"
#include "platform/engine/Component.h"

class AdsStartappAdController : public qel::Component {
public:
    static AdsStartappAdController* instance;

    std::shared_ptr<qel::startapp::IAdEventListener> adEventListener;
    std::shared_ptr<qel::startapp::IAdEventListener> adEventListenervideo;
    std::shared_ptr<qel::startapp::IVideoListener> videoListener;
    std::shared_ptr<qel::startapp::IAdDisplayListener> adDisplayListener;
    // A full-page ad has been received (stays set after shows until a load fails).
    bool is_interstAvailable = false;
    // Cleared at start and after a rewarded show; nothing sets it.
    bool is_videoAvailble = false;

    void awake() override;
    void start() override;
    void onDestroy() override;

    void request_interstad();
    void show_interestitialad();
    void request_rewardvideoad();
    void show_rewardad();

    static void resetStatics();
};
