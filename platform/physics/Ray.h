#pragma once
// A half-line in world space: origin and a direction (normalised by whoever casts it).

#include "platform/engine/Math.h"

namespace qel {

struct Ray {
    Vec3 origin;
    Vec3 direction{0, 0, 1};
    Vec3 at(float distance) const { return origin + direction * distance; }
};

}  // namespace qel
