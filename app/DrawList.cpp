#include "app/DrawList.h"

#include <cmath>
#include <cstring>

namespace app {

SDL_Color toSdlColor(qel::Color c) {
    return {qel::Color::toByte(c.r), qel::Color::toByte(c.g), qel::Color::toByte(c.b), qel::Color::toByte(c.a)};
}

DrawBatch& DrawList::batch(DrawBatch::Kind kind, const std::shared_ptr<const qel::Texture>& texture) {
    if (!batches_.empty() && kind == DrawBatch::Kind::Triangles && batches_.back().kind == kind &&
        batches_.back().texture == texture)
        return batches_.back();
    DrawBatch& b = batches_.emplace_back();
    b.kind = kind;
    b.texture = texture;
    return b;
}

void DrawList::fill(qel::Rect r, qel::Color c) {
    if (r.width <= 0 || r.height <= 0 || c.a <= 0) return;
    const qel::Vec2 p[4] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    polygon(p, 4, c);
}

void DrawList::rect(SDL_Rect r, qel::Color c) {
    if (c.a <= 0) return;
    const SDL_Color sc = toSdlColor(c);
    if (batches_.empty() || batches_.back().kind != DrawBatch::Kind::Rects ||
        std::memcmp(&batches_.back().color, &sc, sizeof sc) != 0) {
        DrawBatch& b = batches_.emplace_back();
        b.kind = DrawBatch::Kind::Rects;
        b.color = sc;
    }
    batches_.back().rects.push_back(r);
}

void DrawList::polygon(const qel::Vec2* points, int count, qel::Color c) {
    if (count < 3 || c.a <= 0) return;
    DrawBatch& b = batch(DrawBatch::Kind::Triangles, nullptr);
    const int base = static_cast<int>(b.vertices.size());
    const SDL_Color sc = toSdlColor(c);
    for (int i = 0; i < count; ++i) b.vertices.push_back(SDL_Vertex{{points[i].x, points[i].y}, sc, {0, 0}});
    for (int i = 1; i + 1 < count; ++i) {
        b.indices.push_back(base);
        b.indices.push_back(base + i);
        b.indices.push_back(base + i + 1);
    }
}

void DrawList::triangle(qel::Vec2 a, qel::Vec2 b, qel::Vec2 c, qel::Color color) {
    const qel::Vec2 p[3] = {a, b, c};
    polygon(p, 3, color);
}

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
}

void DrawList::texturedPolygon(const std::shared_ptr<const qel::Texture>& texture, const qel::Vec2* points,
                               const qel::Vec2* uvs, int count, qel::Color tint) {
    if (!texture || count < 3 || tint.a <= 0) return;
    DrawBatch& b = batch(DrawBatch::Kind::Triangles, texture);
    const int base = static_cast<int>(b.vertices.size());
    const SDL_Color sc = toSdlColor(tint);
    for (int i = 0; i < count; ++i) b.vertices.push_back(SDL_Vertex{{points[i].x, points[i].y}, sc, {uvs[i].x, uvs[i].y}});
    for (int i = 1; i + 1 < count; ++i) {
        b.indices.push_back(base);
        b.indices.push_back(base + i);
        b.indices.push_back(base + i + 1);
    }
}

void DrawList::copy(const std::shared_ptr<const qel::Texture>& texture, SDL_Rect source, SDL_FRect dest, qel::Color tint) {
    if (!texture || dest.w <= 0 || dest.h <= 0 || tint.a <= 0) return;
    DrawBatch& b = batches_.emplace_back();
    b.kind = DrawBatch::Kind::Copy;
    b.texture = texture;
    b.source = source;
    b.dest = dest;
    b.color = toSdlColor(tint);
}

void DrawList::line(qel::Vec2 a, qel::Vec2 b, float width, qel::Color c) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    if (len <= 0) return;
    const float nx = -dy / len * width * 0.5f, ny = dx / len * width * 0.5f;
    const qel::Vec2 p[4] = {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
    polygon(p, 4, c);
}

std::uint64_t DrawList::hash() const {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    };
    for (const DrawBatch& b : batches_) {
        const int kind = static_cast<int>(b.kind);
        const void* tex = b.texture.get();
        mix(&kind, sizeof kind);
        mix(&tex, sizeof tex);
        mix(b.vertices.data(), b.vertices.size() * sizeof(SDL_Vertex));
        mix(b.indices.data(), b.indices.size() * sizeof(int));
        mix(b.rects.data(), b.rects.size() * sizeof(SDL_Rect));
        mix(&b.color, sizeof b.color);
        mix(&b.source, sizeof b.source);
        mix(&b.dest, sizeof b.dest);
    }
    return h;
}

}  // namespace app
