#pragma once
// The virtual-joystick kit: on-screen controls that read as named axes and buttons, as a gamepad would.
// A pad turns a finger's drag into a pair of axes (pixels moved this frame x `scale`, y up); a stick
// gives a pair of axes from the finger's offset from where it landed (-1..1, `radius` pixels for full
// deflection); a button is down in the frame after its on-screen widget was pressed or one of its keys
// went down. A finger belongs to the control it landed in until it lifts. Keyboard axes ("Horizontal",
// "Vertical" of Input) add to the sticks' axes, so the keys walk as the stick does.
//
//   auto& js = controls.addComponent<qel::VirtualJoystick>();
//   js.pads.push_back({&lookArea, "Mouse X", "Mouse Y"});
//   js.buttons.push_back({"Fire1", {qel::KeyCode::LeftControl}});
//   fireButton.onClick.add([&js] { js.press("Fire1"); });
//   float yaw = js.GetAxis("Mouse X");  if (js.GetButtonDown("Fire1")) shoot();

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/input/KeyCode.h"

namespace qel {

class VirtualJoystick : public Component {
public:
    struct Pad {
        GameObject* area = nullptr;  // a widget with a RectLayout
        std::string axisX, axisY;
        float scale = 0.1f;
    };
    struct Stick {
        GameObject* area = nullptr;
        std::string axisX, axisY;
        float radius = 80;
        bool keyboard = true;  // adds Input's "Horizontal" / "Vertical" to axisX / axisY
    };
    struct NamedButton {
        std::string name;
        std::vector<KeyCode> keys;
        int mouseButton = -1;
    };
    std::vector<Pad> pads;
    std::vector<Stick> sticks;
    std::vector<NamedButton> buttons;

    // 0 for an axis no control gives, or while the joystick is not active.
    float GetAxis(std::string_view name);
    // Every axis reads 0 this frame (no finger on a control, no key or button of Input down or held).
    bool axesAtRest();
    bool GetButtonDown(std::string_view name);
    // Some button is down this frame (what a frame without presses asks first).
    bool anyButtonDown();
    // An on-screen widget of the button was pressed: down in the next frame.
    void press(const std::string& name);

private:
    struct Finger {
        int id = 0;
        int control = -1;  // index into pads, then sticks
        Vec2 landed;
    };
    void refresh();
    float& axis(const std::string& name);
    std::int64_t frame_ = -1;
    bool still_ = true;  // this frame read no input: every axis is 0
    // This frame's axes; the names stay from frame to frame, so reading and resetting them allocates nothing.
    std::vector<std::pair<std::string, float>> axes_;
    std::vector<std::string> down_, pressed_;
    std::vector<Finger> fingers_, alive_;  // by finger id
};

}  // namespace qel
