#pragma once
// A dead body that plays its "died" animation slowly and is gone 6 seconds of game time after it appears.

#include "platform/engine/Component.h"

namespace qel {
class Animation;
}

class DestroyObject : public qel::Component {
public:
    qel::Animation* anim = nullptr;

    void start() override;
};
