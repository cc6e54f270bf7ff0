#pragma once
// The main menu's panels over its buttons: consent (give again or withdraw, with the withdraw picture),
// the privacy screen with its picture and text, and the testers' SDK diagnostics panel (F12).

namespace qel {
class GameObject;
}

namespace scenes {

void buildMainMenuPanels(qel::GameObject& canvas);

}  // namespace scenes
