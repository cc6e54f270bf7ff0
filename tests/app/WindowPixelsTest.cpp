// What a person sees in the window, read back from frames painted offscreen into SDL's software
// renderer: the level's targets where the camera looks and gone once shot, the zoom and its scope, a
// mission's enemies and turning props, text in the TrueType font as the font itself draws it, the ads
// the sandbox shows and closes, the native dialog answered with the mouse, and frames that are not
// painted again when nothing changed.

#include <gtest/gtest.h>

#include <SDL.h>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include <cstdlib>
#include <limits>
#include <map>
#include <tuple>
#include <set>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/DesktopRenderer.h"
#include "app/TrueTypeFont.h"
#include "game/GlobalScripts.h"
#include "platform/ads/AdMob.h"
#include "platform/ads/AdSandbox.h"
#include "platform/ads/AudienceNetwork.h"
#include "platform/android/DialogPopup.h"
#include "platform/android/Platform.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Timeline.h"
#include "platform/kits/FirstPersonRig.h"
#include "platform/kits/SniperGun.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/SphereCollider.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutArea.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"
#include "scenes/BuildList.h"
#include "tests/app/OffscreenFrame.h"
#include "tests/support/EngineHarness.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
const char* const kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct RGB {
    int r, g, b;
    bool operator==(const RGB&) const = default;
};

RGB rgbOf(qel::Color c) { return {qel::Color::toByte(c.r), qel::Color::toByte(c.g), qel::Color::toByte(c.b)}; }

class WindowPixels : public ::testing::Test {
protected:
    void SetUp() override {
        qel::Settings::setStore(nullptr);
        qel::Platform::setKind(qel::PlatformKind::Android);
        ASSERT_TRUE(frame_.open(kWidth, kHeight)) << SDL_GetError();
        ASSERT_TRUE(frame_.painter().trueType()) << "fonts-dejavu-core is installed by scripts/deps.sh";
        frame_.input.overlay = [this](qel::Vec2 p) { return frame_.painter().ads().press(p); };
    }
    void TearDown() override {
        qel::DialogPopup::setHostAnswers(false);
        frame_.close();
    }

    const qel::Texture& paint() {
        shot_ = frame_.paint();
        EXPECT_EQ(shot_.width(), kWidth);
        return shot_;
    }
    RGB at(int x, int y) const {
        const auto p = shot_.getPixel(x, y);
        return {p.r, p.g, p.b};
    }
    int count(RGB c) const {
        int n = 0;
        for (int y = 0; y < shot_.height(); ++y)
            for (int x = 0; x < shot_.width(); ++x) n += at(x, y) == c;
        return n;
    }
    // A pixel of this colour as the world shades it: the colour at some brightness (a lit sphere's).
    static bool shadeOf(RGB p, RGB c) {
        const double cc = c.r * c.r + c.g * c.g + c.b * c.b;
        const double k = (p.r * c.r + p.g * c.g + p.b * c.b) / cc;
        if (k < 0.15 || k > 1.05) return false;
        const double dr = p.r - k * c.r, dg = p.g - k * c.g, db = p.b - k * c.b;
        return dr * dr + dg * dg + db * db < 14 * 14;
    }
    // Beside the crosshair: the middle of the view, which keeps clear of a banner on screen.
    RGB beside() const {
        const qel::Rect v = qel::LayoutArea::root({kWidth, kHeight});
        return at(static_cast<int>(v.x + v.width / 2) + 4, static_cast<int>(v.y + v.height / 2) + 4);
    }
    int countShades(RGB c) const {
        int n = 0;
        for (int y = 0; y < shot_.height(); ++y)
            for (int x = 0; x < shot_.width(); ++x) n += shadeOf(at(x, y), c);
        return n;
    }
    void click(qel::Vec2 p) {
        frame_.click(static_cast<int>(p.x), static_cast<int>(p.y));
        harness.frame();
    }
    // A full-screen widget of one colour, so that whatever covers it shows.
    void backdrop(qel::Color c) {
        qel::GameObject& o = harness.engine().create("Backdrop");
        // A screen's background: out to the window's edges, beside the banners too.
        o.addComponent<qel::RectLayout>().stretch().bleed = true;
        o.addComponent<qel::Image>().color = c;
    }

