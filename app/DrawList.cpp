/*
 * Turns shapes into an ordered list of batches that can be hashed and compared. A drawing call
 * drops a fully transparent piece, then extends the last batch or opens a new one, appends its
 * geometry and widens that batch's bounds. Earlier batches are not touched again, so list order
 * stays paint order. The separate_ flag forces the next piece into a new batch and is cleared when
 * that batch opens, so a dropped piece leaves it set for the next one drawn.
 */
#include "app/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace app {

SDL_Color toSdlColor(qel::Color c) {
    return {qel::Color::toByte(c.r), qel::Color::toByte(c.g), qel::Color::toByte(c.b), qel::Color::toByte(c.a)};
}

// The reference points into batches_ and is good only until the next batch is added. Triangles
// carry their colour in each vertex, so pieces of different colours can share a batch, and a null
// texture matches the null texture of plain shapes.
DrawBatch& DrawList::batch(DrawBatch::Kind kind, const std::shared_ptr<const qel::Texture>& texture) {
    // Looks at the last batch alone: joining an earlier one would paint this piece beneath
    // whatever was added in between.
    if (!separate_ && !batches_.empty() && kind == DrawBatch::Kind::Triangles && batches_.back().kind == kind &&
        batches_.back().texture == texture)
        return batches_.back();
    separate_ = false;
    DrawBatch& b = batches_.emplace_back();
    b.kind = kind;
    b.texture = texture;
    if (texture) b.textureVersion = texture->version();
    return b;
}

// A negative width marks bounds without a point yet, and the first point makes a box of zero size
// there. After (10, 20), the point (4, 25) gives x 4, y 20, width 6, height 5.
void DrawList::grow(DrawBatch& b, float x, float y) {
    if (b.bounds.width < 0) {
        b.bounds = {x, y, 0, 0};
        return;
    }
    const float x0 = std::min(b.bounds.x, x), y0 = std::min(b.bounds.y, y);
    const float x1 = std::max(b.bounds.x + b.bounds.width, x), y1 = std::max(b.bounds.y + b.bounds.height, y);
    b.bounds = {x0, y0, x1 - x0, y1 - y0};
}

void DrawList::fan(DrawBatch& b, const qel::Vec2* points, const qel::Vec2* uvs, int count, qel::Color c) {
    // Indices count from the start of the batch's vertex array, so a shape joining a filled batch
    // must offset its own by what is already there.
    const int base = static_cast<int>(b.vertices.size());
    const SDL_Color sc = toSdlColor(c);
    auto vertex = [&](int i) {
        b.vertices.push_back(SDL_Vertex{{points[i].x, points[i].y}, sc, uvs ? SDL_FPoint{uvs[i].x, uvs[i].y} : SDL_FPoint{0, 0}});
    };
    for (int i = 0; i < count; ++i) {
        vertex(i);
        grow(b, points[i].x, points[i].y);
    }
    // SDL's software renderer draws two consecutive triangles that share two vertices as one rectangle
    // when each has an axis-aligned right angle, which a trapezoid's halves can have too (a ground patch
    // on the diagonal from the eye): it then fills a box and drops the rest. Each triangle after the first
    // takes its own copy of the fan's centre, so consecutive ones share one vertex only.
    for (int i = 1; i + 1 < count; ++i) {
        // Five points in an empty batch give the triangles 0-1-2, 5-2-3 and 6-3-4, where 5 and 6
        // are copies of point 0. The copies need no grow(), as the bounds already hold that point.
        int centre = base;
        if (i > 1) {
            centre = static_cast<int>(b.vertices.size());
            vertex(0);
        }
        b.indices.push_back(centre);
        b.indices.push_back(base + i);
        b.indices.push_back(base + i + 1);
    }
}

void DrawList::fill(qel::Rect r, qel::Color c) {
    if (r.width <= 0 || r.height <= 0 || c.a <= 0) return;
    // A rectangle fill, not two triangles: rasterisers fill it far faster. Its edges on whole pixels, as
    // a polygon's would cover the pixels whose middles lie inside it.
    const long x0 = std::lround(r.x), y0 = std::lround(r.y), x1 = std::lround(r.x + r.width), y1 = std::lround(r.y + r.height);
    // Rounding the edges, not the size, lets rectangles with a common edge meet without gap or
    // overlap. A thin one can vanish: from 10.1 to 10.4 both edges round to 10 and nothing is
    // drawn.
    if (x1 <= x0 || y1 <= y0) return;
    rect({static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)}, c);
}

void DrawList::rect(SDL_Rect r, qel::Color c) {
    if (c.a <= 0) return;
    const SDL_Color sc = toSdlColor(c);
    // One colour serves the whole batch here, so a change of colour opens a new one. The
    // comparison is on the converted bytes, the form that is painted.
    if (separate_ || batches_.empty() || batches_.back().kind != DrawBatch::Kind::Rects ||
        std::memcmp(&batches_.back().color, &sc, sizeof sc) != 0) {
        separate_ = false;
        DrawBatch& b = batches_.emplace_back();
        b.kind = DrawBatch::Kind::Rects;
        b.color = sc;
    }
    batches_.back().rects.push_back(r);
    grow(batches_.back(), static_cast<float>(r.x), static_cast<float>(r.y));
    grow(batches_.back(), static_cast<float>(r.x + r.w), static_cast<float>(r.y + r.h));
}

