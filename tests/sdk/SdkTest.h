/*
 * Document tests start from an attribute map, change a copy of it, and turn one or more maps into
 * XML text that the fixture hands to the parser. What the parser did is then read back from the
 * global timeline as log lines or analytics events. Platform kind, installed packages,
 * reachability, settings store and document kind are process-wide statics, so the fixture sets its
 * starting values before each test and puts the emulated device back afterwards.
 */
#pragma once
// Fixture of the SDK tests: a clean app run on the engine harness, an empty in-memory settings store,
// an emulated Android device with nothing installed and a reachable network, plus builders for
// configuration documents.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/android/PackageManager.h"
#include "platform/android/Platform.h"
#include "platform/engine/Timeline.h"
#include "platform/files/Files.h"
#include "platform/net/Reachability.h"
#include "platform/settings/Settings.h"
#include "sdk/DocumentKind.h"
#include "sdk/HalvornAds.h"
#include "tests/support/EngineHarness.h"

namespace sdktest {

using Attributes = std::map<std::string, std::string>;

// The attributes a local document must carry, with recognisable values.
inline Attributes localDocument() {
    Attributes a{
        {"AdmobBanner", "ca-app-pub-0000000000000001/0000000001"},
        {"AdmobInter", "ca-app-pub-0000000000000001/0000000002"},
        {"LeadboltAppTrackerID", "LBabcdef"},
        {"HeyZapPublisherKey", "heyzap-key"},
        {"FlurryID", "FLURRY-KEY"},
        {"GoogleAnalyticsID", "UA-1"},
        {"UnityAdID", "1234567"},
        {"StartApp", "startapp-id"},
        {"FBAnalyticID", "fb-app"},
        {"FBNativeID", "fb-native"},
        {"FBInterestialID", "fb-inter"},
        {"FBBannerID", "fb-banner"},
        {"ADmobnative", "admob-native"},
        {"FBNativeLoadingID", "fb-native-loading"},
        {"FBNativeExitID", "fb-native-exit"},
        {"FBNativeFailID", "fb-native-fail"},
        {"FBNativePauseID", "fb-native-pause"},
        {"FBNativeSuccessID", "fb-native-success"},
        {"ADMobFill", "true"},
        {"BackFillEnabled", "true"},
        {"DN", "Maker Studio"},
        {"UR", "http://127.0.0.1/global.txt"},
        {"AUR", "http://127.0.0.1/account.txt"},
    };
    // Adds ten entries, PackageA to PackageJ; the letter is repeated in the value, so PackageC
    // ends in com.maker.gameC.png and a mixed-up slot shows in a failed comparison.
    for (char c = 'A'; c <= 'J'; ++c)
        a[std::string("Package") + c] = std::string("http://cdn.example/icons/com.maker.game") + c + ".png";
    return a;
}

// Works on its own copy, so the caller's map is untouched. A name already present is overwritten
// and a new one is added.
inline Attributes with(Attributes a, const Attributes& changes) {
    for (const auto& [k, v] : changes) a[k] = v;
    return a;
}

// Erasing a name that is absent does nothing, so a misspelt name leaves the document complete
// without a warning.
inline Attributes without(Attributes a, std::initializer_list<const char*> names) {
    for (const char* n : names) a.erase(n);
    return a;
}

// One pass over the input: the ampersand of an inserted entity is not escaped again. Apostrophes
// and closing angle brackets may stand as they are inside a double-quoted value.
inline std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

// Attributes come out sorted by name, since the map is ordered. Names are written unescaped and
// must already be valid XML names.
inline std::string idsElement(const Attributes& a) {
    std::string xml = "<IDs";
    for (const auto& [k, v] : a) xml += " " + k + "=\"" + escaped(v) + "\"";
    return xml + "/>";
}

inline std::string document(const std::vector<Attributes>& elements) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Config>";
    for (const auto& a : elements) xml += idsElement(a);
    return xml + "</Config>";
}

inline std::string document(const Attributes& a) { return document(std::vector<Attributes>{a}); }

class SdkTest : public ::testing::Test {
protected:
    void SetUp() override {
        privateDir_ = std::filesystem::temp_directory_path() /
                      ("qel-sdk-" + std::to_string(::getpid()) + "-" +
                       std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an earlier process with the same id may have left behind.
        std::filesystem::remove_all(privateDir_);
        std::filesystem::create_directories(privateDir_);
        qel::Files::setPrivateRoot(privateDir_.string());
        qel::Settings::setStore(nullptr);
        qel::Platform::setKind(qel::PlatformKind::Android);
        qel::PackageManager::setInstalled({});
        qel::Reachability::setOverride(qel::NetworkReachability::ReachableViaLocalAreaNetwork);
    }

    void TearDown() override {
        qel::Reachability::clearOverride();
        qel::Platform::setKind(qel::PlatformKind::Android);
        qel::PackageManager::setInstalled({});
        qel::Settings::setStore(nullptr);
        // The error code overload keeps a failed cleanup from throwing out of the teardown.
        std::error_code ignored;
        std::filesystem::remove_all(privateDir_, ignored);
    }

    // Parses a document as the given source kind, the way the splash controller reads the local one.
    static void parseAs(QelAdSdk::XML kind, const std::string& xml) {
        // The parser takes just the text, so the kind has to be set first. It stays set after the
        // call.
        QelAdSdk::DocumentKind::xmltype = kind;
        QelAdSdk::HalvornAds::temp_parsingxml(xml);
    }

    static std::vector<std::string> logLines() { return qel::Timeline::global().logLines(); }
    // Matches a whole line exactly, not a part of one.
    static bool logged(const std::string& line) {
        auto lines = logLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    static std::size_t analytics(const char* service, const char* name) {
        return qel::Timeline::global().count("analytics", {{"service", service}, {"name", name}});
    }

    // As a member it is built before SetUp runs and destroyed after TearDown, so both can rely on
    // it.
    qeltest::EngineHarness harness;
    std::filesystem::path privateDir_;
};

}  // namespace sdktest
