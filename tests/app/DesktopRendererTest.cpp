// What the desktop window paints for text widgets in its fallback bitmap font, read back from an offscreen software renderer.

#include <gtest/gtest.h>

#include <SDL.h>
#include <stb/stb_easy_font.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/DesktopRenderer.h"
#include "platform/engine/Engine.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Text.h"
#include "tests/support/EngineHarness.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;

constexpr int kWidth = 1280, kHeight = 720;
constexpr qel::Rect kArea{100, 100, 600, 200};

// One frame of a scene holding a single text widget at kArea, as the window paints it.
qel::Texture render(const std::string& text, int fontSize, qel::TextAnchor alignment = qel::TextAnchor::UpperLeft) {
    qeltest::EngineHarness h;
    qel::GameObject& o = h.engine().create("Label");
    o.addComponent<qel::RectLayout>().place(qel::Anchor::TopLeft, kArea);
    auto& t = o.addComponent<qel::Text>(text, fontSize);
    t.color = qel::Color::white();
    t.alignment = alignment;
    h.frame();

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        ADD_FAILURE() << "no software renderer: " << SDL_GetError();
        if (surface) SDL_FreeSurface(surface);
        return {};
    }
    qel::Texture shot;
    {
        app::DesktopRenderer painter(renderer, nullptr);  // the bitmap font
        painter.draw();
        shot = painter.capture();
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    return shot;
}

// The pixels of exactly this colour.
Pixels pixelsOf(const qel::Texture& shot, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    Pixels out;
    const auto& p = shot.pixels();
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * shot.width() + x) * 4;
            if (p[i] == r && p[i + 1] == g && p[i + 2] == b) out.insert({x, y});
        }
    return out;
}

Pixels white(const qel::Texture& shot) { return pixelsOf(shot, 255, 255, 255); }

// What the font itself gives for the text at one pixel per font unit, placed at kArea's corner.
Pixels fontPixels(const std::string& text) {
    std::vector<unsigned char> buffer(1 << 20);
    std::string copy = text;
    const int n = stb_easy_font_print(kArea.x, kArea.y, copy.data(), nullptr, buffer.data(), static_cast<int>(buffer.size()));
    Pixels out;
    for (int i = 0; i < n; ++i) {
        float v[4][4];
        std::memcpy(v, buffer.data() + static_cast<std::size_t>(i) * 64, sizeof v);
        for (int y = static_cast<int>(v[0][1]); y < static_cast<int>(v[2][1]); ++y)
            for (int x = static_cast<int>(v[0][0]); x < static_cast<int>(v[2][0]); ++x) out.insert({x, y});
    }
    return out;
}

}  // namespace

TEST(DesktopRenderer, TextWidgetsPaintEveryStrokeOfTheirCharacters) {
    // Size 10 draws one font unit as one pixel. Unknown and unmatched tags are text like any other.
    for (const std::string text : {"8", "Back", "Resume", "Level 24  88%", "</b>x<u>y</u> <size=x>"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(white(render(text, 10)), fontPixels(text));
    }
}

TEST(DesktopRenderer, RichTextTagsPaintTheirContentStyledNeverTheTags) {
    // The loading screen's counter: the digits at the tag's size, in the widget's place and alignment.
    const Pixels counter = white(render("<size=15>52</size>", 24, qel::TextAnchor::MiddleCenter));
    EXPECT_FALSE(counter.empty());
    EXPECT_EQ(counter, white(render("52", 15, qel::TextAnchor::MiddleCenter)));
    EXPECT_NE(counter, white(render("52", 24, qel::TextAnchor::MiddleCenter)));

    // A colour tag replaces the widget's colour for its content only.
    const qel::Texture coloured = render("<color=#FF0000>Red</color> White", 24);
    const Pixels red = pixelsOf(coloured, 255, 0, 0), rest = white(coloured);
    ASSERT_FALSE(red.empty());
    ASSERT_FALSE(rest.empty());
    EXPECT_LT(red.rbegin()->first, rest.begin()->first);

    // Bold paints more of the same word; italic leans it, its top row of ink starting right of its bottom row.
    EXPECT_GT(white(render("<b>Bold</b>", 24)).size(), white(render("Bold", 24)).size() * 5 / 4);
    const Pixels leaning = white(render("<i>I</i>", 40));
    ASSERT_FALSE(leaning.empty());
    int topY = kHeight, bottomY = -1, topX = kWidth, bottomX = kWidth;
    for (auto [x, y] : leaning) {
        topY = std::min(topY, y);
        bottomY = std::max(bottomY, y);
    }
    for (auto [x, y] : leaning) {
        if (y == topY) topX = std::min(topX, x);
        if (y == bottomY) bottomX = std::min(bottomX, x);
    }
    EXPECT_GT(topX, bottomX + 2);
}

TEST(DesktopRenderer, StrokesStayJoinedAtSizesThatAreNoWholeNumberOfPixelsPerUnit) {
    // Characters whose strokes all touch (corners included) must stay one piece on screen.
    for (int size : {13, 15, 17, 23}) {
        for (const std::string text : {"8", "3", "0", "B", "e"}) {
            SCOPED_TRACE(text + " at " + std::to_string(size));
            Pixels left = white(render(text, size));
            ASSERT_FALSE(left.empty());
            // Flood fill from one pixel over the eight neighbours; whatever is left is a separate piece.
            std::vector<std::pair<int, int>> todo{*left.begin()};
            left.erase(left.begin());
            while (!todo.empty()) {
                auto [x, y] = todo.back();
                todo.pop_back();
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (left.erase({x + dx, y + dy})) todo.push_back({x + dx, y + dy});
            }
            EXPECT_TRUE(left.empty()) << left.size() << " pixels apart";
        }
    }
}
