// The smallest working game on the SDK, as the README's integration guide shows it: the SDK's scenes and a
// menu with a banner, an interstitial and the consent panels. Built with pkg-config alone:
//   c++ -std=c++20 -DMY_ASSET_DIR='"assets"' -DMY_PASS_PHRASE='""' main.cpp \
//       $(pkg-config --static --cflags --libs qel-host) -o my-game

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/SceneWidgets.h"
#include "qel/ads/Ads.h"
#include "qel/ads/Scenes.h"
#include "qel/host/Host.h"

// The menu's ad set-up: from start() on, since the ad-calling helper is ready only then.
class MenuAds : public qel::Component {
public:
    void start() override {
        qel::ads::enterMainMenu();
        qel::ads::showBanner();
        qel::ads::onCrossBtn([] { qel::ads::showBanner(); }, this);  // again after an in-house ad
    }
    void onDestroy() override { qel::ads::forget(this); }
};

void buildMenu() {
    qel::ads::addAdCalling();                        // first: it carries out the screen's interstitials
    qel::GameObject& canvas = qel::SceneWidgets::canvas("Canvas");
    qel::SceneWidgets::button("PlayBtn", canvas, qel::Anchor::Center, {540, 300, 200, 90}, "Play",
                              [] { qel::ads::showInterstitial(qel::ads::Placement::Selection); });
    qel::ads::addMenuPanels(canvas);                 // consent and privacy buttons, F12 diagnostics
    qel::engine().create("MenuAds").addComponent<MenuAds>();
}

int main(int argc, char** argv) {
    qel::ads::setIdentity({.gameId = "MYG1", .packageName = "com.example.mygame", .passPhrase = MY_PASS_PHRASE});
    return qel::host::run({.program = "my-game",
                           .registerScenes = [](qel::SceneManager& scenes) {
                               qel::ads::registerScenes(scenes);          // 0 to 3: the SDK's
                               scenes.registerScene(qel::ads::kMainMenuScene, "Menu", buildMenu);
                           },
                           .assetDir = MY_ASSET_DIR},
                          argc, argv);
}
