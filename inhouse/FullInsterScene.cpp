#include "inhouse/FullInsterScene.h"

#include "inhouse/FullInster_ImageController.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Modal.h"
#include "platform/ui/SceneTables.h"
#include "platform/ui/SceneWidgets.h"

namespace scenes {
namespace {

using qel::Anchor;
using qel::Color;
using qel::ButtonRow;
using qel::Buttons;
using qel::PanelRow;
using qel::SceneWidgets;
using C = FullInster_ImageController;

// The backdrop takes every click the ad does not, so nothing below is pressed through it.
const PanelRow kBackdrop{"FullInsterBackdrop", Color{0, 0, 0, 0.85f}, true, {}, false};
const PanelRow kPanel{"FullInsterPanel", Color::white(), true, {}, false};
// The picture is the image button but for the band of its close control; it scales with the panel.
const ButtonRow<C> kImageButton[] = {
    {"FullInsterImageBtn", Anchor::Stretch, {0, 110, 1280, 610}, "", &C::on_ClickAdButton},
};
const ButtonRow<C> kCloseButton[] = {
    {"FullInsterCloseBtn", Anchor::TopRight, {1180, 20, 80, 80}, "X", &C::on_CloseButton},
};

}  // namespace

void buildFullInsterScene() {
    qel::GameObject& canvas = SceneWidgets::canvas("FullInsterCanvas");
    makePanel(canvas, kBackdrop);

    qel::GameObject& panel = makePanel(canvas, kPanel);
    auto* picture = panel.getComponent<qel::Image>();
    picture->preserveAspect = true;
    picture->setEnabled(false);  // until the controller gives it the picture

    auto& controller = qel::engine().create("FullInsterController").addComponent<C>();
    controller.panel = &panel;

    const Buttons image = makeButtons<C>(panel, controller, kImageButton);
    // Clear: the picture shows through, and the button still takes the click.
    image["FullInsterImageBtn"].gameObject().getComponent<qel::Image>()->color = Color::clear();
    // Opened over a screen, the whole scene is one modal panel; Escape closes it as its X does.
    canvas.addComponent<qel::Modal>().back = &makeButtons<C>(canvas, controller, kCloseButton)["FullInsterCloseBtn"];
}

}  // namespace scenes
