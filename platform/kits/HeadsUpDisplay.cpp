/*
 * Forwards the P key as a pause report and keeps the overlay flag, which a static reset turns on
 * again.
 */
#include "platform/kits/HeadsUpDisplay.h"

#include "platform/engine/StaticReset.h"
#include "platform/input/Input.h"

namespace qel {

bool HeadsUpDisplay::showOverlay = true;

void HeadsUpDisplay::update() {
    if (Input::GetKeyDown(KeyCode::P)) PausePressed();
}

void HeadsUpDisplay::resetStatics() { showOverlay = true; }
QEL_REGISTER_STATIC_RESET(HeadsUpDisplay::resetStatics);

}  // namespace qel
