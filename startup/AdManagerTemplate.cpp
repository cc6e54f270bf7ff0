#include "startup/AdManagerTemplate.h"

#include "mediation/AdManagerObject.h"
#include "platform/engine/GameObject.h"

qel::GameObject& AdManagerTemplate::instantiate(qel::Vec3 position, qel::Quat rotation) {
    qel::GameObject& object = createAdManagerObject();
    object.transform().setPosition(position);
    object.transform().setRotation(rotation);
    return object;
}