    qeltest::EngineHarness harness;
    qeltest::OffscreenFrame frame_;
    qel::Texture shot_;
};

// ---- the world

class WindowLevel : public WindowPixels {
protected:
    void SetUp() override {
        WindowPixels::SetUp();
        scenes::registerBuildList(harness.engine().scenes());
        qel::Settings::SetInt("CurrentLevel", 1);
        GlobalScripts::CurrLevelIndex = 0;
        harness.engine().scenes().loadScene("Game_Scene");
        harness.frame();
        harness.runFor(0.6);
        ASSERT_TRUE(qel::Ui::tap("PlayButton"));
        harness.frame();
        rig_ = harness.engine().findObjectOfType<qel::FirstPersonRig>();
        gun_ = harness.engine().findObjectOfType<qel::SniperGun>();
        ASSERT_TRUE(rig_ && gun_);
    }
    qel::GameObject& target(int i) {
        qel::GameObject* t = harness.engine().find("Fruit " + std::to_string(i));
        EXPECT_NE(t, nullptr);
        return *t;
    }
    static RGB colourOf(const qel::GameObject& t) {
        const auto& m = *t.getComponent<qel::MeshRenderer>()->material;
        return rgbOf({m.r, m.g, m.b, 1});
    }
    void aimAt(const qel::GameObject& t) {
        rig_->aimAt(t.getComponent<qel::SphereCollider>()->worldCenter());
        harness.frame();
    }
    qel::FirstPersonRig* rig_ = nullptr;
    qel::SniperGun* gun_ = nullptr;
};

TEST_F(WindowLevel, TargetsAppearWhereTheCameraLooksAndBreakWhenShot) {
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE("Fruit " + std::to_string(i));
        qel::GameObject& fruit = target(i);
        const RGB colour = colourOf(fruit);
        aimAt(fruit);
        paint();
        // Beside the crosshair, inside the fruit's disc: its colour, lit.
        EXPECT_TRUE(shadeOf(beside(), colour));
        const int seen = countShades(colour);
        EXPECT_GT(seen, 200);

        // Looking the other way, nothing of it is on screen.
        rig_->look({180, 0});
        harness.frame();
        paint();
        EXPECT_EQ(countShades(colour), 0);

        aimAt(fruit);
        ASSERT_TRUE(gun_->Fire());
        harness.frame();
        paint();
        // It breaks visibly: its disc is gone, and pieces of its colour fly where it was.
        EXPECT_FALSE(shadeOf(beside(), colour));
        const int pieces = countShades(colour);
        EXPECT_GT(pieces, 0);
        EXPECT_LT(pieces, seen);
        harness.runFor(1.0);
        paint();
        EXPECT_EQ(countShades(colour), 0) << "the pieces are gone after a moment";
    }
}

TEST_F(WindowLevel, ZoomNarrowsTheViewByItsStepsBehindAScope) {
    qel::GameObject& fruit = target(2);
    const RGB colour = colourOf(fruit);
    aimAt(fruit);
    paint();
    const int unzoomed = count(colour);
    EXPECT_NE(at(5, kHeight / 2), (RGB{0, 0, 0})) << "no scope before zooming";
    int previous = unzoomed;
    for (std::size_t step = 1; step < gun_->zoomSteps.size(); ++step) {
        SCOPED_TRACE(step);
        ASSERT_TRUE(qel::Ui::tap("ZoomInBtn"));
        harness.frame();
        paint();
        // The disc grows as the field of view narrows (area by the square of the focal length).
        const int seen = count(colour);
        EXPECT_GT(seen, previous * 3);
        previous = seen;
        // The scope blacks out what lies outside its circle.
        EXPECT_EQ(at(5, kHeight / 2), (RGB{0, 0, 0}));
        EXPECT_EQ(at(kWidth / 2 - kHeight / 2, kHeight / 2 - kHeight / 2 + 5), (RGB{0, 0, 0}));
    }
}

// ---- a mission: its characters and props

