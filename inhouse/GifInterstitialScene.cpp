#include "inhouse/GifInterstitialScene.h"

#include "platform/ui/Modal.h"
#include "platform/ui/SceneTables.h"
#include "platform/ui/SceneWidgets.h"
#include "promo/MUni_Gif.h"
#include "promo/PromoWidgets.h"

namespace scenes {

namespace {

using qel::Anchor;
using qel::Color;
using qel::ButtonRow;
using qel::SceneWidgets;

const GifSlotRow kGifSlot{"GifSlot", Anchor::Center, {340, 110, 600, 500},
                          {"GifFallbackStrip", Anchor::Center, {576, 296, 128, 128}}};
const ButtonRow<MUni_Gif> kGifButtons[] = {
    {"GifCloseBtn", Anchor::TopRight, {1140, 20, 120, 70}, "Close", &MUni_Gif::OnSceneExitbtn},
};

}  // namespace

void buildGifInterstitial() {
    qel::GameObject& canvas = SceneWidgets::canvas("GifCanvas");
    SceneWidgets::panel("GifBackdrop", canvas, true, Color{0, 0, 0, 0.85f});
    MUni_Gif& slot = makeGifSlot(canvas, kGifSlot);
    // Opened over a screen, the whole scene is one modal panel; Escape closes it as its button does.
    canvas.addComponent<qel::Modal>().back = &makeButtons<MUni_Gif>(canvas, slot, kGifButtons)["GifCloseBtn"];
}

}  // namespace scenes
