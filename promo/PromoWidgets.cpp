/*
 * Assembles the cross-promotion widgets, icon strips and GIF slots, from rows and connects their
 * taps to the scripts that handle them. makeGifSlot calls makeIconStrip for its fallback, so both
 * kinds of strip are built the same way. The two functions in qel::ads turn the public definitions
 * into rows and drop the returned component.
 */
#include "promo/PromoWidgets.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/SceneWidgets.h"
#include "promo/MUni_Gif.h"
#include "promo/MiniADdIcon_script.h"
#include "promo/MyGifImage.h"
#include "qel/ads/Scenes.h"

namespace scenes {

using qel::SceneWidgets;

namespace {
constexpr float kCloseSize = 32;
}

// The click handlers hold a reference to the strip component, which lives on the same object as
// the tap button and on the parent of the close button.
MiniADdIcon_script& makeIconStrip(qel::GameObject& parent, const IconStripRow& row) {
    qel::Engine& e = qel::engine();
    qel::GameObject& o = e.create(row.name, &parent.transform());
    o.addComponent<qel::RectLayout>().place(row.anchor, row.rect);
    o.addComponent<qel::Image>();
    auto& strip = o.addComponent<MiniADdIcon_script>();
    strip.switchadicon = row.switching;
    o.addComponent<qel::Button>().onClick.add([&strip] { strip.OnMiniaddicon(); });
    const float w = row.rect.width, h = row.rect.height;
    if (row.switching) {
        // Created before the close button so that it becomes the strip's first child. It sits one
        // strip width to the right with its image disabled; a strip 128 wide puts it at x 128.
        qel::GameObject& next = e.create(std::string(row.name) + "Next", &o.transform());
        next.addComponent<qel::RectLayout>().place(qel::Anchor::TopLeft, {w, 0, w, h});
        next.addComponent<qel::Image>().setEnabled(false);
    }
    SceneWidgets::button(std::string(row.name) + "Close", o, qel::Anchor::TopRight, {w - kCloseSize, 0, kCloseSize, kCloseSize},
                         "X", [&strip] { strip.OnCrossbtn(); });
    if (!row.active) o.setActive(false);
    return strip;
}

MUni_Gif& makeGifSlot(qel::GameObject& parent, const GifSlotRow& row) {
    // The strip is a sibling of the slot, not a child, so it can be shown while the slot's object
    // is hidden. The last argument makes it start inactive whatever the fallback row says.
    MiniADdIcon_script& fallback = makeIconStrip(parent, {row.fallback.name, row.fallback.anchor, row.fallback.rect,
                                                          row.fallback.switching, false});
    qel::GameObject& o = qel::engine().create(row.name, &parent.transform());
    o.addComponent<qel::RectLayout>().place(row.anchor, row.rect);
    o.addComponent<qel::RawImage>();
    auto& widget = o.addComponent<MyGifImage>();
    // Last, so that the widget is in place when the slot asks for a GIF on enable.
    auto& slot = o.addComponent<MUni_Gif>();
    slot.m_uniGifImage = &widget;
    slot.switchAdicon = &fallback.gameObject();
    o.addComponent<qel::Button>().onClick.add([&slot] { slot.OnGifaddicon(); });
    return slot;
}

}  // namespace scenes

namespace qel::ads {

// The row's active flag keeps its default here, so a strip added this way starts visible.
void addIconStrip(qel::GameObject& parent, const IconStripDef& def) {
    scenes::makeIconStrip(parent, {def.name, def.anchor, def.rect, def.switching});
}

void addGifSlot(qel::GameObject& parent, const GifSlotDef& def) {
    const IconStripDef& f = def.fallback;
    scenes::makeGifSlot(parent, {def.name, def.anchor, def.rect, {f.name, f.anchor, f.rect, f.switching}});
}

}  // namespace qel::ads
