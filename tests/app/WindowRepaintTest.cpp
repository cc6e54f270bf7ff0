// The window's repaint of only what changed: a still frame repaints nothing, a change repaints only
// where it is, and the pixels kept between frames are the pixels a whole repaint gives; a texture whose
// pixels change is uploaded again.

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "platform/android/Platform.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/image/Sprite.h"
#include "platform/image/Texture.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Text.h"
#include "scenes/BuildList.h"
#include "tests/app/OffscreenFrame.h"
#include "tests/support/EngineHarness.h"

namespace {

int differing(const qel::Texture& a, const qel::Texture& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += !(a.getPixel(x, y) == b.getPixel(x, y));
    return n;
}

class WindowRepaint : public ::testing::Test {
protected:
    void SetUp() override {
        qel::Settings::setStore(nullptr);
        qel::Platform::setKind(qel::PlatformKind::Android);
        ASSERT_TRUE(frame_.open(1280, 720)) << SDL_GetError();
        ASSERT_TRUE(whole_.open(1280, 720)) << SDL_GetError();
    }
    // What a fresh painter paints of the same frame, whole.
    qel::Texture wholeFrame() { return whole_.paint(); }

    qeltest::EngineHarness harness;
    qeltest::OffscreenFrame frame_, whole_;
};

}  // namespace

TEST_F(WindowRepaint, TheMainMenuRepaintsOnlyItsTurningPropsAndKeepsTheWholeFramesPixels) {
    scenes::registerBuildList(harness.engine().scenes());
    harness.engine().scenes().loadScene("Main_Scene");
    harness.runFor(1.0);
    app::DesktopRenderer& p = frame_.painter();
    ASSERT_EQ(p.paintChanges().size(), 1u) << "the first paint is whole";
    EXPECT_TRUE(p.paintChanges().empty()) << "the same frame again: nothing";
    int partial = 0;
    for (int i = 0; i < 40; ++i) {
        harness.frame();
        for (const SDL_Rect& r : p.paintChanges()) {
            // Only small parts: the props turning, the prompts coming, never the whole screen.
            EXPECT_LT(r.w * r.h, 1280 * 720 / 3) << r.x << "," << r.y << " " << r.w << "x" << r.h;
            ++partial;
        }
    }
    EXPECT_GT(partial, 0) << "the props turn";
    EXPECT_EQ(differing(p.capture(), wholeFrame()), 0);
}

TEST_F(WindowRepaint, AChangedTextRepaintsItsBoxAndAChangedTextureIsUploadedAgain) {
    qel::GameObject& canvas = harness.engine().create("Canvas");
    canvas.addComponent<qel::RectLayout>().stretch();
    qel::GameObject& label = harness.engine().create("Label", &canvas.transform());
    label.addComponent<qel::RectLayout>().place(qel::Anchor::TopLeft, {100, 100, 300, 60});
    auto& text = label.addComponent<qel::Text>("Coins 10", 30);
    text.color = qel::Color::white();
    auto picture = std::make_shared<qel::Texture>(16, 16);
    picture->fill({255, 0, 0, 255});
    qel::GameObject& box = harness.engine().create("Picture", &canvas.transform());
    box.addComponent<qel::RectLayout>().place(qel::Anchor::TopLeft, {600, 300, 200, 200});
    box.addComponent<qel::Image>().sprite = qel::Sprite::create(picture, {0.5f, 0.5f}, 100);
    harness.frame();
    app::DesktopRenderer& p = frame_.painter();
    p.paintChanges();

    text.text = "Coins 20";
    const std::vector<SDL_Rect> changed = p.paintChanges();
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_GE(changed[0].x, 90);
    EXPECT_LE(changed[0].x + changed[0].w, 410);
    EXPECT_EQ(differing(p.capture(), wholeFrame()), 0);

    // The same texture object with new pixels: repainted, and in its new colour.
    picture->fill({0, 0, 255, 255});
    ASSERT_EQ(p.paintChanges().size(), 1u);
    const qel::Texture shot = p.capture();
    EXPECT_EQ(shot.getPixel(700, 400), (qel::Texture::Pixel{0, 0, 255, 255}));
    EXPECT_EQ(differing(shot, wholeFrame()), 0);
}
