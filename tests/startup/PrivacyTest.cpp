// The privacy material: the privacy text read at most once per run (and not in the consent scene once
// consent is recorded), the privacy and withdraw pictures, and the privacy screen's banner buttons.

#include "mediation/AdManagerObject.h"
#include "platform/ui/Text.h"
#include "startup/Privacy_PolicyUIText.h"
#include "tests/startup/ConsentFixture.h"

namespace consenttest {
namespace {

const std::string kPrivacyText = qel::Files::readText(kSources + "/UserContent.txt").value();

std::string privacyText() {
    const qel::GameObject* o = qel::engine().findIncludingInactive("PrivacyText");
    return o ? o->getComponent<qel::Text>()->text : "<no PrivacyText>";
}

TEST_F(ConsentTest, TheConsentSceneReadsThePrivacyTextOnlyWhileConsentIsNotRecorded) {
    open(scenes::kConsentScene);
    EXPECT_EQ(gets(assetUrl("UserContent.txt")), 1u);
    EXPECT_EQ(privacyText(), kPrivacyText);
    ASSERT_TRUE(tap("ConsentPrivacyBtn"));
    EXPECT_TRUE(shown("PrivacyScreen"));

    newAppRun();
    qel::Settings::SetInt("ConsentAd", 1);
    harness.engine().scenes().loadScene(scenes::kConsentScene);
    harness.frame();
    EXPECT_EQ(gets(assetUrl("UserContent.txt")), 0u);
    EXPECT_FALSE(Privacy_PolicyUIText::check);
    // The menu is then the first privacy screen of the run, and reads it.
    open("Main_Scene");
    EXPECT_EQ(gets(assetUrl("UserContent.txt")), 1u);
    EXPECT_EQ(privacyText(), kPrivacyText);
}

TEST_F(ConsentTest, ASecondPrivacyScreenOfTheRunShowsTheTextWithoutReadingItAgain) {
    open(scenes::kConsentScene);
    ASSERT_EQ(gets(assetUrl("UserContent.txt")), 1u);
    for (int menu = 0; menu < 2; ++menu) {
        open("Main_Scene");
        EXPECT_EQ(privacyText(), kPrivacyText) << "menu " << menu;
    }
    EXPECT_EQ(gets(assetUrl("UserContent.txt")), 1u);
}

struct PrivacyTextCase {
    const char* name;
    qel::PlatformKind platform;
    std::optional<std::string> stored;  // the asset file's content; none: no file
    std::string shown;
    std::size_t gets;
};

class PrivacyTextTest : public ConsentTest, public ::testing::WithParamInterface<PrivacyTextCase> {};

TEST_P(PrivacyTextTest, TheMenuShowsTheDecryptedTextOrKeepsItsOwn) {
    const PrivacyTextCase& c = GetParam();
    qel::Platform::setKind(c.platform);
    if (c.stored)
        writeAsset("UserContent.txt", *c.stored);
    else
        removeAsset("UserContent.txt");
    open("Main_Scene");
    EXPECT_EQ(privacyText(), c.shown);
    EXPECT_EQ(gets(assetUrl("UserContent.txt")), c.gets);
    EXPECT_EQ(logged("filenotfound"), !c.stored);
}

// The pass phrase is another file's static: encrypt on first use, not during static initialisation.
struct Encrypted {
    std::string plain;
    operator std::optional<std::string>() const {
        return EncryptStringSample::StringCipher::Encrypt(plain, AGameUtils::Cipher_Passwords);
    }
};
const Encrypted kEncrypted{"Short policy"};

INSTANTIATE_TEST_SUITE_P(
    Privacy, PrivacyTextTest,
    ::testing::Values(PrivacyTextCase{"FetchedOnAndroid", qel::PlatformKind::Android, kEncrypted, "Short policy", 1},
                      PrivacyTextCase{"ReadDirectlyElsewhere", qel::PlatformKind::Desktop, kEncrypted, "Short policy", 0},
                      PrivacyTextCase{"UndecryptableIsEmpty", qel::PlatformKind::Android, "plain text", "", 1},
                      PrivacyTextCase{"MissingOnAndroid", qel::PlatformKind::Android, std::nullopt, "", 1},
                      PrivacyTextCase{"MissingElsewhere", qel::PlatformKind::Desktop, std::nullopt, "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsentTest, TheWithdrawPanelGetsItsPictureButOnlyThePrivacyPanelIsShown) {
    open("Main_Scene");
    // Each location is logged before its load.
    EXPECT_TRUE(logged(assetUrl("PrivacyPanel.jpg")));
    EXPECT_TRUE(logged(assetUrl("WithDrawpanel.jpg")));
    EXPECT_TRUE(hasPicture("PrivacyPanel"));
    EXPECT_TRUE(object("PrivacyPanel")->activeSelf());
    EXPECT_TRUE(hasPicture("WithdrawPanel"));
    EXPECT_FALSE(object("WithdrawPanel")->activeSelf());

    ASSERT_TRUE(tap("PrivacyBtn"));
    EXPECT_TRUE(shown("PrivacyPanel"));
    EXPECT_FALSE(shown("WithdrawPanel"));
}

TEST_F(ConsentTest, AMissingPrivacyPictureLeavesThatPanelHidden) {
    removeAsset("PrivacyPanel.jpg");
    open("Main_Scene");
    EXPECT_TRUE(logged(std::string("filenotfound") + qel::SimulatedTransport::kFileMissingError));
    EXPECT_FALSE(object("PrivacyPanel")->activeSelf());
    EXPECT_FALSE(hasPicture("PrivacyPanel"));
    EXPECT_TRUE(hasPicture("WithdrawPanel"));
}

TEST_F(ConsentTest, ThePrivacyScreenHidesTheBannerAndAsksForItAgainAtItsEnd) {
    // Without the ad manager (the consent scene) the buttons only log.
    open(scenes::kConsentScene);
    ASSERT_TRUE(tap("ConsentPrivacyBtn"));
    ASSERT_TRUE(tap("PrivacyCloseBtn"));
    EXPECT_TRUE(logged("cliked"));
    EXPECT_TRUE(logged("PrivacyEnd"));
    EXPECT_FALSE(shown("PrivacyScreen"));

    createAdManagerObject();
    open("Main_Scene");
    harness.runFor(3);
    const std::size_t hides = timeline().count("ad", {{"op", "hide"}});
    ASSERT_TRUE(tap("PrivacyBtn"));
    EXPECT_GT(timeline().count("ad", {{"op", "hide"}}), hides);
    // The end asks for the banner again: the banner walk starts over.
    const std::size_t walks = timeline().count("log", {{"text", "No Banner Showing Calling Banner"}});
    ASSERT_TRUE(tap("PrivacyCloseBtn"));
    EXPECT_EQ(timeline().count("log", {{"text", "No Banner Showing Calling Banner"}}), walks + 1);
    EXPECT_FALSE(shown("PrivacyScreen"));
}

}  // namespace
}  // namespace consenttest
