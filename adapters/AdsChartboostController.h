#pragma once
// The Chartboost adapter: interstitial and rewarded video at the default location, readiness for the
// mediation manager, and the reward when a video completes. Long-lived, one per run.

#include "platform/ads/Chartboost.h"
#include "platform/engine/Component.h"

class AdsChartboostController : public qel::Component {
public:
    static AdsChartboostController* instance;

    void awake() override;
    void start() override;
    void onDisable() override;
    void onDestroy() override;

    bool is_Chartboost_interestAvailable();
    void showinstertitial();
    void casheinstertital();
    bool is_Chartboost_VideoAvailable();
    void showrewardedvideo();
    void cacherewardedvideo();
    void didCompleteRewardedVideo(qel::chartboost::CBLocation location, int reward);

    static void resetStatics();

private:
    int completionHandler_ = 0;
};
