#include "mediation/AdsUtils.h"

#include "platform/engine/StaticReset.h"

AdsUtils* AdsUtils::instance = nullptr;

QEL_REGISTER_STATIC_RESET(AdsUtils::resetStatics);

void AdsUtils::resetStatics() { instance = nullptr; }

// Set at creation as well as at start: the adapters ask for banners in their own start, which may run
// before this one's.
void AdsUtils::awake() { instance = this; }

void AdsUtils::start() { instance = this; }

void AdsUtils::onDestroy() {
    if (instance == this) instance = nullptr;
}

AdsUtils::BannerPosition AdsUtils::bannerPosition() {
    return instance ? instance->GameBannerPositionObj : BannerPosition::BOTTOM;
}

AdsUtils::BIGBannerPosition AdsUtils::bigBannerPosition() {
    return instance ? instance->GameBIGBannerPositionObj : BIGBannerPosition::LEFT;
}
