// The in-house full-screen image as the window paints it over the main menu: opened from the first
// screen it covers 80 % of the screen, centred, with the backdrop over the rest; clicks on the picture
// and beside it go where the pixels say.

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "inhouse/FuLLInster_ImageSaver.h"
#include "inhouse/FullInster_ImageController.h"
#include "platform/android/Platform.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Timeline.h"
#include "platform/files/Files.h"
#include "platform/image/Texture.h"
#include "platform/settings/Settings.h"
#include "scenes/BuildList.h"
#include "sdk/HalvornAds.h"
#include "tests/app/OffscreenFrame.h"
#include "tests/support/EngineHarness.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
const std::string kAddress = "https://cdn.qelgames.example/full/com.qelgames.racing.jpg";

class WindowFullScreenImage : public ::testing::Test {
protected:
    void SetUp() override {
        qel::Settings::setStore(nullptr);
        qel::Platform::setKind(qel::PlatformKind::Android);
        scenes::registerBuildList(harness.engine().scenes());
        ASSERT_TRUE(frame_.open(kWidth, kHeight)) << SDL_GetError();

        const auto bytes = qel::Files::readBytes(std::string(QEL_SOURCE_DIR) + "/assets/server/com.qelgames.racing.jpg");
        ASSERT_TRUE(bytes);
        ASSERT_TRUE(picture_.loadImage(*bytes));
        ASSERT_TRUE(qel::Files::writeBytes(*FuLLInster_ImageSaver::cachePath("com.qelgames.racing"), *bytes));
        QelAdSdk::HalvornAds::isBackFilledEnabled = true;
        QelAdSdk::HalvornAds::arlistfullinster = {kAddress};
        harness.engine().create("FullInsterImageSaver").addComponent<FuLLInster_ImageSaver>();

        harness.engine().scenes().loadScene("Main_Scene");
        harness.runFrames(2);
        FullInster_ImageController::isLoadingScene = true;
        harness.engine().scenes().loadScene(3, qel::LoadSceneMode::Additive);
        harness.runFrames(3);
    }
    qel::Texture::Pixel pixel(int x, int y) { return frame_.paint().getPixel(x, y); }
    // The picture's own pixel at (u, v), and where an 80 % picture centred on the screen shows it.
    qel::Texture::Pixel pictureAt(int u, int v) const { return picture_.getPixel(u, v); }
    static int screenX(int u) { return 128 + u * 4 / 5; }
    static int screenY(int v) { return 72 + v * 4 / 5; }

    void click(int x, int y) {
        frame_.click(x, y);
        harness.runFrames(2);
    }

    qeltest::EngineHarness harness;
    qel::Texture picture_;
    qeltest::OffscreenFrame frame_;
};

bool near(qel::Texture::Pixel a, qel::Texture::Pixel b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

TEST_F(WindowFullScreenImage, ThePictureCoversTheMiddle80PercentOverADarkenedMenu) {
    // Points of the picture with flat colour around them: sky, road, car, the title's white.
    const struct {
        int u, v;
    } points[] = {{40, 20}, {640, 360}, {600, 560}, {1240, 700}};
    for (const auto& p : points) {
        const auto want = pictureAt(p.u, p.v);
        const auto got = pixel(screenX(p.u), screenY(p.v));
        EXPECT_TRUE(near(got, want, 24)) << p.u << "," << p.v << ": " << int(got.r) << " " << int(got.g) << " "
                                         << int(got.b) << " want " << int(want.r) << " " << int(want.g) << " "
                                         << int(want.b);
    }
    // Beside the picture: the menu under the backdrop, nearly black.
    for (const auto& [x, y] : {std::pair{60, 360}, std::pair{640, 30}, std::pair{1220, 690}}) {
        const auto got = pixel(x, y);
        EXPECT_LT(got.r + got.g + got.b, 90) << x << "," << y;
    }
}

TEST_F(WindowFullScreenImage, AClickBesideThePicturePressesNothingAndOneOnItOpensTheStorePage) {
    const std::size_t from = qel::Timeline::global().events().size();
    click(60, 680);  // the menu's More Apps button lies here, under the backdrop
    click(screenX(600), screenY(560));
    std::vector<std::string> presses, uris;
    const auto& ev = qel::Timeline::global().events();
    for (std::size_t i = from; i < ev.size(); ++i) {
        if (ev[i].kind == "ui") presses.push_back(ev[i].str("name"));
        if (ev[i].kind == "uri") uris.push_back(ev[i].str("uri"));
    }
    EXPECT_EQ(presses, std::vector<std::string>{"FullInsterImageBtn"});
    EXPECT_EQ(uris, std::vector<std::string>{"market://details?id=com.qelgames.racing"});
}

}  // namespace
