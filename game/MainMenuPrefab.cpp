#include "game/MainMenuPrefab.h"

#include "mediation/GameAds.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Time.h"
#include "qel/ads/Scenes.h"

bool MainMenuPrefab::mainmenufirst = true;

void MainMenuPrefab::resetStatics() { mainmenufirst = true; }
QEL_REGISTER_STATIC_RESET(MainMenuPrefab::resetStatics);

// The SDK's static configuration is defined with its initial values before any scene runs, so the
// first visit has nothing to initialise here.
void MainMenuPrefab::awake() {}

void MainMenuPrefab::start() {
    qel::ads::enterMainMenu();
    GameAds::HideBigBanner();
    GameAds::hide_Banner();
    GameAds::hide_Banner();
    GameAds::onCrossBtn([this] { OnCrossBtn_loadBanner(); }, this);
    qel::Time::setTimeScale(1);
    if (!mainmenufirst) {
        GameAds::setFbIdSelector(0);
        GameAds::hidebanner();
        GameAds::setBigBannerShowing(false);
        GameAds::showAd(GameAds::AdType::SELECTION);
    }
    GameAds::Load_Banner_Ad();
    mainmenufirst = false;
}

void MainMenuPrefab::OnCrossBtn_loadBanner() {
    if (!GameAds::is_nativebanercheck()) GameAds::Load_Banner_Ad();
}

void MainMenuPrefab::onDisable() { GameAds::removeCrossBtn(this); }
