// The GIF slot and the GIF interstitial scene: a random cached GIF shown, the tap, the hand-over to the
// fallback strip, and the close button unloading the scene.

#include "inhouse/InhouseScenes.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/Ui.h"
#include "promo/MUni_Gif.h"
#include "promo/MiniADdIcon_script.h"
#include "tests/promo/PromoTest.h"

using namespace promotest;

namespace {

// Loads the GIF scene additively on top of a running handler and checks what its slot does in
// three situations: a GIF is already cached, nothing may be shown, or the first GIF is still on
// its way. The handler is built before the scene in each test, because the slot asks it for a GIF
// when it appears. Results are read from the slot's widget, the fallback strip's active state, and
// the scene and link events.
class GifSlotTest : public PromoTest {
protected:
    void SetUp() override {
        PromoTest::SetUp();
        scenes::registerInhouseScenes(harness.engine().scenes());
    }
    // Includes inactive objects, so a slot that has hidden itself is still found, and an empty
    // result means that it is gone.
    static MUni_Gif* slot() { return qel::engine().findObjectOfType<MUni_Gif>(true); }
    static std::vector<std::string> sceneOps(const Events& events) {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e.kind == "scene") out.push_back(e.str("op") + " " + e.str("index"));
        return out;
    }
};

TEST_F(GifSlotTest, TheGifSceneShowsACachedGifAndItsCloseButtonUnloadsIt) {
    makeHandler({serveGif("traffic_light", "com.maker.lights")});
    ASSERT_TRUE(runUntilLoaded(1));
    const auto from = mark();
    harness.engine().scenes().loadScene(inhouse::kGifScene, qel::LoadSceneMode::Additive);
    harness.runFor(0.5);
    MUni_Gif* s = slot();
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->gameObject().activeInHierarchy());
    ASSERT_TRUE(s->m_uniGifImage->MyGif);
    EXPECT_EQ(s->m_uniGifImage->MyGif->Name, "com.maker.lights");
    // What the slot shows is the stored GIF's frame for the clock (traffic_light holds each colour 1 frame).
    const auto& shown = s->gameObject().getComponent<qel::RawImage>()->texture;
    ASSERT_TRUE(shown);
    EXPECT_TRUE(qel::test::sameImage(*shown, referenceFrame("traffic_light", s->m_uniGifImage->currentFrame())));
    EXPECT_FALSE(harness.engine().findIncludingInactive("GifFallbackStrip")->activeSelf());

    ASSERT_TRUE(qel::Ui::tap("GifSlot"));
    ASSERT_TRUE(qel::Ui::tap("GifCloseBtn"));
    harness.runFrames(3);
    const Events events = since(from);
    EXPECT_EQ(sceneOps(events), (std::vector<std::string>{"load_additive 2", "unload 2"}));
    std::vector<std::string> uris;
    for (const auto& e : events)
        if (e.kind == "uri") uris.push_back(e.str("uri"));
    EXPECT_EQ(uris, std::vector<std::string>{"market://details?id=com.maker.lights"});
    // The search covers inactive objects too, so this proves the slot was unloaded with its scene
    // and not just hidden.
    EXPECT_FALSE(slot());
}

TEST_F(GifSlotTest, WithoutListedGifsOrBackFillTheSlotHandsOverToItsStrip) {
    // Either condition alone makes the slot give way: nothing listed although back-fill is on, or
    // back-fill off although a GIF is listed.
    const std::pair<bool, bool> cases[] = {{true, false}, {false, true}};  // back-fill, GIFs listed
    for (const auto& [backFill, listed] : cases) {
        SCOPED_TRACE(testing::Message() << "back-fill " << backFill << ", listed " << listed);
        newRunKeepingStorage();
        // The new run has a fresh engine, so the registration done in SetUp has to be repeated
        // before the scene can load.
        scenes::registerInhouseScenes(harness.engine().scenes());
        HalvornAds::isBackFilledEnabled = backFill;
        // One listed icon keeps the strip from hiding for lack of apps, so that back-fill alone
        // decides whether it stays.
        HalvornAds::arlist = {"https://cdn.example/icons/com.maker.a.png"};
        makeHandler(listed ? std::vector<std::string>{kGifHost + "com.maker.x.gif"} : std::vector<std::string>{});
        harness.engine().scenes().loadScene(inhouse::kGifScene, qel::LoadSceneMode::Additive);
        harness.frame();
        EXPECT_FALSE(slot()->gameObject().activeSelf());
        auto* strip = harness.engine().findIncludingInactive("GifFallbackStrip");
        ASSERT_TRUE(strip);
        // The strip is shown; it then stays only where back-fill is on.
        EXPECT_EQ(strip->activeSelf(), backFill);
        EXPECT_TRUE(strip->getComponent<MiniADdIcon_script>());
    }
}

TEST_F(GifSlotTest, ASlotShownBeforeAnyGifIsLoadedGetsOneWhenTheFirstArrives) {
    // The latency of one second leaves time to open the scene while the collection is still empty.
    const std::string url = serveGif("test-animation", "com.maker.anim", 1.0);
    makeHandler({url});
    harness.engine().scenes().loadScene(inhouse::kGifScene, qel::LoadSceneMode::Additive);
    harness.frame();
    MUni_Gif* s = slot();
    // A listed address is enough to keep the slot active, even though no GIF has been loaded yet.
    ASSERT_TRUE(s && s->gameObject().activeSelf());
    EXPECT_FALSE(s->m_uniGifImage->MyGif);
    EXPECT_EQ(MyGifHandler::instance->LastGifCalledForDisplay, s->m_uniGifImage);
    ASSERT_TRUE(runUntilLoaded(1));
    harness.frame();
    ASSERT_TRUE(s->m_uniGifImage->MyGif);
    EXPECT_EQ(s->m_uniGifImage->MyGif->Name, "com.maker.anim");
    // Once served, the widget is no longer registered as waiting.
    EXPECT_FALSE(MyGifHandler::instance->LastGifCalledForDisplay);
}

}  // namespace
