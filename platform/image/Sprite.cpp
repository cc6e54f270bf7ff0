/*
 * Makes sprites only through checks, so each one that create returns has a texture, a non-empty
 * rectangle inside it and a finite scale above 0 that size() can divide by.
 */
#include "platform/image/Sprite.h"

#include <cmath>

namespace qel {

std::optional<Sprite> Sprite::create(std::shared_ptr<const Texture> texture, Rect rect, Point pivot,
                                     float pixelsPerUnit) {
    if (!texture) return std::nullopt;
    if (!std::isfinite(pixelsPerUnit) || pixelsPerUnit <= 0) return std::nullopt;
    // The pivot only has to be finite; (2, -1) is accepted and lies outside the rectangle.
    if (!std::isfinite(pivot.x) || !std::isfinite(pivot.y)) return std::nullopt;
    // Written so that NaN coordinates fail too.
    const bool inside = rect.x >= 0 && rect.y >= 0 && rect.width > 0 && rect.height > 0 &&
                        rect.x + rect.width <= static_cast<float>(texture->width()) &&
                        rect.y + rect.height <= static_cast<float>(texture->height());
    if (!inside) return std::nullopt;
    return Sprite(std::move(texture), rect, pivot, pixelsPerUnit);
}

std::optional<Sprite> Sprite::create(std::shared_ptr<const Texture> texture, Point pivot, float pixelsPerUnit) {
    if (!texture) return std::nullopt;
    const Rect whole{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    // An empty texture gives a rectangle without area, which the other overload refuses.
    return create(std::move(texture), whole, pivot, pixelsPerUnit);
}

}  // namespace qel
