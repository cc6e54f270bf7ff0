// The draw list's shapes as SDL's software renderer (the window's without a GPU) paints them: every
// pixel inside a polygon takes its colour and none outside does, whatever the shape of its triangles.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <vector>

#include "app/DrawList.h"

namespace {

constexpr int kW = 160, kH = 100;

// Which side of the polygon's edges (x, y) lies on, by at least `margin` pixels: 1 inside, -1 outside,
// 0 on an edge (where rasterisers may differ).
int side(const std::vector<qel::Vec2>& poly, float x, float y, float margin) {
    bool inside = true;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const qel::Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        const float ex = b.x - a.x, ey = b.y - a.y;
        const float d = (ex * (y - a.y) - ey * (x - a.x)) / std::sqrt(ex * ex + ey * ey);  // > 0: inside (clockwise on screen)
        if (d < -margin) return -1;
        if (d < margin) inside = false;
    }
    return inside ? 1 : 0;
}

struct Shape {
    const char* name;
    std::vector<qel::Vec2> points;  // clockwise on screen
};

}  // namespace

TEST(DrawList, AConvexPolygonCoversItsPixelsAndNoOthersOnTheSoftwareRenderer) {
    const Shape shapes[] = {
        // Two fan triangles each with a vertical and a horizontal side, sharing the vertical one: a
        // ground patch on the diagonal from the eye. Taken for one axis-aligned rectangle, it lost its left
        // half and filled a box beside it.
        {"trapezoid whose halves are right triangles", {{60, 90}, {20, 50}, {60, 50}, {140, 90}}},
        {"axis-aligned rectangle", {{30, 20}, {130, 20}, {130, 80}, {30, 80}}},
        {"right triangle", {{20, 20}, {120, 20}, {20, 85}}},
        {"pentagon", {{80, 10}, {140, 40}, {120, 90}, {40, 90}, {20, 40}}},
    };
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.name);
        app::DrawList list;
        list.polygon(s.points.data(), static_cast<int>(s.points.size()), {0.2f, 0.6f, 0.3f, 1});
        ASSERT_EQ(list.batches().size(), 1u);
        const app::DrawBatch& b = list.batches()[0];
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        ASSERT_EQ(SDL_RenderGeometry(renderer, nullptr, b.vertices.data(), static_cast<int>(b.vertices.size()), b.indices.data(),
                                     static_cast<int>(b.indices.size())),
                  0)
            << SDL_GetError();
        SDL_RenderFlush(renderer);
        int wrongInside = 0, wrongOutside = 0;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const Uint8* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
                const bool painted = p[1] > 100;
                const int where = side(s.points, x + 0.5f, y + 0.5f, 1.0f);
                wrongInside += where > 0 && !painted;
                wrongOutside += where < 0 && painted;
            }
        }
        EXPECT_EQ(wrongInside, 0) << "pixels inside left unpainted";
        EXPECT_EQ(wrongOutside, 0) << "pixels outside painted";
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
