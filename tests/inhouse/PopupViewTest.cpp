// The new-game popup of the first screen: the dialog bridge's answers, what the popup view does one
// second later, the promoted app's texts and store page, and a platform without the popup library.

#include <string>

#include "inhouse/AndroidDialog.h"
#include "inhouse/FullInster_ImageController.h"
#include "inhouse/PopupView.h"
#include "platform/android/DialogPopup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "sdk/AdIDs.h"
#include "startup/StoreWebPages.h"
#include "tests/startup/SplashFixture.h"

namespace launchtest {
namespace {

using QelAdSdk::AdIDs;
using QelAdSdk::HalvornAds;

class PopupViewTest : public SplashTest {
protected:
    void answerWith(std::string answer) {
        qel::DialogPopup::setAnswerProvider(
            [answer](const qel::DialogRequest&) -> std::optional<std::string> { return answer; });
    }
    std::vector<std::string> uris() const {
        std::vector<std::string> out;
        for (const auto* e : timeline().find("uri")) out.push_back(e->str("uri"));
        return out;
    }
    // The launch up to the moment the dialog is answered (the probe and both documents take ~1 s).
    void launchToTheAnswer() {
        startSplash();
        ASSERT_TRUE(harness.runUntil([&] { return logged(" native true"); }, 5));
        harness.runFrames(2);  // the answer comes on the next frame
    }
};

struct AnswerCase {
    const char* answer;
    const char* line;  // logged by the view; null: nothing raised
    bool storePage;
};

class PopupAnswerTest : public PopupViewTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(PopupAnswerTest, TheAnswerDecidesThePageAndTheNextStep) {
    const AnswerCase& c = GetParam();
    serveNetwork({{"AD_NativePopup", "true"}});
    answerWith(c.answer);
    launchToTheAnswer();

