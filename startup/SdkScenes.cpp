// The scene contract's operations (qel/ads/Scenes.h): the SDK's scenes in a game's build list and the
// SDK's objects in the game's screens.

#include "inhouse/FullInster_ImageController.h"
#include "inhouse/InhouseScenes.h"
#include "mediation/AdCallingHelper.h"
#include "promo/NativeAdTest.h"
#include "qel/ads/Scenes.h"
#include "startup/ConsentScene.h"
#include "startup/MainMenuPanels.h"
#include "startup/SplashScene.h"

namespace qel::ads {

void registerScenes(qel::SceneManager& manager) {
    scenes::registerConsentScene(manager);
    scenes::registerSplashScene(manager);
    scenes::registerInhouseScenes(manager);
}

void addAdCalling() { AdCallingHelper::create(); }

void enterMainMenu() {
    NativeAdTest::native_Start = true;
    FullInster_ImageController::isLoadingScene = false;
}

void addMenuPanels(qel::GameObject& canvas) { scenes::buildMainMenuPanels(canvas); }

}  // namespace qel::ads
