// What the player sees of the GIF interstitial: the scene drawn by the desktop renderer into a software
// surface shows the cached GIF's current frame, fitted to its shape inside the slot.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "app/DesktopRenderer.h"
#include "inhouse/InhouseScenes.h"
#include "platform/android/Platform.h"
#include "platform/engine/SceneManager.h"
#include "platform/gif/GifDecoder.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Screen.h"
#include "promo/MUni_Gif.h"
#include "promo/MyGifHandler.h"
#include "promo/MyGifImage.h"
#include "scenes/BuildList.h"
#include "sdk/HalvornAds.h"
#include "tests/support/EngineHarness.h"

namespace {

using QelAdSdk::HalvornAds;

TEST(GifSceneRender, TheGifSceneShowsTheGifsCurrentFrameFittedInsideTheSlot) {
    qeltest::EngineHarness harness;
    // The scenes have to be registered before loadScene below can find the GIF scene.
    scenes::registerBuildList(harness.engine().scenes());
    qel::Platform::setKind(qel::PlatformKind::Android);
    qel::Screen::setSize(1280, 720);
    HalvornAds::isBackFilledEnabled = true;
    // The file name without its ending, com.maker.lights, is the name the frames are cached under
    // below. The two must agree for the slot to find them.
    HalvornAds::arlistgif = {"https://cdn.example/gif/com.maker.lights.gif"};

    std::ifstream in(std::string(QEL_TESTDATA_DIR) + "/gif/traffic_light/traffic_light.gif", std::ios::binary);
    const std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
    std::string error;
    auto anim = qel::GifDecoder::decode(bytes, error);
    ASSERT_TRUE(anim) << error;
    auto& cache = harness.engine().create("GifHandler").addComponent<MyGifHandler>();
    std::vector<MyGifFrame> frames;
    // The textures are moved out of the decoded animation, so from here on only its width and
    // height are used. The pixels compared later come from the cached frames.
    for (auto& f : anim->frames) frames.push_back({std::make_shared<qel::Texture>(std::move(f.texture)), f.delay});
    // Putting the frames straight into the cache lets the scene show them without a download.
    cache.Gifs.AddGif("com.maker.lights", 0, std::move(frames), 4, anim->width, anim->height);

    harness.engine().scenes().loadScene(inhouse::kGifScene, qel::LoadSceneMode::Additive);
    // The slot needs some frames to take the GIF from the cache; the assertion below stops the
    // test if it has not.
    harness.runFrames(20);
    auto* slot = harness.engine().findObjectOfType<MUni_Gif>();
    ASSERT_TRUE(slot && slot->m_uniGifImage->MyGif);

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(surface) << SDL_GetError();
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_TRUE(renderer) << SDL_GetError();
    qel::Texture shot;
    {
        // The inner block ends the painter's life before the renderer it draws with is destroyed.
        app::DesktopRenderer painter(renderer);
        painter.draw();
        shot = painter.capture();
    }
    // The renderer goes first because it draws into the surface.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    ASSERT_EQ(shot.width(), 1280);

    // The slot (600 x 500 at 340, 110) holds the 60 x 105 GIF at full height, centred.
    const qel::Rect fitted = slot->gameObject().getComponent<qel::RectLayout>()->screenRect();
    EXPECT_NEAR(fitted.height, 500, 0.5);
    // The height sets the scale: 500 / 105 is about 4.76, so 60 pixels become about 285.7 wide.
    // The centre is 340 + 600 / 2 = 640.
    EXPECT_NEAR(fitted.width, 500 * 60 / 105.0, 0.5);
    EXPECT_NEAR(fitted.x + fitted.width / 2, 640, 0.5);
    // No engine frame runs between drawing and this line, so the current frame is still the one
    // that was painted.
    const qel::Texture& frame = *slot->m_uniGifImage->MyGif->MyGif[slot->m_uniGifImage->currentFrame()].texture;
    int checked = 0, wrong = 0;
    // Samples every seventh pixel of the GIF, 15 rows by 9 columns, which makes 135 comparisons.
    for (int ty = 2; ty < 105; ty += 7)
        for (int tx = 2; tx < 60; tx += 7) {
            // The added half aims at the middle of the enlarged pixel, away from its edges, where
            // neighbouring colours could mix. For tx = 2 that is 497.1 + 2.5 * 4.76, so column 509
            // on screen.
            const int sx = static_cast<int>(fitted.x + (tx + 0.5f) * fitted.width / 60);
            const int sy = static_cast<int>(fitted.y + (ty + 0.5f) * fitted.height / 105);
            const auto want = frame.getPixel(tx, ty), got = shot.getPixel(sx, sy);
            ++checked;
            // A difference of up to 2 per channel is accepted, which leaves room for rounding
            // while drawing. Alpha is not compared.
            wrong += std::abs(want.r - got.r) > 2 || std::abs(want.g - got.g) > 2 || std::abs(want.b - got.b) > 2;
        }
    EXPECT_EQ(wrong, 0) << "of " << checked;
    // Beside the fitted GIF, inside the slot's rectangle, the dark backdrop shows.
    const auto beside = shot.getPixel(360, 360);
    // Column 360 lies between the slot's left edge at 340 and the GIF's at about 497. The sum must
    // stay below 120, an average of 40 per channel.
    EXPECT_LT(beside.r + beside.g + beside.b, 3 * 40);
}

}  // namespace
