#pragma once
// Scene-wide render state: the sky material. Shared ownership, because the scene that set it may be
// unloaded while the value is still read.

#include <memory>

#include "platform/engine/Material.h"

namespace qel {

class RenderSettings {
public:
    static std::shared_ptr<const Material> skybox;
    static void resetStatics();
};

}  // namespace qel
