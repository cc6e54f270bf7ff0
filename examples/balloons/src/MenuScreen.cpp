#include "MenuScreen.h"

#include <string>

#include "Balloons.h"
#include "Round.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/SceneWidgets.h"
#include "platform/ui/Text.h"
#include "qel/ads/Ads.h"
#include "qel/ads/Scenes.h"

namespace balloons {

void MenuScreen::start() {
    qel::ads::enterMainMenu();
    qel::ads::showBanner();
    qel::ads::onCrossBtn([] { qel::ads::showBanner(); }, this);
    if (bestText) bestText->text = "Best: " + std::to_string(Round::best());
}

void MenuScreen::onDestroy() {
    qel::ads::forget(this);
}

void buildMenu() {
    qel::ads::addAdCalling();
    using W = qel::SceneWidgets;
    qel::GameObject& canvas = W::canvas("Canvas");
    W::panel("Background", canvas, true, qel::Color::hex(0x7ec8f0ff));
    W::text("Title", canvas, qel::Anchor::Top, {340, 80, 600, 110}, "Balloon Pop", 64);
    auto& menu = qel::engine().create("Menu").addComponent<MenuScreen>();
    menu.bestText = &W::text("BestText", canvas, qel::Anchor::Top, {440, 200, 400, 50}, "", 32);
    W::button("PlayBtn", canvas, qel::Anchor::Center, {520, 300, 240, 100}, "Play",
              [] { qel::engine().scenes().loadScene(kRoundScene); });
    // The maker's other games, flush with the right edge, where the strip's next icon waits off screen
    // before it slides in; under the SDK's consent and privacy buttons.
    qel::ads::addIconStrip(canvas, {"MoreGames", qel::Anchor::Right, {1152, 296, 128, 128}});
    qel::ads::addMenuPanels(canvas);
}

}  // namespace balloons
