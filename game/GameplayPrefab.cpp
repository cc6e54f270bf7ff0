/*
 * Registers a cross-button callback under this component's own pointer, resets shared state and,
 * on Android alone, clears the banners before requesting a small one; onDisable drops the
 * callback, whose lambda captures this and must not outlive it.
 */
#include "game/GameplayPrefab.h"

#include "game/MainMenuPrefab.h"
#include "mediation/GameAds.h"
#include "platform/android/Platform.h"
#include "platform/engine/Time.h"

void GameplayPrefab::start() {
    GameAds::onCrossBtn([this] { OnCrossBtn_loadBanner(); }, this);
    qel::Time::setTimeScale(1);
    MainMenuPrefab::mainmenufirst = false;
    GameAds::setFbIdSelector(2);
    if (qel::Platform::isAndroid()) {
        GameAds::HideBigBanner();
        GameAds::hide_Banner();
        GameAds::hide_Banner();
        GameAds::request_smart_banner();
    }
}

void GameplayPrefab::OnCrossBtn_loadBanner() {
    if (!GameAds::is_nativebanercheck()) GameAds::request_smart_banner();
}

void GameplayPrefab::onDisable() { GameAds::removeCrossBtn(this); }
