#include "sdk/AGameUtils.h"

#include "platform/analytics/Flurry.h"
#include "platform/android/EmailComposer.h"
#include "platform/android/Platform.h"
#include "platform/android/UriOpener.h"
#include "platform/engine/StaticReset.h"
#include "sdk/GameIdentity.h"

std::string AGameUtils::PRODUCT_NAME = "";
std::string AGameUtils::PACKAGE_NAME = qel::Platform::applicationIdentifier();
std::string AGameUtils::EMAIL_VERSION = "1.0";
std::string AGameUtils::Cipher_Passwords = GameIdentity::passPhrase();
std::string AGameUtils::EMAIL_ID = "";
std::string AGameUtils::MORE_APPS_DN = "";
std::string AGameUtils::FLURRY_ID = "";

// Passes the same id for both arguments and, unlike event logging, makes no platform check here.
void AGameUtils::initAnalytics() { qel::Flurry::StartSession(FLURRY_ID, FLURRY_ID); }

void AGameUtils::LogAnalyticEvent(std::string_view eventMessage) {
    if (qel::Platform::isAndroid()) qel::Flurry::LogEvent(eventMessage);
}

void AGameUtils::rateUsLink() { qel::UriOpener::open("market://details?id=" + PACKAGE_NAME); }

// MORE_APPS_DN goes into the search text unchanged, so it must already be fit for a URI.
void AGameUtils::moreAppsLink() { qel::UriOpener::open("market://search?q=pub:" + MORE_APPS_DN); }

void AGameUtils::SendFeedbackMail() {
    // The composer is part of the app's Android side; other platforms have none.
    if (qel::Platform::isAndroid()) qel::EmailComposer::sendEmail(PRODUCT_NAME, PACKAGE_NAME, EMAIL_VERSION, EMAIL_ID);
}

void AGameUtils::resetStatics() {
    PRODUCT_NAME = "";
    PACKAGE_NAME = qel::Platform::applicationIdentifier();
    EMAIL_VERSION = "1.0";
    Cipher_Passwords = GameIdentity::passPhrase();
    EMAIL_ID = "";
    MORE_APPS_DN = "";
    FLURRY_ID = "";
}

QEL_REGISTER_STATIC_RESET(AGameUtils::resetStatics);
