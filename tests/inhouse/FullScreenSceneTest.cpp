// The in-house full-screen scene over a running screen: which picture it shows and how big, from the
// cache or the network, and what its close and image buttons hand over.

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "inhouse/FuLLInster_ImageSaver.h"
#include "inhouse/FullInster_ImageController.h"
#include "mediation/AdCallingHelper.h"
#include "mediation/AdsManagerMainMenu.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/files/Files.h"
#include "platform/http/SimulatedTransport.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Ui.h"
#include "promo/NativeAdPanelLink.h"
#include "startup/Merrowlocal.h"
#include "tests/mediation/MediationTest.h"

namespace {

using namespace mediationtest;
using QelAdSdk::HalvornAds;

// The package name is the file name without its extension: the first address yields com.maker.one,
// which the store page check below expects as the id. Tests that need a picture missing from the
// cache put the second address alone in the list.
const std::vector<std::string> kAddresses = {
    "https://cdn.example/full/com.maker.one.png",
    "https://cdn.example/full/com.maker.two.png",
    "https://cdn.example/full/com.maker.three.png",
};

// The default variant's full-screen picture (a 1280 x 720 JPEG).
std::vector<std::uint8_t> picture() {
    return qel::Files::readBytes(std::string(QEL_SOURCE_DIR) + "/assets/server/com.qelgames.racing.jpg").value();
}

// Puts the scene over a built screen. A test sets the list and flags, calls build(), then cache(),
// then open(), and finally press(). The order matters: the controller reads what the downloader
// found, and the buttons exist only while the scene is loaded.
class FullScreenSceneTest : public MediationTest {
protected:
    void SetUp() override {
        MediationTest::SetUp();
        HalvornAds::isBackFilledEnabled = true;
        HalvornAds::arlistfullinster = kAddresses;
    }

    // Caches the first `cachedCount` pictures and lets the downloader find them (the rest are not served,
    // so its chain stops there).
    void cache(int cachedCount) {
        // The files must be on disk before the downloader's component is added below, since it
        // looks for them as it runs. A failed ASSERT in this helper ends the helper, not the
        // calling test.
        for (int i = 0; i < cachedCount; ++i)
            ASSERT_TRUE(qel::Files::writeBytes(*FuLLInster_ImageSaver::cachePath(package(i)), picture()));
        // Needed even with a count of 0, because tests read FuLLInster_ImageSaver::instance
        // afterwards. Half a second of running lets the downloader's chain finish or stop before
        // the scene opens.
        harness.engine().create("FullInsterImageSaver").addComponent<FuLLInster_ImageSaver>();
        harness.runFor(0.5);
    }
    // Goes through GetProductName, so the cache paths and expected packages used here follow the
    // same rule as the program's own.
    static std::string package(int i) { return *HalvornAds::GetProductName(kAddresses[static_cast<std::size_t>(i)]); }

