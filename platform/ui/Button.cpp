/*
 * Turns a press into an onClick event, ignoring its position.
 */
#include "platform/ui/Button.h"

namespace qel {

void Button::onPress(Vec2) { onClick.invoke(); }

}  // namespace qel
