#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace qel {

Image::Quad Image::geometry(Rect r) const {
    Quad q{r, {}};
    if (sprite) q.source = sprite->rect();

    if (preserveAspect && sprite && q.source.width > 0 && q.source.height > 0 && r.width > 0 && r.height > 0) {
        const float aspect = q.source.width / q.source.height;
        if (r.width / r.height > aspect) {
            const float w = r.height * aspect;
            q.dest = {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
        } else {
            const float h = r.width / aspect;
            q.dest = {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
        }
    }
    if (type != Type::Filled) return q;

    const float f = std::isnan(fillAmount) ? 0.0f : std::clamp(fillAmount, 0.0f, 1.0f);
    Rect& d = q.dest;
    Sprite::Rect& s = q.source;
    const bool horizontal = fillMethod == FillMethod::Horizontal;
    // Origins that do not belong to the method fall back on its natural start (left, bottom).
    const bool fromFar = horizontal ? fillOrigin == FillOrigin::Right : fillOrigin != FillOrigin::Top;
    if (horizontal) {
        const float cut = d.width * (1 - f), scut = s.width * (1 - f);
        if (fromFar) {
            d.x += cut;
            s.x += scut;
        }
        d.width -= cut;
        s.width -= scut;
    } else {
        // Bottom origin: the visible part is the lower one (larger y on screen and in the texture).
        const float cut = d.height * (1 - f), scut = s.height * (1 - f);
        if (fromFar) {
            d.y += cut;
            s.y += scut;
        }
        d.height -= cut;
        s.height -= scut;
    }
    return q;
}

}  // namespace qel
