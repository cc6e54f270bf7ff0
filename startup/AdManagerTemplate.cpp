#include "startup/AdManagerTemplate.h"

#include "mediation/AdManagerObject.h"
#include "platform/engine/GameObject.h"
#include "startup/IronSourceStart.h"

qel::GameObject& AdManagerTemplate::instantiate(qel::Vec3 position, qel::Quat rotation) {
    qel::GameObject& object = createAdManagerObject();
    object.transform().setPosition(position);
    object.transform().setRotation(rotation);
    // IronSource starts with the object, once the local document has given its app key.
    if (!object.getComponent<IronSourceStart>()) object.addComponent<IronSourceStart>();
    return object;
}
