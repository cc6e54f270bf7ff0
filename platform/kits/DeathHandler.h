#pragma once
// The flight kit's death base: a component that hears its object's death with the killer (null for the
// world). Its own step does nothing; game components derive from it to score or count.

#include "platform/engine/Component.h"

namespace qel {

class GameObject;

class DeathHandler : public Component {
public:
    virtual void OnDead(GameObject* killer) { (void)killer; }
};

}  // namespace qel
