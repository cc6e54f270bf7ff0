// The icon strip: first icon, switching (next-app draw, timers on real time, slide, rearrange), the
// cache, close and tap, and the failures.

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "platform/engine/Random.h"
#include "platform/ui/Image.h"
#include "platform/ui/SceneWidgets.h"
#include "platform/ui/Ui.h"
#include "promo/MUni_Gif.h"
#include "promo/MiniADdIcon_script.h"
#include "promo/PromoWidgets.h"
#include "tests/promo/PromoTest.h"

using namespace promotest;

namespace {

const std::string kIcons = "https://cdn.example/icons/";

class IconStripTest : public PromoTest {
protected:
    // An icon of one colour (its red channel names it) for `package`, served at kIcons + package + ".png".
    std::string serveIcon(const std::string& package, std::uint8_t red, double latency = 0.1) {
        // The package name is the file name without ".png". The tests expect the strip to get
        // tempaddpackage and the store address from it, so ".../icons/com.maker.a.png" gives
        // "com.maker.a".
        const std::string url = kIcons + package + ".png";
        harness.http().addBody(url, iconPng(red), latency);
        return url;
    }
    // PNG is lossless, so the red level read back from the strip's texture is exactly the one
    // given here.
    static std::vector<std::uint8_t> iconPng(std::uint8_t red) {
        qel::Texture t(8, 8);
        t.fill({red, 10, 20, 255});
        return t.encodeToPNG();
    }

    MiniADdIcon_script& makeStrip(bool switching = true, const char* name = "Strip") {
        qel::GameObject& canvas = qel::SceneWidgets::canvas("Canvas");
        return scenes::makeIconStrip(canvas, {name, qel::Anchor::TopLeft, {100, 100, 128, 128}, switching});
    }

