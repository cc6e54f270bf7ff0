/*
 * Builds privacy and consent widgets under a parent object the caller passes in and connects their
 * buttons to the controllers that answer them. Each controller goes on an engine object of its
 * own, not under that parent, and is linked to its widgets by plain pointers. Picture boxes leave
 * here with the image switched off, since no picture is fetched here.
 */
#include "startup/PrivacyScreens.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/SceneWidgets.h"
#include "platform/ui/Text.h"
#include "sdk/PanelEvents.h"
#include "startup/AdsConsentFirstController.h"
#include "startup/Privacy_PolicyUIText.h"

namespace scenes {

using qel::Anchor;
using qel::Color;
using qel::BoxRow;
using qel::ButtonRow;
using qel::SceneWidgets;
using qel::TextRow;

namespace {
// The picture spans 60 to 540 across and the text beside it starts at 580, a gap of 40. Both text
// rows use the same object name, so the widget is called "PrivacyText" in either layout.
const BoxRow kPrivacyPicture{"PrivacyPanel", Anchor::Left, {60, 60, 480, 480}, Color::white(), false};
const TextRow kTextBesidePicture{"PrivacyText", Anchor::Right, {580, 60, 640, 520}, "", 20};
const TextRow kTextAlone{"PrivacyText", Anchor::Center, {190, 60, 900, 520}, "", 22};
}  // namespace

qel::GameObject& pictureBox(qel::GameObject& parent, const BoxRow& row) {
    qel::GameObject& box = makeBox(parent, row);
    auto* picture = box.getComponent<qel::Image>();
    picture->preserveAspect = true;
    picture->setEnabled(false);
    return box;
}

AdsConsentFirstController& consentScreens(qel::GameObject& parent, const char* controllerName, const BoxRow& untick,
                                          std::span<const ButtonRow<AdsConsentFirstController>> untickButtons,
                                          const BoxRow& tick,
                                          std::span<const ButtonRow<AdsConsentFirstController>> tickButtons) {
    auto& consent = qel::engine().create(controllerName).addComponent<AdsConsentFirstController>();
    qel::GameObject& untickBox = pictureBox(parent, untick);
    qel::GameObject& tickBox = pictureBox(parent, tick);
    makeButtons<AdsConsentFirstController>(untickBox, consent, untickButtons);
    makeButtons<AdsConsentFirstController>(tickBox, consent, tickButtons);
    // The controller keeps bare pointers, so both boxes must live for as long as it uses them.
    consent.consentad_untickpanel = &untickBox;
    consent.consenttad_tickpanel = &tickBox;
    return consent;
}

PrivacyScreen privacyPolicyScreen(qel::GameObject& parent, qel::Button& openButton, bool withPicture) {
    PrivacyScreen out;
    qel::GameObject& policy = qel::engine().create("PrivacyPolicy");
    out.text = &policy.addComponent<Privacy_PolicyUIText>();
    Privacy_PolicyUIText* privacy = out.text;

    qel::GameObject& screen = SceneWidgets::modalPanel("PrivacyScreen", parent, false, Color{0.02f, 0.04f, 0.08f, 0.96f});
    out.screen = &screen;
    if (withPicture) out.picture = &pictureBox(screen, kPrivacyPicture);
    qel::Text& text = makeText(screen, withPicture ? kTextBesidePicture : kTextAlone);
    text.alignment = qel::TextAnchor::UpperLeft;
    text.reflow = true;
    // The component fills only the widgets in this list at the moment the text arrives or its
    // start runs; one added after that would stay blank.
    privacy->privacyUI.push_back(&text);

    // Both handlers outlive this call, so they copy the two pointers and refer to no local
    // variable.
    SceneWidgets::setBack(screen, SceneWidgets::button("PrivacyCloseBtn", screen, Anchor::Bottom, {540, 610, 200, 80}, "Close",
                                                       [privacy, s = &screen] {
                                                           privacy->PrivacyEnd();
                                                           PanelEvents::show(s, false);
                                                       }));
    openButton.onClick.add([privacy, s = &screen] {
        privacy->OnPrivacyClick();
        PanelEvents::show(s, true);
    });
    return out;
}

}  // namespace scenes
