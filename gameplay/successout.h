#pragma once
// A zone the player reaches to score: every entry of the player counts as one kill of the level.

#include "platform/engine/Component.h"

class successout : public qel::Component {
public:
    void onTriggerEnter(qel::Collider& other) override;
};
