// A filled native ad as the window paints it on the splash: the network's cover picture in the media
// view, its icon and its AdChoices mark, each where the panel lays them out, instead of blank boxes.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "platform/ads/SandboxCreative.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"
#include "tests/app/OffscreenFrame.h"
#include "tests/startup/SplashFixture.h"

namespace {

class WindowNativePanel : public launchtest::SplashTest {
protected:
    void SetUp() override {
        SplashTest::SetUp();
        ASSERT_TRUE(frame_.open(1280, 720)) << SDL_GetError();
    }
    void TearDown() override {
        frame_.close();
        SplashTest::TearDown();
    }

    // Share of a grid of points over the part of the screen an image draws whose painted colour is
    // within 40 per channel of its texture's pixel there (transparent texture pixels left out).
    static double agreement(const qel::Texture& shot, const char* name, const qel::Texture& source) {
        const qel::GameObject* o = qel::engine().find(name);
        if (!o) return 0;
        const qel::Rect at = o->getComponent<qel::Image>()->geometry(o->getComponent<qel::RectLayout>()->screenRect()).dest;
        int close = 0, total = 0;
        for (int gy = 0; gy < 30; ++gy) {
            for (int gx = 0; gx < 30; ++gx) {
                const float fx = (static_cast<float>(gx) + 0.5f) / 30, fy = (static_cast<float>(gy) + 0.5f) / 30;
                const auto p = source.getPixel(static_cast<int>(fx * static_cast<float>(source.width())),
                                               static_cast<int>(fy * static_cast<float>(source.height())));
                if (p.a < 255) continue;
                const auto s = shot.getPixel(static_cast<int>(at.x + fx * at.width), static_cast<int>(at.y + fy * at.height));
                close += std::abs(s.r - p.r) <= 40 && std::abs(s.g - p.g) <= 40 && std::abs(s.b - p.b) <= 40;
                ++total;
            }
        }
        return total ? static_cast<double>(close) / total : 0;
    }

    qeltest::OffscreenFrame frame_;
};

TEST_F(WindowNativePanel, TheSplashsNativeAdShowsItsPictureIconAndMarkWhereThePanelPlacesThem) {
    serveNetwork();
    startSplash();
    ASSERT_TRUE(harness.runUntil([] { return qel::engine().find("FBNativeMediumAdvertiserName") != nullptr; }, 10))
        << "the splash's native ad never showed";
    // The first ad, a full-screen splash ad, closes itself after 3 s.
    harness.runFor(3.5);
    const qel::Texture shot = frame_.paint();
    EXPECT_GT(agreement(shot, "FBNativeMediumMediaView", *qel::SandboxCreative::media()), 0.9);
    EXPECT_GT(agreement(shot, "FBNativeMediumIcon", *qel::SandboxCreative::icon()), 0.9);
    EXPECT_GT(agreement(shot, "FBNativeMediumAdChoices", *qel::SandboxCreative::adChoices()), 0.9);
}

}  // namespace
