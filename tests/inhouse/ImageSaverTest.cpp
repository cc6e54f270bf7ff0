// The full-screen image downloader: list order, one download per install, the two flags, and where it
// does nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "inhouse/FuLLInster_ImageSaver.h"
#include "platform/android/Platform.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Timeline.h"
#include "platform/files/Files.h"
#include "platform/http/SimulatedTransport.h"
#include "platform/image/Texture.h"
#include "sdk/HalvornAds.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/TimelineQueries.h"

namespace {

using QelAdSdk::HalvornAds;

const std::vector<std::string> kAddresses = {
    "https://cdn.example/full/com.maker.one.png",
    "https://cdn.example/full/com.maker.two.jpg",
    "https://cdn.example/full/com.maker.three.png",
};

class ImageSaverTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The saver does nothing on other platforms. The kind is static and outlasts a test, so
        // TearDown puts Android back after the test that switches to Desktop.
        qel::Platform::setKind(qel::PlatformKind::Android);
        HalvornAds::isBackFilledEnabled = true;
        HalvornAds::arlistfullinster = kAddresses;
    }
    void TearDown() override { qel::Platform::setKind(qel::PlatformKind::Android); }

    // Each address serves a picture of its own (a PNG whatever the name says).
    static std::string pictureFor(const std::string& address) {
        qel::Texture t(4, 2);
        t.fill({static_cast<std::uint8_t>(address.size()), 10, 20, 255});
        const auto png = t.encodeToPNG();
        return std::string(png.begin(), png.end());
    }
    void serveAll(double latency = 0.5) {
        for (const auto& a : kAddresses) harness.http().addBody(a, pictureFor(a), latency);
    }
    FuLLInster_ImageSaver& createSaver() {
        auto& saver = harness.engine().create("FullInsterImageSaver").addComponent<FuLLInster_ImageSaver>();
        harness.frame();  // it starts
        return saver;
    }
    static std::string cached(const std::string& package) {
        return qel::Files::readText(*FuLLInster_ImageSaver::cachePath(package)).value_or("<none>");
    }
    std::vector<std::string> requested() const {
        std::vector<std::string> out;
        // The timeline keeps events in the order they happened, so this list shows the order of
        // the requests as well as their number.
        for (const auto* e : harness.timeline().find("http", {{"op", "get"}})) out.push_back(e->str("url"));
        return out;
    }

    qeltest::EngineHarness harness;
};

TEST_F(ImageSaverTest, ThreeAddressesAreCachedOneAfterAnotherInListOrder) {
    serveAll();
    auto& saver = createSaver();
    // One frame has passed and the answer takes 0.5 s, so only the first request can be out and
    // nothing is cached yet.
    ASSERT_EQ(requested(), std::vector<std::string>{kAddresses[0]});
    EXPECT_FALSE(saver.is_firstAvailable);

    // Each address is asked for only once the one before it is in the cache.
    ASSERT_TRUE(harness.runUntil([&] { return requested().size() == 2; }, 2));
    EXPECT_TRUE(saver.is_firstAvailable);
    EXPECT_EQ(cached("com.maker.one"), pictureFor(kAddresses[0]));
    EXPECT_FALSE(saver.is_iterationdone);
    ASSERT_TRUE(harness.runUntil([&] { return requested().size() == 3; }, 2));
    EXPECT_EQ(cached("com.maker.two"), pictureFor(kAddresses[1]));
    EXPECT_FALSE(saver.is_iterationdone);

    ASSERT_TRUE(harness.runUntil([&] { return saver.is_iterationdone; }, 2));
    // The bytes as served, under a ".png" name whatever their format (the second is named .jpg).
    EXPECT_EQ(cached("com.maker.three"), pictureFor(kAddresses[2]));
    EXPECT_EQ(requested(), kAddresses);
    // The index has moved past the last entry: 3 for a list of three. After a failure it stays at
    // the entry that failed.
    EXPECT_EQ(saver.iterateicon, 3);
}

TEST_F(ImageSaverTest, ANewRunWithEverythingCachedAsksForNothingAndHasBothFlagsAtOnce) {
    serveAll();
    harness.engine().create("FullInsterImageSaver").addComponent<FuLLInster_ImageSaver>();
    ASSERT_TRUE(harness.runUntil([] { return FuLLInster_ImageSaver::instance->is_iterationdone; }, 5));

    // The new run starts with an empty timeline but keeps the cached files. The settings have to
    // be made again.
    harness.newRun();
    HalvornAds::isBackFilledEnabled = true;
    HalvornAds::arlistfullinster = kAddresses;
    // createSaver() runs a single frame, so both flags must be set as the saver starts, without
    // waiting for a download.
    auto& saver = createSaver();
    EXPECT_TRUE(saver.is_firstAvailable);
    EXPECT_TRUE(saver.is_iterationdone);
    EXPECT_EQ(harness.timeline().count("http"), 0u);
}