void DrawList::polygon(const qel::Vec2* points, int count, qel::Color c) {
    if (count < 3 || c.a <= 0) return;
    fan(batch(DrawBatch::Kind::Triangles, nullptr), points, nullptr, count, c);
}

void DrawList::triangle(qel::Vec2 a, qel::Vec2 b, qel::Vec2 c, qel::Color color) {
    const qel::Vec2 p[3] = {a, b, c};
    polygon(p, 3, color);
}

// The two triangles share corners 0 and 2, unlike those of fan(). The shape is an axis-aligned
// rectangle, so a renderer that joins them into one box still covers the right area.
void DrawList::quad(const std::shared_ptr<const qel::Texture>& texture, qel::Rect d, qel::Rect uv, qel::Color tint) {
    if (!texture || d.width <= 0 || d.height <= 0 || tint.a <= 0) return;
    DrawBatch& b = batch(DrawBatch::Kind::Triangles, texture);
    const int base = static_cast<int>(b.vertices.size());
    const SDL_Color sc = toSdlColor(tint);
    b.vertices.push_back(SDL_Vertex{{d.x, d.y}, sc, {uv.x, uv.y}});
    b.vertices.push_back(SDL_Vertex{{d.x + d.width, d.y}, sc, {uv.x + uv.width, uv.y}});
    b.vertices.push_back(SDL_Vertex{{d.x + d.width, d.y + d.height}, sc, {uv.x + uv.width, uv.y + uv.height}});
    b.vertices.push_back(SDL_Vertex{{d.x, d.y + d.height}, sc, {uv.x, uv.y + uv.height}});
    for (int i : {0, 1, 2, 0, 2, 3}) b.indices.push_back(base + i);
    grow(b, d.x, d.y);
    grow(b, d.x + d.width, d.y + d.height);
}

void DrawList::texturedPolygon(const std::shared_ptr<const qel::Texture>& texture, const qel::Vec2* points,
                               const qel::Vec2* uvs, int count, qel::Color tint) {
    if (!texture || count < 3 || tint.a <= 0) return;
    fan(batch(DrawBatch::Kind::Triangles, texture), points, uvs, count, tint);
}

void DrawList::copy(const std::shared_ptr<const qel::Texture>& texture, SDL_Rect source, SDL_FRect dest, qel::Color tint) {
    if (!texture || dest.w <= 0 || dest.h <= 0 || tint.a <= 0) return;
    // A batch holds a single source and dest, so a copy can't join another and a pending
    // separate() is met by this new batch anyway.
    separate_ = false;
    DrawBatch& b = batches_.emplace_back();
    b.kind = DrawBatch::Kind::Copy;
    b.texture = texture;
    b.textureVersion = texture->version();
    b.source = source;
    b.dest = dest;
    b.color = toSdlColor(tint);
    b.bounds = {dest.x, dest.y, dest.w, dest.h};
}

void DrawList::line(qel::Vec2 a, qel::Vec2 b, float width, qel::Color c) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    if (len <= 0) return;
    // The line's direction turned by a right angle and scaled to half the width. From (0, 0) to
    // (10, 0) with width 4 this is (0, 2), so the corners lie at y 2 and -2 and the ends stop flat
    // at the two points. The length check above also keeps the division from zero.
    const float nx = -dy / len * width * 0.5f, ny = dx / len * width * 0.5f;
    const qel::Vec2 p[4] = {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
    polygon(p, 4, c);
}

std::uint64_t DrawBatch::hash() const {
    // Eight bytes at a time, each word mixed in by a multiply and a shift: fast over vertex arrays.
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        std::size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            std::uint64_t w;
            // Copied out because the arrays hold 4-byte members and need not be aligned for a
            // 64-bit read.
            std::memcpy(&w, p + i, 8);
            h = (h ^ w) * 0x9E3779B97F4A7C15ull;
            // A multiply carries differences towards the high bits only; the shift brings them
            // back down for the next word.
            h ^= h >> 29;
        }
        for (; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    };
    const int k = static_cast<int>(kind);
    // The texture counts by address and version, not by its pixels, so the value has meaning only
    // within this process. The bounds are left out because they derive from the geometry mixed in
    // below.
    const void* tex = texture.get();
    mix(&k, sizeof k);
    mix(&tex, sizeof tex);
    mix(&textureVersion, sizeof textureVersion);
    mix(vertices.data(), vertices.size() * sizeof(SDL_Vertex));
    mix(indices.data(), indices.size() * sizeof(int));
    mix(rects.data(), rects.size() * sizeof(SDL_Rect));
    mix(&color, sizeof color);
    mix(&source, sizeof source);
    mix(&dest, sizeof dest);
    return h;
}

std::uint64_t DrawList::hash() const {
    std::uint64_t h = 1469598103934665603ull;
    // The multiply after each batch makes the result depend on paint order as well as on content.
    for (const DrawBatch& b : batches_) h = (h ^ b.hash()) * 1099511628211ull;
    return h;
}

}  // namespace app
