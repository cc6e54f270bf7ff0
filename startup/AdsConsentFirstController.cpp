/*
 * Asks for advertising consent, keeps the answer as 0 or 1 in the settings and swaps the dialog's
 * two screens. The first start() of a run goes straight to the splash when consent is already
 * stored; later starts in that run skip this check. The component and the free functions in
 * qel::ads go through the same settings key, so neither side holds a copy that could go stale.
 */
#include "startup/AdsConsentFirstController.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/StaticReset.h"
#include "platform/settings/Settings.h"
#include "qel/ads/Ads.h"
#include "qel/ads/Scenes.h"
#include "sdk/HalvornAds.h"
#include "sdk/PanelEvents.h"
#include "startup/PictureFetch.h"
#include "startup/StreamingAssets.h"

namespace {

using qel::ads::kSplashScene;
constexpr const char* kConsentKey = "ConsentAd";

// An unset key reads as 0, so a player who was not asked yet and one who withdrew are treated
// alike: the next launch shows the dialog.
bool consentRecorded() { return qel::Settings::GetInt(kConsentKey, 0) != 0; }

}  // namespace

int AdsConsentFirstController::firstcount = 0;

void AdsConsentFirstController::resetStatics() { firstcount = 0; }

QEL_REGISTER_STATIC_RESET(AdsConsentFirstController::resetStatics);

void AdsConsentFirstController::start() {
    if (firstcount == 0) {
        // Set even when no redirect follows. Otherwise the menu's component, which starts after OK
        // has stored 1, would send the player back to the splash.
        firstcount = 1;
        if (consentRecorded()) qel::engine().scenes().loadScene(kSplashScene);
    }
    // Both loads start together; after a redirect they may still finish, unseen.
    startPicture("ConsentS1.jpg", imagePath1, consentad_untickpanel, true);
    startPicture("ConsentS2.jpg", imagePath2, consenttad_tickpanel, false);
}

void AdsConsentFirstController::startPicture(const char* fileName, std::string& location, qel::GameObject* screen,
                                             bool unticked) {
    // The asset folder's file URL: the form the request facility takes on Android and elsewhere.
    const auto url = StreamingAssets::url(fileName);
    // Empty when no URL could be formed; the fetch below gets the optional itself.
    location = url.value_or("");
    PictureFetch::start(*this, url, screen, [screen, unticked] {
        // Only the unticked screen is shown by the loader, and only while consent is not recorded.
        if (unticked && !consentRecorded()) PanelEvents::show(screen, true);
    });
}

// Ticking only swaps the screens; nothing is stored until OK.
void AdsConsentFirstController::On_tickbutton() {
    PanelEvents::show(consenttad_tickpanel, true);
    PanelEvents::show(consentad_untickpanel, false);
}

void AdsConsentFirstController::On_Untickbutton() {
    PanelEvents::show(consenttad_tickpanel, false);
    PanelEvents::show(consentad_untickpanel, true);
}

void AdsConsentFirstController::On_consentokbutton() {
    // Stored before the scene change, so the next scene already finds the answer.
    qel::Settings::SetInt(kConsentKey, 1);
    qel::engine().scenes().loadScene(kSplashScene);
}

void AdsConsentFirstController::On_consentokMainbutton() { qel::ads::giveConsent(); }

void AdsConsentFirstController::On_withdraw() { qel::ads::withdrawConsent(); }

namespace qel::ads {

bool consentGiven() { return consentRecorded(); }

void giveConsent() {
    qel::Settings::SetInt(kConsentKey, 1);
    QelAdSdk::HalvornAds::SendAnalyticsEvent("Main Menu Consent Check");
}

void withdrawConsent() {
    qel::Settings::SetInt(kConsentKey, 0);
    QelAdSdk::HalvornAds::SendAnalyticsEvent("Main Menu Consent UnCheck");
}

}  // namespace qel::ads
