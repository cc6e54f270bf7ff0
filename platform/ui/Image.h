#pragma once
// An image widget: a sprite (or, without one, a plain rectangle of its colour) filling the object's
// RectLayout, tinted by its colour. A Filled image shows only `fillAmount` of itself (loading bars);
// preserveAspect fits the sprite inside the rectangle without stretching it.
//
//   auto& bar = qel::engine().create("LoadingBar", &canvas.transform());
//   bar.addComponent<qel::RectLayout>().place(qel::Anchor::Bottom, {340, 660, 600, 20});
//   auto& img = bar.addComponent<qel::Image>(qel::Color::green());
//   img.type = qel::Image::Type::Filled;
//   img.fillAmount = 0.25f;                              // a quarter, from the left
//   img.sprite = qel::Sprite::create(texture, {0.5f, 0.5f}, 128);   // std::optional<Sprite>
//   auto quad = img.geometry(layout.screenRect());        // what is drawn where (renderer, tests)

#include <optional>

#include "platform/engine/Math.h"
#include "platform/image/Sprite.h"
#include "platform/ui/Graphic.h"

namespace qel {

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical };
    // Horizontal: Left or Right is where the fill starts; Vertical: Bottom or Top.
    enum class FillOrigin { Left, Right, Bottom, Top };

    Image() = default;
    explicit Image(Color color_) : Graphic(color_) {}

    std::optional<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    // Read clamped to 0..1; NaN counts as 0.
    float fillAmount = 1;
    bool preserveAspect = false;

    // The part of the screen rectangle that is drawn, and the matching part of the sprite's texture
    // (texture pixels, top-left origin); `source` is empty without a sprite. Empty `dest` draws nothing.
    struct Quad {
        Rect dest;
        Sprite::Rect source;
    };
    Quad geometry(Rect screenRect) const;
};

}  // namespace qel
