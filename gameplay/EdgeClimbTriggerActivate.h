#pragma once
// Arms another trigger: the first collider to enter this one enables `triggerToActivate`.

#include "platform/engine/Component.h"

class EdgeClimbTriggerActivate : public qel::Component {
public:
    qel::Collider* triggerToActivate = nullptr;

    void onTriggerEnter(qel::Collider& other) override;
};
