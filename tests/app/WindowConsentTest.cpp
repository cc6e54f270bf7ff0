// The consent dialog as the window shows it: the build's consent pictures painted into an offscreen SDL
// software renderer, compared with the picture files, and the tick box clicked through the window's
// own input path.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/android/Platform.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/files/Files.h"
#include "platform/image/Texture.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"
#include "scenes/BuildList.h"
#include "tests/app/OffscreenFrame.h"
#include "tests/support/EngineHarness.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

class WindowConsent : public ::testing::Test {
protected:
    void SetUp() override {
        qel::Settings::setStore(nullptr);
        qel::Platform::setKind(qel::PlatformKind::Android);
        qel::Files::setAssetRoot(QEL_ASSET_DIR);
        scenes::registerBuildList(harness.engine().scenes());
        ASSERT_TRUE(frame_.open(kWidth, kHeight)) << SDL_GetError();
        harness.engine().scenes().loadScene(scenes::kFirstScene);
        harness.runFor(0.5);
    }
    void TearDown() override {
        frame_.close();
        qel::Files::setAssetRoot("assets");
    }

    qel::Texture paint() { return frame_.paint(); }
    static qel::Texture picture(const char* name) {
        qel::Texture t;
        const auto bytes = qel::Files::readBytes(std::string(QEL_ASSET_DIR) + "/" + QEL_GAME_ID + name);
        EXPECT_TRUE(bytes && t.loadImage(std::span<const std::uint8_t>(*bytes))) << name;
        return t;
    }
    static qel::Rect rectOf(const char* name) {
        return qel::engine().findIncludingInactive(name)->getComponent<qel::RectLayout>()->screenRect();
    }
    void click(qel::Rect r) {
        frame_.click(static_cast<int>(r.x + r.width / 2), static_cast<int>(r.y + r.height / 2));
        harness.frame();
    }

    // Share of a grid of points over the screen rectangle whose painted colour is within `tolerance` (per
    // channel) of the picture's pixel at the same place.
    static double agreement(const qel::Texture& shot, qel::Rect at, const qel::Texture& source, int tolerance) {
        int close = 0, total = 0;
        for (int gy = 0; gy < 40; ++gy) {
            for (int gx = 0; gx < 40; ++gx) {
                const float fx = (static_cast<float>(gx) + 0.5f) / 40, fy = (static_cast<float>(gy) + 0.5f) / 40;
                const auto s = shot.getPixel(static_cast<int>(at.x + fx * at.width), static_cast<int>(at.y + fy * at.height));
                const auto p = source.getPixel(static_cast<int>(fx * static_cast<float>(source.width())),
                                               static_cast<int>(fy * static_cast<float>(source.height())));
                close += std::abs(s.r - p.r) <= tolerance && std::abs(s.g - p.g) <= tolerance && std::abs(s.b - p.b) <= tolerance;
                ++total;
            }
        }
        return static_cast<double>(close) / total;
    }
    // Share of dark (text) pixels in a band of the screen rectangle, given as fractions of its height.
    static double darkShare(const qel::Texture& shot, qel::Rect at, float top, float bottom) {
        int dark = 0, total = 0;
        for (int y = static_cast<int>(at.y + top * at.height); y < static_cast<int>(at.y + bottom * at.height); ++y) {
            for (int x = static_cast<int>(at.x); x < static_cast<int>(at.x + at.width); ++x) {
                const auto p = shot.getPixel(x, y);
                dark += p.r + p.g + p.b < 3 * 100;
                ++total;
            }
        }
        return static_cast<double>(dark) / total;
    }

    qeltest::EngineHarness harness;
    qeltest::OffscreenFrame frame_;
};

TEST_F(WindowConsent, TheUntickedPictureIsPaintedAsItsFileWithItsTextAndTheTickClickShowsTheTickedOne) {
    const qel::Rect at = rectOf("ConsentUntick");
    const qel::Texture unticked = paint();
    ASSERT_FALSE(unticked.empty());
    const qel::Texture first = picture("ConsentS1.jpg");
    const qel::Texture second = picture("ConsentS2.jpg");
    EXPECT_GT(agreement(unticked, at, first, 40), 0.95);
    // Lines of text on the light body, between the title bar and the check box.
    const double text = darkShare(unticked, at, 0.18f, 0.48f);
    EXPECT_GT(text, 0.03);
    EXPECT_LT(text, 0.4);

    click(rectOf("TickBtn"));
    const qel::Texture ticked = paint();
    EXPECT_GT(agreement(ticked, at, second, 40), 0.95);
    // The two pictures differ at the box: the tick is green where the empty box is white.
    const auto box = [&](const qel::Texture& shot) {
        return shot.getPixel(static_cast<int>(at.x + 42.0f / 512 * at.width), static_cast<int>(at.y + 449.0f / 512 * at.height));
    };
    const auto empty = box(unticked), tick = box(ticked);
    EXPECT_GT(empty.r, 200);
    EXPECT_GT(empty.g, 200);
    EXPECT_GT(tick.g, tick.r + 40);
    EXPECT_GT(tick.g, tick.b + 40);
}

TEST_F(WindowConsent, TheCheckBoxThePictureDrawsTicksAndUnticksWhereItIsDrawn) {
    const qel::Rect at = rectOf("ConsentUntick");
    const qel::Rect box{at.x + 42.0f / 512 * at.width - 2, at.y + 449.0f / 512 * at.height - 2, 4, 4};
    const auto green = [&] {
        const auto p = paint().getPixel(static_cast<int>(box.x + 2), static_cast<int>(box.y + 2));
        return p.g > p.r + 40 && p.g > p.b + 40;
    };
    ASSERT_FALSE(green());
    click(box);
    EXPECT_TRUE(green()) << "ticked";
    click(box);
    EXPECT_FALSE(green()) << "unticked again";
}

}  // namespace
