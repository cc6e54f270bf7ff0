#pragma once
// Draws smooth shapes into a texture, for pictures the game makes itself (icons, stars, ground and sky):
// polygons, discs, rings and rounded boxes, each edge anti-aliased by sampling every pixel at 4 x 4
// points, laid over what is there already; and gradients and noise for surfaces.
//
//   qel::PixelCanvas c(64, 64);
//   c.fillPolygon(star, {255, 200, 40, 255});
//   c.fillCircle({32, 32}, 10, {255, 255, 255, 255});
//   std::shared_ptr<const qel::Texture> icon = c.take();

#include <memory>
#include <span>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/image/Texture.h"

namespace qel {

class PixelCanvas {
public:
    using Pixel = Texture::Pixel;

    PixelCanvas(int width, int height);

    int width() const { return texture_->width(); }
    int height() const { return texture_->height(); }

    // Points in pixels, y down; the even-odd rule decides what is inside.
    void fillPolygon(std::span<const Vec2> points, Pixel color);
    void fillCircle(Vec2 centre, float radius, Pixel color);
    // The band between two radii; with angles (radians, 0 to the right, clockwise as y grows
    // downwards), only the arc from `from` to `to`.
    void fillRing(Vec2 centre, float inner, float outer, Pixel color, float from = -4, float to = 4);
    void fillRoundedRect(Rect r, float radius, Pixel color);
    // A vertical gradient over the whole canvas, top to bottom (replaces what is there).
    void verticalGradient(Pixel top, Pixel bottom);
    // Darkens or lightens each pixel by up to `amount` (0..1) of value noise of `cell` pixels: a surface's
    // grain. Deterministic for a seed.
    void grain(float amount, float cell, unsigned seed);

    // A five-pointed star's outline, point up.
    static std::vector<Vec2> star(Vec2 centre, float outer, float inner);

    // The picture; the canvas is empty afterwards.
    std::shared_ptr<Texture> take();

private:
    template <class Inside>
    void cover(Rect bounds, Pixel color, Inside inside);
    void blend(int x, int y, Pixel c, float coverage);

    std::shared_ptr<Texture> texture_;
};

}  // namespace qel
