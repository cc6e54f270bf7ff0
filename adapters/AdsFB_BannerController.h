#pragma once
// The Audience Network banner adapter: the 50-point banner, loaded while the mediation manager has
// none, put on screen at the game's banner edge, destroyed when the manager hides banners.
// Its loaded state lives in the manager's is_facebookbaner. Long-lived, one per run.

#include <memory>

#include "platform/ads/AudienceNetwork.h"
#include "platform/engine/Component.h"

class AdsFB_BannerController : public qel::Component {
public:
    static AdsFB_BannerController* instance;

    // A banner has been put on screen and not destroyed since.
    bool is_fb_bannershow = false;
    std::shared_ptr<qel::audience::AdView> adView;

    void awake() override;
    void start() override;

    // Loads only while the manager has no Facebook banner.
    void loadbanner();
    void LoadBanner();
    void showBanner();
    void DestroyBanner();

    static void resetStatics();
};
