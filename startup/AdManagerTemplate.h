#pragma once
// The splash scene's template of the ad-manager object (mediation manager, adapters, AppLovin wrapper,
// IronSource start-up).
// Creating from it makes the one long-lived ad-manager object of the run and places it.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace qel {
class GameObject;
}

class AdManagerTemplate : public qel::Component {
public:
    qel::GameObject& instantiate(qel::Vec3 position, qel::Quat rotation = {});
};
