#pragma once
// What draws an object in the 3D view: its material, and whether it is drawn (disabling the component
// hides the object without deactivating it).

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Material.h"

namespace qel {

class Renderer : public Component {
public:
    std::shared_ptr<Material> material = std::make_shared<Material>();
};

}  // namespace qel
