#pragma once
// The world as the player's camera sees it: the sky with its clouds (or stars), the ground as a field of
// shaded patches fading into the distance, then every object with a mesh (MeshRenderer and its
// collider's shape, or its own size) in perspective from the camera tagged "MainCamera", with the field
// of view of the first-person rig, farthest first (right for open ground with things standing on it):
// boxes shaded per face (crates with planks), fruits as lit spheres and bottles as glass, each target on
// its stand with a shadow, characters (what a character controller moves) as walking figures. Then the
// feedback of play: a burst of pieces where a target broke (with a "+N" of its points) or a character
// went, the muzzle flash, tracer and recoil of every shot, a hit marker, and the last kill in slow
// motion while the render settings show it (the view closing in between cinema bars); and the weapon's
// overlay while the play screen shows it: the rifle and its crosshair or, zoomed in, the scope.
//
//   app::WorldPainter world;
//   world.paint(drawList, width, height);   // nothing when no camera is active

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/ui/Color.h"

namespace qel {
class BreakableTarget;
class CharacterController;
class FirstPersonRig;
}

namespace app {

class DrawList;

class WorldPainter {
public:
    // Whether a world was drawn (a camera is active). The view fills `view` (the layout's area: clear of
    // the banners, letterboxed in portrait); the rest of the screen is left black.
    bool paint(DrawList& out, float width, float height);
    bool paint(DrawList& out, float width, float height, qel::Rect view);

    // Camera-space point to screen, for tests of where things appear: x right, y down.
    struct View {
        qel::Vec3 eye;
        qel::Quat rotation;
        float focal = 1;  // pixels per unit at depth 1
        float cx = 0, cy = 0;
        qel::Vec3 toCamera(qel::Vec3 world) const;
        qel::Vec2 project(qel::Vec3 camera) const;
    };
    // The view paint() draws from at this screen size; nothing when no camera is active.
    static std::optional<View> cameraView(float width, float height);

    // Notes the targets that broke and the shots fired since the last call (paint does it too); a
    // painter that does not paint every frame calls it every frame so that none goes unseen.
    void trackBreaks();

    // Whether anything of the play's feedback is still moving (the window repaints while it is).
    bool animating() const;

    // The "+N" of the score a broken target brought, where the last paint put it, for the painter's font.
    struct Popup {
        qel::Vec2 at;
        int points;
        float size, alpha;
    };
    const std::vector<Popup>& popups() const { return popups_; }

private:
    struct Burst {
        qel::Vec3 at;
        qel::Color color;
        double start;  // on the effects' clock
        int points;    // the score it brought, 0 for none
    };
    std::map<const qel::BreakableTarget*, bool> seen_;  // broken when last seen
    struct Walker {
        qel::Vec3 at;        // where the character's middle was last seen
        float stride, swing;  // its walk's phase (radians) and how far its limbs swing
    };
    std::map<const qel::CharacterController*, Walker> walkers_;
    const qel::FirstPersonRig* rig_ = nullptr;
    std::vector<Burst> bursts_;
    // The effects' clock: real time, slowed while the last kill is shown in slow motion.
    double clock_ = 0, lastReal_ = -1;
    std::uint64_t shots_ = 0;
    double shotAt_ = -10, hitAt_ = -10;
    qel::Vec3 shotPoint_;
    bool shotHit_ = false;
    std::vector<Popup> popups_;
    qel::Vec3 finalShotAt_;
};

}  // namespace app
