#pragma once
// A sprite: a rectangle of a texture with a pivot and a scale (pixels per unit), as image widgets and
// sprite renderers show it. Holds its texture, so the picture stays valid after its creator is gone.

#include <memory>
#include <optional>

#include "platform/image/Texture.h"

namespace qel {

class Sprite {
public:
    // In texture pixels, origin at the texture's top-left corner (as Texture rows are stored).
    struct Rect {
        float x = 0, y = 0, width = 0, height = 0;
        bool operator==(const Rect&) const = default;
    };
    // Normalised over the rectangle: (0, 0) its top-left corner, (0.5, 0.5) its centre.
    struct Point {
        float x = 0, y = 0;
        bool operator==(const Point&) const = default;
    };

    // Nothing when there is no texture, the rectangle is empty or leaves the texture, or the scale is
    // not a positive number.
    static std::optional<Sprite> create(std::shared_ptr<const Texture> texture, Rect rect, Point pivot,
                                        float pixelsPerUnit);
    // The whole texture.
    static std::optional<Sprite> create(std::shared_ptr<const Texture> texture, Point pivot, float pixelsPerUnit);

    const std::shared_ptr<const Texture>& texture() const noexcept { return texture_; }
    Rect rect() const noexcept { return rect_; }
    Point pivot() const noexcept { return pivot_; }
    float pixelsPerUnit() const noexcept { return pixelsPerUnit_; }
    // The pivot in pixels from the rectangle's top-left corner.
    Point pivotPixels() const noexcept { return {pivot_.x * rect_.width, pivot_.y * rect_.height}; }
    // Width and height in world units.
    Point size() const noexcept { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }

private:
    Sprite(std::shared_ptr<const Texture> texture, Rect rect, Point pivot, float pixelsPerUnit)
        : texture_(std::move(texture)), rect_(rect), pivot_(pivot), pixelsPerUnit_(pixelsPerUnit) {}

    std::shared_ptr<const Texture> texture_;
    Rect rect_;
    Point pivot_;
    float pixelsPerUnit_ = 100;
};

}  // namespace qel
