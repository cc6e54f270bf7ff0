#pragma once
// A zone that switches an effect on while the player is inside it.

#include "platform/engine/Component.h"

namespace qel {
class GameObject;
}

class triggerattack : public qel::Component {
public:
    qel::GameObject* fireset = nullptr;

    void onTriggerEnter(qel::Collider& other) override;
    void onTriggerExit(qel::Collider& other) override;

private:
    void player(qel::Collider& other, bool inside);
};
