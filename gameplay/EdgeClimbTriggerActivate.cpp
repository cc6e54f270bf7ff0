/*
 * Switches the linked trigger on for whatever collider enters, and never switches it off.
 */
#include "gameplay/EdgeClimbTriggerActivate.h"

#include "platform/physics/Collider.h"

void EdgeClimbTriggerActivate::onTriggerEnter(qel::Collider&) {
    if (triggerToActivate) triggerToActivate->setEnabled(true);
}
