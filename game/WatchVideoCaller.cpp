#include "game/WatchVideoCaller.h"

#include "platform/settings/Settings.h"
#include "qel/ads/Ads.h"

void WatchVideoCaller::showvideo() {
    qel::ads::showRewardedVideo([this] { increasetext(); }, this);
}

void WatchVideoCaller::increasetext() {
    // From the stored total, not from this visit's count: a new visit must not take earned coins back.
    rewardamount = qel::Settings::GetInt("TotalEarning") + 100;
    qel::Settings::SetInt("TotalEarning", rewardamount);
}

// The event outlives the screen; a video completed after the menu closed must not reach this one.
void WatchVideoCaller::onDestroy() { qel::ads::forget(this); }
