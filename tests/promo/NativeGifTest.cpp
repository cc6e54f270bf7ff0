// A native panel's in-house GIF child is a GIF slot: it shows a cached GIF, or its fallback strip.

#include "platform/http/SimulatedTransport.h"
#include "platform/ui/RawImage.h"
#include "promo/MUni_Gif.h"
#include "promo/MyGifHandler.h"
#include "promo/MyGifImage.h"
#include "tests/promo/NativePanelTest.h"

using namespace nativetest;

namespace {

// Both passes open the same kind of panel and differ only in whether a GIF address is listed. The
// slot and its switchAdicon strip must be opposites: exactly one of them is active in each pass.
TEST_F(NativePanelTest, TheGifChildShowsACachedGifOrHandsOverToItsStrip) {
    auto& cache = harness.engine().create("GifHandler").addComponent<MyGifHandler>();
    auto frame = std::make_shared<qel::Texture>(4, 2);
    frame->fill({200, 30, 30, 255});
    cache.Gifs.allGifs.push_back(std::make_shared<MyGifManager>());
    auto& gifData = *cache.Gifs.allGifs.back();
    // The cache entry is filled by hand, so no GIF download is served. Its name equals the listed
    // address's file name without the last extension: com.maker.gif.gif gives com.maker.gif.
    gifData.Name = "com.maker.gif";
    gifData.MyGif = {{frame, 0.1f}};
    gifData.LoopCount = 1;
    gifData.Width = 4;
    gifData.Height = 2;
    HalvornAds::isBackFilledEnabled = true;
    HalvornAds::arlist = {"https://cdn.example/icons/com.maker.a.png"};
    harness.http().addBody(HalvornAds::arlist[0], frame->encodeToPNG(), 0.1);

    for (const bool listed : {true, false}) {
        SCOPED_TRACE(listed ? "GIFs listed" : "no GIFs listed");
        HalvornAds::arlistgif = listed ? QelAdSdk::TextList{"https://cdn.example/gif/com.maker.gif.gif"} : QelAdSdk::TextList{};
        HalvornAds::FBpanelFill = false;
        // Each pass registers its own scene index, 7 then 8.
        open(row(Type::Panel, Place::CommericalBreak), listed ? 7 : 8);
        runFor(3);
        ASSERT_TRUE(gifShown());
        auto* slot = gif()->getComponentInChildren<MUni_Gif>(true);
        ASSERT_TRUE(slot);
        EXPECT_EQ(slot->gameObject().activeSelf(), listed);
        EXPECT_EQ(slot->switchAdicon->activeSelf(), !listed);
        if (listed) {
            // Compares pointers: the slot must show the cached texture object itself.
            EXPECT_EQ(slot->gameObject().getComponent<qel::RawImage>()->texture, frame);
        }
    }
}

}  // namespace
