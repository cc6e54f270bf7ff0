#include "sdk/PanelEvents.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Timeline.h"

void PanelEvents::show(qel::GameObject* panel, bool on) {
    if (!panel || panel->activeSelf() == on) return;
    // Recorded so that the panels inside it (native ad panels record their own) come after its opening
    // and before its closing.
    if (on) qel::record("panel", {{"name", panel->name()}, {"op", "show"}});
    panel->setActive(on);
    if (!on) qel::record("panel", {{"name", panel->name()}, {"op", "hide"}});
}
