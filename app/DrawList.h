#pragma once
// One frame of the window as a list of SDL draw calls, built first and submitted after: the window
// compares each batch with the last frame's and repaints only where they differ, skipping the frame
// when nothing on screen changed, and the benchmark times the building apart from the rasteriser.
// Consecutive pieces of one kind and texture share a batch, so a frame is a few calls; separate()
// starts a new one, so that what changes on its own (a widget) is a batch of its own.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/image/Texture.h"
#include "platform/ui/Color.h"

namespace app {

struct DrawBatch {
    enum class Kind { Triangles, Rects, Copy };
    Kind kind = Kind::Triangles;
    std::shared_ptr<const qel::Texture> texture;  // Triangles (may be null: plain colour) and Copy
    std::vector<SDL_Vertex> vertices;             // Triangles
    std::vector<int> indices;
    std::vector<SDL_Rect> rects;                  // Rects, all of `color`
    SDL_Color color{};
    SDL_Rect source{};                            // Copy
    SDL_FRect dest{};
    qel::Rect bounds{0, 0, -1, -1};               // what it covers on screen (empty: width < 0)
    std::uint64_t textureVersion = 0;             // the texture's pixels when the batch was built

    // Identifies what the batch shows: equal hashes, equal pixels.
    std::uint64_t hash() const;
};

class DrawList {
public:
    void clear() {
        batches_.clear();
        separate_ = false;
    }
    // The next piece starts a batch of its own.
    void separate() { separate_ = true; }
    const std::vector<DrawBatch>& batches() const { return batches_; }

    void fill(qel::Rect r, qel::Color c);
    void rect(SDL_Rect r, qel::Color c);
    // A convex polygon of one colour, as a triangle fan.
    void polygon(const qel::Vec2* points, int count, qel::Color c);
    void triangle(qel::Vec2 a, qel::Vec2 b, qel::Vec2 c, qel::Color color);
    // A textured quad: `uv` in 0..1 of the texture.
    void quad(const std::shared_ptr<const qel::Texture>& texture, qel::Rect dest, qel::Rect uv, qel::Color tint);
    // A convex textured polygon: each point with its place in the texture (0..1).
    void texturedPolygon(const std::shared_ptr<const qel::Texture>& texture, const qel::Vec2* points, const qel::Vec2* uvs,
                         int count, qel::Color tint);
    void copy(const std::shared_ptr<const qel::Texture>& texture, SDL_Rect source, SDL_FRect dest, qel::Color tint);
    // A line `width` pixels wide.
    void line(qel::Vec2 a, qel::Vec2 b, float width, qel::Color c);

    // Identifies what the frame shows: equal hashes, equal pictures.
    std::uint64_t hash() const;

private:
    DrawBatch& batch(DrawBatch::Kind kind, const std::shared_ptr<const qel::Texture>& texture);
    static void grow(DrawBatch& b, float x, float y);
    // A convex polygon as a triangle fan into `b`; `uvs` may be null (plain colour).
    static void fan(DrawBatch& b, const qel::Vec2* points, const qel::Vec2* uvs, int count, qel::Color c);
    std::vector<DrawBatch> batches_;
    bool separate_ = false;
};

SDL_Color toSdlColor(qel::Color c);

}  // namespace app
