#pragma once
// A bullet flying at the glass target (the object tagged "BreakableGlass"): the carrier and the bullet
// each turn to the glass and move on by their speed every frame.

#include "platform/engine/Component.h"

namespace qel {
class GameObject;
class Transform;
}  // namespace qel

class Bullet_Anim : public qel::Component {
public:
    float speed = 0;
    float speedbullet = 0;
    qel::Transform* position = nullptr;
    qel::GameObject* bullet = nullptr;

    void start() override;
    void update() override;
};
