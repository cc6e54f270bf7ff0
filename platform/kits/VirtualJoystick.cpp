/*
 * Turns touches, keys and mouse buttons into named axes and button presses. The first read in a
 * frame computes the state, and later reads in that frame reuse it. A finger belongs to the
 * control it landed on until it lifts, even if it slides outside.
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

void VirtualJoystick::refresh() {
    // A press queued after this frame's first read therefore shows in the next frame that is read.
    if (frame_ == Time::frameCount()) return;
    frame_ = Time::frameCount();
    axes_.clear();
    down_ = std::move(pressed_);
    pressed_.clear();
    // While disabled, queued presses are dropped and held fingers forgotten; such a finger must
    // lift and land again to count.
    if (!isActiveAndEnabled()) {
        down_.clear();
        fingers_.clear();
        return;
    }
    for (const NamedButton& b : buttons) {
        bool d = b.mouseButton >= 0 && Input::GetMouseButtonDown(b.mouseButton);
        for (KeyCode k : b.keys) d = d || Input::GetKeyDown(k);
        if (d) down_.push_back(b.name);
    }

    const int padCount = static_cast<int>(pads.size());
    std::map<int, Finger> alive;
    for (const Touch& t : Input::touches()) {
        Finger f;
        if (auto it = fingers_.find(t.fingerId); it != fingers_.end()) {
            f = it->second;
        } else if (t.phase == TouchPhase::Began) {
            f.landed = t.position;
            // Pads are tried before sticks and the first match wins. One index covers both: with
            // two pads, 0 and 1 are pads and 2 is the first stick.
            for (int i = 0; i < padCount && f.control < 0; ++i)
                if (within(pads[static_cast<std::size_t>(i)].area, t.position)) f.control = i;
            for (std::size_t i = 0; i < sticks.size() && f.control < 0; ++i)
                if (within(sticks[i].area, t.position)) f.control = padCount + static_cast<int>(i);
        }
        // A finger that landed outside every control is not adopted later.
        if (f.control < 0) continue;
        if (f.control < padCount) {
            const Pad& p = pads[static_cast<std::size_t>(f.control)];
            // Pads report movement since the last frame, so a resting finger adds nothing; sticks
            // report the offset from the landing point and hold it.
            axes_[p.axisX] += t.deltaPosition.x * p.scale;
            axes_[p.axisY] += t.deltaPosition.y * p.scale;
        } else {
            const Stick& s = sticks[static_cast<std::size_t>(f.control - padCount)];
            // With radius 50, a drag of (60, 80) becomes (1.2, 1.6), length 2, and is cut to (0.6,
            // 0.8). The floor of 1 avoids dividing by zero.
            Vec2 d = (t.position - f.landed) * (1.0f / std::max(s.radius, 1.0f));
            const float len = std::sqrt(d.x * d.x + d.y * d.y);
            if (len > 1) d = d * (1.0f / len);
            axes_[s.axisX] += d.x;
            axes_[s.axisY] += d.y;
        }
        // A lifting finger still counts in this frame but is not carried into the next.
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) alive[t.fingerId] = f;
    }
    fingers_ = std::move(alive);
    for (const Stick& s : sticks) {
        if (!s.keyboard) continue;
        // Touch and keys add up within -1 to 1: a stick at 0.6 with D held reads 1.
        axes_[s.axisX] = std::clamp(axes_[s.axisX] + Input::GetAxisRaw("Horizontal"), -1.0f, 1.0f);
        axes_[s.axisY] = std::clamp(axes_[s.axisY] + Input::GetAxisRaw("Vertical"), -1.0f, 1.0f);
    }
}

float VirtualJoystick::GetAxis(const std::string& name) {
    refresh();
    const auto it = axes_.find(name);
    // An unknown name reads 0, the same as an idle axis.
    return it == axes_.end() ? 0.0f : it->second;
}

bool VirtualJoystick::GetButtonDown(const std::string& name) {
    refresh();
    return std::find(down_.begin(), down_.end(), name) != down_.end();
}

}  // namespace qel
