#pragma once
// The screen positions the game chose for its banners, set in the scene and read by every banner
// adapter through the one instance.

#include "platform/engine/Component.h"

class AdsUtils : public qel::Component {
public:
    enum class BannerPosition : int { BOTTOM = 0, TOP = 1 };
    enum class BIGBannerPosition : int { LEFT = 0, RIGHT = 1 };

    static AdsUtils* instance;

    BannerPosition GameBannerPositionObj = BannerPosition::BOTTOM;
    BIGBannerPosition GameBIGBannerPositionObj = BIGBannerPosition::LEFT;

    void awake() override;
    void start() override;
    void onDestroy() override;

    // The game's banner edge, BOTTOM while no AdsUtils exists.
    static BannerPosition bannerPosition();
    static BIGBannerPosition bigBannerPosition();

    static void resetStatics();
};
