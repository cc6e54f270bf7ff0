/*
 * Flips a panel's own active state and records the flip; a null panel or an unchanged state leaves
 * no record.
 */
#include "game/PanelEvents.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Timeline.h"

void PanelEvents::show(qel::GameObject* panel, bool on) {
    if (!panel || panel->activeSelf() == on) return;
    panel->setActive(on);
    qel::record("panel", {{"name", panel->name()}, {"op", on ? "show" : "hide"}});
}
