#pragma once
// The world as the player's camera sees it: the sky, then every object with a mesh (MeshRenderer and
// its collider's shape) in perspective from the camera tagged "MainCamera", with the field of view of
// the first-person rig, farthest first (right for open ground with things standing on it), a burst of
// pieces where a target broke, and the sniper's crosshair or, zoomed in, its scope.
//
//   app::WorldPainter world;
//   world.paint(drawList, width, height);   // nothing when no camera is active

#include <map>
#include <optional>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/ui/Color.h"

namespace qel {
class BreakableTarget;
}

namespace app {

class DrawList;

class WorldPainter {
public:
    // Whether a world was drawn (a camera is active).
    bool paint(DrawList& out, float width, float height);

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

    // Notes the targets that broke since the last call (paint does it too); a painter that does not
    // paint every frame calls it every frame so that no break goes unseen.
    void trackBreaks();

private:
    struct Burst {
        qel::Vec3 at;
        qel::Color color;
        double start;
    };
    std::map<const qel::BreakableTarget*, bool> seen_;  // broken when last seen
    std::vector<Burst> bursts_;
};

}  // namespace app
