#pragma once
// The sandbox networks' own creative for native ads: a made-up app's picture and icon, drawn once per
// process when first painted, that a filled native ad puts into the media view and icon it is registered with (a real
// network renders its ad's media there), so a panel shows an ad rather than blank boxes.

#include <memory>

#include "platform/image/Texture.h"

namespace qel {

struct SandboxCreative {
    // 200 x 180: a sky over hills with a sun and a play badge.
    static std::shared_ptr<const Texture> media();
    // 64 x 64: a rounded tile with a ring.
    static std::shared_ptr<const Texture> icon();
    // 32 x 32: the AdChoices mark, a blue triangle with an "i".
    static std::shared_ptr<const Texture> adChoices();
};

}  // namespace qel
