/*
 * Plays a click for each menu button and carries out its action. Exit and ButtonNo are a pair that
 * hide and restore the same three buttons through menuButtons, while ButtonYes ends the app.
 */
#include "game/Main_Script.h"

#include "game/SceneOrder.h"
#include "mediation/GameAds.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Engine.h"
#include "sdk/AGameUtils.h"
#include "sdk/PanelEvents.h"

namespace {
void show(qel::GameObject* o, bool on) {
    // Unset objects are skipped, so a menu lacking one of the buttons still works.
    if (o) o->setActive(on);
}
}  // namespace

void Main_Script::click() {
    if (auto* source = gameObject().getComponent<qel::AudioSource>()) source->PlayOneShot(buttonSound);
}

void Main_Script::menuButtons(bool on) {
    show(play, on);
    show(feedback, on);
    show(exitbt, on);
}

void Main_Script::Play() {
    click();
    SceneOrder::loadNext();
}

// Goes through Play, so the click sounds once.
void Main_Script::Continue() { Play(); }

void Main_Script::FeedBack() {
    click();
    AGameUtils::rateUsLink();
}

void Main_Script::moreapps() {
    click();
    AGameUtils::moreAppsLink();
}

void Main_Script::Exit() {
    GameAds::showAd(GameAds::AdType::EXIT);
    click();
    PanelEvents::show(dialogexit, true);
    menuButtons(false);
}

void Main_Script::ButtonYes() {
    click();
    qel::engine().quit();
}

void Main_Script::ButtonNo() {
    click();
    PanelEvents::show(dialogexit, false);
    menuButtons(true);
    GameAds::Load_Banner_Ad();
    GameAds::HideBigBanner();
}