    void open() {
        // Additive loading keeps the running screen and its objects alive underneath. The frames
        // that follow give the scene's objects time to start before a test inspects them.
        harness.engine().scenes().loadScene(inhouse::kFullScreenScene, qel::LoadSceneMode::Additive);
        harness.runFrames(3);
    }
    void press(const char* button) {
        // The tap has to find its button, so a scene that is not open fails here with the button's
        // name. The two frames afterwards let the handler's effects, such as the scene's
        // unloading, take place.
        ASSERT_TRUE(qel::Ui::tap(button)) << button;
        harness.runFrames(2);
    }
    // Dereferences the search result unchecked, so call it only while the scene is open.
    static FullInster_ImageController& controller() {
        return *qel::engine().findObjectOfType<FullInster_ImageController>();
    }
    // The search includes inactive objects because a failed download deactivates the panel, and
    // the test must still reach it to check that.
    static qel::GameObject& panel() { return *qel::engine().findIncludingInactive("FullInsterPanel"); }
    static bool sceneOpen() { return qel::engine().scenes().sceneByBuildIndex(inhouse::kFullScreenScene) != nullptr; }
    // Each comparison adds 0 or 1, so the result counts events of kind "uri" whose address matches
    // exactly; one tap that opened the page twice would give 2.
    static std::size_t uris(const std::vector<qel::TimelineEvent>& events, const std::string& uri) {
        std::size_t n = 0;
        for (const auto& e : events) n += e.kind == "uri" && e.str("uri") == uri;
        return n;
    }
};

// The flag isLoadingScene marks an opening from the first screen. The first opening uses it up, so
// the second, with nothing set again, comes out at full size.
TEST_F(FullScreenSceneTest, FromTheFirstScreenThePictureShowsAt80PercentAndTheNextOpeningAtFullSize) {
    build();
    cache(3);
    FullInster_ImageController::isLoadingScene = true;
    // Gives the opening a big banner to hide; the log line and the banner operation checked below
    // depend on it.
    AdsManagerMainMenu::IsBigBannerShowing = true;
    auto events = during([&] { open(); });

    EXPECT_FALSE(FullInster_ImageController::isLoadingScene);
    EXPECT_EQ(panel().transform().localScale().x, 0.8f);
    // On a 1280 x 720 screen, a scale of 0.8 gives a width of 1280 * 0.8 = 1024, and centring
    // leaves (1280 - 1024) / 2 = 128 on the left.
    const qel::Rect shown = panel().getComponent<qel::RectLayout>()->screenRect({1280, 720});
    EXPECT_NEAR(shown.width, 1024, 1e-3);
    EXPECT_NEAR(shown.x, 128, 1e-3);
    // The picture from the cache, decoded by its content although the file is named .png.
    const auto* image = panel().getComponent<qel::Image>();
    ASSERT_TRUE(image->enabled() && image->sprite);
    EXPECT_EQ(image->sprite->texture()->width(), 1280);
    EXPECT_EQ(image->sprite->texture()->height(), 720);
    EXPECT_EQ(image->sprite->pixelsPerUnit(), 128);
    EXPECT_TRUE(FullInster_ImageController::HomeadIsShowing);
    EXPECT_EQ(countOf(logLines(events), "hide big banner"), 1u);
    EXPECT_TRUE(contains(adOps(events), "admob/banner/hide"));
    // Not one request may go out during the opening, which shows that the picture came from the
    // cache.
    for (const auto& e : events) EXPECT_NE(e.kind, "http") << e.toJson();

    press("FullInsterCloseBtn");
    open();
    EXPECT_EQ(panel().transform().localScale().x, 1.0f);
}

TEST_F(FullScreenSceneTest, TheFirstPictureIsTheOnlyChoiceUntilTheWholeListIsCached) {
    build();
    for (const int cachedCount : {1, 3}) {
        // The second pass starts over, so it repeats what SetUp() and the build() before the loop
        // did for the first.
        if (cachedCount == 3) {
            freshRun();
            HalvornAds::isBackFilledEnabled = true;
            HalvornAds::arlistfullinster = kAddresses;
            build();
        }
        cache(cachedCount);
        // Checks the precondition of the pass: the downloader reports its iteration done with all
        // three pictures cached, but not with one, where its chain stopped at the second.
        ASSERT_EQ(FuLLInster_ImageSaver::instance->is_iterationdone, cachedCount == 3);
        std::set<std::string> shown;
        // Twelve openings make a false failure unlikely: with even, independent picks among three
        // pictures, all twelve agree once in 3^11 = 177147 runs.
        for (int i = 0; i < 12; ++i) {
            open();
            // Read before the close, because the controller goes away with the scene.
            shown.insert(controller().temp_addpackage);
            press("FullInsterCloseBtn");
        }
        if (cachedCount == 1)
            EXPECT_EQ(shown, std::set<std::string>{package(0)});
        else
            EXPECT_GT(shown.size(), 1u) << "a random pick once every picture is cached";
    }
}

// The two buttons differ in just two results, the crossbtn event and the store page. Restoring
// time, clearing HomeadIsShowing, setting ShowstartAppFlag and unloading the scene are common to
// both.
TEST_F(FullScreenSceneTest, CloseRaisesCrossbtnAndClickOpensTheStorePageWithoutIt) {
    struct Case {
        const char* button;
        std::size_t crossbtns;
        std::size_t storePages;
    };
    for (const Case& c : {Case{"FullInsterCloseBtn", 1, 0}, Case{"FullInsterImageBtn", 0, 1}}) {
        freshRun();
        HalvornAds::isBackFilledEnabled = true;
        HalvornAds::arlistfullinster = kAddresses;
        build();
        cache(1);
        int crossbtns = 0;
        AdsMainManagerController::crossbtn.add([&] { ++crossbtns; });
        open();
        // Stopped after open(), so the 1.0 expected below has to come from the button press.
        qel::Time::setTimeScale(0);  // as the home ad leaves it
        auto events = during([&] { press(c.button); });
        EXPECT_EQ(static_cast<std::size_t>(crossbtns), c.crossbtns) << c.button;
        EXPECT_EQ(uris(events, "market://details?id=com.maker.one"), c.storePages) << c.button;
        EXPECT_EQ(qel::Time::timeScale(), 1.0f) << c.button;
        EXPECT_FALSE(FullInster_ImageController::HomeadIsShowing) << c.button;
        EXPECT_EQ(Merrowlocal::ShowstartAppFlag, "yes") << c.button;
        EXPECT_FALSE(sceneOpen()) << c.button;
    }
}

// A cached file that does not decode counts as not cached: removed, then downloaded like a missing one.
TEST_F(FullScreenSceneTest, APictureNotYetCachedOrCachedDamagedIsDownloadedShownAndCached) {
    // NotCached writes no file, Truncated writes one that cannot be decoded, and PastCap writes a
    // decodable one that is too large. All three must end with the same downloaded picture on
    // screen and on disk.
    enum { NotCached, Truncated, PastCap };
    for (const int state : {NotCached, Truncated, PastCap}) {
        const bool damaged = state != NotCached;
        SCOPED_TRACE(state);
        freshRun();
        HalvornAds::isBackFilledEnabled = true;
        build();
        cache(1);
        // Replaced after cache(1), so the downloader still reports a first picture while the
        // controller looks for the second package's file.
        HalvornAds::arlistfullinster = {kAddresses[1]};  // the cache knows the list's first picture is there
        const std::string file = *FuLLInster_ImageSaver::cachePath(package(1));
        if (state == Truncated) {
            auto truncated = picture();
            // Keeping the first third leaves a file that exists but whose picture data breaks off.
            truncated.resize(truncated.size() / 3);
            ASSERT_TRUE(qel::Files::writeBytes(file, truncated));
        }
        if (state == PastCap) {
            // A good picture one byte past what a download may hold: only its size refuses it.
            ASSERT_TRUE(qel::Files::writeBytes(file, picture()));
            // The size becomes 16 * 1048576 + 1 = 16777217 bytes. Growing the file leaves the JPEG
            // bytes at its front untouched, so decoding alone would not reject it.
            std::filesystem::resize_file(file, (16u << 20) + 1);
        }
        // The 0.2 s delay outlasts the few frames of open(), so HomeadIsShowing can be checked as
        // false first, yet it ends well within the 0.5 s that follow.
        harness.http().addBody(kAddresses[1], picture(), 0.2);
        auto events = during([&] {
            open();
            EXPECT_FALSE(FullInster_ImageController::HomeadIsShowing);
            harness.runFor(0.5);
        });
        EXPECT_TRUE(FullInster_ImageController::HomeadIsShowing);
        EXPECT_TRUE(panel().getComponent<qel::Image>()->sprite);
        EXPECT_EQ(qel::Files::readBytes(file), picture());
        const auto lines = logLines(events);
        // A damaged file is removed, and logged, exactly once; a file that was never there must
        // produce no such line.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& l) { return l.starts_with("cached picture " + file + " removed"); }),
                  damaged ? 1 : 0);
    }
}

