#pragma once
// A material as scene data: a name and a tint; enough for the sky and for drawing boxes.

#include <string>

namespace qel {

struct Material {
    std::string name;
    float r = 1, g = 1, b = 1, a = 1;
};

}  // namespace qel
