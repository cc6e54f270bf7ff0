#pragma once
// A material as scene data: a name, a tint and where its main texture starts (a scrolling offset);
// enough for the sky, for drawing boxes and for moving water.

#include <string>

#include "platform/engine/Math.h"

namespace qel {

struct Material {
    std::string name;
    float r = 1, g = 1, b = 1, a = 1;
    Vec2 mainTextureOffset{};
};

}  // namespace qel
