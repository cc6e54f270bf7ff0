#pragma once
// Opens and closes the SDK diagnostics panel on a key a tester presses (F12 by default, a scenario's
// {"key": "F12"}). A phone has no keyboard, so a player does not come upon the panel.

#include "platform/engine/Component.h"
#include "platform/input/KeyCode.h"

namespace qel {
class GameObject;
}

class DiagnosticsKey : public qel::Component {
public:
    qel::GameObject* panel = nullptr;
    qel::KeyCode key = qel::KeyCode::F12;

    void update() override;
};