    EXPECT_EQ(object(AndroidDialog::kObjectName), nullptr) << "destroyed whatever the answer";
    EXPECT_EQ(uris().size(), c.storePage ? 1u : 0u);
    if (c.storePage) {
        const auto& package = HalvornAds::NativeLocalFlag ? AdIDs::LocalNativeURL : AdIDs::NativeURL;
        ASSERT_TRUE(package && !package->empty());
        EXPECT_EQ(uris()[0], StoreWebPages::appPage(*package));
    }
    if (!c.line) {
        EXPECT_FALSE(logged("OK button pressed") || logged("Cancel button pressed"));
        EXPECT_EQ(qel::Time::timeScale(), 0.0f);
        EXPECT_TRUE(object("NativePopup")->activeSelf());
        harness.runFor(3);
        EXPECT_FALSE(logged("ShowStartApp FuctionCalled*****************"));
        return;
    }
    ASSERT_TRUE(loggedAt(c.line));
    EXPECT_EQ(qel::Time::timeScale(), 1.0f);
    EXPECT_FALSE(object("NativePopup")->activeSelf());
    EXPECT_FALSE(object("PanelHomeAd")->activeSelf());
    // One second later: no image cached, so StartApp's splash step.
    ASSERT_TRUE(harness.runUntil([&] { return logged("ShowStartApp FuctionCalled*****************"); }, 3));
    EXPECT_NEAR(*loggedAt("ShowStartApp FuctionCalled*****************") - *loggedAt(c.line), 1.0, 2 * harness.step());
}

INSTANTIATE_TEST_SUITE_P(Popup, PopupAnswerTest,
                         ::testing::Values(AnswerCase{"0", "OK button pressed", true},
                                           AnswerCase{"1", "Cancel button pressed", false},
                                           AnswerCase{"7", nullptr, false}, AnswerCase{"yes", nullptr, false}),
                         [](const auto& info) { return std::string(info.param.answer); });

// After the answer the cached image is preferred when the home ad is on; without an image the StartApp
// step runs, with StartApp disabled the native panel.
TEST_F(PopupViewTest, CrossOpensTheCachedImageOrTakesTheStartAppOrNativeBranch) {
    struct Case {
        const char* name;
        Attributes global;
        bool cached;
        const char* next;  // the line of the step taken, or null for the image
    };
    const Case cases[] = {
        {"image", {{"AD_NativePopup", "true"}, {"AD_FullScreenHome", "true"}}, true, nullptr},
        {"flag without image", {{"AD_NativePopup", "true"}, {"AD_FullScreenHome", "true"}}, false,
         "ShowStartApp FuctionCalled*****************"},
        {"StartApp disabled", {{"AD_NativePopup", "true"}, {"DisableStartApp", "true"}}, false,
         "loading Native called . . . . . . . . ."},
    };
    for (const Case& c : cases) {
        harness.newRun();  // the same install: what an earlier case cached must go
        std::filesystem::remove_all(harness.privateRoot());
        SetUp();
        serveNetwork(c.global);
        if (c.cached) cacheFullScreenImage();
        answerWith("1");
        launchToTheAnswer();
        harness.runFor(1.2);
        if (c.next) {
            EXPECT_TRUE(logged(c.next)) << c.name;
            EXPECT_EQ(fullScreenOpenings(), 0u) << c.name;
            EXPECT_EQ(qel::Time::timeScale(), 1.0f) << c.name;
            continue;
        }
        EXPECT_EQ(fullScreenOpenings(), 1u) << c.name;
        EXPECT_FALSE(logged("ShowStartApp FuctionCalled*****************")) << c.name;
        EXPECT_FALSE(Merrowlocal::admanagercreated) << c.name;
        EXPECT_EQ(qel::Time::timeScale(), 0.0f) << c.name;
        EXPECT_EQ(object("FullInsterPanel")->transform().localScale().x, 0.8f) << c.name;
        EXPECT_EQ(timeline().count("analytics", {{"service", "flurry"}, {"name", "ADShow fullscreen"}}), 1u);
    }
}

// The texts and page of the promoted app, by NativeLocalFlag; the package is encoded as the page's id.
TEST_F(PopupViewTest, TheDialogNamesThePromotedAppAndItsStorePage) {
    struct Case {
        bool local;
        const char* message;
        const char* page;
    };
    const Case cases[] = {
        {false, "Do you want it? Remote Racer", "https://play.google.com/store/apps/details?id=com.maker.remote"},
        {true, "Do you want it? Local Sniper",
         "https://play.google.com/store/apps/details?id=com.maker.local%20beta%26x%3D1"},
    };
    for (const Case& c : cases) {
        harness.newRun();
        answerWith("0");
        AdIDs::NativeTitle = "New Game";
        AdIDs::NativeBodyText = "Do you want it?";
        AdIDs::NativeGameName = "Remote Racer";
        AdIDs::NativeURL = "com.maker.remote";
        AdIDs::LocalNativeGameName = "Local Sniper";
        AdIDs::LocalNativeURL = "com.maker.local beta&x=1";
        HalvornAds::NativeLocalFlag = c.local;
        auto& view = harness.engine().create("PopupView").addComponent<PopupView>();
        harness.frame();
        view.OnDialogPopUp();
        harness.runFrames(2);
        const auto dialogs = timeline().find("dialog");
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0]->str("title"), "New Game");
        EXPECT_EQ(dialogs[0]->str("message"), c.message);
        EXPECT_EQ(uris(), std::vector<std::string>{c.page});
        EXPECT_TRUE(logged("OK button pressed"));
    }
}

TEST_F(PopupViewTest, WithoutThePopupLibraryAWarningAndNoAnswerEver) {
    qel::Platform::setKind(qel::PlatformKind::Desktop);
    answerWith("0");
    auto& view = harness.engine().create("PopupView").addComponent<PopupView>();
    harness.frame();
    view.OnDialogPopUp();
    harness.runFor(3);
    EXPECT_EQ(timeline().count("dialog"), 0u);
    EXPECT_TRUE(logged("AndroidNative.ShowDialogPopup failed: the popup library needs an Android activity"));
    EXPECT_FALSE(logged("OK button pressed"));
    // The dialog's object waits for an answer that does not come.
    EXPECT_NE(object(AndroidDialog::kObjectName), nullptr);
}

TEST_F(PopupViewTest, TheViewHearsAnswersOnlyWhileEnabled) {
    auto& view = harness.engine().create("PopupView").addComponent<PopupView>();
    harness.frame();
    EXPECT_TRUE(logged("Native Enabled"));
    EXPECT_TRUE(logged("Native Start"));
    EXPECT_EQ(PopupView::PopupView_ins, &view);
    view.gameObject().setActive(false);
    AndroidDialog::onDialogPopupComplete.invoke(MessageState::OK);
    view.gameObject().setActive(true);
    AndroidDialog::onDialogPopupComplete.invoke(MessageState::CLOSED);  // not one the view handles
    EXPECT_FALSE(logged("OK button pressed"));
    AndroidDialog::onDialogPopupComplete.invoke(MessageState::Cancel);
    EXPECT_TRUE(logged("Cancel button pressed"));
}

}  // namespace
}  // namespace launchtest
