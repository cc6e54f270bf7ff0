#pragma once
// The Unity Ads banner: loads and shows the "banner" placement; its shown state goes to the mediation
// manager's is_unitybanner. No walk of the game calls it.

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

class UnityBanner : public qel::Component {
public:
    static UnityBanner* BannerAds_ins;

    // A banner show has been asked for and not hidden since.
    bool unitybannershow = false;

    void start() override;
    void onDestroy() override;

    void LoadBanner();
    void ShowUnityBanner();
    void HideBanner();

    static void resetStatics();

private:
    qel::Routine ShowBannerWhenReady();
};
