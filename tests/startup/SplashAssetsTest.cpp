// The splash controller's asset files and caches: a local document that is rejected, loading texts,
// the icon cache, and file names built from the stored prefix.

#include <filesystem>
#include <set>

#include "platform/files/Files.h"
#include "platform/http/HttpPolicy.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Text.h"
#include "sdk/DocumentLimit.h"
#include "sdk/HalvornAds.h"
#include "startup/PrivacyTextGetter.h"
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

// A good document padded past the size limit: refused before it is decrypted, as a rejected one is.
TEST_F(SplashTest, ALocalDocumentAboveTheSizeLimitIsRefused) {
    const std::string padding = "<!--" + std::string(QelAdSdk::DocumentLimit::kMaxBytes / 4 * 3, 'p') + "-->";
    const std::string big = encrypted(readSource("UserDetails.xml") + padding);
    ASSERT_GT(big.size(), QelAdSdk::DocumentLimit::kMaxBytes);
    writeAsset("UserDetails.xml", big);
    serveNetwork();
    startSplash();
    harness.runFor(2);
    bool refused = false;
    for (const std::string& line : timeline().logLines()) refused |= line.starts_with("configuration document refused: ");
    EXPECT_TRUE(refused);
    EXPECT_FALSE(logged("localadscomplete"));
    EXPECT_EQ(Merrowlocal::xmltype, QelAdSdk::XML::Local);
    EXPECT_EQ(gets(kAccountUrl), 0u);
}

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
    // The stored privacy text is read from its file when first read, and decrypted then.
    EXPECT_EQ(PrivacyTextGetter::privacy_Content.text(), readSource("UserContent.txt"));
}

TEST_F(SplashTest, OffAndroidAMissingPrivacyTextIsLoggedWhenTheAccountStagePreloadsIt) {
    qel::Platform::setKind(qel::PlatformKind::Desktop);
    std::filesystem::remove(assets_ / (kPrefix + "UserContent.txt"));
    startSplash();
    harness.runFor(0.5);
    ASSERT_TRUE(logged("localadscomplete"));
    EXPECT_TRUE(logged("filenotfound"));
    EXPECT_EQ(PrivacyTextGetter::privacy_Content.text(), "");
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

std::string cacheFileOf(const std::string& location, const std::string& privateRoot) {
    return privateRoot + "/" + HalvornAds::GetProductName(location).value() + ".png";
}

TEST_F(SplashTest, AFailedIconDownloadEndsTheChain) {
    serveNetwork();
    const std::string second = attributeOf("server/AccountDetails.xml", "PackageB");
    // A 404 whose page is an image all the same: the status makes it a failure.
    const std::string png = iconPng();
    harness.http().setRoute(second, {{png.begin(), png.end()}, "", 404, 0.1});
    startSplash();
    harness.runFor(6);
    EXPECT_TRUE(logged("Internet not connected-- couldnot find icon"));
    EXPECT_FALSE(qel::Files::exists(cacheFileOf(second, harness.privateRoot())));
    EXPECT_EQ(gets(attributeOf("server/AccountDetails.xml", "PackageC")), 0u);
    EXPECT_EQ(Merrowlocal::Merrowlocal_ins->iterateicon, 1);
}

// A cached icon is never fetched again, so only bytes that decode as an image may become one; the
// others are skipped and fetched again by a later run.
TEST_F(SplashTest, OnlyIconsThatDecodeAsImagesAreCachedAndTheirBytesUnchanged) {
    serveNetwork();
    const std::string png = iconPng();
    const std::string jpeg = qel::Files::readText(kSources + "/UserSplash.jpg").value();
    const struct {
        const char* package;
        std::string body;
        bool cached;
    } cases[] = {
        {"PackageA", "<!doctype html><title>Sign in to the hotel network</title>", false},
        {"PackageB", png.substr(0, png.size() / 2), false},
        {"PackageC", jpeg, true},
        {"PackageD", "", false},
    };
    for (const auto& c : cases) harness.http().addBody(attributeOf("server/AccountDetails.xml", c.package), c.body, 0.1);
    startSplash();
    harness.runFor(6);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.package);
        const std::string file = cacheFileOf(attributeOf("server/AccountDetails.xml", c.package), harness.privateRoot());
        EXPECT_EQ(qel::Files::readText(file), c.cached ? std::optional<std::string>(c.body) : std::nullopt);
    }
    EXPECT_EQ(qel::Files::readText(cacheFileOf(attributeOf("server/AccountDetails.xml", "PackageJ"), harness.privateRoot())),
              png);
    std::size_t refused = 0;
    for (const std::string& line : timeline().logLines()) refused += line.starts_with("icon not cached: not an image");
    EXPECT_EQ(refused, 3u);
    EXPECT_EQ(Merrowlocal::Merrowlocal_ins->iterateicon, 10);
}

// An icon address of the global document that names a local file: the file is never copied into
// private storage, even when it is a good image.
TEST_F(SplashTest, AnIconAddressThatIsNoHttpUrlIsRefused) {
    const std::string local = assets_.string() + "/" + kPrefix + "Disclaimer.png";
    const std::string address = "file://" + local;
    serveNetwork({{"PackageA", address}});
    startSplash();
    harness.runFor(6);

    EXPECT_TRUE(logged("address refused (only http and https are fetched): " + address));
    EXPECT_EQ(timeline().count("http", {{"url", address}, {"op", "done"}, {"error", qel::HttpPolicy::kRefusedAddressError}}), 1u);
    EXPECT_FALSE(qel::Files::exists(harness.privateRoot() + "/" + kPrefix + "Disclaimer.png"));
    // The refusal is a failed download: the chain ends there.
    EXPECT_TRUE(logged("Internet not connected-- couldnot find icon"));
    // The asset folder's own file URLs still work: the local document came by one.
    EXPECT_TRUE(logged("localadscomplete"));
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
