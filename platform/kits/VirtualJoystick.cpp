/*
 * Turns touches, keys and mouse buttons into named axes and buttons, worked out once per frame.
 * Whichever reader comes first in a frame runs refresh, and later ones get the same values;
 * presses queued by widgets wait for the next refresh. Fingers are remembered between frames so
 * that a drag keeps feeding the control it landed in.
 */
#include "platform/kits/VirtualJoystick.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Screen.h"

namespace qel {

namespace {
bool within(GameObject* area, Vec2 touchPoint) {
    if (!area || !area->activeInHierarchy()) return false;
    const RectLayout* layout = area->getComponent<RectLayout>();
    if (!layout) return false;
    // Widgets count y down, touches y up.
    return layout->screenRect().contains({touchPoint.x, static_cast<float>(Screen::height()) - touchPoint.y});
}
}  // namespace

void VirtualJoystick::press(const std::string& name) { pressed_.push_back(name); }

// Finds the name or adds it at 0. Adding may move the entries, so don't use a returned reference
// after another call that may add.
float& VirtualJoystick::axis(const std::string& name) {
    for (auto& [n, v] : axes_) {
        if (n == name) return v;
    }
    return axes_.emplace_back(name, 0.0f).second;
}

void VirtualJoystick::refresh() {
    if (frame_ == Time::frameCount()) return;
    frame_ = Time::frameCount();
    // Axes are written only in a frame that reads input: after a still one they are 0 already.
    if (!still_) {
        for (auto& a : axes_) a.second = 0;
    }
    if (!down_.empty() || !pressed_.empty()) {
        // Queued presses become this frame's buttons and the last frame's are dropped; the swap
        // reuses both buffers.
        down_.swap(pressed_);
        pressed_.clear();
    }
    still_ = true;
    if (!isActiveAndEnabled()) {
        down_.clear();
        // A finger held down through an inactive frame must lift and land again to count.
        fingers_.clear();
        return;
    }
    // No key or mouse button held or changed and no finger: every control reads nothing.
    if (fingers_.empty() && Input::still()) return;
    still_ = false;
    for (const NamedButton& b : buttons) {
        bool d = b.mouseButton >= 0 && Input::GetMouseButtonDown(b.mouseButton);
        for (KeyCode k : b.keys) d = d || Input::GetKeyDown(k);
        if (d) down_.push_back(b.name);
    }

    const int padCount = static_cast<int>(pads.size());
    alive_.clear();
    for (const Touch& t : Input::touches()) {
        Finger f;
        f.id = t.fingerId;
        const auto known = std::find_if(fingers_.begin(), fingers_.end(), [&t](const Finger& g) { return g.id == t.fingerId; });
        if (known != fingers_.end()) {
            f = *known;
        } else if (t.phase == TouchPhase::Began) {
            // Only a touch that begins can take a control, pads before sticks and earlier entries
            // first; one that landed elsewhere keeps control -1 and is skipped even if it slides
            // in.
            f.landed = t.position;
            for (int i = 0; i < padCount && f.control < 0; ++i)
                if (within(pads[static_cast<std::size_t>(i)].area, t.position)) f.control = i;
            for (std::size_t i = 0; i < sticks.size() && f.control < 0; ++i)
                if (within(sticks[i].area, t.position)) f.control = padCount + static_cast<int>(i);
        }
        if (f.control < 0) continue;
        if (f.control < padCount) {
            const Pad& p = pads[static_cast<std::size_t>(f.control)];
            axis(p.axisX) += t.deltaPosition.x * p.scale;
            axis(p.axisY) += t.deltaPosition.y * p.scale;
        } else {
            // With two pads, control 2 is sticks[0].
            const Stick& s = sticks[static_cast<std::size_t>(f.control - padCount)];
            // With radius 80 a drag of (96, 128) gives (1.2, 1.6), length 2, shortened to (0.6,
            // 0.8). The floor of 1 avoids dividing by a zero radius.
            Vec2 d = (t.position - f.landed) * (1.0f / std::max(s.radius, 1.0f));
            const float len = std::sqrt(d.x * d.x + d.y * d.y);
            if (len > 1) d = d * (1.0f / len);
            axis(s.axisX) += d.x;
            axis(s.axisY) += d.y;
        }
        // A lifting finger still moves its axes in this frame but is not kept; one missing from
        // touches() drops out as well.
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) alive_.push_back(f);
    }
    fingers_.swap(alive_);
    for (const Stick& s : sticks) {
        if (!s.keyboard) continue;
        float& x = axis(s.axisX);
        // The sum of stick and keys is held to -1..1, and x is done with before the next axis call
        // could move it.
        x = std::clamp(x + Input::GetAxisRaw(Input::Axis::Horizontal), -1.0f, 1.0f);
        float& y = axis(s.axisY);
        y = std::clamp(y + Input::GetAxisRaw(Input::Axis::Vertical), -1.0f, 1.0f);
    }
}

bool VirtualJoystick::axesAtRest() {
    refresh();
    return still_;
}

float VirtualJoystick::GetAxis(std::string_view name) {
    refresh();
    if (still_) return 0.0f;
    for (const auto& [n, v] : axes_) {
        if (n == name) return v;
    }
    return 0.0f;
}

bool VirtualJoystick::anyButtonDown() {
    refresh();
    return !down_.empty();
}

bool VirtualJoystick::GetButtonDown(std::string_view name) {
    refresh();
    return std::find(down_.begin(), down_.end(), name) != down_.end();
}

}  // namespace qel
