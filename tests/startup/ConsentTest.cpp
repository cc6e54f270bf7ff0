// The consent dialog of the first scene and the main menu's consent panel: the redirect once per run,
// the pictures, tick, untick and OK, and withdrawing, which brings the dialog back on the next launch.

#include <optional>

#include "platform/android/Platform.h"
#include "startup/AdsConsentFirstController.h"
#include "tests/startup/ConsentFixture.h"

namespace consenttest {
namespace {

struct StoredConsentCase {
    const char* name;
    std::optional<int> stored;  // "ConsentAd" before the launch; none: never written
    qel::PlatformKind platform;
    bool dialogShown;
};

class StoredConsentTest : public ConsentTest, public ::testing::WithParamInterface<StoredConsentCase> {};

TEST_P(StoredConsentTest, RecordedConsentHandsOverAtOnceOtherwiseTheUntickedScreenShows) {
    const StoredConsentCase& c = GetParam();
    qel::Platform::setKind(c.platform);
    if (c.stored) qel::Settings::SetInt("ConsentAd", *c.stored);
    harness.engine().scenes().loadScene(scenes::kConsentScene);
    harness.frame();
    // Both pictures are asked for at once, by the asset folder's file URL on either platform.
    const auto& asked = timeline().find("http", {{"op", "get"}});
    ASSERT_EQ(asked.size(), 2u + (c.dialogShown && c.platform == qel::PlatformKind::Android));
    EXPECT_EQ(asked[0]->str("url"), assetUrl("ConsentS1.jpg"));
    EXPECT_EQ(asked[1]->str("url"), assetUrl("ConsentS2.jpg"));
    EXPECT_EQ(asked[0]->at.frame, asked[1]->at.frame);
    if (!c.dialogShown) {
        // The first frame already ends in the splash scene; no screen of the dialog was ever shown.
        EXPECT_EQ(loads(1), 1u);
        EXPECT_EQ(activeScene(), "Splash");
        harness.runFor(0.5);
        EXPECT_EQ(timeline().count("panel"), 0u);
        return;
    }
    harness.runFor(0.5);
    EXPECT_EQ(loads(1), 0u);
    EXPECT_EQ(activeScene(), "Consent");
    auto* dialog = object("ConsentDialog")->getComponent<AdsConsentFirstController>();
    EXPECT_EQ(dialog->imagePath1, assetUrl("ConsentS1.jpg"));
    EXPECT_EQ(dialog->imagePath2, assetUrl("ConsentS2.jpg"));
    EXPECT_TRUE(shown("ConsentUntick"));
    EXPECT_TRUE(hasPicture("ConsentUntick"));
    // The ticked screen has its picture but only the tick button shows it.
    EXPECT_FALSE(shown("ConsentTick"));
    EXPECT_TRUE(hasPicture("ConsentTick"));
    const auto& sprite = *object("ConsentUntick")->getComponent<qel::Image>()->sprite;
    EXPECT_EQ(sprite.pivot(), (qel::Sprite::Point{0.5f, 0.5f}));
    EXPECT_EQ(sprite.pixelsPerUnit(), 128);
    EXPECT_EQ(sprite.texture()->width(), 512);
}

INSTANTIATE_TEST_SUITE_P(
    Consent, StoredConsentTest,
    ::testing::Values(StoredConsentCase{"Absent", std::nullopt, qel::PlatformKind::Android, true},
                      StoredConsentCase{"Zero", 0, qel::PlatformKind::Android, true},
                      StoredConsentCase{"AbsentOffAndroid", std::nullopt, qel::PlatformKind::Desktop, true},
                      StoredConsentCase{"One", 1, qel::PlatformKind::Android, false},
                      StoredConsentCase{"AnyOtherThanZero", 2, qel::PlatformKind::Android, false},
                      StoredConsentCase{"OneOffAndroid", 1, qel::PlatformKind::Desktop, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsentTest, TickUntickAndOkRecordConsentAndMoveOnToTheSplash) {
    open(scenes::kConsentScene);
    // OK belongs to the ticked screen: consent is not given without the tick.
    EXPECT_FALSE(tap("ConsentOkBtn"));
    ASSERT_TRUE(tap("TickBtn"));
    EXPECT_TRUE(shown("ConsentTick"));
    EXPECT_FALSE(shown("ConsentUntick"));
    ASSERT_TRUE(tap("UntickBtn"));
    EXPECT_FALSE(shown("ConsentTick"));
    EXPECT_TRUE(shown("ConsentUntick"));
    EXPECT_FALSE(qel::Settings::HasKey("ConsentAd"));

    ASSERT_TRUE(tap("TickBtn"));
    ASSERT_TRUE(tap("ConsentOkBtn"));
    EXPECT_EQ(qel::Settings::GetInt("ConsentAd", -1), 1);
    EXPECT_EQ(timeline().count("settings", {{"key", "ConsentAd"}, {"value", "1"}}), 1u);
    EXPECT_EQ(loads(1), 1u);
    EXPECT_EQ(activeScene(), "Splash");
}

struct BadPictureCase {
    const char* name;
    bool remove;  // otherwise the file holds bytes that are no picture
};

class BadConsentPictureTest : public ConsentTest, public ::testing::WithParamInterface<BadPictureCase> {};

TEST_P(BadConsentPictureTest, TheUntickedScreenGetsNoPictureAndIsNotShown) {
    if (GetParam().remove)
        removeAsset("ConsentS1.jpg");
    else
        writeAsset("ConsentS1.jpg", "this is no picture");
    open(scenes::kConsentScene);

    bool reported = false;
    for (const std::string& line : timeline().logLines()) reported = reported || line.rfind("filenotfound", 0) == 0;
    EXPECT_TRUE(reported);
    if (GetParam().remove) {
        EXPECT_TRUE(logged(std::string("filenotfound") + qel::SimulatedTransport::kFileMissingError));
    }
    EXPECT_FALSE(shown("ConsentUntick"));
    EXPECT_FALSE(hasPicture("ConsentUntick"));
    // The other picture is not held up by it, and nothing leaves the scene.
    EXPECT_TRUE(hasPicture("ConsentTick"));
    EXPECT_EQ(loads(1), 0u);
}

INSTANTIATE_TEST_SUITE_P(Consent, BadConsentPictureTest,
                         ::testing::Values(BadPictureCase{"Missing", true}, BadPictureCase{"NotAPicture", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsentTest, WithdrawingInTheMenuStaysInTheMenuAndTheNextLaunchAsksAgain) {
    qel::Settings::SetInt("ConsentAd", 1);
    open(scenes::kConsentScene);
    ASSERT_EQ(loads(1), 1u);

    open("Main_Scene");
    ASSERT_TRUE(tap("ConsentBtn"));
    EXPECT_TRUE(shown("ConsentPanel"));
    EXPECT_TRUE(shown("WithdrawPanel"));
    EXPECT_TRUE(hasPicture("WithdrawPanel"));
    const std::size_t before = timeline().count("scene");
    ASSERT_TRUE(tap("WithdrawBtn"));
    harness.runFor(0.5);
    EXPECT_EQ(qel::Settings::GetInt("ConsentAd", -1), 0);
    EXPECT_EQ(timeline().count("analytics", {{"service", "flurry"}, {"name", "Main Menu Consent UnCheck"}}), 1u);
    EXPECT_EQ(timeline().count("scene"), before);
    EXPECT_EQ(activeScene(), "Main_Scene");

    // Another menu of the same run, with consent now withdrawn, does not send the player back either.
    open("Main_Scene");
    EXPECT_EQ(loads(1), 1u);
    EXPECT_EQ(activeScene(), "Main_Scene");

    newAppRun();
    open(scenes::kConsentScene);
    EXPECT_EQ(loads(1), 0u);
    EXPECT_TRUE(shown("ConsentUntick"));
}

TEST_F(ConsentTest, OkOnTheMenuPanelRecordsConsentWithoutChangingScene) {
    qel::Settings::SetInt("ConsentAd", 0);
    open(scenes::kConsentScene);
    open("Main_Scene");
    // With consent withdrawn the menu's own unticked screen is ready inside the closed panel.
    EXPECT_TRUE(object("MenuConsentUntick")->activeSelf());
    EXPECT_FALSE(shown("MenuConsentUntick"));

    ASSERT_TRUE(tap("ConsentBtn"));
    ASSERT_TRUE(tap("MenuTickBtn"));
    EXPECT_TRUE(shown("MenuConsentTick"));
    const std::size_t before = timeline().count("scene");
    ASSERT_TRUE(tap("ConsentOkMainBtn"));
    harness.runFor(0.5);
    EXPECT_EQ(qel::Settings::GetInt("ConsentAd", -1), 1);
    EXPECT_EQ(timeline().count("analytics", {{"service", "flurry"}, {"name", "Main Menu Consent Check"}}), 1u);
    EXPECT_EQ(timeline().count("scene"), before);
    EXPECT_EQ(activeScene(), "Main_Scene");
    EXPECT_FALSE(shown("ConsentPanel"));
}

}  // namespace
}  // namespace consenttest
