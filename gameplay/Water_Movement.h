#pragma once
// Scrolls its object's texture diagonally with game time, so the water seems to flow.

#include "platform/engine/Component.h"

namespace qel {
class Renderer;
}

class Water_Movement : public qel::Component {
public:
    qel::Renderer* rend = nullptr;

    void start() override;
    void update() override;
};