class WindowMission : public WindowPixels {
protected:
    void SetUp() override {
        WindowPixels::SetUp();
        scenes::registerBuildList(harness.engine().scenes());
        harness.engine().scenes().loadScene("GamePlay");
        harness.frame();
        harness.runFor(0.6);
        ASSERT_TRUE(qel::Ui::tap("PlayButton"));
        harness.runFor(6);  // the spawners bring their first enemies
        rig_ = harness.engine().findObjectOfType<qel::FirstPersonRig>();
        ASSERT_NE(rig_, nullptr);
    }
    // Pixels of a square around the crosshair that differ between two frames.
    static int changedAround(const qel::Texture& a, const qel::Texture& b) {
        const qel::Rect v = qel::LayoutArea::root({kWidth, kHeight});
        const int cx = static_cast<int>(v.x + v.width / 2), cy = static_cast<int>(v.y + v.height / 2);
        int n = 0;
        for (int y = cy - 40; y < cy + 40; ++y)
            for (int x = cx - 40; x < cx + 40; ++x) {
                const auto p = a.getPixel(x, y), q = b.getPixel(x, y);
                n += p.r != q.r || p.g != q.g || p.b != q.b;
            }
        return n;
    }
    qel::FirstPersonRig* rig_ = nullptr;
};

TEST_F(WindowMission, ItsEnemiesAndPropsAreDrawnWhereTheyStandAndTheTurningOnesTurn) {
    const std::vector<qel::GameObject*> enemies = harness.engine().findGameObjectsWithTag("Enemy");
    ASSERT_FALSE(enemies.empty());
    struct Case {
        qel::GameObject* object;
        bool turns;
    };
    const Case cases[] = {{enemies.front(), false},
                          {harness.engine().find("Windmill"), true},
                          {harness.engine().find("Beacon"), true},
                          {harness.engine().find("Pickup"), true},
                          {harness.engine().find("Sign"), true}};
    for (const Case& c : cases) {
        ASSERT_NE(c.object, nullptr);
        SCOPED_TRACE(c.object->name());
        auto* character = c.object->getComponent<qel::CharacterController>();
        auto* look = c.object->getComponent<qel::MeshRenderer>();
        ASSERT_NE(look, nullptr);
        rig_->aimAt(character ? character->transform().transformPoint(character->center) : c.object->transform().position());
        harness.frame();
        const qel::Texture shown = paint();
        // What the crosshair lies on is the object: without it drawn, the middle of the view changes.
        if (character) character->setEnabled(false);
        else look->setEnabled(false);
        const qel::Texture hidden = paint();
        if (character) character->setEnabled(true);
        else look->setEnabled(true);
        EXPECT_GT(changedAround(shown, hidden), 60);
        if (c.turns) {
            harness.runFor(0.5);
            rig_->aimAt(c.object->transform().position());
            harness.frame();
            EXPECT_GT(changedAround(shown, paint()), 20) << "it turned";
        }
    }
}

// ---- text

// Coverage (0 to 255) of each pixel of one character, keyed by position relative to the top-left
// corner of its ink (pixels covered more than half).
using Coverage = std::map<std::pair<int, int>, int>;

Coverage fromInk(const std::vector<std::tuple<int, int, int>>& pixels) {
    int minX = 1 << 20, minY = 1 << 20;
    for (const auto& [x, y, c] : pixels)
        if (c > 127) minX = std::min(minX, x), minY = std::min(minY, y);
    Coverage out;
    for (const auto& [x, y, c] : pixels)
        if (c > 0) out[{x - minX, y - minY}] = c;
    return out;
}

// The font's own rasterisation.
Coverage fontCoverage(const stbtt_fontinfo& font, int codepoint, float size) {
    int w = 0, h = 0, xo = 0, yo = 0;
    unsigned char* bitmap = stbtt_GetCodepointBitmap(&font, 0, stbtt_ScaleForPixelHeight(&font, size), codepoint, &w, &h, &xo, &yo);
    std::vector<std::tuple<int, int, int>> pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixels.emplace_back(x, y, bitmap[y * w + x]);
    stbtt_FreeBitmap(bitmap, nullptr);
    return fromInk(pixels);
}

