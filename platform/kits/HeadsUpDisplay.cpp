#include "platform/kits/HeadsUpDisplay.h"

#include "platform/engine/StaticReset.h"

namespace qel {

bool HeadsUpDisplay::showOverlay = true;

void HeadsUpDisplay::resetStatics() { showOverlay = true; }
QEL_REGISTER_STATIC_RESET(HeadsUpDisplay::resetStatics);

}  // namespace qel
