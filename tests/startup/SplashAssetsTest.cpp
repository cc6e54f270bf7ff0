// The splash controller's asset files and caches: a local document that is rejected, loading texts,
// the icon cache, and file names built from the stored prefix.

#include <filesystem>
#include <set>

#include "platform/files/Files.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Text.h"
#include "sdk/HalvornAds.h"
#include "startup/StreamingAssets.h"
#include "tests/startup/SplashFixture.h"

namespace launchtest {
namespace {

using QelAdSdk::HalvornAds;

struct BadLocalCase {
    const char* name;
    std::string content;  // stored as the encrypted local document
};

class BadLocalDocumentTest : public SplashTest, public ::testing::WithParamInterface<BadLocalCase> {};

TEST_P(BadLocalDocumentTest, NoFetchIsMadeAndTheTimerHandsOver) {
    writeAsset("UserDetails.xml", GetParam().content);
    serveNetwork();
    startSplash();
    harness.runFor(27);

    EXPECT_FALSE(logged("localadscomplete"));
    EXPECT_EQ(Merrowlocal::xmltype, QelAdSdk::XML::Local);
    EXPECT_EQ(gets(kAccountUrl), 0u);
    EXPECT_EQ(gets(kGlobalUrl), 0u);
    EXPECT_FALSE(logged("L"));
    EXPECT_FALSE(logged("G"));
    ASSERT_TRUE(loggedAt("nextscene"));
    EXPECT_NEAR(*loggedAt("nextscene"), 25.0, 2 * harness.step());
    // The start-up ad step runs at the timer; the probe succeeded, so a first ad is chosen.
    EXPECT_TRUE(logged("startApp in else ============================="));
    ASSERT_TRUE(mainMenuLoadedAt());
    EXPECT_NEAR(*mainMenuLoadedAt() - *loggedAt("nextscene"), 1.0, 2 * harness.step());
}

INSTANTIATE_TEST_SUITE_P(
    Splash, BadLocalDocumentTest,
    ::testing::Values(BadLocalCase{"RequiredAttributeMissing",
                                   encrypted(documentWith("UserDetails.xml", {{"AdmobBanner", ""}}))},
                      BadLocalCase{"NotXml", encrypted("this is not a configuration document")},
                      BadLocalCase{"NotEncrypted", readSource("UserDetails.xml")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SplashTest, AMissingLocalDocumentIsLoggedAndTheTimerHandsOver) {
    std::filesystem::remove(assets_ / (kPrefix + "UserDetails.xml"));
    startSplash();
    harness.runFor(27);
    EXPECT_TRUE(logged("filenotfound"));
    EXPECT_EQ(Merrowlocal::xmltype, QelAdSdk::XML::Local);
    EXPECT_TRUE(mainMenuLoadedAt());
}

TEST_F(SplashTest, ALoadingTextFileEndingWithALineBreakYieldsAnEmptyLastEntry) {
    writeAsset("LoadText.txt", encrypted("Aim\n Breathe \n"));
    serveNetwork();  // keeps the splash up until its timer
    startSplash();
    harness.runFor(0.5);
    ASSERT_NE(Merrowlocal::Merrowlocal_ins, nullptr);
    EXPECT_EQ(Merrowlocal::Merrowlocal_ins->loading_Words, (std::vector<std::string>{"Aim", " Breathe ", ""}));

    auto* text = object("LoadingText")->getComponent<qel::Text>();
    std::set<std::string> shown;
    for (int i = 0; i < 11; ++i) {
        harness.runFor(2);
        shown.insert(text->text);
    }
    EXPECT_EQ(shown, (std::set<std::string>{"Aim...", " Breathe ...", "..."}));
}

TEST_F(SplashTest, AMissingLoadingTextFileIsLoggedWithTheError) {
    std::filesystem::remove(assets_ / (kPrefix + "LoadText.txt"));
    startSplash();
    harness.runFor(1);
    EXPECT_TRUE(logged(std::string("filenotfound") + qel::SimulatedTransport::kFileMissingError));
    EXPECT_TRUE(Merrowlocal::Merrowlocal_ins->loading_Words.empty());
}

TEST_F(SplashTest, OffAndroidTheAssetsAreReadWithThePrefixToo) {
    qel::Platform::setKind(qel::PlatformKind::Desktop);
    startSplash();
    harness.runFor(0.5);
    EXPECT_TRUE(logged("localadscomplete"));
    EXPECT_EQ(Merrowlocal::Merrowlocal_ins->loading_Words.size(), 5u);
    EXPECT_TRUE(object("Disclaimer")->activeSelf());
}

TEST_F(SplashTest, AnIconAlreadyInPrivateStorageIsNotDownloadedAgain) {
    serveNetwork();
    const std::string first = attributeOf("server/AccountDetails.xml", "PackageA");
    const auto package = HalvornAds::GetProductName(first);
    ASSERT_TRUE(package);
    const std::string cached = harness.privateRoot() + "/" + *package + ".png";
    ASSERT_TRUE(qel::Files::writeText(cached, "cached icon"));
    startSplash();
    harness.runFor(6);

    EXPECT_EQ(gets(first), 0u);
    EXPECT_EQ(qel::Files::readText(cached), "cached icon");
    const std::string last = attributeOf("server/AccountDetails.xml", "PackageJ");
    EXPECT_EQ(gets(last), 1u);
    EXPECT_EQ(Merrowlocal::Merrowlocal_ins->iterateicon, 10);
}

TEST_F(SplashTest, AFailedIconDownloadEndsTheChain) {
    serveNetwork();
    const std::string second = attributeOf("server/AccountDetails.xml", "PackageB");
    harness.http().addError(second, "HTTP 404", 0.1);
    startSplash();
    harness.runFor(6);
    EXPECT_TRUE(logged("Internet not connected-- couldnot find icon"));
    EXPECT_EQ(gets(attributeOf("server/AccountDetails.xml", "PackageC")), 0u);
    EXPECT_EQ(Merrowlocal::Merrowlocal_ins->iterateicon, 1);
}

TEST(StreamingAssets, APrefixThatWouldLeaveTheAssetFolderNamesNoFile) {
    qel::Settings::setStore(nullptr);
    qel::Files::setAssetRoot("/srv/assets");
    for (const char* prefix : {"../", "../../etc/", "/abs/"}) {
        qel::Settings::SetString("GameId", prefix);
        EXPECT_FALSE(StreamingAssets::path("UserDetails.xml")) << prefix;
    }
    qel::Settings::SetString("GameId", "QTS1");
    EXPECT_EQ(StreamingAssets::path("UserDetails.xml"), "/srv/assets/QTS1UserDetails.xml");
    EXPECT_EQ(StreamingAssets::fileUrl("/a b/c#d%"), "file:///a%20b/c%23d%25");
    qel::Settings::setStore(nullptr);
    qel::Files::setAssetRoot("assets");
}

}  // namespace
}  // namespace launchtest