TEST_F(WindowPixels, EveryPrintableCharacterIsDrawnAsTheFontRasterisesIt) {
    std::ifstream in(kFontFile, std::ios::binary);
    const std::vector<unsigned char> data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    stbtt_fontinfo font;
    ASSERT_TRUE(stbtt_InitFont(&font, data.data(), 0));

    qel::GameObject& o = harness.engine().create("Label");
    // 720 high: one reference unit is one pixel, so the widget's size is the font's pixel size.
    o.addComponent<qel::RectLayout>().place(qel::Anchor::TopLeft, {100, 100, 600, 200});
    auto& text = o.addComponent<qel::Text>("", 40);
    text.color = qel::Color::white();
    for (int c = 33; c < 127; ++c) {
        const std::string s(1, static_cast<char>(c));
        SCOPED_TRACE("'" + s + "'");
        text.text = s;
        harness.frame();
        paint();
        // White over the window's background (24, 28, 36): the red channel gives the coverage back.
        std::vector<std::tuple<int, int, int>> pixels;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (const int r = at(x, y).r; r > 24) pixels.emplace_back(x, y, (r - 24) * 255 / 231);
        const Coverage drawn = fromInk(pixels), expected = fontCoverage(font, c, 40);
        ASSERT_FALSE(expected.empty());
        // The same picture: the coverage differs by a tenth of the glyph's ink at most, at the best of
        // the alignments a pixel apart (the corner of the ink may round either way).
        long ink = 0;
        for (const auto& [p, v] : expected) ink += v;
        long best = std::numeric_limits<long>::max();
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                long diff = 0;
                for (const auto& [p, v] : drawn) {
                    const auto it = expected.find({p.first + dx, p.second + dy});
                    diff += std::abs(v - (it == expected.end() ? 0 : it->second));
                }
                for (const auto& [p, v] : expected)
                    if (!drawn.count({p.first - dx, p.second - dy})) diff += v;
                best = std::min(best, diff);
            }
        EXPECT_LE(best * 10, ink) << best << " of " << ink;
    }
}

TEST_F(WindowPixels, RichTextTagsStyleTheTrueTypeTextAndTheBitmapFontIsOnlyTheFallback) {
    qel::GameObject& o = harness.engine().create("Label");
    o.addComponent<qel::RectLayout>().place(qel::Anchor::TopLeft, {100, 100, 900, 200});
    auto& text = o.addComponent<qel::Text>("Target", 40);
    text.color = qel::Color::white();
    harness.frame();
    paint();
    const int plain = count({255, 255, 255});
    text.text = "<b>Target</b>";
    harness.frame();
    paint();
    EXPECT_GT(count({255, 255, 255}), plain * 6 / 5) << "bold is the bold face";
    text.text = "<color=#FF0000>Tar</color>get";
    harness.frame();
    paint();
    EXPECT_GT(count({255, 0, 0}), 0);
    EXPECT_GT(count({255, 255, 255}), 0);
    EXPECT_LT(count({255, 255, 255}), plain);

    // No font file: the bitmap font draws, and a font file that is no font is refused the same way.
    EXPECT_EQ(app::TrueTypeFont::load("/nonexistent/font.ttf"), nullptr);
    EXPECT_EQ(app::TrueTypeFont::load("/etc/hostname"), nullptr);
    ::setenv("QEL_FONT", "/nonexistent/font.ttf", 1);
    const bool trueType = app::DesktopRenderer(frame_.renderer()).trueType();
    ::unsetenv("QEL_FONT");
    EXPECT_FALSE(trueType);
}

