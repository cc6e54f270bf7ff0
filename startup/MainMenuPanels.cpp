/*
 * Builds the consent, privacy and diagnostics panels on the main menu's canvas and connects their
 * buttons. Constant tables describe the layout, and the functions turn them into widgets bound to
 * a component. The consent panel hands its withdraw picture back to buildMainMenuPanels, which
 * gives it, together with the privacy picture, to one InitializePanels component that fetches both
 * images. The consent and diagnostics panels are closed by hiding them, so the references held by
 * their button actions stay valid for the next opening.
 */
#include "startup/MainMenuPanels.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/SceneTables.h"
#include "platform/ui/SceneWidgets.h"
#include "platform/ui/Text.h"
#include "sdk/PanelEvents.h"
#include "startup/AdsConsentFirstController.h"
#include "startup/AdsStart.h"
#include "startup/DiagnosticsKey.h"
#include "startup/InitializePanels.h"
#include "startup/PrivacyScreens.h"

namespace scenes {
namespace {

using qel::Anchor;
using qel::Color;
using qel::BoxRow;
using qel::ButtonRow;
using qel::PanelRow;
using qel::SceneWidgets;
using qel::TextRow;
using C = AdsConsentFirstController;
using D = AdsStart;
using W = SceneWidgets;

const PanelRow kConsentPanel{"ConsentPanel", Color{0.02f, 0.04f, 0.08f, 0.96f}, false,
                             {"ConsentTitle", Anchor::Top, {340, 8, 600, 44}, "Advertising consent", 32}};
// The withdraw picture on the left, the consent screens of the menu on the right.
const BoxRow kWithdrawPicture{"WithdrawPanel", Anchor::Left, {70, 70, 500, 500}, Color::white(), false};
// Both screens use the same rectangle, so swapping them looks like a box being ticked in place.
// The withdraw picture ends at x = 70 + 500 = 570, which leaves 140 free before these start at
// 710.
const BoxRow kMenuUntick{"MenuConsentUntick", Anchor::Right, {710, 70, 500, 500}, Color::white(), false};
const BoxRow kMenuTick{"MenuConsentTick", Anchor::Right, {710, 70, 500, 500}, Color::white(), false};
// Positions are relative to the 500 wide screen: (500 - 240) / 2 = 130 centres the button, and y =
// 505 puts it just below the picture.
const ButtonRow<C> kMenuUntickButtons[] = {
    {"MenuTickBtn", Anchor::Bottom, {130, 505, 240, 60}, "[  ] I agree", &C::On_tickbutton},
};
const ButtonRow<C> kMenuTickButtons[] = {
    {"MenuUntickBtn", Anchor::Bottom, {130, 505, 240, 60}, "[x] I agree", &C::On_Untickbutton},
};

const PanelRow kDiagnosticsPanel{"DiagnosticsPanel", Color{0.05f, 0.05f, 0.05f, 0.97f}, false,
                                 {"DiagnosticsTitle", Anchor::Top, {340, 10, 600, 50}, "SDK diagnostics", 34}};
const TextRow kDiagnosticsText{"DiagnosticsText", Anchor::Top, {140, 70, 1000, 110}, "", 26};
// Four columns, 260 apart (240 wide plus a gap of 20), in rows 100 apart. The text box above ends
// at 70 + 110 = 180, so the first row at 200 clears it.
const ButtonRow<D> kDiagnosticsButtons[] = {
    {"DiagProductBtn", Anchor::Center, {140, 200, 240, 80}, "Product", &D::showproductname},
    {"DiagBundleBtn", Anchor::Center, {400, 200, 240, 80}, "Bundle id", &D::showbundleid},
    {"DiagPublisherBtn", Anchor::Center, {660, 200, 240, 80}, "Publisher", &D::showpublisher},
    {"DiagGlobalBtn", Anchor::Center, {920, 200, 240, 80}, "Global URL", &D::showglobalurl},
    {"DiagPackagesBtn", Anchor::Center, {140, 300, 240, 80}, "Package", &D::printpackages},
    {"DiagMovieBtn", Anchor::Center, {400, 300, 240, 80}, "Movie", &D::showmovie},
    {"DiagNextSceneBtn", Anchor::Center, {660, 300, 240, 80}, "Next scene", &D::levelload},
    {"DiagShowBannerBtn", Anchor::Center, {920, 300, 240, 80}, "Show banner", &D::showbanner},
    {"DiagHideBannerBtn", Anchor::Center, {140, 400, 240, 80}, "Hide banner", &D::hidebanner},
    {"DiagInterstitialBtn", Anchor::Center, {400, 400, 240, 80}, "Interstitial", &D::show_interestial},
    {"DiagGameplayEndBtn", Anchor::Center, {660, 400, 240, 80}, "Gameplay end", &D::show_gameplayend},
    {"DiagExitBtn", Anchor::Center, {920, 400, 240, 80}, "Exit ad", &D::show_exit},
    {"DiagRewardedBtn", Anchor::Center, {140, 500, 240, 80}, "Rewarded", &D::show_rewardvideo},
};

void consentPanel(qel::GameObject& canvas, qel::Button& openButton, qel::GameObject*& withdrawPicture) {
    qel::GameObject& panel = makePanel(canvas, kConsentPanel);
    qel::GameObject& withdraw = pictureBox(panel, kWithdrawPicture);
    // Handed out because the picture is filled by a component that the caller creates later.
    withdrawPicture = &withdraw;

    C& consent = consentScreens(panel, "MenuConsent", kMenuUntick, kMenuUntickButtons, kMenuTick, kMenuTickButtons);

    // OK and withdraw record the choice and close the panel; the menu stays.
    auto close = [p = &panel] { PanelEvents::show(p, false); };
    // The action keeps a reference to the consent component, which must therefore live as long as
    // this button.
    W::button("ConsentOkMainBtn", panel, Anchor::Bottom, {330, 620, 200, 80}, "OK", [&consent, close] {
        consent.On_consentokMainbutton();
        close();
    });
    // Withdrawing stores 0, so the next launch stops at the consent dialog again.
    W::button("WithdrawBtn", panel, Anchor::Bottom, {550, 620, 200, 80}, "Withdraw", [&consent, close] {
        consent.On_withdraw();
        close();
    });
    W::setBack(panel, W::button("ConsentCloseBtn", panel, Anchor::Bottom, {770, 620, 180, 80}, "Close", close));
    // The menu's button shows the panel with its withdraw picture.
    openButton.onClick.add([p = &panel, w = &withdraw] {
        PanelEvents::show(p, true);
        // The picture's loader does not activate this object, so opening the panel has to.
        PanelEvents::show(w, true);
    });
}

void diagnosticsPanel(qel::GameObject& canvas) {
    qel::GameObject& panel = makePanel(canvas, kDiagnosticsPanel);
    auto& diagnostics = panel.addComponent<D>();
    diagnostics.maintext = &makeText(panel, kDiagnosticsText);
    // The buttons call methods on this one component, which writes its answers into the text
    // widget assigned above.
    makeButtons<D>(panel, diagnostics, kDiagnosticsButtons);
    W::setBack(panel, W::button("DiagnosticsCloseBtn", panel, Anchor::Bottom, {540, 620, 200, 80}, "Close",
                                [p = &panel] { PanelEvents::show(p, false); }));
    // The key is watched from an object of its own, so that it does not depend on whether the
    // panel it toggles is active.
    qel::engine().create("DiagnosticsKey").addComponent<DiagnosticsKey>().panel = &panel;
}

}  // namespace

void buildMainMenuPanels(qel::GameObject& canvas) {
    // The buttons first: each panel covers them all while it is open.
    qel::Button& consentButton = W::button("ConsentBtn", canvas, Anchor::TopRight, {1040, 20, 220, 70}, "Consent", nullptr);
    qel::Button& privacyButton = W::button("PrivacyBtn", canvas, Anchor::TopRight, {1040, 100, 220, 70}, "Privacy", nullptr);
    // Filled in by consentPanel, which must run before the pointer is passed on below.
    qel::GameObject* withdrawPicture = nullptr;
    consentPanel(canvas, consentButton, withdrawPicture);
    const PrivacyScreen privacy = privacyPolicyScreen(canvas, privacyButton, true);
    auto& pictures = qel::engine().create("PrivacyPanels").addComponent<InitializePanels>();
    pictures.PrivacyPanel = privacy.picture;
    pictures.WithdrawPanel = withdrawPicture;
    diagnosticsPanel(canvas);
}

}  // namespace scenes
