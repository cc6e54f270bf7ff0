// The in-house fallback: its three stages (StartApp, GIF scene, full-screen image scene), where each call
// starts, and the stage budget.

#include "inhouse/FuLLInster_ImageSaver.h"
#include "platform/ui/Ui.h"
#include "promo/MyGifHandler.h"
#include "tests/mediation/MediationTest.h"

using namespace mediationtest;
using QelAdSdk::HalvornAds;

namespace {

// Drives the in-house fallback, which tries StartApp at stage 0, the GIF scene at stage 1 and the
// full-screen image scene at stage 2. Two counters on the manager outlive a call: lastattempt is
// the stage where the next call starts, and countlastattempt is the number of failed tries, held
// against lasttotalattempt. A stage that serves moves lastattempt on by one and clears the count.
// The tests fill the GIF or image cache by hand after build(), choose the starting stage and then
// read the analytics, scene and ad events.
class InhouseFallbackTest : public MediationTest {
protected:
    // Joins operation and scene index, so "load_additive 2" is the GIF scene laid over the current
    // one and "unload 3" is the image scene going away.
    static std::vector<std::string> sceneOps(const std::vector<qel::TimelineEvent>& events) {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e.kind == "scene") out.push_back(e.str("op") + " " + e.str("index"));
        return out;
    }
    void cacheOneGif() {
        auto& o = harness.engine().create("GifCache");
        o.addComponent<MyGifHandler>();
        // An empty MyGifManager is enough, because the stage only needs the list to hold an entry.
        // The component must be added first, since it provides the instance used here.
        MyGifHandler::instance->Gifs.allGifs.push_back(std::make_shared<MyGifManager>());
        HalvornAds::arlistgif = {"http://cdn.example/gif/com.maker.one.gif"};
    }
    void cacheFirstImage() {
        harness.engine().create("ImageCache").addComponent<FuLLInster_ImageSaver>();
        harness.frame();  // its start clears the flag
        // The GIF stage has its own cache; this flag stands for the first image being on the
        // device, so no download is needed.
        FuLLInster_ImageSaver::instance->is_firstAvailable = true;
        HalvornAds::arlistfullinster = {"http://cdn.example/full/com.maker.two.png"};
    }
};

TEST_F(InhouseFallbackTest, NothingAvailableTriesEachStageTwiceWithinTheBudget) {
    auto& m = build();
    auto events = during([&] { m.Load_BuitinInstertitial_real(); });
    // Two rounds of three stages make six tries, so StartApp, the first stage, is asked twice.
    EXPECT_EQ(countOf(adOps(events), "startapp/interstitial/load"), 2u);
    EXPECT_EQ(countOf(analyticsNames(events), "ADShow Not AT ALL"), 2u);
    EXPECT_EQ(countOf(logLines(events), "static fullscreen AD"), 2u);
    EXPECT_TRUE(sceneOps(events).empty());
    EXPECT_EQ(m.countlastattempt, 0);
    // 3 is one past the image stage. The walk wraps from there to stage 0, as it did between its
    // two rounds.
    EXPECT_EQ(m.lastattempt, 3);
}

TEST_F(InhouseFallbackTest, StartAppServesAtStageZero) {
    auto& m = build({{"startapp", "interstitial"}});
    auto events = during([&] { m.Load_BuitinInstertitial_real(); });
    // "ADShow Not AT ALL" is raised although StartApp goes on to serve: it marks entry into the
    // fallback, not an empty result.
    EXPECT_EQ(analyticsNames(events), (std::vector<std::string>{"ADShow Not AT ALL", "ADShow StartApp"}));
    EXPECT_EQ(countOf(adOps(events), "startapp/interstitial/show"), 1u);
    EXPECT_EQ(m.lastattempt, 1);
    EXPECT_EQ(m.countlastattempt, 0);
}

TEST_F(InhouseFallbackTest, GifStageOpensTheGifSceneOverTheScreenAndItsCloseButtonUnloadsIt) {
    auto& m = build();
    cacheOneGif();
    // Starts at the GIF stage, so StartApp gets no chance to serve first.
    m.lastattempt = 1;
    auto events = during([&] {
        m.Load_BuitinInstertitial_real();
        // The scene loads over the following frames, and its close button can be tapped only after
        // that.
        harness.runFrames(3);
    });
    EXPECT_EQ(countOf(analyticsNames(events), "ADShow Gif"), 1u);
    EXPECT_EQ(sceneOps(events), (std::vector<std::string>{"load_additive 2"}));
    EXPECT_EQ(countOf(adOps(events), "admob/banner/hide"), 1u);  // banners hidden first
    EXPECT_EQ(m.lastattempt, 2);
    EXPECT_EQ(m.countlastattempt, 0);
    // The scene stays until its close button: that raises the full-screen close event and unloads it.
    int closed = 0;
    AdsMainManagerController::crossbtn.add([&closed] { ++closed; });
    auto closing = during([&] {
        // A failed ASSERT here leaves only the lambda; the checks after it still run.
        ASSERT_TRUE(qel::Ui::tap("GifCloseBtn"));
        harness.runFrames(3);
    });
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(sceneOps(closing), (std::vector<std::string>{"unload 2"}));
}

