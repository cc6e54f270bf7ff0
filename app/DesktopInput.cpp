/*
 * Every SDL event goes through feed, which turns its position into output pixels and hands it to
 * Input with y flipped, while a press travels on in y-down pixels to the overlay, then the widgets
 * and the immediate-mode buttons. Both conversions depend on updateMapping: the mouse uses the
 * scale it stored, the fingers the Screen size it set, so it has to run before events are fed and
 * after a resize. The held left button and the fingers take their touch ids from one shared pool,
 * which keeps them from colliding.
 */
#include "app/DesktopInput.h"

#include <SDL.h>

#include <optional>

#include "platform/input/Input.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Ui.h"

namespace app {

namespace {

std::optional<qel::KeyCode> keyOf(SDL_Keycode k) {
    using qel::KeyCode;
    // The range tests count on both enumerations listing letters, digits and function keys without
    // gaps: SDLK_c lies 2 past SDLK_a and so becomes KeyCode::A + 2.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_AC_BACK: return KeyCode::Escape;  // the phone's back key
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        default: return std::nullopt;
    }
}

// SDL numbers the middle button 2 and the right one 3; here right is 1 and middle 2. Extra buttons
// give -1, which feed drops.
int mouseButtonOf(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

}  // namespace

void DesktopInput::updateMapping(SDL_Window* w, SDL_Renderer* r) {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    // A failed query or a window without size keeps the last scale and Screen size, and keeps the
    // divisions below from dividing by zero.
    if (SDL_GetRendererOutputSize(r, &ow, &oh) != 0 || ww <= 0 || wh <= 0) return;
    // A window 400 points wide with an 800 pixel output gives 2, so a mouse at x 100 lands on
    // pixel 200.
    sx_ = static_cast<float>(ow) / static_cast<float>(ww);
    sy_ = static_cast<float>(oh) / static_cast<float>(wh);
    qel::Screen::setSize(ow, oh);
}

qel::Vec2 DesktopInput::screen(int x, int y) const { return {static_cast<float>(x) * sx_, static_cast<float>(y) * sy_}; }

qel::Vec2 DesktopInput::screenOfFinger(float x, float y) {
    return {x * static_cast<float>(qel::Screen::width()), y * static_cast<float>(qel::Screen::height())};
}

// On a screen 600 pixels high, y 100 from the top becomes 500 from the bottom.
qel::Vec2 DesktopInput::input(qel::Vec2 p) { return {p.x, static_cast<float>(qel::Screen::height()) - p.y}; }

void DesktopInput::press(qel::Vec2 p) const {
    // The overlay is optional, and calling an empty std::function would throw, hence the first
    // test. A press it declines goes to both the widgets and the immediate-mode buttons.
    if (overlay && overlay(p)) return;
    qel::Ui::clickAt(p);
    qel::Gui::click(p);
}

int DesktopInput::freeTouchId() const {
    // The search ends because only finitely many ids are held. With the mouse on 0 and a finger on
    // 1 it returns 2; once the mouse lets go, 0 is handed out again.
    for (int id = 0;; ++id) {
        bool taken = id == mouseTouch_;
        for (const auto& [finger, touch] : fingers_) taken = taken || touch == id;
        if (!taken) return id;
    }
}

void DesktopInput::feed(const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_MOUSEMOTION: {
            if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
            const qel::Vec2 p = input(screen(ev.motion.x, ev.motion.y));
            qel::Input::setMousePosition(p);
            if (mouseTouch_ >= 0) qel::Input::moveTouch(mouseTouch_, p);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (ev.button.which == SDL_TOUCH_MOUSEID) break;
            const int b = mouseButtonOf(ev.button.button);
            if (b < 0) break;
            const bool down = ev.type == SDL_MOUSEBUTTONDOWN;
            const qel::Vec2 s = screen(ev.button.x, ev.button.y);
            qel::Input::setMousePosition(input(s));
            qel::Input::setMouseButton(b, down);
            // Right and middle buttons only update their button state; touches and presses belong
            // to the left one.
            if (b != 0) break;
            // A press whose release went to another window ends here.
            if (mouseTouch_ >= 0) {
                qel::Input::endTouch(mouseTouch_);
                mouseTouch_ = -1;
            }
            // The old touch is ended and cleared first, so its id is free again here. Input takes
            // the point with y up, press takes it with y down.
            if (down) {
                mouseTouch_ = freeTouchId();
                qel::Input::beginTouch(mouseTouch_, input(s));
                press(s);
            }
            break;
        }
        case SDL_FINGERDOWN: {
            // SDL can also make up finger events from the mouse; the mouse button case has already
            // handled that press.
            if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            // A finger that goes down again without an up in between has its old touch ended
            // first; otherwise the new entry would overwrite the old id and that touch would never
            // end.
            if (const auto it = fingers_.find(ev.tfinger.fingerId); it != fingers_.end()) {
                qel::Input::endTouch(it->second);
                fingers_.erase(it);
            }
            const qel::Vec2 s = screenOfFinger(ev.tfinger.x, ev.tfinger.y);
            const int id = freeTouchId();
            fingers_[ev.tfinger.fingerId] = id;
            qel::Input::beginTouch(id, input(s));
            press(s);
            break;
        }
        case SDL_FINGERMOTION: {
            const auto it = fingers_.find(ev.tfinger.fingerId);
            if (it != fingers_.end()) qel::Input::moveTouch(it->second, input(screenOfFinger(ev.tfinger.x, ev.tfinger.y)));
            break;
        }
        case SDL_FINGERUP: {
            const auto it = fingers_.find(ev.tfinger.fingerId);
            if (it == fingers_.end()) break;
            qel::Input::endTouch(it->second);
            fingers_.erase(it);
            break;
        }
        case SDL_MOUSEWHEEL:
            // The wheel steps the sniper's zoom, as the + and - buttons do (and only where they can be
            // pressed); it rolls nothing.
            if (ev.wheel.which == SDL_TOUCH_MOUSEID || ev.wheel.y == 0) break;
            qel::Ui::tap(ev.wheel.y > 0 ? "ZoomInBtn" : "ZoomOutBtn");
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Key repeats are dropped, so a held key reports one press until its release.
            if (ev.key.repeat) break;
            if (auto k = keyOf(ev.key.keysym.sym)) qel::Input::setKey(*k, ev.type == SDL_KEYDOWN);
            break;
        default: break;
    }
}

}  // namespace app
