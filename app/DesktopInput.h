#pragma once
// Turns the window's SDL events into what the frame reads: keys, mouse and fingers into Input, and
// presses on the widgets and immediate-mode buttons under the left button or a finger going down; the
// wheel presses the zoom buttons.
// Fingers are touches of their own (several at once, as on a phone); the mouse's left button acts as one
// more touch. The mouse events SDL makes up from a finger are skipped, so a touch presses once.
//
//   app::DesktopInput input;
//   input.updateMapping(window, renderer);   // after creation and on every resize
//   while (SDL_PollEvent(&ev)) input.feed(ev);

#include <cstdint>
#include <functional>
#include <map>

#include "platform/engine/Math.h"

union SDL_Event;
struct SDL_Renderer;
struct SDL_Window;

namespace app {

class DesktopInput {
public:
    // Window points to output pixels (they differ on high-density displays); also sets qel::Screen's size.
    void updateMapping(SDL_Window* window, SDL_Renderer* renderer);
    void feed(const SDL_Event& ev);
    // Asked first about every press (screen pixels, y down): true keeps it from the widgets (an ad or
    // dialog drawn over the game took it).
    std::function<bool(qel::Vec2)> overlay;

private:
    // Screen pixels with y down (widgets, immediate mode).
    qel::Vec2 screen(int x, int y) const;
    // A finger's normalised window position in screen pixels, y down.
    static qel::Vec2 screenOfFinger(float x, float y);
    // Input's convention: y up.
    static qel::Vec2 input(qel::Vec2 screenPoint);
    void press(qel::Vec2 screenPoint) const;
    // The lowest touch id that no finger and not the mouse holds now.
    int freeTouchId() const;

    float sx_ = 1, sy_ = 1;
    std::map<std::int64_t, int> fingers_;  // SDL finger id to touch id
    int mouseTouch_ = -1;  // the touch id of the held left button, -1 when up
};

}  // namespace app
