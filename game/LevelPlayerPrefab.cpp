/*
 * Sets the ad state before asking for the interstitial, and clears mainmenufirst so the next main
 * menu start shows its own; the cross-button callback holds this until onDisable removes it.
 */
#include "game/LevelPlayerPrefab.h"

#include "game/MainMenuPrefab.h"
#include "mediation/GameAds.h"
#include "platform/engine/Time.h"

void LevelPlayerPrefab::start() {
    GameAds::setFbIdSelector(0);
    GameAds::onCrossBtn([this] { OnCrossBtn_loadBanner(); }, this);
    qel::Time::setTimeScale(1);
    MainMenuPrefab::mainmenufirst = false;
    GameAds::setBigBannerShowing(false);
    GameAds::showAd(GameAds::AdType::GP);
}

void LevelPlayerPrefab::OnCrossBtn_loadBanner() {
    if (!GameAds::is_nativebanercheck()) GameAds::Load_Banner_Ad();
}

void LevelPlayerPrefab::onDisable() { GameAds::removeCrossBtn(this); }
