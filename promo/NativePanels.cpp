/*
 * Builds a native ad panel from one table row and hooks its widgets to the NativeAdTest that
 * drives them. makeNativePanel creates the panel box, lays the children out as fractions of it,
 * adds the in-house GIF child, then fills the component's pointers and hides the panel if the row
 * asks for that. addNativePanel is the entry for callers that know only a place: it looks up tag,
 * type and placement in kNativeRows and passes them on with the caller's name, anchor and box.
 */
#include "promo/NativePanels.h"

#include <string>

#include "platform/ads/AudienceNetwork.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/SceneWidgets.h"
#include "platform/ui/Text.h"
#include "promo/PromoWidgets.h"
#include "qel/ads/Scenes.h"

namespace scenes {

using qel::Anchor;
using qel::Color;
using qel::Rect;
using qel::SceneWidgets;

namespace {

// A place inside the panel as fractions of its width and height, so one layout serves every size.
Rect part(const Rect& panel, float x, float y, float w, float h) {
    // Only the panel's size counts, not its position, because the result is an offset for a child
    // anchored to the panel's top left. In a 300 by 200 panel the media view's fractions 0.02,
    // 0.22, 0.62, 0.56 become x 6, y 44, width 186, height 112.
    return {panel.width * x, panel.height * y, panel.width * w, panel.height * h};
}

// The share of the height is cut to a whole number and held between 10 and 32: at height 250 a
// share of 0.05 gives 12.5 and so 12, at height 100 it gives 5 and so 10.
int fontFor(const Rect& panel, float share) {
    const int size = static_cast<int>(panel.height * share);
    return size < 10 ? 10 : size > 32 ? 32 : size;
}

}  // namespace

NativeAdTest& makeNativePanel(qel::GameObject& parent, const NativePanelRow& row) {
    // The panel's image is the ad's background; the panel hides it until an ad is drawn.
    qel::GameObject& panel = SceneWidgets::box(row.name, parent, row.anchor, row.rect, Color::clear());
    panel.setTag(row.tag);
    const Rect& r = row.rect;
    const std::string n = row.name;

    // The fractions keep the ad's widgets from overlapping: the header row ends at 0.20 of the
    // height, the media view and body start at 0.22, and the right column starts at 0.66, just
    // past the media view's edge at 0.64.
    qel::GameObject& media = SceneWidgets::box(n + "MediaView", panel, Anchor::TopLeft, part(r, 0.02f, 0.22f, 0.62f, 0.56f),
                                               Color::gray());
    qel::GameObject& icon = SceneWidgets::box(n + "Icon", panel, Anchor::TopLeft, part(r, 0.02f, 0.02f, 0.16f, 0.18f),
                                              Color::white());
    qel::Text& advertiser = SceneWidgets::text(n + "AdvertiserName", panel, Anchor::TopLeft,
                                               part(r, 0.20f, 0.02f, 0.50f, 0.10f), "", fontFor(r, 0.08f));
    qel::Text& social = SceneWidgets::text(n + "SocialContext", panel, Anchor::TopLeft,
                                           part(r, 0.20f, 0.12f, 0.50f, 0.08f), "", fontFor(r, 0.06f));
    qel::Text& bodyText = SceneWidgets::text(n + "Body", panel, Anchor::TopLeft, part(r, 0.66f, 0.22f, 0.32f, 0.40f), "",
                                             fontFor(r, 0.06f));
    qel::Text& sponsoredText = SceneWidgets::text(n + "Sponsored", panel, Anchor::TopLeft,
                                                  part(r, 0.02f, 0.80f, 0.30f, 0.08f), "", fontFor(r, 0.05f));
    qel::Button& cta = SceneWidgets::button(n + "CallToAction", panel, Anchor::TopLeft,
                                            part(r, 0.66f, 0.66f, 0.32f, 0.20f), "", nullptr);
    qel::GameObject& badge = SceneWidgets::box(n + "AdChoices", panel, Anchor::TopLeft,
                                               part(r, 0.90f, 0.02f, 0.08f, 0.10f), Color::white());
    auto& choices = badge.addComponent<qel::audience::AdChoices>();
    auto& badgeAnimator = badge.addComponent<qel::Animator>();
    // The in-house GIF: a GIF slot filling the panel, with its fallback strip in the middle.
    qel::GameObject& gif = SceneWidgets::box("GifSplash", panel, Anchor::Stretch, {0, 0, r.width, r.height}, Color::clear());
    // The slot and strip rows hold bare char pointers into these strings, so both must stay alive
    // until makeGifSlot returns.
    const std::string slot = n + "Gif", strip = n + "GifStrip";
    makeGifSlot(gif, {slot.c_str(), Anchor::Stretch, {0, 0, r.width, r.height},
                      {strip.c_str(), Anchor::Center, {(r.width - 128) / 2, (r.height - 128) / 2, 128, 128}}});
    // Only the parent is switched off. The slot inside keeps its own active state, so activating
    // "GifSplash" is enough to bring it up.
    gif.setActive(false);

    auto& native = panel.addComponent<NativeAdTest>();
    native.nativetype = row.type;
    native.Adplace = row.place;
    native.advertiserName = &advertiser;
    native.socialContext = &social;
    native.body = &bodyText;
    native.sponsored = &sponsoredText;
    native.mediaView = &media;
    native.iconImage = &icon;
    native.callToActionButton = &cta;
    native.adChoices = &choices;
    native.animadchoice = &badgeAnimator;
    // The badge opens the ad's AdChoices page.
    badge.addComponent<qel::Button>().onClick.add([&native] { native.openAdchoicelink(); });
    if (!row.active) panel.setActive(false);
    return native;
}

}  // namespace scenes

namespace qel::ads {

namespace {

// The tag and kind a panel at each place has in this repository's game, by NativePlace.
struct NativeRow {
    const char* tag;
    NativeAdTest::NativeAdtype type;
    NativeAdTest::Adplacementtype place;
};
using NT = NativeAdTest::NativeAdtype;
using NP = NativeAdTest::Adplacementtype;
// Indexed by the number of the NativePlace, so the rows must stay in that enum's order and a new
// place needs its row at the same position. TimeUp shares the Fail type and differs from it only
// in placement.
constexpr NativeRow kNativeRows[] = {
    {"Loading", NT::Levelloading, NP::LoadingLeft},  // LoadingLeft
    {"Loading", NT::Levelloading, NP::LoadingRight}, // LoadingRight
    {"Panal", NT::Pause, NP::Pause},                 // Pause
    {"Panal", NT::Success, NP::Success},             // Success
    {"Panal", NT::Fail, NP::Fail},                   // Fail
    {"Panal", NT::Exit, NP::Exit},                   // Exit
    {"Panal", NT::Panel, NP::CommericalBreak},       // CommercialBreak
    {"Panal", NT::Fail, NP::TimeUp},                 // TimeUp
    {"Panal", NT::FullScreen, NP::FullScreen},       // FullScreen
};

}  // namespace

qel::GameObject& addNativePanel(qel::GameObject& parent, const NativePanelDef& def) {
    const NativeRow& row = kNativeRows[static_cast<int>(def.place)];
    return scenes::makeNativePanel(parent, {def.name, def.anchor, def.rect, row.tag, row.type, row.place, def.active})
        .gameObject();
}

}  // namespace qel::ads
