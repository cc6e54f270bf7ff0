#pragma once
// How an object looks in the world view: a mesh kind and a material. The shape's size is its
// collider's (a box's size, a sphere's radius), so what is drawn is what a shot can hit; an object
// without a collider (scenery a shot passes through, a turning prop) is drawn at `size` about its
// origin instead (a box's size; a sphere's diameter in x), and not at all while `size` is zero.

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Material.h"
#include "platform/engine/Math.h"

namespace qel {

class MeshRenderer : public Component {
public:
    enum class Mesh { Box, Sphere, Bottle };
    Mesh mesh = Mesh::Box;
    std::shared_ptr<const Material> material;
    Vec3 size;
};

}  // namespace qel