TEST_F(FullScreenSceneTest, AFailedDownloadTakesThePanelAwayAndLeavesTheCloseButton) {
    struct Case {
        const char* name;
        bool served;  // served bytes that are no picture
    };
    for (const Case& c : {Case{"network error", false}, Case{"not a picture", true}}) {
        freshRun();
        HalvornAds::isBackFilledEnabled = true;
        build();
        cache(0);
        HalvornAds::arlistfullinster = {kAddresses[1]};
        // With cache(0) the downloader found nothing, so the flag is set by hand; otherwise the
        // scene would stay as laid out and request nothing, as the next test shows.
        FuLLInster_ImageSaver::instance->is_firstAvailable = true;  // as if its file had been removed since
        if (c.served)
            harness.http().addBody(kAddresses[1], "<html>moved</html>", 0.1);
        else
            harness.http().addError(kAddresses[1], "Could not resolve host", 0.1);
        auto events = during([&] {
            open();
            harness.runFor(0.5);
        });
        EXPECT_EQ(contains(logLines(events), "this run"), !c.served) << c.name;
        EXPECT_FALSE(panel().activeSelf()) << c.name;
        EXPECT_TRUE(sceneOpen()) << c.name;
        // Neither failure may leave a file behind, or a later opening would find it in the cache.
        EXPECT_FALSE(qel::Files::exists(*FuLLInster_ImageSaver::cachePath(package(1)))) << c.name;
        press("FullInsterCloseBtn");
        EXPECT_FALSE(sceneOpen()) << c.name;
    }
}