TEST_F(WindowPixels, TextFitsItsBoxSmallerOrCutShort) {
    auto font = app::TrueTypeFont::load(kFontFile);
    ASSERT_NE(font, nullptr);
    auto inside = [](qel::Rect in, qel::Rect box) {
        return in.x >= box.x - 0.5f && in.y >= box.y - 0.5f && in.x + in.width <= box.x + box.width + 0.5f &&
               in.y + in.height <= box.y + box.height + 0.5f;
    };
    auto glyphs = [](const app::DrawList& l) {
        std::size_t n = 0;
        for (const app::DrawBatch& b : l.batches()) n += b.kind == app::DrawBatch::Kind::Copy;
        return n;
    };
    const qel::Rect wide{0, 0, 600, 60};
    const std::vector<qel::TextRun> title{{"Native ad title", 32, qel::Color::white()}};
    app::DrawList fitting, narrowed, cut;
    // What fits is laid out at its size; a box too narrow for it gets it smaller, on one line still.
    const qel::Rect full = font->layout(title, wide, qel::TextAnchor::MiddleLeft, fitting);
    const qel::Rect narrow{0, 0, 160, 60};
    const qel::Rect smaller = font->layout(title, narrow, qel::TextAnchor::MiddleLeft, narrowed);
    EXPECT_TRUE(inside(smaller, narrow)) << smaller.width << " x " << smaller.height;
    EXPECT_LT(smaller.height, full.height);
    EXPECT_EQ(glyphs(narrowed), glyphs(fitting));
    // A text that cannot fit even at half its size ends in "..." inside the box.
    const std::vector<qel::TextRun> body{{std::string(400, 'w') + " and more words after it", 32, qel::Color::white()}};
    const qel::Rect tiny{0, 0, 200, 40};
    const qel::Rect shortened = font->layout(body, tiny, qel::TextAnchor::UpperLeft, cut);
    EXPECT_TRUE(inside(shortened, tiny)) << shortened.width << " x " << shortened.height;
    EXPECT_LT(glyphs(cut), 100u);
}

// A window resized again and again lays its texts out at ever new sizes: each size's glyph atlas is
// kept only while the memory budget allows, and one unused for a while goes (it held a window at
// 960 MB after five minutes of random input).
TEST_F(WindowPixels, TheFontsAtlasesStayWithinTheirBudgetWhateverSizesTextsTake) {
    auto font = app::TrueTypeFont::load(kFontFile);
    ASSERT_NE(font, nullptr);
    app::DrawList out;
    for (int px = 20; px < 160; ++px) {
        font->layout({{"Sniper Range 0123456789", static_cast<float>(px), qel::Color::white()}}, {0, 0, 2000, 400},
                     qel::TextAnchor::UpperLeft, out);
        out.clear();
        font->endFrame();
    }
    for (std::uint64_t i = 0; i <= app::TrueTypeFont::kAtlasIdleFrames; ++i) font->endFrame();
    EXPECT_LE(font->atlasBytes(), app::TrueTypeFont::kAtlasBudget);
    // What is in use stays: the text at its size again needs no new atlas beyond the budget.
    font->layout({{"Sniper Range", 28, qel::Color::white()}}, {0, 0, 600, 60}, qel::TextAnchor::UpperLeft, out);
    EXPECT_GT(font->atlasBytes(), 0u);
}

// ---- ads

TEST_F(WindowPixels, BannersOccupyTheirRectangleAtTheirPlace) {
    struct Case {
        qel::admob::AdSize size;
        qel::admob::AdPosition position;
        qel::Rect rect;  // in the 1280 x 720 window
    };
    const Case cases[] = {
        {qel::admob::AdSize::Banner, qel::admob::AdPosition::Bottom, {320, 620, 640, 100}},
        {qel::admob::AdSize::SmartBanner, qel::admob::AdPosition::Top, {0, 0, 1280, 100}},
        {qel::admob::AdSize::MediumRectangle, qel::admob::AdPosition::TopRight, {680, 0, 600, 500}},
    };
    const RGB under{255, 0, 255};
    backdrop({1, 0, 1, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rect.width);
        auto banner = std::make_shared<qel::admob::BannerView>("ca-app-pub-1/2", c.size, c.position);
        banner->LoadAd({});
        harness.runFor(1.0);
        ASSERT_TRUE(banner->isVisible());
        paint();
        // Inside: the banner (its face, never the game below); outside it the game shows.
        const qel::Rect r = c.rect;
        for (float fx : {0.1f, 0.5f, 0.9f})
            for (float fy : {0.1f, 0.9f}) EXPECT_NE(at(static_cast<int>(r.x + r.width * fx), static_cast<int>(r.y + r.height * fy)), under);
        EXPECT_EQ(count(under), kWidth * kHeight - static_cast<int>(r.width * r.height));
        banner->Hide();
        paint();
        EXPECT_EQ(count(under), kWidth * kHeight) << "a hidden banner is not drawn";
        banner->Destroy();
    }
}

