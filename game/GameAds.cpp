/*
 * Forwards each call to the ad component that handles it. Calls on an instance are guarded by a
 * null check, while flags and events are static members and so work before any component exists.
 * Screens that subscribe pass themselves as owner and must unsubscribe with that same pointer.
 */
#include "game/GameAds.h"

#include "adapters/AdsFBInterstitialController.h"
#include "inhouse/FullInster_ImageController.h"
#include "mediation/AdCalling.h"
#include "mediation/AdCallingHelper.h"
#include "mediation/AdsManagerMainMenu.h"
#include "promo/NativeAdTest.h"

// Screens run in scenes that may lack the long-lived ad objects (tests, a menu opened without the
// splash); a missing component only skips its call.
void GameAds::showAd(AdType order) { AdCalling::showAd(order); }

// Without a helper the static PanelActivate flag is cleared directly, so it does not go on
// reporting an open panel.
void GameAds::HideBigBanner() {
    if (AdCallingHelper::AdCallingHelper_ins) AdCallingHelper::AdCallingHelper_ins->HideBigBanner();
    else AdCallingHelper::PanelActivate = false;
}

void GameAds::Load_Banner_Ad() {
    if (AdsMainManagerController::instance) AdsMainManagerController::instance->Load_Banner_Ad();
}

void GameAds::hide_Banner() {
    if (AdsMainManagerController::instance) AdsMainManagerController::instance->hide_Banner();
}

// Reads as false when there is no manager, so a caller that asks before requesting a banner goes
// ahead with the request.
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
    if (AdsFBInterstitialController::instance) AdsFBInterstitialController::instance->fb_idSelector = selector;
}

void GameAds::setNativeStart() { NativeAdTest::native_Start = true; }
void GameAds::setFullInsterLoadingScene(bool loading) { FullInster_ImageController::isLoadingScene = loading; }

// The handler is stored in a static event that can outlive the screen. A lambda capturing the
// screen must therefore be removed through removeCrossBtn before the screen is destroyed.
int GameAds::onCrossBtn(std::function<void()> handler, const void* owner) {
    return AdsMainManagerController::crossbtn.add(std::move(handler), owner);
}

void GameAds::removeCrossBtn(const void* owner) { AdsMainManagerController::crossbtn.removeOwner(owner); }

// The event is static, so handlers can be registered without a manager; the else branch drops them
// in that case too.
void GameAds::removeall_rewardevent() {
    if (AdsMainManagerController::instance) AdsMainManagerController::instance->removeall_rewardevent();
    else AdsMainManagerController::videocomplete.clear();
}

int GameAds::onVideoComplete(std::function<void()> handler, const void* owner) {
    return AdsMainManagerController::videocomplete.add(std::move(handler), owner);
}

// Removes by owner, so handlers registered under other owners stay, unlike with
// removeall_rewardevent.
void GameAds::removeVideoComplete(const void* owner) { AdsMainManagerController::videocomplete.removeOwner(owner); }

void GameAds::loadReward_VideoAd() {
    if (AdsMainManagerController::instance) AdsMainManagerController::instance->loadReward_VideoAd();
}
