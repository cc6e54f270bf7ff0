#pragma once
// Touches, mouse, keys, named axes and named buttons as the frame sees them. Hosts feed raw state
// (keys going down or up, fingers touching, moving and lifting); components read it per frame.
//
//   // component side, in update():
//   if (qel::Input::touchCount() > 0 && qel::Input::GetTouch(0).phase == qel::TouchPhase::Began) ...
//   float h = qel::Input::GetAxis("Horizontal");        // -1, 0 or 1 from A/D and the arrow keys
//   if (qel::Input::GetButtonDown("Fire1")) shoot();     // left mouse button or left Ctrl
//   if (qel::Input::GetKeyDown(qel::KeyCode::Escape)) back();
//   // host side, between frames:
//   qel::Input::setKey(qel::KeyCode::Space, true);
//   qel::Input::beginTouch(0, {100, 200});  qel::Input::moveTouch(0, {120, 200});  qel::Input::endTouch(0);
//
// What a host feeds between two frames shows in the next frame; fed during a frame, in the frame after.
// Down and Up edges, Began and Ended phases and mouse and touch deltas last exactly one frame. Nothing
// fed is lost: a key pressed and released before a frame is down in that frame and up in the next, and a
// finger that touches and lifts at once is Began in one frame and Ended in the next.
//
// Axes: "Horizontal" (A/D, Left/Right), "Vertical" (S/W, Down/Up), "Mouse X" and "Mouse Y" (mouse
// movement this frame x 0.1, y up), "Mouse ScrollWheel" (wheel x 0.1); GetAxis gives the raw value,
// without the editor's keyboard smoothing. Buttons: "Fire1" (mouse 0, left Ctrl), "Fire2" (mouse 1, left
// Alt), "Fire3" (mouse 2, left Shift), "Jump" (Space), "Submit" (Return), "Cancel" (Escape). An unknown
// name reads 0 / false and is logged once per run.

#include <span>
#include <string_view>

#include "platform/engine/Math.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"

namespace qel {

class Input {
public:
    // ---- reading (components) ----
    static int touchCount();
    static std::span<const Touch> touches();
    // A default Touch (fingerId -1) for an index out of range.
    static Touch GetTouch(int index);

    // Screen pixels, y up.
    static Vec2 mousePosition();
    // Buttons 0 (left), 1 (right), 2 (middle); others are never down.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 mouseScrollDelta();

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();
    // No key or mouse button is held or went down or up, and no finger touches, in this frame: whatever
    // reads only those reads nothing (the mouse's position and wheel aside). For per-frame readers.
    static bool still();

    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    // The same axes without a name to match, for readers that ask every frame.
    enum class Axis { Horizontal, Vertical, MouseX, MouseY, MouseScrollWheel };
    static float GetAxis(Axis axis) { return GetAxisRaw(axis); }
    static float GetAxisRaw(Axis axis);
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);

    // ---- feeding (hosts, scenario actions, tests) ----
    static void setKey(KeyCode key, bool down);
    static void setMouseButton(int button, bool down);
    static void setMousePosition(Vec2 position);
    static void addScroll(Vec2 delta);
    // A second begin of a finger that is down, and a move or end of one that is not, are ignored.
    static void beginTouch(int fingerId, Vec2 position);
    static void moveTouch(int fingerId, Vec2 position);
    static void endTouch(int fingerId);
    static void cancelTouch(int fingerId);

    static void resetStatics();
};

}  // namespace qel