    // Red channel of the icon the strip shows; -1 when it shows none.
    static int shown(const MiniADdIcon_script& s) {
        // The strip must have an Image, because the pointer is used unchecked. A disabled image
        // counts as showing no icon even if it still holds a sprite.
        const auto* img = s.gameObject().getComponent<qel::Image>();
        if (!img->enabled() || !img->sprite) return -1;
        return img->sprite->texture()->getPixel(0, 0).r;
    }
    // Unlike shown(), this ignores whether the image is enabled, and it accepts a strip without a
    // child. A missing child, image or sprite gives -1.
    static int waiting(const MiniADdIcon_script& s) {
        const auto* img = s.child ? s.child->getComponent<qel::Image>() : nullptr;
        return img && img->sprite ? img->sprite->texture()->getPixel(0, 0).r : -1;
    }
    // Must agree with the levels passed to serveIcon: 100 for com.maker.a and 200 for the other
    // package. A test that adds a third package needs its own level here.
    static std::uint8_t redOf(const std::string& package) { return package == "com.maker.a" ? 100 : 200; }
};

TEST_F(IconStripTest, ASwitchingStripSlidesToTheNextAppAndGoesOn) {
    HalvornAds::arlist = {serveIcon("com.maker.a", 100), serveIcon("com.maker.b", 200)};
    MiniADdIcon_script& strip = makeStrip();
    harness.runFor(1);
    // Either app may be drawn first, so the expectations that follow are written in terms of
    // `first` and `other` rather than fixed packages.
    const std::string first = strip.tempaddpackage;
    const std::string other = first == "com.maker.a" ? "com.maker.b" : "com.maker.a";
    EXPECT_EQ(shown(strip), redOf(first));
    EXPECT_EQ(strip.miniicon_url, "market://details?id=" + first);
    EXPECT_FALSE(strip.isNicon);

    // At 2 s of real time the next app, never the shown one, is drawn and its icon waits in the child.
    harness.runUntil([&] { return strip.isNicon; }, 3);
    EXPECT_GE(harness.engine().realTime(), 2.0);
    EXPECT_EQ(strip.switchtempaddpackage, other);
    EXPECT_EQ(waiting(strip), redOf(other));
    // Having the next icon ready does not start the slide; that waits for its own timer.
    EXPECT_FALSE(strip.checktransition);

    // At 4 s the slide starts; it covers the strip's width plus its offset (228 units) at 200 per second.
    ASSERT_TRUE(harness.runUntil([&] { return strip.checktransition; }, 3));
    EXPECT_NEAR(harness.engine().realTime(), 4.0, 0.02);
    EXPECT_FLOAT_EQ(strip.journeyLength, 228);
    harness.runFor(0.57);
    // 0.57 s at 200 units per second is 114 units to the left, half of the 228, so x goes from 100
    // to about -14. The tolerance absorbs the frame steps.
    EXPECT_NEAR(strip.localPosition().x, 100 - 114, 2);
    ASSERT_TRUE(harness.runUntil([&] { return !strip.checktransition; }, 1));
    EXPECT_NEAR(harness.engine().realTime(), 4.0 + 228 / 200.0, 0.05);
    // The strip ends the slide by jumping back to its start position and taking over the icon that
    // waited in the child, so the new icon appears where the old one was.
    EXPECT_EQ(strip.localPosition(), strip.startMarker);
    EXPECT_EQ(shown(strip), redOf(other));
    EXPECT_EQ(strip.tempaddpackage, other);
    EXPECT_EQ(strip.miniicon_url, "market://details?id=" + other);
    // The next app is drawn at once (its icon is cached now), and the next slide is due 2 s later.
    EXPECT_TRUE(strip.isNicon);
    EXPECT_EQ(strip.switchtempaddpackage, first);
    const double slideEnd = harness.engine().realTime();
    ASSERT_TRUE(harness.runUntil([&] { return strip.checktransition; }, 3));
    // Measured from the end of the slide, not from its start: the 1.14 s of sliding are not part
    // of the 2 s pause.
    EXPECT_NEAR(harness.engine().realTime() - slideEnd, 2.0, 0.05);
    ASSERT_TRUE(harness.runUntil([&] { return !strip.checktransition; }, 2));
    EXPECT_EQ(shown(strip), redOf(first));
}

TEST_F(IconStripTest, WithOnePromotedAppTheDrawAcceptsItAfterThirteenTriesAndSlidesToItAgain) {
    HalvornAds::arlist = {serveIcon("com.maker.a", 100)};
    MiniADdIcon_script& strip = makeStrip();
    int slides = 0;
    bool sliding = false;
    harness.runUntil(
        [&] {
            if (strip.checktransition && !sliding) ++slides;
            sliding = strip.checktransition;
            return slides == 3;
        },
        15);
    EXPECT_EQ(slides, 3);
    EXPECT_EQ(strip.recursivecalls, 0);
    EXPECT_EQ(strip.switchtempaddpackage, "com.maker.a");
    EXPECT_EQ(strip.miniicon_url, "market://details?id=com.maker.a");
    EXPECT_EQ(waiting(strip), 100);

    // Exactly 13 draws (the app listed twice, so that each draw takes from the random source): the
    // source is where 13 replayed draws leave it.
    HalvornAds::arlist.push_back(HalvornAds::arlist.front());
    strip.isNicon = false;
    qel::Random::initState(99);
    strip.ManageswitchController();
    const int after = qel::Random::range(0, 1 << 30);
    qel::Random::initState(99);
    for (int i = 0; i < 13; ++i) qel::Random::range(0, 2);
    EXPECT_EQ(after, qel::Random::range(0, 1 << 30));
}

TEST_F(IconStripTest, AStripWithoutAChildShowsOneAppAndNeverSwitches) {
    HalvornAds::arlist = {serveIcon("com.maker.a", 100), serveIcon("com.maker.b", 200)};
    qel::GameObject& canvas = qel::SceneWidgets::canvas("Canvas");
    auto& o = harness.engine().create("Bare", &canvas.transform());
    o.addComponent<qel::RectLayout>().place(qel::Anchor::TopLeft, {0, 0, 64, 64});
    o.addComponent<qel::Image>();
    auto& strip = o.addComponent<MiniADdIcon_script>();
    strip.switchadicon = true;
    const auto from = mark();
    harness.runFor(8);
    EXPECT_FALSE(strip.switchadicon);
    EXPECT_EQ(httpGets(since(from)).size(), 1u);
    EXPECT_EQ(shown(strip), redOf(strip.tempaddpackage));
}

TEST_F(IconStripTest, AllAppsInstalledHidesTheStripAndTheGifSlotAtOnce) {
    HalvornAds::arlist = {};
    HalvornAds::arlistgif = {};
    makeHandler({});
    qel::GameObject& canvas = qel::SceneWidgets::canvas("Canvas");
    MiniADdIcon_script& strip = scenes::makeIconStrip(canvas, {"Strip", qel::Anchor::TopLeft, {0, 0, 128, 128}});
    MUni_Gif& slot = scenes::makeGifSlot(canvas, {"Slot", qel::Anchor::Center, {340, 110, 600, 500},
                                                  {"SlotStrip", qel::Anchor::Center, {576, 296, 128, 128}}});
    const auto from = mark();
    harness.frame();
    EXPECT_FALSE(strip.gameObject().activeSelf());
    EXPECT_FALSE(slot.gameObject().activeSelf());
    EXPECT_FALSE(slot.switchAdicon->activeSelf());  // shown by the slot, then hidden by itself
    harness.runFor(1);
    EXPECT_TRUE(httpGets(since(from)).empty());
}

TEST_F(IconStripTest, ClosingHidesTheStripForElevenSecondsOfGameTime) {
    HalvornAds::arlist = {serveIcon("com.maker.a", 100), serveIcon("com.maker.b", 200)};
    MiniADdIcon_script& strip = makeStrip();
    harness.runFor(1);
    ASSERT_TRUE(qel::Ui::tap("StripClose"));
    // The tap is handled in the next frame, so one has to run before the strip can be found
    // inactive.
    harness.frame();
    ASSERT_FALSE(strip.gameObject().activeSelf());
    // The closing time is taken from the game clock, time(), while the switching timers above are
    // checked against realTime().
    const double closedAt = harness.engine().time();
    ASSERT_TRUE(harness.runUntil([&] { return strip.gameObject().activeSelf(); }, 12));
    EXPECT_NEAR(harness.engine().time() - closedAt, 11.0, 0.05);
    EXPECT_EQ(strip.localPosition(), strip.startMarker);  // where it was
    // It shows an icon again: the waiting next icon by a slide, or a newly drawn app.
    harness.runFor(1.5);
    // The 1.5 s outlast a whole slide of 228 / 200 = 1.14 s as well as a download of 0.1 s, so
    // either way an icon must be up by now.
    EXPECT_NE(shown(strip), -1);
}

// The cache is looked up by file name, not by full address. The stored icon has red 77 and the
// served one 100, so the level shown tells which of the two was used.
TEST_F(IconStripTest, ACachedIconIsUsedWhenTheAddressChangesButNotThePackageName) {
    ASSERT_TRUE(qel::Files::writeBytes(privateFile("com.maker.a.png"), iconPng(77)));
    const std::string moved = "https://new-cdn.example/v2/icons/com.maker.a.png";
    // The new address would answer properly, so the missing request is due to the cache and not to
    // a failing server.
    harness.http().addBody(moved, iconPng(100), 0.1);
    HalvornAds::arlist = {moved};
    MiniADdIcon_script& strip = makeStrip(false);
    const auto from = mark();
    harness.runFor(1);
    EXPECT_TRUE(httpGets(since(from)).empty());
    EXPECT_EQ(shown(strip), 77);
    EXPECT_EQ(strip.url, moved);
}

TEST_F(IconStripTest, AFailedNextIconDownloadDrawsAnotherAppAtOnce) {
    HalvornAds::arlist = {serveIcon("com.maker.a", 100), serveIcon("com.maker.b", 200)};
    MiniADdIcon_script& strip = makeStrip();
    harness.runFor(1);
    const std::string other = strip.tempaddpackage == "com.maker.a" ? "com.maker.b" : "com.maker.a";
    const std::string otherUrl = kIcons + other + ".png";
    // Replaces the good answer for the app not yet shown. There is time to do it here, because at
    // 1 s the next app has not been drawn yet.
    harness.http().addError(otherUrl, "HTTP 503", 0.25);
    const auto from = mark();
    harness.runFor(2.2);  // the draw at 2 s, then about four failed tries
    harness.http().addBody(otherUrl, iconPng(redOf(other)), 0.25);
    ASSERT_TRUE(harness.runUntil([&] { return strip.isNicon; }, 2));
    EXPECT_EQ(waiting(strip), redOf(other));

    // Every retry starts in the frame in which the failed request ended.
    std::vector<std::int64_t> failed, started;
    for (const auto& e : since(from)) {
        if (e.kind != "http" || e.str("url") != otherUrl) continue;
        if (e.str("op") == "get") started.push_back(e.at.frame);
        // A finished request counts as failed only if it carries an error, so the last, successful
        // one is left out.
        if (e.str("op") == "done" && !e.str("error").empty()) failed.push_back(e.at.frame);
    }
    ASSERT_GE(failed.size(), 3u);
    // started[0] is the draw at 2 s and each failure adds one more start. Hence started[i + 1] is
    // the retry that answers failed[i], and the last start is the one that succeeded.
    ASSERT_EQ(started.size(), failed.size() + 1);
    for (std::size_t i = 0; i < failed.size(); ++i) EXPECT_EQ(started[i + 1], failed[i]) << i;
}

// A cached icon that does not decode counts as missing: removed with a warning and fetched again. The
// next app's case once recursed without end (the load failed at once and drew the same app again).
TEST_F(IconStripTest, ADamagedCachedIconIsRemovedAndFetchedAgain) {
    std::vector<std::uint8_t> noise(3000);
    std::mt19937 bits(11);
    for (auto& b : noise) b = static_cast<std::uint8_t>(bits());
    struct Case {
        const char* what;
        bool shownApp;  // the damaged icon is the one shown first, else the one switched to
        bool pastCap;   // a good picture padded to one byte past the 16 MiB a download may have
    };
    const Case cases[] = {
        {"the shown app's icon", true, false},
        {"the next app's icon", false, false},
        {"an icon larger than a download can be", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        newRunServing();
        HalvornAds::arlist = {serveIcon("com.maker.a", 100), serveIcon("com.maker.b", 200)};
        ASSERT_TRUE(qel::Files::writeBytes(privateFile("com.maker.a.png"), iconPng(100)));
        ASSERT_TRUE(qel::Files::writeBytes(privateFile("com.maker.b.png"), iconPng(200)));
        MiniADdIcon_script& strip = makeStrip();
        harness.frame();  // the first pass draws the shown app; its icon loads in the next
        const std::string first = strip.tempurl.find("com.maker.a") != std::string::npos ? "com.maker.a" : "com.maker.b";
        const std::string other = first == "com.maker.a" ? "com.maker.b" : "com.maker.a";
        const std::string damaged = c.shownApp ? first : other;
        if (c.pastCap) {
            // Decoders stop at the picture's end, so only the size check refuses this one.
            ASSERT_TRUE(qel::Files::writeBytes(privateFile(damaged + ".png"), iconPng(redOf(damaged))));
            std::filesystem::resize_file(privateFile(damaged + ".png"), (16u << 20) + 1);
        } else {
            ASSERT_TRUE(qel::Files::writeBytes(privateFile(damaged + ".png"), noise));
        }
        const auto from = mark();
        harness.runFor(c.shownApp ? 1 : 6);

        const Events events = since(from);
        EXPECT_EQ(httpGets(events), std::vector<std::string>{kIcons + damaged + ".png"});
        const auto lines = logLines(events);
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.starts_with("cached picture " + privateFile(damaged + ".png") + " removed");
        }));
        EXPECT_EQ(qel::Files::readBytes(privateFile(damaged + ".png")), iconPng(redOf(damaged)));
        EXPECT_TRUE(strip.gameObject().activeSelf());
        EXPECT_EQ(shown(strip), redOf(c.shownApp ? first : other));
        harness.engine().destroy(strip.gameObject());
    }
}