TEST_F(WindowPixels, AnInterstitialCoversTheScreenUntilItsCloseControlClosesIt) {
    backdrop({1, 0, 1, 1});
    bool pressed = false;
    qel::GameObject& b = harness.engine().create("Under");
    b.addComponent<qel::RectLayout>().place(qel::Anchor::TopLeft, {0, 0, kWidth, kHeight});
    b.addComponent<qel::Image>().color = {1, 0, 1, 1};
    b.addComponent<qel::Button>().onClick.add([&pressed] { pressed = true; });
    qel::AdPlan stays;
    stays.showSeconds = -1;
    qel::AdSandbox::setPlan("admob", "interstitial", stays);
    auto ad = std::make_shared<qel::admob::InterstitialAd>("ca-app-pub-1/3");
    ad->LoadAd({});
    harness.runFor(1.0);
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show();
    harness.frame();
    paint();
    EXPECT_EQ(count({255, 0, 255}), 0) << "nothing of the game shows";
    const auto close = frame_.painter().ads().closeControl();
    ASSERT_TRUE(close);

    // A click beside the close control reaches neither the ad's close nor the game below.
    click({kWidth / 2.0f, kHeight / 2.0f});
    harness.runFor(0.5);
    EXPECT_FALSE(pressed);
    EXPECT_TRUE(qel::AdSandbox::isShowing("admob"));

    click({close->x + close->width / 2, close->y + close->height / 2});
    harness.frame();
    EXPECT_FALSE(qel::AdSandbox::isShowing("admob"));
    EXPECT_EQ(qel::Timeline::global().count("ad", {{"network", "admob"}, {"format", "interstitial"}, {"op", "closed"}}), 1u);
    EXPECT_FALSE(pressed);
    paint();
    EXPECT_EQ(count({255, 0, 255}), kWidth * kHeight);
}

TEST_F(WindowPixels, TheNativeDialogIsAModalThePlayerAnswersWithTheMouse) {
    qel::DialogPopup::setHostAnswers(true);
    backdrop({1, 0, 1, 1});
    std::vector<std::string> answers;
    for (const char* expected : {"0", "1"}) {
        qel::DialogPopup::show({"Rate us", "Do you like the game?", "Yes", "No"}, [&answers](const std::string& a) { answers.push_back(a); });
        harness.frame();
        paint();
        EXPECT_LT(count({255, 0, 255}), kWidth * kHeight / 10) << "the game is dimmed behind it";
        const auto buttons = frame_.painter().ads().dialogButtons();
        ASSERT_TRUE(buttons);
        const qel::Rect r = std::string(expected) == "0" ? buttons->first : buttons->second;
        click({r.x + r.width / 2, r.y + r.height / 2});
        harness.frame();
        ASSERT_FALSE(answers.empty());
        EXPECT_EQ(answers.back(), expected);
        paint();
        EXPECT_EQ(count({255, 0, 255}), kWidth * kHeight) << "answered, it is gone";
    }
    EXPECT_EQ(qel::Timeline::global().count("dialog", {{"by", "player"}}), 2u);
}

// ---- frames

TEST_F(WindowPixels, AFrameThatShowsWhatTheLastShowedIsNotPaintedAgain) {
    qel::GameObject& o = harness.engine().create("Label");
    o.addComponent<qel::RectLayout>().place(qel::Anchor::TopLeft, {100, 100, 600, 200});
    auto& text = o.addComponent<qel::Text>("00:58", 40);
    harness.frame();
    EXPECT_TRUE(frame_.painter().drawIfChanged());
    harness.frame();
    EXPECT_FALSE(frame_.painter().drawIfChanged());
    text.text = "00:57";
    harness.frame();
    EXPECT_TRUE(frame_.painter().drawIfChanged());
    // The window lost its pixels (exposed): painted again though nothing changed.
    frame_.painter().invalidate();
    EXPECT_TRUE(frame_.painter().drawIfChanged());
    qel::Screen::setSize(640, 360);
    EXPECT_TRUE(frame_.painter().drawIfChanged()) << "a new size is a new frame";
    qel::Screen::setSize(kWidth, kHeight);
}

}  // namespace
