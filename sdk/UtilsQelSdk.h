#pragma once
// Small static services of the SDK: the switchable SDK log, typed access to the stored settings, the
// rated-app flag and the reachability test that decides whether the SDK runs at all.

#include <string>
#include <string_view>

#include "sdk/Text.h"

namespace QelAdSdk {

class UtilsQelSdk {
public:
    static bool isDebugOn;
    static std::string appRateKey;

    // Writes to the log only while isDebugOn is set.
    static void Log(std::string_view msg);

    static bool getBooleanValue(std::string_view name);
    static void setBooleanValue(std::string_view name, bool value);
    // None when nothing is stored as text under name.
    static Text getStringValue(std::string_view name);
    static void setStringValue(std::string_view name, std::string_view value);
    static int getIntValue(std::string_view name);
    static void setIntValue(std::string_view name, int value);
    static void setAdID(std::string_view adName, std::string_view adID) { setStringValue(adName, adID); }
    static Text getAdID(std::string_view adName) { return getStringValue(adName); }

    static bool isRated();
    static void setRating();
    // The platform's own reachability estimate; no request is sent.
    static bool isInternetConnected();

    static void resetStatics();
};

}  // namespace QelAdSdk