// A failure of the first icon is handled differently from that of a next icon: the strip
// deactivates itself instead of drawing again.
TEST_F(IconStripTest, WithoutNetworkAtTheFirstIconTheStripDisappears) {
    HalvornAds::arlist = {kIcons + "com.maker.a.png"};
    harness.http().addError(kIcons + "com.maker.a.png", "Couldn't resolve host name", 0.1);
    MiniADdIcon_script& strip = makeStrip(false);
    const auto from = mark();
    harness.runFor(1);
    EXPECT_FALSE(strip.gameObject().activeSelf());
    EXPECT_EQ(countOf(logLines(since(from)), "this run"), 1u);
}

TEST_F(IconStripTest, ATapOpensTheShownAppsStorePage) {
    HalvornAds::arlist = {serveIcon("com.maker.a", 100)};
    makeStrip(false);
    harness.runFor(1);
    ASSERT_TRUE(qel::Ui::tap("Strip"));
    // The mark may follow the tap, because the store page is opened only when the next frame
    // handles it.
    const auto from = mark();
    harness.frame();
    std::vector<std::string> uris;
    for (const auto& e : since(from))
        if (e.kind == "uri") uris.push_back(e.str("uri"));
    EXPECT_EQ(uris, std::vector<std::string>{"market://details?id=com.maker.a"});
}

