// The SDK's utilities: stored settings, the install identifier, product names, package draws,
// rewards, analytics, the internet check and the identifier unscrambling.

#include <gmock/gmock.h>

#include <chrono>
#include <regex>
#include <set>

#include "platform/analytics/FacebookSdk.h"
#include "platform/analytics/Flurry.h"
#include "platform/settings/SqliteSettingsStore.h"
#include "sdk/AGameUtils.h"
#include "sdk/AdIDs.h"
#include "sdk/UtilsQelSdk.h"
#include "tests/sdk/SdkTest.h"

using namespace QelAdSdk;
using namespace sdktest;

namespace {

using H = HalvornAds;

// Fixture for the SDK's static helpers. Much of the state they touch lives in static members and
// in the global settings store, so a test arranges that state itself and reads the result back
// through the SDK, the settings or the recorded timeline. SdkTest supplies the private directory
// and the log and analytics lookups.
class SdkUtilities : public SdkTest {
protected:
    // Reopens the SQLite store at the same path, as a restart of the app does.
    void restartStore() {
        // The current store is removed first because the argument of the next call is evaluated
        // before setStore runs. Without this line the database file would be opened a second time
        // while the old store was still installed.
        qel::Settings::setStore(nullptr);
        qel::Settings::setStore(qel::SqliteSettingsStore::open((privateDir_ / "settings.db").string()));
    }
};

// The first getUniqueID call creates the identifier and later calls must return it, both with an
// unrelated setting written in between and after the store is reopened. The rating goes the same
// way, from false on a fresh store to a stored 1.
TEST_F(SdkUtilities, RatingAndUniqueIdSurviveARestart) {
    restartStore();
    EXPECT_FALSE(UtilsQelSdk::isRated());
    const std::string id = H::getUniqueID();
    UtilsQelSdk::setRating();
    EXPECT_EQ(H::getUniqueID(), id);

    restartStore();
    EXPECT_TRUE(UtilsQelSdk::isRated());
    EXPECT_EQ(qel::Settings::GetInt("QELAppRatedOrNot"), 1);
    EXPECT_EQ(H::getUniqueID(), id);
    // Four lookups across a restart may leave just one write of this key on the timeline. A second
    // write would mean that an existing identifier had been generated again.
    EXPECT_EQ(qel::Timeline::global().count("settings", {{"key", "getUniqueIDs"}}), 1u) << "written once";
}

TEST_F(SdkUtilities, UniqueIdIsLocalMillisecondsSinceYearOneThenUtcTime) {
    using namespace std::chrono;
    const auto unixMs = [] { return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count(); };
    // The clock is read on both sides of the call, so the count inside the identifier must lie
    // between the two readings once the year-one shift and the local offset are allowed for.
    const std::int64_t before = unixMs();
    const std::string id = H::getUniqueID();
    const std::int64_t after = unixMs();

    std::smatch m;
    ASSERT_TRUE(std::regex_match(id, m, std::regex(R"((\d+)(\d\d):(\d\d) (\d\d) ([A-Z][a-z]+),(\d{4}))"))) << id;
    // The millisecond count runs straight into the time; split it where the local offset allows.
    const std::int64_t yearOneMs = 62135596800000LL;
    // The greedy first group leaves just two digits for the second, and joining them restores the
    // whole run before the colon. Dropping its last two digits gives the count: a run of
    // 6390000000000009 before the colon yields 63900000000000.
    const std::string digits = m[1].str() + m[2].str();
    const std::int64_t count = std::stoll(digits.substr(0, digits.size() - 2));
    // The shift from year one to 1970 is 719162 days of 86400000 ms, which makes 62135596800000.
    // The count is in local time while the readings are in UTC, so 14 hours are allowed each way,
    // the widest offset in use.
    EXPECT_GE(count, before + yearOneMs - 14 * 3600 * 1000LL);
    EXPECT_LE(count, after + yearOneMs + 14 * 3600 * 1000LL);

    const std::time_t now = system_clock::to_time_t(system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    const char* months[] = {"January", "February", "March",     "April",   "May",      "June",
                            "July",    "August",   "September", "October", "November", "December"};
    // tm_mon counts from 0, so it indexes the table directly, while tm_year counts from 1900: a
    // value of 115 stands for 2015.
    EXPECT_EQ(m[5].str(), months[utc.tm_mon]);
    EXPECT_EQ(std::stoi(m[6].str()), utc.tm_year + 1900);
}

// An empty stored identifier is treated like a missing one and replaced. Other text comes back as
// it is, with no check of its format, as "kept" shows.
TEST_F(SdkUtilities, EmptyStoredIdIsReplaced) {
    qel::Settings::SetString("getUniqueIDs", "");
    EXPECT_FALSE(H::getUniqueID().empty());
    qel::Settings::SetString("getUniqueIDs", "kept");
    EXPECT_EQ(H::getUniqueID(), "kept");
}

// The typed accessors share their storage. A boolean is an integer setting read as true only when
// it equals 1, and an ad identifier is a string setting under the same key, so reusing a key for
// two purposes would overwrite one of them.
TEST_F(SdkUtilities, TypedSettings) {
    EXPECT_FALSE(UtilsQelSdk::getStringValue("absent").has_value());
    EXPECT_EQ(UtilsQelSdk::getIntValue("absent"), 0);
    UtilsQelSdk::setBooleanValue("flag", true);
    EXPECT_TRUE(UtilsQelSdk::getBooleanValue("flag"));
    EXPECT_EQ(UtilsQelSdk::getIntValue("flag"), 1);
    UtilsQelSdk::setIntValue("flag", 2);
    EXPECT_FALSE(UtilsQelSdk::getBooleanValue("flag")) << "only exactly 1 is true";
    UtilsQelSdk::setAdID("AdmobBanner", "unit");
    EXPECT_EQ(UtilsQelSdk::getAdID("AdmobBanner"), "unit");
    EXPECT_EQ(UtilsQelSdk::getStringValue("AdmobBanner"), "unit");
}

// The name is the text between the last slash and the last dot after it. With "a.b.c.png" only the
// final extension goes, leaving "a.b.c". A dot in the host name does not count, and ".png" gives
// an empty name, which differs from having no name at all.
TEST_F(SdkUtilities, GetProductName) {
    struct Case {
        const char* url;
        Text name;
    };
    const Case cases[] = {{"com.maker.game.png", std::nullopt},
                          {"http://cdn/icons/noextension", std::nullopt},
                          {"http://cdn.example/icons/file", std::nullopt},
                          {"http://cdn/icons/a.b.c.png", "a.b.c"},
                          {"http://cdn/icons/x.png", "x"},
                          {"http://cdn/icons/.png", ""},
                          {"http://cdn/icons/", std::nullopt},
                          {"", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(H::GetProductName(c.url), c.name) << c.url;
}

TEST_F(SdkUtilities, GetaddsurlpackageNeverDrawsTheTenthEntry) {
    EXPECT_FALSE(H::getaddsurlpackage().has_value()) << "array not filled";
    // All ten entries are filled before drawing, because the draw returns no value on an unfilled
    // array and the loop below dereferences the result without checking.
    for (std::size_t i = 0; i < 10; ++i) H::arrpackages[i] = "p" + std::to_string(i);
    std::set<std::string> drawn;
    // With nine entries drawn evenly, the chance of missing one of them in 2000 draws is
    // negligible, so the set size is a stable check although the draw is random.
    for (int i = 0; i < 2000; ++i) drawn.insert(*H::getaddsurlpackage());
    EXPECT_EQ(drawn.size(), 9u);
    EXPECT_FALSE(drawn.count("p9"));
}

TEST_F(SdkUtilities, IsapppresentAsksThePackageManagerOnAndroidOnly) {
    qel::PackageManager::setInstalled({"com.maker.game"});
    EXPECT_TRUE(H::isapppresent("com.maker.game"));
    EXPECT_FALSE(H::isapppresent("com.maker.other"));
    EXPECT_FALSE(H::isapppresent(""));
    // The installed list stays as it was and only the platform changes, so the false result comes
    // from the platform check and not from a missing package.
    qel::Platform::setKind(qel::PlatformKind::Desktop);
    EXPECT_FALSE(H::isapppresent("com.maker.game"));
}

class RewardReceiver : public IuserInIcentivizedCallback {
public:
    MOCK_METHOD(void, incentivizeUsers, (), (override));
};

TEST_F(SdkUtilities, VideoAdRewardedEventRewardsThroughTheCallbackObject) {
    UtilsQelSdk::isDebugOn = true;
    // No receiver is set yet, so this call must do nothing but log, even though the amount is 10.
    H::VideoAdRewardedEvent(10);
    EXPECT_TRUE(logged("CallbackObj is Null..User will not be rewarded."));

    RewardReceiver receiver;
    EXPECT_CALL(receiver, incentivizeUsers()).Times(1);
    H::callbackObj = &receiver;
    // The amount is 0 and the reward is still granted once: the callback takes no amount, and the
    // event does not filter on it.
    H::VideoAdRewardedEvent(0);
    EXPECT_TRUE(logged("The Video was successfully shown. User shall be rewarded."));
    // callbackObj is a static raw pointer to a local object, so it is cleared before the receiver
    // goes out of scope. Otherwise later code could call through a dangling pointer.
    H::callbackObj = nullptr;
}

TEST_F(SdkUtilities, SendAnalyticsEventReachesFacebookOnlyOnceInitialised) {
    H::SendAnalyticsEvent("Level Start");
    EXPECT_EQ(analytics("facebook", "Level Start"), 0u);
    EXPECT_EQ(analytics("flurry", "Level Start"), 1u);

    qel::FacebookSdk::Init();
    qel::FacebookSdk::pump();
    H::SendAnalyticsEvent("Level Start");
    auto facebook = qel::Timeline::global().find("analytics", {{"service", "facebook"}, {"name", "Level Start"}});
    // One Facebook event after two sends shows that the event sent before initialisation was
    // dropped and not queued for later, while Flurry recorded both.
    ASSERT_EQ(facebook.size(), 1u);
    EXPECT_EQ(facebook[0]->str("value"), "1.0");
    EXPECT_EQ(analytics("flurry", "Level Start"), 2u);
}

TEST_F(SdkUtilities, LogWritesOnlyInDebugMode) {
    UtilsQelSdk::Log("quiet");
    UtilsQelSdk::isDebugOn = true;
    UtilsQelSdk::Log("loud");
    // The whole log is compared, so this also proves that a message written while debug mode was
    // off does not appear once it is switched on.
    EXPECT_EQ(logLines(), std::vector<std::string>{"loud"});
}

TEST_F(SdkUtilities, IsInternetConnectedReadsReachabilityAndSendsNothing) {
    struct Case {
        qel::NetworkReachability state;
        bool connected;
    };
    for (Case c : {Case{qel::NetworkReachability::NotReachable, false},
                   Case{qel::NetworkReachability::ReachableViaCarrierDataNetwork, true},
                   Case{qel::NetworkReachability::ReachableViaLocalAreaNetwork, true}}) {
        qel::Reachability::setOverride(c.state);
        EXPECT_EQ(UtilsQelSdk::isInternetConnected(), c.connected) << qel::toString(c.state);
    }
    EXPECT_EQ(qel::Timeline::global().count("http"), 0u);
}

// The first character stays and the rest is swapped in pairs: "abcde" becomes a, cb, ed. With an
// even length the last character has no partner and stays, as the f of "abcdef" does. Texts
// shorter than five characters give an empty result and a log line.
TEST_F(SdkUtilities, DecryptIdSwapsTheMiddleInPairs) {
    UtilsQelSdk::isDebugOn = true;
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {{"", ""}, {"abcd", ""}, {"abcde", "acbed"}, {"abcdef", "acbedf"}, {"1234567", "1325476"}};
    for (const Case& c : cases) EXPECT_EQ(H::decryptID(c.in), c.out) << c.in;
    const auto lines = logLines();
    // The two log lines come from the empty text and from "abcd", the only inputs below the
    // minimum length.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Unable to Decrypt ID. Please verify the Encrypted IDs."), 2);
}

// Swapping the same pairs twice restores the text, at odd and even lengths alike. Lengths start at
// 5 because shorter texts come back empty, and the result differs from its input because the first
// pair, "ea", has two different letters.
TEST_F(SdkUtilities, DecryptIdIsItsOwnInverse) {
    std::string text = "LeadboltTracker-0123456789";
    for (std::size_t n = 5; n <= text.size(); ++n) {
        const std::string s = text.substr(0, n);
        EXPECT_NE(H::decryptID(s), s);
        EXPECT_EQ(H::decryptID(H::decryptID(s)), s);
    }
}

TEST_F(SdkUtilities, GameUtilsLinksMailAndAnalytics) {
    AGameUtils::PACKAGE_NAME = "com.maker.sniper";
    AGameUtils::MORE_APPS_DN = "Maker Studio";
    AGameUtils::rateUsLink();
    AGameUtils::moreAppsLink();
    EXPECT_EQ(qel::Timeline::global().count("uri", {{"uri", "market://details?id=com.maker.sniper"}}), 1u);
    // The publisher name goes into the market link with its space unescaped, whereas the mail link
    // below carries percent escapes.
    EXPECT_EQ(qel::Timeline::global().count("uri", {{"uri", "market://search?q=pub:Maker Studio"}}), 1u);

    AGameUtils::EMAIL_ID = "support@maker.example";
    AGameUtils::SendFeedbackMail();
    auto uris = qel::Timeline::global().find("uri");
    ASSERT_EQ(uris.size(), 3u);
    EXPECT_THAT(uris[2]->str("uri"), ::testing::StartsWith("mailto:support@maker.example?subject=%20Feedback&body=Package%3A%20com.maker.sniper"));

    AGameUtils::FLURRY_ID = "KEY";
    AGameUtils::initAnalytics();
    EXPECT_TRUE(qel::Flurry::isStarted());
    EXPECT_EQ(qel::Flurry::androidApiKey(), "KEY");
    EXPECT_EQ(qel::Flurry::iosApiKey(), "KEY");

    AGameUtils::LogAnalyticEvent("on android");
    // From here on the platform is not Android, so neither the event nor the feedback mail may
    // leave a trace. The URI count stays at the three recorded above: two market links and one
    // mail.
    qel::Platform::setKind(qel::PlatformKind::Desktop);
    AGameUtils::LogAnalyticEvent("on desktop");
    AGameUtils::SendFeedbackMail();
    EXPECT_EQ(analytics("flurry", "on android"), 1u);
    EXPECT_EQ(analytics("flurry", "on desktop"), 0u);
    EXPECT_EQ(qel::Timeline::global().count("uri"), 3u) << "no composer off Android";
}

TEST_F(SdkUtilities, InitialValuesBeforeAnyDocument) {
    EXPECT_FALSE(H::AdmobFill);
    EXPECT_TRUE(H::AdmobBigBannerSplash && H::AdmobBigBannerLoading && H::AdmobBigBannerPanel);
    EXPECT_FALSE(H::AdmobBigBanner);
    EXPECT_EQ(AdIDs::AdDelayValue, "1");
    EXPECT_TRUE(H::arlist.empty() && H::arlistgif.empty() && H::arlistfullinster.empty());
    EXPECT_TRUE(H::ni.idnetowrk.adnetwork.empty());
    EXPECT_EQ(H::QEL_SDK_Version, "Version 3.4 Updated on 30/9/2015");
    EXPECT_EQ(UtilsQelSdk::appRateKey, "QELAppRatedOrNot");
    EXPECT_EQ(AGameUtils::EMAIL_VERSION, "1.0");
    // Local is the starting kind because the bundled document is read first.
    // NetworkHandler::seturl chooses no address while this kind is set.
    EXPECT_EQ(DocumentKind::xmltype, XML::Local);
}

}  // namespace
