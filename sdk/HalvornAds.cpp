#include "sdk/HalvornAds.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/analytics/FacebookSdk.h"
#include "platform/analytics/Flurry.h"
#include "platform/android/PackageManager.h"
#include "platform/android/Platform.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/StaticReset.h"
#include "sdk/AGameUtils.h"
#include "sdk/AdIDs.h"
#include "sdk/ConfigDocumentParser.h"
#include "sdk/DocumentKind.h"
#include "sdk/NetworkHandler.h"
#include "sdk/SdkHooks.h"
#include "sdk/StringCipher.h"
#include "sdk/UtilsQelSdk.h"

namespace QelAdSdk {

namespace {

// Milliseconds from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kEpochOffsetMs = 62135596800000LL;

constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

}  // namespace

#define QEL_HALVORNADS_DEFINE(type, name, init) type HalvornAds::name = init;
// The same list declares the fields in the class and resets them in resetStatics, so a field added
// there gets all three.
QEL_HALVORNADS_FIELDS(QEL_HALVORNADS_DEFINE)
#undef QEL_HALVORNADS_DEFINE

std::string HalvornAds::getUniqueID() {
    if (Text stored = UtilsQelSdk::getStringValue("getUniqueIDs"); stored && !stored->empty()) return *stored;

    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    std::tm utc{};
    localtime_r(&seconds, &local);
    gmtime_r(&seconds, &utc);
    // Local clock ticks (100 ns since year 1) divided by 10000: milliseconds since year 1, local time.
    const std::int64_t unixMs = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    // The number is local time but the text after it is UTC. At Unix time 0 in a zone two hours
    // ahead this gives 62135604000000, followed directly by "00:00 01 January,1970".
    const std::int64_t localMs = unixMs + static_cast<std::int64_t>(local.tm_gmtoff) * 1000 + kEpochOffsetMs;
    char when[64];
    std::snprintf(when, sizeof when, "%02d:%02d %02d %s,%04d", utc.tm_hour, utc.tm_min, utc.tm_mday,
                  kMonths[utc.tm_mon], utc.tm_year + 1900);
    std::string id = std::to_string(localMs) + when;
    UtilsQelSdk::setStringValue("getUniqueIDs", id);
    return id;
}

bool HalvornAds::isapppresent(std::string_view appname) {
    if (!qel::Platform::isAndroid()) return false;
    return qel::PackageManager::isInstalled(appname);
}

Text HalvornAds::GetProductName(std::string_view url) {
    if (url.find('/') == std::string_view::npos || url.find('.') == std::string_view::npos) return std::nullopt;
    std::string_view file = url.substr(url.rfind('/') + 1);
    std::size_t dot = file.rfind('.');
    // The only dot may stand before the last slash: "a.b/c" passes the first check but has none in
    // "c". "a/com.x.y.png" gives "com.x.y".
    if (dot == std::string_view::npos) return std::nullopt;
    return std::string(file.substr(0, dot));
}

Text HalvornAds::getaddsurlpackage() { return arrpackages[static_cast<std::size_t>(qel::Random::range(0, 9))]; }

// callbackObj is a plain pointer that is never deleted here, so whoever sets it must keep the
// receiver alive or set it back to null.
void HalvornAds::VideoAdRewardedEvent(int /*amount*/) {
    if (callbackObj) {
        callbackObj->incentivizeUsers();
        UtilsQelSdk::Log("The Video was successfully shown. User shall be rewarded.");
    } else {
        UtilsQelSdk::Log("CallbackObj is Null..User will not be rewarded.");
    }
}

void HalvornAds::SendAnalyticsEvent(std::string_view name) {
    if (qel::FacebookSdk::IsInitialized()) qel::FacebookSdk::LogAppEvent(name, 1.0);
    qel::Flurry::LogEvent(name);
}

void HalvornAds::getIDs() {
    if (!xmlObj) throw ConfigError("configuration: no document to parse");
    ConfigDocumentParser::parse(xmlObj);
}

void HalvornAds::InitializeAllAdNetworks() { UtilsQelSdk::setStringValue("StartAppID", AdIDs::StartAppID.value_or("")); }

void HalvornAds::setConfig(bool debugMode, std::string_view mpackageName, std::string_view AppName,
                           std::string_view AppBundleVersion, NetworkHandler& networkHandObj, int screen_Orientation) {
    Current_ScreenOrientation = screen_Orientation;
    qel::Log::write("QEL SDK::" + QEL_SDK_Version);
    HaltEverything = !UtilsQelSdk::isInternetConnected();
    UtilsQelSdk::isDebugOn = debugMode;
    if (HaltEverything) {
        // Leaving here means no request is sent, and packageName and the AdIDs fields keep their
        // earlier values.
        isadIDS_loadcounter = 1;
        if (SdkHooks::hideSplashHomeAdPanel) SdkHooks::hideSplashHomeAdPanel();
        qel::Log::write("QEL SDK::Internet not Available. Dont Expect any ads.");
        return;
    }
    // Must come before Package, which sends the request at once to the location chosen here by the
    // current source kind.
    networkHandObj.seturl();
    packageName = std::string(mpackageName);
    networkHandObj.Package(mpackageName);
    AdIDs::AppName = std::string(AppName);
    AdIDs::AppBundleID = std::string(AppBundleVersion);
}

void HalvornAds::init(const Text& data) {
    if (HaltEverything) return;
    if (data) {
        // Set before decryption and parsing, so 2 means that text arrived, not that it was
        // accepted; a ConfigError below leaves it at 2.
        isadIDS_loadcounter = 2;
        setDataObj(EncryptStringSample::StringCipher::Decrypt(*data, AGameUtils::Cipher_Passwords));
    } else {
        isadIDS_loadcounter = 1;
    }
}

void HalvornAds::setDataObj(std::string_view obj) {
    // A global document is always accepted; only the account document is one-shot.
    if (DocumentKind::xmltype == XML::Global) isDataRead = false;
    if (HaltEverything) return;
    UtilsQelSdk::Log("Setting Data for Parsing.");
    if (isDataRead) {
        UtilsQelSdk::Log("Data Already Set...");
        return;
    }
    dataObj = std::string(obj);
    // Set before parsing, so a document that throws still counts as read, and a later one is
    // ignored unless the source kind is Global.
    isDataRead = true;
    ParseJson();
    UtilsQelSdk::Log("Successfully Read::::");
}

// Takes plain XML: nothing is decrypted, and neither HaltEverything nor isDataRead is consulted or
// changed.
void HalvornAds::temp_parsingxml(std::string_view obj) {
    dataObj = std::string(obj);
    ParseJson();
}

void HalvornAds::ParseJson() {
    auto doc = std::make_shared<pugi::xml_document>();
    // The parser keeps a copy of its own.
    const std::string_view text = dataObj ? std::string_view(*dataObj) : std::string_view("");
    pugi::xml_parse_result result = doc->load_buffer(text.data(), text.size());
    if (!result) throw ConfigError(std::string("configuration: not well-formed XML: ") + result.description());
    pugi::xml_node root = doc->document_element();
    if (!root) throw ConfigError("configuration: no root element");
    document_ = std::move(doc);
    xmlObj = root;
    getIDs();
}

std::string HalvornAds::decryptID(std::string_view val) {
    if (val.size() < 5) {
        UtilsQelSdk::Log("Unable to Decrypt ID. Please verify the Encrypted IDs.");
        return "";
    }
    std::string out(val);
    // The first character, and for an even length the last, stay; the even-length middle swaps in pairs.
    const std::size_t end = out.size() % 2 == 0 ? out.size() - 1 : out.size();
    // Swapping is its own inverse. "abcdef" becomes "acbedf", with both ends kept, while "abcde"
    // becomes "acbed", where the last character moves too.
    for (std::size_t i = 1; i + 1 < end; i += 2) std::swap(out[i], out[i + 1]);
    return out;
}

void HalvornAds::resetStatics() {
#define QEL_HALVORNADS_RESET(type, name, init) name = init;
    // This empties xmlObj before the document that owns its nodes is released.
    QEL_HALVORNADS_FIELDS(QEL_HALVORNADS_RESET)
#undef QEL_HALVORNADS_RESET
    document_.reset();
    // Not part of the field list, so it needs its own line; otherwise the next run would start at
    // the kind the last one reached.
    DocumentKind::xmltype = XML::Local;
}

QEL_REGISTER_STATIC_RESET(HalvornAds::resetStatics);

}  // namespace QelAdSdk
