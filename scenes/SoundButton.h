#pragma once
// The sound switch as a button (SoundSwitch.h): its icon and "On" or "Off", toggling on a press.

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/ui/RectLayout.h"

namespace qel {
class Button;
}

namespace scenes {

qel::Button& soundButton(const std::string& name, qel::GameObject& parent, qel::Anchor anchor, qel::Rect rect);

}  // namespace scenes
