#pragma once
// The first-person kit's player manager: marks the object (and everything under it) that is the player,
// so a death message's killer can be told apart from the world and from other damage.

#include "platform/engine/Component.h"

namespace qel {

class GameObject;

class PlayerManager : public Component {
public:
    // The manager of `object` or of one of its parents; null for anything that is not the player's.
    static PlayerManager* of(const GameObject* object);
};

}  // namespace qel
