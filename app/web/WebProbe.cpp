/*
 * Answers with one JSON object saying where a named thing is drawn. The two reserved names are
 * tried first, against the ad overlay and the camera view; other names go to the engine's lookup.
 * An object with a RectLayout is reported by its rectangle, and the rest are carried into camera
 * space and projected to a point. Callers must read "found" first, since the other keys depend on
 * the path taken.
 */
#include "app/web/WebProbe.h"

#include <nlohmann/json.hpp>

#include "app/AdOverlay.h"
#include "app/WorldPainter.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/kits/BreakableTarget.h"
#include "platform/physics/Collider.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Screen.h"

namespace app {

std::string WebProbe::locate(std::string_view name, const AdOverlay& ads) {
    if (name == "#ad-close") {
        const auto r = ads.closeControl();
        if (!r) return R"({"found": false})";
        return nlohmann::json{{"found", true}, {"rect", {r->x, r->y, r->width, r->height}}}.dump();
    }
    const float w = static_cast<float>(qel::Screen::width()), h = static_cast<float>(qel::Screen::height());
    if (name == "#crosshair") {
        const auto view = WorldPainter::cameraView(w, h);
        if (!view) return R"({"found": false})";
        return nlohmann::json{{"found", true}, {"point", {view->cx, view->cy}}}.dump();
    }
    const qel::GameObject* o = qel::Engine::instance().find(name);
    if (!o) return R"({"found": false})";
    nlohmann::json j = {{"found", true}};
    if (const auto* layout = o->getComponent<qel::RectLayout>()) {
        const qel::Rect r = layout->screenRect({w, h});
        j["rect"] = {r.x, r.y, r.width, r.height};
        return j.dump();
    }
    const auto view = WorldPainter::cameraView(w, h);
    // With no camera view the object still counts as found, but the answer has neither "point" nor
    // "visible".
    if (!view) return j.dump();
    const qel::Collider* shape = o->getComponentInChildren<qel::Collider>();
    const qel::Vec3 cam = view->toCamera(shape ? shape->worldCenter() : o->transform().position());
    // A centre level with the camera or behind it is never projected, so this answer also lacks
    // "point" and "broken".
    if (cam.z <= 0) {
        j["visible"] = false;
        return j.dump();
    }
    const qel::Vec2 p = view->project(cam);
    j["point"] = {p.x, p.y};
    if (const auto* target = o->getComponent<qel::BreakableTarget>()) j["broken"] = target->broken();
    // The far edges are exclusive: at a width of 1280, x = 1279.5 is visible and x = 1280 is not.
    j["visible"] = p.x >= 0 && p.y >= 0 && p.x < w && p.y < h;
    return j.dump();
}

}  // namespace app