TEST_F(IconStripTest, OtherPlatformsDrawFromTheTenPackagesAndAStripWithoutImageOnlyDownloads) {
    qel::Platform::setKind(qel::PlatformKind::Desktop);
    // Ten equal entries make the result independent of which one is drawn.
    for (std::size_t i = 0; i < 10; ++i) HalvornAds::arrpackages[i] = serveIcon("com.maker.a", 100);
    auto& o = harness.engine().create("Invisible");
    auto& strip = o.addComponent<MiniADdIcon_script>();
    const auto from = mark();
    harness.runFor(1);
    EXPECT_FALSE(strip.checkshowadd);
    EXPECT_EQ(countOf(logLines(since(from)), "this run2"), 1u);
    // Without an Image there is no pixel to read, so the file in the cache is the proof of the
    // download.
    EXPECT_TRUE(qel::Files::exists(privateFile("com.maker.a.png")));
}

// The list holds an app that could be shown, so the strip is hidden by the switch and not by an
// empty list.
TEST_F(IconStripTest, BackFillOffHidesTheStrip) {
    HalvornAds::isBackFilledEnabled = false;
    HalvornAds::arlist = {serveIcon("com.maker.a", 100)};
    MiniADdIcon_script& strip = makeStrip();
    harness.frame();
    EXPECT_FALSE(strip.gameObject().activeSelf());
}

}  // namespace

