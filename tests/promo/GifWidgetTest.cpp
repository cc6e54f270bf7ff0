// The GIF display widget: playback at 11 frames per second of unscaled time, the aspect-ratio fit, a
// widget without frames, and the tap.

#include <cmath>

#include "platform/engine/Time.h"
#include "tests/promo/PromoTest.h"

using namespace promotest;

namespace {

// A GIF of `count` frames, frame i filled with grey level i, not stored.
std::shared_ptr<MyGifManager> numberedGif(int count, int width = 4, int height = 4) {
    auto gif = std::make_shared<MyGifManager>();
    gif->Name = "com.maker.numbers";
    gif->LoopCount = count;
    gif->Width = width;
    gif->Height = height;
    for (int i = 0; i < count; ++i) {
        auto t = std::make_shared<qel::Texture>(width, height);
        t->fill({static_cast<std::uint8_t>(i), 0, 0, 255});
        gif->MyGif.push_back({t, 0.5f});
    }
    return gif;
}

int shownLevel(const MyGifImage& w) {
    const auto& tex = w.gameObject().getComponent<qel::RawImage>()->texture;
    return tex ? tex->getPixel(0, 0).r : -1;
}

// Quarter-second frames, so that the clock is exact and the test can name the unscaled time.
class GifPlaybackTest : public ::testing::Test {
protected:
    qeltest::EngineHarness harness{4};
};

TEST_F(GifPlaybackTest, ATwentyFiveFrameGifShowsFrameTwoAtTwoAndAHalfSeconds) {
    auto& o = harness.engine().create("GifWidget");
    o.addComponent<qel::RectLayout>().place(qel::Anchor::Center, {340, 110, 600, 500});
    o.addComponent<qel::RawImage>();
    auto& widget = o.addComponent<MyGifImage>();
    widget.DisplayMyGif(numberedGif(25));
    EXPECT_EQ(shownLevel(widget), 0);  // frame 0 at once
    EXPECT_EQ(widget.loopCount(), 25);
    // Frozen game time changes nothing: playback follows unscaled time.
    qel::Time::setTimeScale(0);
    for (int k = 1; k <= 10; ++k) {
        harness.frame();
        const double t = harness.engine().realTime();
        EXPECT_EQ(shownLevel(widget), static_cast<int>(std::floor(t * 11)) % 25) << "at " << t;
    }
    ASSERT_EQ(harness.engine().realTime(), 2.5);
    EXPECT_EQ(widget.currentFrame(), 2u);
    EXPECT_EQ(shownLevel(widget), 2);
    EXPECT_EQ(MyGifImage::frameAt(2.5, 25), 2u);

    // Hidden, it stops; shown again, it goes on at the clock's frame.
    o.setActive(false);
    harness.runFrames(2);
    o.setActive(true);
    harness.frame();
    EXPECT_EQ(shownLevel(widget), static_cast<int>(std::floor(harness.engine().realTime() * 11)) % 25);
}

// Between its 1/11 s ticks playback sleeps: at display rates that do not divide them it must still
// show the new frame in the very frame that reaches each tick, never one late.
TEST(GifPlaybackRates, EveryFrameShowsTheClocksGifFrame) {
    for (int fps : {60, 30, 144, 7}) {
        qeltest::EngineHarness harness{fps};
        auto& o = harness.engine().create("GifWidget");
        o.addComponent<qel::RawImage>();
        auto& widget = o.addComponent<MyGifImage>();
        widget.DisplayMyGif(numberedGif(7));
        for (int k = 1; k <= 4 * fps; ++k) {
            harness.frame();
            const double t = harness.engine().realTime();
            ASSERT_EQ(shownLevel(widget), static_cast<int>(std::floor(t * 11)) % 7) << fps << " fps, at " << t;
        }
    }
}

TEST(GifPlaybackRates, TheFrameIsTheTickCountModuloTheFrames) {
    struct Case {
        double t;
        std::size_t frames, want;
    };
    const Case cases[] = {
        {0, 7, 0},          {1.0 / 11, 7, 1},   {10.0, 7, 110 % 7},
        {-1, 7, 0},         {std::nan(""), 7, 0}, {5, 0, 0},
        {1e6, 13, 11000000 % 13},
        // Past 2^53 ticks: still floor(t * 11) mod n of the double.
        {1e16, 10, static_cast<std::size_t>(std::fmod(std::floor(1e16 * 11), 10.0))},
    };
    for (const Case& c : cases) EXPECT_EQ(MyGifImage::frameAt(c.t, c.frames), c.want) << c.t << " s, " << c.frames << " frames";
}

class GifWidgetTest : public PromoTest {};

TEST_F(GifWidgetTest, TheWidgetTakesTheGifsShapeInsideItsRectangle) {
    struct Case {
        int width, height;
        qel::Rect want;
    };
    const Case cases[] = {
        {60, 105, {340 + (600 - 500 * 60 / 105.0f) / 2, 110, 500 * 60 / 105.0f, 500}},  // tall: full height
        {100, 50, {340, 210, 600, 300}},                                                 // wide: full width
        {2, 2, {390, 110, 500, 500}},
    };
    auto& o = harness.engine().create("GifWidget");
    auto& layout = o.addComponent<qel::RectLayout>();
    layout.place(qel::Anchor::Center, {340, 110, 600, 500});
    o.addComponent<qel::RawImage>();
    auto& widget = o.addComponent<MyGifImage>();
    for (const Case& c : cases) {  // in turn on one widget: each fit starts from the scene's rectangle
        widget.DisplayMyGif(numberedGif(2, c.width, c.height));
        const qel::Rect r = layout.referenceRect();
        EXPECT_NEAR(r.x, c.want.x, 0.01) << c.width << "x" << c.height;
        EXPECT_NEAR(r.y, c.want.y, 0.01) << c.width << "x" << c.height;
        EXPECT_NEAR(r.width, c.want.width, 0.01) << c.width << "x" << c.height;
        EXPECT_NEAR(r.height, c.want.height, 0.01) << c.width << "x" << c.height;
    }
}

TEST_F(GifWidgetTest, NothingToShowIsLoggedAndShowsNothing) {
    MyGifImage& widget = makeWidget();
    widget.DisplayMyGif(numberedGif(3));
    harness.frame();
    const auto from = mark();
    widget.DisplayMyGif(numberedGif(0));  // a GIF without frames
    harness.frame();
    EXPECT_EQ(countOf(logLines(since(from)), "Raw Image or GIF Texture is nothing."), 1u);
    EXPECT_EQ(shownLevel(widget), -1);

    auto& bare = harness.engine().create("NoRawImage").addComponent<MyGifImage>();
    const auto from2 = mark();
    bare.DisplayMyGif(numberedGif(3));
    EXPECT_EQ(countOf(logLines(since(from2)), "Raw Image or GIF Texture is nothing."), 1u);
}

TEST_F(GifWidgetTest, ATapOpensTheShownGifsStorePage) {
    MyGifImage& widget = makeWidget();
    auto from = mark();
    widget.OnClick();
    EXPECT_EQ(logLines(since(from)), std::vector<std::string>{"No Gif to Click"});
    widget.DisplayMyGif(numberedGif(2));
    from = mark();
    widget.OnClick();
    std::vector<std::string> uris;
    for (const auto& e : since(from))
        if (e.kind == "uri") uris.push_back(e.str("uri"));
    EXPECT_EQ(uris, std::vector<std::string>{"market://details?id=com.maker.numbers"});
}

}  // namespace