// A stage opens its scene only with its list in the document and something of it cached: a GIF in
// memory, the first full-screen picture on disk.
TEST_F(InhouseFallbackTest, EachInhouseStageNeedsItsListAndSomethingCached) {
    enum class Cache { None, Empty, One };
    struct Case {
        const char* what;
        int stage;  // 1: GIF, 2: full-screen picture
        bool listed;
        Cache cache;
    };
    const Case cases[] = {
        {"GIF: not listed", 1, false, Cache::One},
        {"GIF: loader without GIFs", 1, true, Cache::Empty},
        {"GIF: no loader", 1, true, Cache::None},
        {"picture: not listed", 2, false, Cache::One},
        {"picture: saver without a first picture", 2, true, Cache::Empty},
        {"picture: no saver", 2, true, Cache::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshRun();
        auto& m = build();
        if (c.stage == 1) {
            if (c.cache != Cache::None) cacheOneGif();
            if (c.cache == Cache::Empty) MyGifHandler::instance->Gifs.allGifs.clear();
            HalvornAds::arlistgif = c.listed ? QelAdSdk::TextList{"http://cdn.example/a.gif"} : QelAdSdk::TextList{};
        } else {
            if (c.cache != Cache::None) cacheFirstImage();
            if (c.cache == Cache::Empty) FuLLInster_ImageSaver::instance->is_firstAvailable = false;
            HalvornAds::arlistfullinster =
                c.listed ? QelAdSdk::TextList{"http://cdn.example/full/com.maker.two.png"} : QelAdSdk::TextList{};
        }
        m.lastattempt = c.stage;
        auto events = during([&] { m.Load_BuitinInstertitial_real(); });
        EXPECT_EQ(countOf(analyticsNames(events), "ADShow Gif"), 0u);
        EXPECT_EQ(countOf(analyticsNames(events), "ADShow fullscreen"), 0u);
        EXPECT_TRUE(sceneOps(events).empty());
    }
}

TEST_F(InhouseFallbackTest, ImageStageOpensTheFullScreenScene) {
    auto& m = build();
    cacheFirstImage();
    m.lastattempt = 1;  // GIF list empty: stage 1 passes to stage 2
    auto events = during([&] {
        m.Load_BuitinInstertitial_real();
        harness.runFrames(3);
    });
    EXPECT_EQ(analyticsNames(events), (std::vector<std::string>{"ADShow Not AT ALL", "ADShow fullscreen"}));
    // The image stays up until the player closes it.
    EXPECT_EQ(sceneOps(events), (std::vector<std::string>{"load_additive 3"}));
    EXPECT_EQ(m.lastattempt, 3);
    EXPECT_EQ(m.countlastattempt, 0);
    auto closed = during([&] {
        ASSERT_TRUE(qel::Ui::tap("FullInsterCloseBtn"));
        harness.runFrames(2);
    });
    EXPECT_EQ(sceneOps(closed), (std::vector<std::string>{"unload 3"}));
}

TEST_F(InhouseFallbackTest, DisabledStartAppEndsTheCallAtStageZero) {
    // StartApp has an ad ready, so the absence of ad calls below is due to the disabled flag
    // alone.
    auto& m = build({{"startapp", "interstitial"}});
    HalvornAds::AD_DisableStartApp = true;
    auto first = during([&] { m.Load_BuitinInstertitial_real(); });
    EXPECT_TRUE(adOps(first).empty());
    EXPECT_EQ(m.lastattempt, 1);
    // Unlike an unready stage, a disabled StartApp ends the call instead of passing to the next
    // stage, and the failed try stays counted for the next call.
    EXPECT_EQ(m.countlastattempt, 1);
    // The next call starts at the GIF stage.
    cacheOneGif();
    auto second = during([&] { m.Load_BuitinInstertitial_real(); });
    EXPECT_EQ(countOf(analyticsNames(second), "ADShow Gif"), 1u);
    EXPECT_EQ(m.countlastattempt, 0);
}

TEST_F(InhouseFallbackTest, BudgetLoweredBelowTheCountStillEndsTheCall) {
    auto& m = build();
    HalvornAds::AD_DisableStartApp = true;
    m.lasttotalattempt = 4;
    m.countlastattempt = 3;
    m.lastattempt = 0;
    m.Load_BuitinInstertitial_real();  // stage 0 ends the call with the count past the budget
    ASSERT_EQ(m.countlastattempt, 4);
    // The count is now above the budget of 4. A check for equality would never match as the count
    // climbs from 5, so the limit has to hold for larger values too; the call then ends and clears
    // the count.
    m.countlastattempt = 5;
    m.Load_BuitinInstertitial_real();  // returns instead of wrapping for ever
    EXPECT_EQ(m.countlastattempt, 0);
}

TEST_F(InhouseFallbackTest, PlacementRequestReachesTheInhouseStages) {
    // No network is ready and no order is set, so the gameplay request runs straight into the
    // fallback, which starts at the image stage.
    auto& m = build();
    cacheFirstImage();
    m.lastattempt = 2;
    auto events = during([&] { m.Load_Instertitial_GP_Ad(); });
    EXPECT_EQ(countOf(analyticsNames(events), "ADShow fullscreen"), 1u);
}

}  // namespace