// The file address leads to a valid picture and the web address to a page that is no picture, so
// each case breaks just one of the two rules. In each the cache file must be absent afterwards.
TEST_F(IconStripTest, OnlyWebAddressesAreFetchedAndOnlyPicturesAreCached) {
    // A real picture on this machine that a document could name by a file address.
    const std::filesystem::path elsewhere =
        std::filesystem::temp_directory_path() / ("qel-strip-" + std::to_string(::getpid()));
    std::filesystem::create_directories(elsewhere);
    ASSERT_TRUE(qel::Files::writeBytes((elsewhere / "com.maker.f.png").string(), iconPng(50)));
    const std::string local = "file://" + (elsewhere / "com.maker.f.png").string();
    const std::string page = kIcons + "com.maker.p.png";
    harness.http().addBody(page, std::string_view("<html>sign in to the network</html>"), 0.1);
    struct Case {
        const char* what;
        bool withImage;  // a strip that shows its icon, or one that only downloads it
        std::string address;
        const char* cacheFile;
    };
    const Case cases[] = {
        {"a shown icon at a file address", true, local, "com.maker.f.png"},
        {"a downloaded icon at a file address", false, local, "com.maker.f.png"},
        {"a downloaded icon that is a web page", false, page, "com.maker.p.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.withImage) {
            HalvornAds::arlist = {c.address};
            MiniADdIcon_script& strip = makeStrip(false, c.what);
            harness.runFor(1);
            EXPECT_EQ(shown(strip), -1);
        } else {
            qel::Platform::setKind(qel::PlatformKind::Desktop);
            for (auto& p : HalvornAds::arrpackages) p = c.address;
            // No Image is added, which makes this a strip that only downloads.
            harness.engine().create(c.what).addComponent<MiniADdIcon_script>();
            harness.runFor(1);
            // Back to the platform on which the strip draws from arlist, so that a case added
            // after this one does not inherit the desktop setting.
            qel::Platform::setKind(qel::PlatformKind::Android);
        }
        EXPECT_FALSE(qel::Files::exists(privateFile(c.cacheFile)));
    }
    std::filesystem::remove_all(elsewhere);
}
