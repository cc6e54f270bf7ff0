/*
 * Forwards screen requests to whichever ad components exist, and builds the public qel::ads
 * functions from those same forwards. Calls on a component test its instance pointer first, while
 * the cross-button and reward events and a few flags are statics that work with no component
 * alive. A rewarded video runs through three forwards in a fixed order: clear the old handlers,
 * register the new one, then request the video.
 */
#include "mediation/GameAds.h"

#include "adapters/AdsFBInterstitialController.h"
#include "mediation/AdCalling.h"
#include "mediation/AdCallingHelper.h"
#include "mediation/AdsManagerMainMenu.h"
#include "qel/ads/Ads.h"

// Screens run in scenes that may lack the long-lived ad objects (tests, a menu opened without the
// splash); a missing component only skips its call.
void GameAds::showAd(AdType order) { AdCalling::showAd(order); }

void GameAds::HideBigBanner() {
    // PanelActivate is static, so it is cleared here even when no helper exists to do the hiding.
    if (AdCallingHelper::AdCallingHelper_ins) AdCallingHelper::AdCallingHelper_ins->HideBigBanner();
    else AdCallingHelper::PanelActivate = false;
}

void GameAds::Load_Banner_Ad() {
    if (AdsMainManagerController::instance) AdsMainManagerController::instance->Load_Banner_Ad();
}

void GameAds::hide_Banner() {
    if (AdsMainManagerController::instance) AdsMainManagerController::instance->hide_Banner();
}

bool GameAds::is_nativebanercheck() {
    return AdsMainManagerController::instance && AdsMainManagerController::instance->is_nativebanercheck;
}

void GameAds::request_smart_banner() {
    if (AdsManagerMainMenu::instance) AdsManagerMainMenu::instance->request_smart_banner();
}

void GameAds::hidebanner() {
    if (AdsManagerMainMenu::instance) AdsManagerMainMenu::instance->hidebanner();
}

void GameAds::setBigBannerShowing(bool showing) { AdsManagerMainMenu::IsBigBannerShowing = showing; }

void GameAds::setFbIdSelector(int selector) {
    // Without the controller the selector is dropped, not remembered, so it has to be set again
    // once the controller exists.
    if (AdsFBInterstitialController::instance) AdsFBInterstitialController::instance->fb_idSelector = selector;
}


int GameAds::onCrossBtn(std::function<void()> handler, const void* owner) {
    // The event outlives any manager, so a handler can be added before one is created; owner is
    // the key removeCrossBtn uses later.
    return AdsMainManagerController::crossbtn.add(std::move(handler), owner);
}

void GameAds::removeCrossBtn(const void* owner) { AdsMainManagerController::crossbtn.removeOwner(owner); }

void GameAds::removeall_rewardevent() {
    if (AdsMainManagerController::instance) AdsMainManagerController::instance->removeall_rewardevent();
    else AdsMainManagerController::videocomplete.clear();
}

int GameAds::onVideoComplete(std::function<void()> handler, const void* owner) {
    return AdsMainManagerController::videocomplete.add(std::move(handler), owner);
}

void GameAds::removeVideoComplete(const void* owner) { AdsMainManagerController::videocomplete.removeOwner(owner); }

void GameAds::loadReward_VideoAd() {
    if (AdsMainManagerController::instance) AdsMainManagerController::instance->loadReward_VideoAd();
}

namespace qel::ads {

// The cast relies on Placement having the same numbers as AdType: 0 selection, 1 GP, 2 exit.
void showInterstitial(Placement placement) { GameAds::showAd(static_cast<GameAds::AdType>(placement)); }

void showBanner() { GameAds::Load_Banner_Ad(); }

void hideBanner() {
    GameAds::hide_Banner();
    GameAds::HideBigBanner();
}

void showRewardedVideo(std::function<void()> onReward, const void* owner) {
    // Clearing comes first, and for every owner, so a handler left from an earlier request is not
    // paid by this video. Registering before the request means the reward cannot arrive unheard.
    GameAds::removeall_rewardevent();
    GameAds::onVideoComplete(std::move(onReward), owner);
    GameAds::loadReward_VideoAd();
}

void onCrossBtn(std::function<void()> handler, const void* owner) { GameAds::onCrossBtn(std::move(handler), owner); }

// Handlers may capture their owner, so call this before the owner is destroyed.
void forget(const void* owner) {
    GameAds::removeCrossBtn(owner);
    GameAds::removeVideoComplete(owner);
}

}  // namespace qel::ads
