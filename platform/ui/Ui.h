#pragma once
// Presses on the widgets of the loaded scenes, as the headless host, the desktop window and tests make
// them, and the draw order the window paints in.
//
//   qel::Ui::tap("PlayBtn");                 // an active object of that name holding an interactable
//                                            // Button or Toggle; false and no change otherwise
//   qel::Ui::clickAt({640, 360});            // screen point, y down: the topmost widget under it takes it
//   for (qel::GameObject* o : qel::Ui::drawOrder()) ...     // renderer: later objects are on top
//   qel::Ui::backKey();                      // Escape: the topmost open panel's back button (Modal.h)
//
// A press made inside a frame is delivered at once. One made between frames (hosts, scenario actions,
// tests) is delivered at the start of the next frame, so that what a handler asks for (a scene load,
// a destruction) runs with the frame's rules; run a frame before checking its effect. Each delivered
// press is a "ui" timeline event {op: "tap", name}.

#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace qel {

class GameObject;
class Selectable;

class Ui {
public:
    static bool tap(std::string_view objectName);
    // `screenPoint` in screen pixels, y down (the reference layout's coordinates at 1280 x 720). The
    // topmost graphic or selectable under the point catches the click (see Graphic.h); it presses the
    // Selectable of that object or its nearest ancestor if that one is pressable. Returns whether a
    // press was made.
    static bool clickAt(Vec2 screenPoint);

    // Active objects holding a RectLayout, roots in creation order, each followed by its descendants;
    // open modal panels (Modal.h) come after the rest of their root, in the order they were opened.
    static std::vector<GameObject*> drawOrder();
    // The topmost open modal panel, or null.
    static GameObject* topModal();
    // Presses the topmost open modal panel's back button, if it has one that can be pressed; returns
    // whether a press was made. Its frame pump calls it when Escape went down in the frame.
    static bool backKey();
    static constexpr int kBackKeyPumpSlot = 5;
    static void pumpBackKey();
    // The Selectable a click at the point would press, or null.
    static Selectable* hitTest(Vec2 screenPoint);
    // Presses waiting for the next frame.
    static std::size_t pendingCount();
    // Delivers the presses made between frames; its frame pump calls it at the start of a frame.
    static constexpr int kPumpSlot = 4;  // order among the frame pumps (platform/services/FramePumps.h)
    static void deliverPending();

    static void resetStatics();

private:
    static void deliver(Selectable& target, Vec2 at);
    friend class Selectable;
    static void forget(const Selectable* target);
};

}  // namespace qel
