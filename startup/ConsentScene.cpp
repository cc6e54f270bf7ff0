#include "startup/ConsentScene.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/SceneTables.h"
#include "platform/ui/SceneWidgets.h"
#include "platform/ui/Text.h"
#include "sdk/GameIdentity.h"
#include "startup/AdsConsentFirstController.h"
#include "startup/GameId.h"
#include "startup/PrivacyScreens.h"

namespace scenes {
namespace {

using qel::Anchor;
using qel::Color;
using qel::BoxRow;
using qel::ButtonRow;
using qel::SceneWidgets;
using C = AdsConsentFirstController;

// The two screens show the consent pictures; their buttons sit below the picture.
const BoxRow kUntickScreen{"ConsentUntick", Anchor::Top, {370, 10, 540, 540}, Color::white(), false};
const BoxRow kTickScreen{"ConsentTick", Anchor::Top, {370, 10, 540, 540}, Color::white(), false};
// The check box the pictures draw, with its line of text, takes a touch as the button below does.
const ButtonRow<C> kUntickButtons[] = {
    {"TickBtn", Anchor::Bottom, {60, 570, 260, 90}, "[  ] I agree", &C::On_tickbutton},
    {"TickBoxArea", Anchor::Bottom, {20, 440, 430, 70}, nullptr, &C::On_tickbutton},
};
const ButtonRow<C> kTickButtons[] = {
    {"UntickBtn", Anchor::Bottom, {60, 570, 260, 90}, "[x] I agree", &C::On_Untickbutton},
    {"ConsentOkBtn", Anchor::Bottom, {340, 570, 140, 90}, "OK", &C::On_consentokbutton},
    {"UntickBoxArea", Anchor::Bottom, {20, 440, 430, 70}, nullptr, &C::On_Untickbutton},
};

}  // namespace

void buildConsentScene() {
    qel::Engine& e = qel::engine();
    // First, so that the prefix is stored before the dialog builds its file names.
    e.create("GameId").addComponent<GameId>().gameid = GameIdentity::gameId();

    qel::GameObject& canvas = SceneWidgets::canvas("Canvas");
    SceneWidgets::panel("Background", canvas, true, Color::hex(0x10243aff));

    consentScreens(canvas, "ConsentDialog", kUntickScreen, kUntickButtons, kTickScreen, kTickButtons);

    // The privacy policy, over the dialog and its button.
    qel::Button& privacy = SceneWidgets::button("ConsentPrivacyBtn", canvas, Anchor::TopRight, {1040, 20, 220, 70},
                                                "Privacy", nullptr);
    privacyPolicyScreen(canvas, privacy, false);
}

void registerConsentScene(qel::SceneManager& manager) {
    manager.registerScene(kConsentScene, kConsentSceneName, buildConsentScene);
}

}  // namespace scenes