TEST_F(FullScreenSceneTest, WithoutAFirstPictureTheSceneStaysAsLaidOut) {
    build();
    cache(0);  // the downloader fails: nothing is served
    // Recording starts after cache(0), so the downloader's own failed request does not count
    // against the check for no requests.
    auto events = during([&] { open(); });
    EXPECT_TRUE(panel().activeSelf());
    EXPECT_FALSE(panel().getComponent<qel::Image>()->enabled());
    EXPECT_FALSE(FullInster_ImageController::HomeadIsShowing);
    for (const auto& e : events) EXPECT_NE(e.kind, "http") << e.toJson();
}

// Outside the splash only the start-up flags are left to set; which one depends on the step reached.
TEST_F(FullScreenSceneTest, TheCloseTakesTheNextStartUpStep) {
    // The first three fields are the state before the close, the last two the state after it. In
    // the second row StartAppCalled is already true, so the close sets fbNativeCalled instead.
    struct Case {
        bool disableStartApp, startAppCalled, fbNativeCalled;
        bool startAppAfter, fbNativeAfter;
    };
    const Case cases[] = {
        {false, false, false, true, false},  // StartApp's splash step is next
        {false, true, false, true, true},    // then the native panel
        {true, false, false, false, true},   // StartApp disabled: the native panel
    };
    for (const Case& c : cases) {
        freshRun();
        HalvornAds::isBackFilledEnabled = true;
        HalvornAds::arlistfullinster = kAddresses;
        build();
        cache(1);
        // Set after build() and cache(), so the close finds exactly the row's values.
        HalvornAds::AD_DisableStartApp = c.disableStartApp;
        Merrowlocal::StartAppCalled = c.startAppCalled;
        Merrowlocal::fbNativeCalled = c.fbNativeCalled;
        open();
        press("FullInsterCloseBtn");
        // The message prints the two inputs as digits: "01" is the second row, "10" the third.
        EXPECT_EQ(Merrowlocal::StartAppCalled, c.startAppAfter) << c.disableStartApp << c.startAppCalled;
        EXPECT_EQ(Merrowlocal::fbNativeCalled, c.fbNativeAfter) << c.disableStartApp << c.startAppCalled;
    }
}

// Stands in for the native panel by registering itself as current in awake(), and counts the calls
// to showfbNative().
class WaitingNativePanel : public NativeAdPanelLink {
public:
    int shown = 0;
    void awake() override { current = this; }
    void showGif() override {}
    // The co_return makes this a coroutine that finishes without waiting.
    qel::Routine ReadyToNative() override { co_return; }
    void showfbNative() override { ++shown; }
};

TEST_F(FullScreenSceneTest, ANativeAdWaitingBehindThePictureIsShownAgainOnlyOnAnInGamePanel) {
    build();
    cache(1);
    auto& native = harness.engine().create("NativePanel").addComponent<WaitingNativePanel>();
    NativeAdPanelLink::nativeShowing = true;
    // The pass with an inactive panel must add nothing and the active one must add one, giving the
    // total of 1 below. nativeShowing is set once, before both passes.
    for (const bool panelActive : {false, true}) {
        AdCallingHelper::PanelActivate = panelActive;
        open();
        press("FullInsterImageBtn");
    }
    EXPECT_EQ(native.shown, 1);
}

}  // namespace
