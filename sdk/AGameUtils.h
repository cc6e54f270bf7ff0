#pragma once
// The game-side utility class of the SDK: product identity, the cipher pass phrase, store links, the
// feedback mail and the analytics start.

#include <string>
#include <string_view>

class AGameUtils {
public:
    static std::string PRODUCT_NAME;
    // The app's platform identifier; "" when the platform reports none.
    static std::string PACKAGE_NAME;
    static std::string EMAIL_VERSION;
    // Pass phrase of every encrypted text the app reads: the game's (GameIdentity), by default the build
    // setting QEL_CIPHER_PASSWORDS. Never written to the log, the timeline or an error message.
    static std::string Cipher_Passwords;
    static std::string EMAIL_ID;
    static std::string MORE_APPS_DN;
    static std::string FLURRY_ID;

    static void initAnalytics();
    // A Flurry event, on Android only.
    static void LogAnalyticEvent(std::string_view eventMessage);
    static void rateUsLink();
    static void moreAppsLink();
    static void SendFeedbackMail();

    static void resetStatics();
};
