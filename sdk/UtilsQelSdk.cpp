/*
 * Forwards the SDK's settings, log and reachability calls to the platform layer, keeping only the
 * log switch and a key name in memory. Values written here go to the platform's settings, while
 * the two statics return to their initial values through the registered reset.
 */
#include "sdk/UtilsQelSdk.h"

#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"
#include "platform/net/Reachability.h"
#include "platform/settings/Settings.h"

namespace QelAdSdk {

bool UtilsQelSdk::isDebugOn = false;
std::string UtilsQelSdk::appRateKey = "QELAppRatedOrNot";

void UtilsQelSdk::Log(std::string_view msg) {
    if (isDebugOn) qel::Log::write(msg);
}

// Only a stored 1 is true; any other number reads as false.
bool UtilsQelSdk::getBooleanValue(std::string_view name) { return qel::Settings::GetInt(name) == 1; }

void UtilsQelSdk::setBooleanValue(std::string_view name, bool value) { qel::Settings::SetInt(name, value ? 1 : 0); }

// Asks the store directly, whose answer can be none, so an absent text stays distinct from an
// empty one.
Text UtilsQelSdk::getStringValue(std::string_view name) { return qel::Settings::store().getString(name); }

void UtilsQelSdk::setStringValue(std::string_view name, std::string_view value) { qel::Settings::SetString(name, value); }

int UtilsQelSdk::getIntValue(std::string_view name) { return qel::Settings::GetInt(name); }

void UtilsQelSdk::setIntValue(std::string_view name, int value) { qel::Settings::SetInt(name, value); }

bool UtilsQelSdk::isRated() { return qel::Settings::GetInt("QELAppRatedOrNot") == 1; }

void UtilsQelSdk::setRating() { qel::Settings::SetInt("QELAppRatedOrNot", 1); }

bool UtilsQelSdk::isInternetConnected() {
    return qel::Reachability::current() != qel::NetworkReachability::NotReachable;
}

// Must repeat the initial values given above; a static added to this class needs a line here too,
// or its value carries over a reset.
void UtilsQelSdk::resetStatics() {
    isDebugOn = false;
    appRateKey = "QELAppRatedOrNot";
}

QEL_REGISTER_STATIC_RESET(UtilsQelSdk::resetStatics);

}  // namespace QelAdSdk