// A failed download, or bytes that are no picture (kept, they would never be fetched again), end the
// chain: the first picture stays available, the list is not done.
TEST_F(ImageSaverTest, AFailedDownloadEndsTheChainWithTheFirstImageStillAvailable) {
    for (const bool servedPage : {false, true}) {
        harness.newRun();
        // Cached files survive newRun(). Without this the second pass would find the first picture
        // in place and request only the second address.
        std::filesystem::remove_all(harness.privateRoot());
        HalvornAds::isBackFilledEnabled = true;
        HalvornAds::arlistfullinster = kAddresses;
        // All three are served first, then the answer for the second address is replaced. The
        // third would succeed if asked for, so its absence shows that the chain has ended.
        serveAll(0.1);
        if (servedPage)
            harness.http().addBody(kAddresses[1], "<html>sign in to the hotel wifi</html>", 0.1);
        else
            harness.http().addError(kAddresses[1], "Could not resolve host", 0.1);
        auto& saver = createSaver();
        harness.runFor(3);
        EXPECT_EQ(qeltest::contains(harness.timeline().logLines(), "Internet not connected-- couldnot find icon"),
                  !servedPage);
        EXPECT_EQ(requested(), (std::vector<std::string>{kAddresses[0], kAddresses[1]})) << servedPage;
        EXPECT_TRUE(saver.is_firstAvailable) << servedPage;
        EXPECT_FALSE(saver.is_iterationdone) << servedPage;
        // The index still points at the failed entry, the second in the list.
        EXPECT_EQ(saver.iterateicon, 1) << servedPage;
        EXPECT_FALSE(qel::Files::exists(*FuLLInster_ImageSaver::cachePath("com.maker.two"))) << servedPage;
    }
}

TEST_F(ImageSaverTest, AskingAgainDuringADownloadStartsNoSecondChain) {
    serveAll();
    auto& saver = createSaver();
    // One frame after the start the first download is still under way. A second chain would repeat
    // addresses in requested(), and 3 s leaves ample time for three answers of 0.5 s each.
    saver.load_fullinsterimage();  // what the splash does once the documents are in
    harness.runFor(3);
    EXPECT_EQ(requested(), kAddresses);
}

TEST_F(ImageSaverTest, NothingIsDownloadedOffAndroidWithoutBackFillOrWithoutAList) {
    struct Case {
        const char* name;
        qel::PlatformKind platform;
        bool backFill;
        std::vector<std::string> list;
    };
    const Case cases[] = {
        {"desktop", qel::PlatformKind::Desktop, true, kAddresses},
        {"back-fill off", qel::PlatformKind::Android, false, kAddresses},
        {"empty list", qel::PlatformKind::Android, true, {}},
    };
    for (const Case& c : cases) {
        harness.newRun();
        // The addresses are served in every case, so the lack of requests comes from the condition
        // under test and not from a missing answer.
        serveAll(0.1);
        qel::Platform::setKind(c.platform);
        HalvornAds::isBackFilledEnabled = c.backFill;
        HalvornAds::arlistfullinster = c.list;
        auto& saver = createSaver();
        // Both ways in are tried: the saver's own start and the explicit call, which must check
        // the same conditions.
        saver.load_fullinsterimage();
        harness.runFor(2);
        EXPECT_EQ(harness.timeline().count("http"), 0u) << c.name;
        EXPECT_FALSE(FuLLInster_ImageSaver::firstAvailable()) << c.name;
        // An empty list does not count as finished, so the flag stays false there too.
        EXPECT_FALSE(saver.is_iterationdone) << c.name;
    }
}

TEST_F(ImageSaverTest, AnAddressWithoutAPackageNameIsCachedUnderTheSuffixAlone) {
    HalvornAds::arlistfullinster = {"https://cdn.example/full/picture"};
    harness.http().addBody("https://cdn.example/full/picture", pictureFor("x"), 0.1);
    auto& saver = createSaver();
    harness.runFor(1);
    EXPECT_TRUE(saver.is_iterationdone);
    // The percent sign is an ordinary character of the file name. With no package name to put
    // before it, the suffix is the whole name, so two such addresses would share one file.
    EXPECT_EQ(qel::Files::readText(harness.privateRoot() + "/%fullinster.png").value_or(""), pictureFor("x"));
}

}  // namespace
