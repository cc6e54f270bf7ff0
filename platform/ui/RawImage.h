#pragma once
// A widget showing a texture as it is (downloaded icons, GIF frames): `uvRect` picks the part of the
// texture in fractions (0, 0 top-left), tinted by its colour, stretched over the object's RectLayout.
//
//   auto& o = qel::engine().create("GifFrame", &canvas.transform());
//   o.addComponent<qel::RectLayout>().stretch();
//   o.addComponent<qel::RawImage>().texture = std::make_shared<qel::Texture>(std::move(decoded));

#include <memory>

#include "platform/engine/Math.h"
#include "platform/image/Texture.h"
#include "platform/ui/Graphic.h"

namespace qel {

class RawImage : public Graphic {
public:
    RawImage() = default;
    explicit RawImage(std::shared_ptr<const Texture> texture_) : texture(std::move(texture_)) {}

    std::shared_ptr<const Texture> texture;
    Rect uvRect{0, 0, 1, 1};
};

}  // namespace qel
