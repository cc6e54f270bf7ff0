#pragma once
// Native ad panels as table rows: a panel's box, its tag (which native order and click rate it uses),
// its kind and its place. Every panel holds the same widgets, laid out within its box: the texts of the
// ad, the media view, the icon, the call-to-action button, the AdChoices badge with its animator, and
// the in-house GIF child "GifSplash".

#include "platform/ui/RectLayout.h"
#include "promo/NativeAdTest.h"

namespace qel {
class GameObject;
}

namespace scenes {

struct NativePanelRow {
    const char* name;
    qel::Anchor anchor;
    qel::Rect rect;
    const char* tag;  // "Splash", "Loading" or "Panal"
    NativeAdTest::NativeAdtype type;
    NativeAdTest::Adplacementtype place;
    bool active = true;  // hidden panels are opened by their screen
};

// The panel's object carries the NativeAdTest, so it is found by the row's name.
NativeAdTest& makeNativePanel(qel::GameObject& parent, const NativePanelRow& row);

}  // namespace scenes
