#pragma once
// Rows for the cross-promotion widgets of the screens: icon strips (a switching strip carries the next
// icon as its first child, one strip width to the right, and a close button) and GIF slots with the
// strip they fall back to.

#include "platform/engine/Math.h"
#include "platform/ui/RectLayout.h"

namespace qel {
class GameObject;
}
class MiniADdIcon_script;
class MUni_Gif;

namespace scenes {

struct IconStripRow {
    const char* name;
    qel::Anchor anchor;
    qel::Rect rect;
    bool switching = true;
    bool active = true;
};

struct GifSlotRow {
    const char* name;
    qel::Anchor anchor;
    qel::Rect rect;
    IconStripRow fallback;  // created inactive: the slot shows it when it has no GIF to show
};

// The strip object is named row.name, its next icon row.name + "Next", its close button row.name + "Close".
MiniADdIcon_script& makeIconStrip(qel::GameObject& parent, const IconStripRow& row);
// The slot object (GIF widget, tap and slot in one) is named row.name.
MUni_Gif& makeGifSlot(qel::GameObject& parent, const GifSlotRow& row);

}  // namespace scenes
