/*
 * Flips the panel between shown and hidden when the key goes down.
 */
#include "startup/DiagnosticsKey.h"

#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "sdk/PanelEvents.h"

void DiagnosticsKey::update() {
    if (panel && qel::Input::GetKeyDown(key)) PanelEvents::show(panel, !panel->activeSelf());
}
