#pragma once
// The Audience Network rewarded-video adapter: loads along the three-step placement-id chain, keeps
// the readiness flag for the mediation manager and grants the reward when a video completes.
// Long-lived, one per run.

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AudienceNetwork.h"
#include "platform/engine/Component.h"

class AdsFB_RewardVideoController : public qel::Component {
public:
    static AdsFB_RewardVideoController* instance;

    std::shared_ptr<qel::audience::RewardedVideoAd> rewardedVideoAd;
    bool isLoaded = false;
    bool check1 = false;
    bool check2 = false;
    std::string interID;

    void awake() override;
    void start() override;
    void onDestroy() override;

    void loadrewardedvideo();
    void LoadRewardedVideo();
    // Shows when loaded; otherwise starts a fresh load and shows nothing.
    void ShowRewardedVideo();
    void get_FBVideoid();

    static void resetStatics();

private:
    // Replaced objects still on screen, held until they close: the library delivers nothing to a
    // released object, and the completion of one of them is a reward.
    std::vector<std::shared_ptr<qel::audience::RewardedVideoAd>> replacedOnScreen_;
};
