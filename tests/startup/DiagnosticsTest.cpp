// IronSource start-up and the testers' SDK diagnostics panel of the main menu.

#include "mediation/AdManagerObject.h"
#include "platform/ads/IronSource.h"
#include "platform/android/UriOpener.h"
#include "platform/input/Input.h"
#include "platform/ui/FullScreenMovie.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Text.h"
#include "sdk/AdIDs.h"
#include "sdk/HalvornAds.h"
#include "startup/AdsStart.h"
#include "startup/IronSourceStart.h"
#include "startup/StoreWebPages.h"
#include "tests/startup/ConsentFixture.h"
#include "tests/startup/SplashFixture.h"

namespace consenttest {
namespace {

using QelAdSdk::AdIDs;
using QelAdSdk::HalvornAds;

// Checks that IronSource starts with the right app key, then drives the diagnostics panel through
// taps and key presses. The start is tested twice: with the component alone and a key set by hand,
// and through the whole splash with the key from the local document. The panel tests share a
// fixture that opens the main menu; they put their inputs into static SDK fields and set them
// before tapping. Results are read from the displayed text and from the event timeline, whose size
// is noted before a tap so that only later events count.
struct IronSourceKeyCase {
    const char* name;
    QelAdSdk::Text key;  // AdIDs.IronSourceId when IronSource starts; none: no document parsed yet
    std::string expected;
};

class IronSourceStartTest : public ::testing::TestWithParam<IronSourceKeyCase> {
protected:
    qeltest::EngineHarness harness;
};

TEST_P(IronSourceStartTest, StartsTheLibraryWithTheConfiguredKeyAndForwardsPause) {
    // Set before the component is created, so the key is already in place when the start-up code
    // runs in the frame below.
    AdIDs::IronSourceId = GetParam().key;
    harness.engine().create("IronSource").addComponent<IronSourceStart>();
    harness.frame();
    auto& agent = qel::ironsource::Agent();
    EXPECT_TRUE(agent.appStartReported());
    EXPECT_TRUE(agent.clientSideCallbacks());
    EXPECT_EQ(agent.userId(), "uniqueUserId");
    EXPECT_TRUE(agent.isInitialized());
    EXPECT_EQ(agent.appKey(), GetParam().expected);
    // The whole log is compared, so an extra line or a changed order fails the test as well as a
    // missing one.
    EXPECT_EQ(harness.timeline().logLines(),
              (std::vector<std::string>{"IronSource.Agent.getAdvertiserId : " + agent.getAdvertiserId(),
                                        "IronSource.Agent.validateIntegration",
                                        "IronSource engine version : " + agent.engineVersion()}));

    harness.engine().pause(true);
    EXPECT_TRUE(agent.isPaused());
    harness.engine().pause(false);
    EXPECT_FALSE(agent.isPaused());
    const auto lines = harness.timeline().logLines();
    // Only the last two lines are compared, because the three start-up lines checked above are
    // still at the front of the log.
    EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
              (std::vector<std::string>{"IronSource OnApplicationPause = True", "IronSource OnApplicationPause = False"}));
}

// A missing key and an empty one must both still initialise the library, with an empty app key;
// neither may skip the start.
INSTANTIATE_TEST_SUITE_P(Diagnostics, IronSourceStartTest,
                         ::testing::Values(IronSourceKeyCase{"BeforeAnyDocument", std::nullopt, ""},
                                           IronSourceKeyCase{"EmptyInTheDocument", "", ""},
                                           IronSourceKeyCase{"FromTheDocument", "iron-key-1", "iron-key-1"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace consenttest

namespace launchtest {
namespace {

TEST_F(SplashTest, TheAdManagerObjectStartsIronSourceWithTheLocalDocumentsKey) {
    startSplash();
    // Longer than the 25 s hand-over timer plus the 1 s scene load that LaunchTest.cpp measures.
    harness.runFor(27);
    ASSERT_TRUE(qel::ironsource::Agent().isInitialized());
    // The expected key is read from the document itself, so changing the key there needs no change
    // here.
    EXPECT_EQ(qel::ironsource::Agent().appKey(), attributeOf("UserDetails.xml", "IronSource"));
    EXPECT_TRUE(logged("IronSource.Agent.validateIntegration"));
}

}  // namespace
}  // namespace launchtest

namespace consenttest {
namespace {

class DiagnosticsPanelTest : public ConsentTest {
protected:
    void SetUp() override {
        ConsentTest::SetUp();
        // Precedes the opening of the menu, so the panel has this name to show from the start.
        AGameUtils::PRODUCT_NAME = "Sniper Range";
        open("Main_Scene");
    }
    // Press and release each get their own frame; a second call is then a new press, which the
    // first panel test relies on to close the panel with the same key.
    void pressKey(qel::KeyCode key) {
        qel::Input::setKey(key, true);
        harness.frame();
        qel::Input::setKey(key, false);
        harness.frame();
    }
    void openPanel() {
        pressKey(qel::KeyCode::F12);
        ASSERT_TRUE(shown("DiagnosticsPanel"));
    }
    std::string shownText() const { return object("DiagnosticsText")->getComponent<qel::Text>()->text; }
    // Collects the opened addresses recorded at or after index from, in order. Passing the
    // timeline size taken before a tap leaves out whatever scene loading recorded.
    std::vector<std::string> uris(std::size_t from = 0) const {
        std::vector<std::string> out;
        const auto& ev = timeline().events();
        for (std::size_t i = from; i < ev.size(); ++i)
            if (ev[i].kind == "uri") out.push_back(ev[i].str("uri"));
        return out;
    }
};

TEST_F(DiagnosticsPanelTest, TheTestersKeyOpensItAndItStartsWithTheProductName) {
    EXPECT_FALSE(shown("DiagnosticsPanel"));
    EXPECT_EQ(timeline().count("analytics", {{"name", "Level Fail"}}), 0u);
    openPanel();
    EXPECT_EQ(shownText(), "Sniper Range");
    // Opening the panel is what reports this event: the count was 0 for any service before the key
    // press and is exactly 1 for flurry after it.
    EXPECT_EQ(timeline().count("analytics", {{"service", "flurry"}, {"name", "Level Fail"}}), 1u);
    ASSERT_TRUE(tap("DiagBundleBtn"));
    EXPECT_EQ(shownText(), qel::Platform::applicationIdentifier());
    ASSERT_TRUE(tap("DiagProductBtn"));
    EXPECT_EQ(shownText(), "Sniper Range");
    pressKey(qel::KeyCode::F12);
    EXPECT_FALSE(shown("DiagnosticsPanel"));
}

TEST_F(DiagnosticsPanelTest, PublisherAndGlobalLocationAreShownAndTheDevelopersPageOpened) {
    // Space, ampersand and slash each need escaping in an address. The panel shows the name raw,
    // while the page address carries %20, %26 and %2F.
    AGameUtils::MORE_APPS_DN = "QEL Games & Co/1";
    HalvornAds::UR = "https://ads.qelgames.example/QTS1/GlobalDetails.txt";
    openPanel();
    const std::size_t from = timeline().events().size();
    ASSERT_TRUE(tap("DiagPublisherBtn"));
    EXPECT_EQ(shownText(), "QEL Games & Co/1");
    EXPECT_EQ(uris(from), (std::vector<std::string>{StoreWebPages::DeveloperPageURL + "QEL%20Games%20%26%20Co%2F1"}));
    ASSERT_TRUE(tap("DiagGlobalBtn"));
    EXPECT_EQ(shownText(), HalvornAds::UR);
    // Still counted from before the publisher tap, so one address in total means the global button
    // opened none.
    EXPECT_EQ(uris(from).size(), 1u);
}

TEST_F(DiagnosticsPanelTest, OnAndroidThePackageIsEmptyAndNoPageOpens) {
    openPanel();
    const std::size_t from = timeline().events().size();
    ASSERT_TRUE(tap("DiagPackagesBtn"));
    EXPECT_EQ(shownText(), "");
    // The log line is "print" followed by the package, so an empty package leaves the bare word.
    EXPECT_TRUE(logged("print"));
    EXPECT_TRUE(uris(from).empty());
}

struct PackageCase {
    const char* name;
    std::string location;
    std::string package;
    std::string logLine;  // "" when the extraction writes none
};

// Combines the panel fixture with a parameter, so each case runs the same SetUp and starts with
// the menu open.
class PrintPackagesTest : public DiagnosticsPanelTest, public ::testing::WithParamInterface<PackageCase> {};

TEST_P(PrintPackagesTest, OffAndroidThePackageIsShownAndItsStorePageOpened) {
    const PackageCase& c = GetParam();
    // SetUp has already opened the menu by now, so the switch affects only what follows: opening
    // the panel and the tap.
    qel::Platform::setKind(qel::PlatformKind::Desktop);
    // Every slot gets the same location, so the result does not depend on which one the button
    // reads.
    HalvornAds::arrpackages.fill(c.location);
    openPanel();
    const std::size_t from = timeline().events().size();
    ASSERT_TRUE(tap("DiagPackagesBtn"));
    // The text keeps the full location; only the store page uses the extracted, escaped package.
    EXPECT_EQ(shownText(), c.location);
    EXPECT_TRUE(logged("print" + c.location));
    if (!c.logLine.empty()) {
        EXPECT_TRUE(logged(c.logLine));
    }
    EXPECT_EQ(uris(from), (std::vector<std::string>{StoreWebPages::AppPageURL + c.package}));
}

// The name is cut out only when the location has both a slash and a dot; otherwise the whole
// string is used and nothing is logged. For IconLocation the last segment is
// com.qelgames.tank.png, 21 characters with its last dot at index 17; the log gives 18, one past
// that dot, and 21. In .../tank the dots are all before the last slash, so the position is 0 and
// the whole segment stays. In a&b=c.png the dot is at index 5, giving 6 and 9.
INSTANTIATE_TEST_SUITE_P(
    Diagnostics, PrintPackagesTest,
    ::testing::Values(
        PackageCase{"IconLocation", "https://cdn.qelgames.example/icons/com.qelgames.tank.png", "com.qelgames.tank",
                    "lastpart-18getstringlenth21"},
        PackageCase{"NoSlash", "com.qelgames.tank", "com.qelgames.tank", ""},
        PackageCase{"NoDot", "icons/tank", "icons%2Ftank", ""},
        PackageCase{"LastSegmentWithoutExtension", "https://cdn.qelgames.example/tank", "tank", "lastpart-0getstringlenth4"},
        PackageCase{"EncodedIntoThePage", "https://cdn.example/a&b=c.png", "a%26b%3Dc", "lastpart-6getstringlenth9"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DiagnosticsPanelTest, TheMovieCoversTheScreenInBlackUntilATouch) {
    openPanel();
    ASSERT_TRUE(tap("DiagMovieBtn"));
    EXPECT_EQ(qel::FullScreenMovie::playing(), "loading.mp4");
    EXPECT_EQ(object(qel::FullScreenMovie::kObjectName)->getComponent<qel::Image>()->color, qel::Color::black());
    // A touch on a button beneath ends the movie and presses nothing else.
    const qel::Rect bundle = object("DiagBundleBtn")->getComponent<qel::RectLayout>()->screenRect();
    // Clicks by position rather than by button name, so the topmost object there, the movie,
    // receives the touch.
    ASSERT_TRUE(qel::Ui::clickAt({bundle.x + bundle.width / 2, bundle.y + bundle.height / 2}));
    harness.frame();
    EXPECT_FALSE(qel::FullScreenMovie::isPlaying());
    // Had the touch reached the bundle button, the application identifier would be shown here
    // instead.
    EXPECT_EQ(shownText(), "Sniper Range");
    EXPECT_TRUE(shown("DiagnosticsPanel"));
}

TEST_F(DiagnosticsPanelTest, NextSceneLoadsTheFollowingBuildIndexAndTheAdTestButtonsDoNothing) {
    openPanel();
    for (const char* name : {"DiagShowBannerBtn", "DiagHideBannerBtn", "DiagInterstitialBtn", "DiagGameplayEndBtn",
                             "DiagExitBtn", "DiagRewardedBtn"}) {
        const std::size_t from = timeline().events().size();
        ASSERT_TRUE(tap(name)) << name;
        const auto& ev = timeline().events();
        // Only interface and log events may follow the tap; an ad, analytics or address event
        // fails with its JSON in the message.
        for (std::size_t i = from; i < ev.size(); ++i)
            EXPECT_TRUE(ev[i].kind == "ui" || ev[i].kind == "log") << name << ": " << ev[i].toJson();
        EXPECT_EQ(shownText(), "Sniper Range") << name;
    }
    ASSERT_TRUE(tap("DiagNextSceneBtn"));
    EXPECT_EQ(activeScene(), "LevelSelection");
}

}  // namespace
}  // namespace consenttest
