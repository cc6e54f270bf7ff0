/*
 * Draws the first-person world as flat 2D shapes into a DrawList, with no depth buffer: whatever
 * is added later covers what came before. Each paint first runs trackBreaks, which compares the
 * engine's objects with those of the previous call and turns the differences into bursts, walking
 * limbs and shots timed on clock_. It then adds sky, ground, shadows, objects and stands from far
 * to near, and after them the effects, rifle, sight and black borders. World points become pixels
 * through View: toCamera, then a near-plane test or clip, then project, and that order must hold
 * because project divides by depth.
 */
#include "app/WorldPainter.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/DrawList.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/RenderSettings.h"
#include "platform/image/PixelCanvas.h"
#include "platform/kits/BreakableTarget.h"
#include "platform/kits/FirstPersonRig.h"
#include "platform/kits/HeadsUpDisplay.h"
#include "platform/kits/SniperGun.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/LayoutArea.h"

namespace app {

namespace {

// Metres in front of the eye. Polygons are clipped at this depth and pictures nearer than it are
// dropped, which keeps the division by z in project away from zero.
constexpr float kNear = 0.1f;
constexpr float kPi = 3.14159265358979f;
// This and the four durations below are measured on clock_, which slows with the last kill: a
// burst of 0.6 seconds then lasts 2 real seconds at a speed of 0.3.
constexpr double kBurstSeconds = 0.6;
constexpr double kPopupSeconds = 0.9;
constexpr double kFlashSeconds = 0.07;
constexpr double kRecoilSeconds = 0.18;
constexpr double kMarkerSeconds = 0.3;
constexpr float kSlowMotion = 0.3f;  // the effects' speed while the last kill is shown
constexpr float kGroundCell = 4;     // metres
// Patches are laid this far from the eye on each axis, so one axis holds at most 37 cells of 4
// metres (144 / 4, and one more when the eye is off the grid).
constexpr float kGroundReach = 72;
constexpr float kFog = 110;          // metres to the horizon's haze

using Pixel = qel::Texture::Pixel;

qel::Color colorOf(const qel::MeshRenderer& r) {
    if (!r.material) return qel::Color::gray();
    return {r.material->r, r.material->g, r.material->b, r.material->a};
}

qel::Color shade(qel::Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }
qel::Color mix(qel::Color a, qel::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A fixed pseudo-random value from 0 to 1 for a pair of integers. The same pair gives the same
// value in each frame, so grass, clouds and stars do not flicker. The arithmetic is unsigned, so
// negative cell numbers and overflow simply wrap.
float hash01(int x, int y) {
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

// The pictures the world is drawn with, made once: a lit sphere (grey, tinted per fruit), a glass
// bottle, a crate's planks and a soft cloud.
struct Art {
    std::shared_ptr<const qel::Texture> sphere, bottle, crate, cloud;
};

const Art& art() {
    // A function-local static: the pictures are painted at the first call and kept until the
    // program ends, so the first frame that needs one pays for all four.
    static const Art a = [] {
        Art out;
        {
            // Lit from the upper left: diffuse shading with a soft edge, ambient so the dark side reads.
            auto t = std::make_shared<qel::Texture>(128, 128);
            // Image rows grow downwards, so a negative y points up. The vector's length is about
            // 1, which keeps the diffuse term below within 0 to 1.
            const float lx = -0.45f, ly = -0.55f, lz = 0.7f;
            for (int y = 0; y < 128; ++y) {
                for (int x = 0; x < 128; ++x) {
                    // Pixel centres are mapped to about -1..1. Dividing by 63 instead of 64 leaves
                    // a pixel of margin in which the soft edge can fade.
                    const float dx = (static_cast<float>(x) + 0.5f - 64) / 63, dy = (static_cast<float>(y) + 0.5f - 64) / 63;
                    const float d2 = dx * dx + dy * dy;
                    if (d2 > 1.02f) continue;
                    // Pixels with d2 between 1 and 1.02 lie just outside the sphere; the max keeps
                    // the square root from a negative number there.
                    const float nz = std::sqrt(std::max(0.0f, 1 - d2));
                    const float diffuse = std::max(0.0f, dx * lx + dy * ly + nz * lz);
                    const float rim = std::pow(1 - nz, 3.0f) * 0.15f;
                    const float v = std::clamp(0.32f + 0.78f * diffuse + rim, 0.0f, 1.0f);
                    // Opacity falls from full at d2 = 0.987 to none at 1.02; at d2 = 1 it is 0.6.
                    const float edge = std::clamp((1.02f - d2) * 30, 0.0f, 1.0f);
                    const auto b = static_cast<std::uint8_t>(v * 255);
                    t->setPixel(x, y, {b, b, b, static_cast<std::uint8_t>(edge * 255)});
                }
            }
            out.sphere = t;
        }
        {
            qel::PixelCanvas c(64, 128);
            // Painted from the back forwards: body, shoulders and neck, then the bright streaks on
            // the left, the label, and a dark strip on the right. The streaks sit on the side from
            // which the sphere is lit.
            c.fillRoundedRect({10, 52, 44, 74}, 10, {210, 230, 215, 225});
            c.fillPolygon(std::vector<qel::Vec2>{{14, 60}, {24, 30}, {40, 30}, {50, 60}}, {210, 230, 215, 225});
            c.fillRoundedRect({23, 6, 18, 30}, 4, {210, 230, 215, 230});
            c.fillRoundedRect({16, 62, 8, 56}, 4, {255, 255, 255, 150});
            c.fillRoundedRect({26, 10, 4, 22}, 2, {255, 255, 255, 140});
            c.fillRoundedRect({12, 80, 40, 24}, 2, {245, 240, 220, 235});  // the label
            c.fillRoundedRect({44, 56, 6, 64}, 3, {60, 80, 70, 90});
            out.bottle = c.take();
        }
        {
            qel::PixelCanvas c(64, 64);
            c.verticalGradient({172, 120, 66, 255}, {150, 100, 52, 255});
            c.grain(0.12f, 3, 5);
            // Dark gaps two pixels high around rows 16, 32 and 48 divide the square into four
            // planks. The frame and the diagonal brace come afterwards, so they lie over the gaps.
            for (int k = 1; k < 4; ++k) c.fillRoundedRect({0, static_cast<float>(k) * 16 - 1, 64, 2}, 0, {90, 58, 28, 220});
            c.fillRoundedRect({0, 0, 64, 4}, 0, {110, 72, 34, 255});
            c.fillRoundedRect({0, 60, 64, 4}, 0, {110, 72, 34, 255});
            c.fillRoundedRect({0, 0, 4, 64}, 0, {110, 72, 34, 255});
            c.fillRoundedRect({60, 0, 4, 64}, 0, {110, 72, 34, 255});
            c.fillPolygon(std::vector<qel::Vec2>{{4, 8}, {10, 4}, {60, 56}, {54, 60}}, {120, 80, 38, 255});
            out.crate = c.take();
        }
        {
            qel::PixelCanvas c(128, 64);
            const Pixel soft{255, 255, 255, 70};
            for (const auto& [x, y, r] : std::vector<std::tuple<float, float, float>>{
                     {30, 40, 18}, {52, 30, 24}, {78, 34, 22}, {100, 42, 16}, {64, 44, 20}, {42, 46, 14}, {88, 48, 14}}) {
                // Each puff is laid twice, the second time at 0.7 of its radius, and neighbouring
                // puffs overlap, so the cloud is thicker in the middle than at its rim.
                c.fillCircle({x, y}, r, soft);
                c.fillCircle({x, y}, r * 0.7f, soft);
            }
            out.cloud = c.take();
        }
        return out;
    }();
    return a;
}

// A world-space polygon clipped to the near plane and projected; empty when wholly behind it.
std::vector<qel::Vec2> projectPolygon(const WorldPainter::View& v, const std::vector<qel::Vec3>& world) {
    std::vector<qel::Vec3> cam;
    // Clipping has to happen in camera space, before the division by depth: a point behind the eye
    // would otherwise be projected mirrored onto the screen.
    for (const qel::Vec3& p : world) cam.push_back(v.toCamera(p));
    std::vector<qel::Vec3> clipped;
    for (std::size_t i = 0; i < cam.size(); ++i) {
        const qel::Vec3 a = cam[i], b = cam[(i + 1) % cam.size()];
        const bool ain = a.z >= kNear, bin = b.z >= kNear;
        if (ain) clipped.push_back(a);
        if (ain != bin) {
            // The edge crosses the plane, so the two depths differ and the division is sound. With
            // a.z = -0.1 and b.z = 0.3, t is 0.2 / 0.4 = 0.5, the middle of the edge.
            const float t = (kNear - a.z) / (b.z - a.z);
            clipped.push_back(a + (b - a) * t);
        }
    }
    std::vector<qel::Vec2> out;
    for (const qel::Vec3& p : clipped) out.push_back(v.project(p));
    // Then to a margin around the screen: points just past the near plane land far outside it, where
    // the rasteriser's fixed-point arithmetic would overflow.
    const float lo[2] = {-v.cx * 2, -v.cy * 2}, hi[2] = {v.cx * 4, v.cy * 4};
    for (int axis = 0; axis < 2; ++axis) {
        for (int side = 0; side < 2; ++side) {
            std::vector<qel::Vec2> next;
            auto inside = [&](qel::Vec2 p) {
                const float c = axis == 0 ? p.x : p.y;
                return side == 0 ? c >= lo[axis] : c <= hi[axis];
            };
            // Each pass clips what the previous one left. Once nothing is left the loop body does
            // not run, so the modulo is not taken with a size of zero.
            for (std::size_t i = 0; i < out.size(); ++i) {
                const qel::Vec2 a = out[i], b = out[(i + 1) % out.size()];
                const bool ain = inside(a), bin = inside(b);
                if (ain) next.push_back(a);
                if (ain != bin) {
                    const float edge = side == 0 ? lo[axis] : hi[axis];
                    const float ca = axis == 0 ? a.x : a.y, cb = axis == 0 ? b.x : b.y;
                    const float t = (edge - ca) / (cb - ca);
                    next.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
                }
            }
            out = std::move(next);
        }
    }
    return out;
}

// A quad wholly in front of the camera as four screen points; false when any corner is not.
bool projectQuad(const WorldPainter::View& v, const qel::Vec3 (&world)[4], qel::Vec2 (&out)[4]) {
    for (int i = 0; i < 4; ++i) {
        const qel::Vec3 c = v.toCamera(world[i]);
        if (c.z < kNear) return false;
        out[i] = v.project(c);
        // Corners more than two view widths or heights from the centre are refused too, for the
        // same overflow that projectPolygon clips against.
        if (std::abs(out[i].x - v.cx) > v.cx * 4 || std::abs(out[i].y - v.cy) > v.cy * 4) return false;
    }
    return true;
}

// One thing to paint, with pointers borrowed from the engine for the length of one paint call. The
// renderer may be null only when character is set; the other branches of the paint loop
// dereference it unchecked.
struct Item {
    float depth;  // of its farthest point: far things first
    const qel::GameObject* object;
    const qel::MeshRenderer* renderer;
    const qel::CharacterController* character = nullptr;
};

bool sized(qel::Vec3 size) { return size.x != 0 || size.y != 0 || size.z != 0; }

// A box of half extents `h` about `centre` in a frame `toWorld` maps into the world (an object's
// transform, a limb's swing): each face turned towards the eye, shaded by its side.
template <class ToWorld>
void paintCuboid(DrawList& out, const WorldPainter::View& v, const ToWorld& toWorld, qel::Vec3 centre, qel::Vec3 h, qel::Color c,
                 bool crate) {
    auto corner = [&](float sx, float sy, float sz) { return toWorld(centre + qel::Vec3{h.x * sx, h.y * sy, h.z * sz}); };
    // Faces by their outward normal in local space; lit from above and a little from the left.
    struct FaceDef {
        // The outward normal, then the corners as signs of the half extents, in order around the
        // face. Corners 0 and 2 must stay opposite each other, since their midpoint is taken as
        // the face's centre.
        qel::Vec3 n;
        float s[4][3];
        float light;
    };
    // The light belongs to the box's own side, not to a direction in the world: a box that is
    // turned over takes its bright top with it.
    static const FaceDef faces[6] = {
        {{0, 1, 0}, {{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}}, 1.0f},
        {{0, -1, 0}, {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}}, 0.5f},
        {{0, 0, -1}, {{-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}}, 0.85f},
        {{0, 0, 1}, {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}}, 0.7f},
        {{-1, 0, 0}, {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}}, 0.75f},
        {{1, 0, 0}, {{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}}, 0.65f},
    };
    // Matches the corner order of the table above: for the side facing -z, the lower left corner
    // comes first and gets the picture's lower left. Reordering the corners would turn the planks.
    static const qel::Vec2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    const qel::Vec3 middle = toWorld(centre);
    for (const FaceDef& f : faces) {
        std::vector<qel::Vec3> pts;
        for (const auto& s : f.s) pts.push_back(corner(s[0], s[1], s[2]));
        // Only faces turned towards the eye: a box's front faces never overlap each other.
        const qel::Vec3 faceCentre = (pts[0] + pts[2]) * 0.5f;
        // The difference of two mapped points drops the frame's translation and leaves its turn.
        // The length does not matter, as only the sign of the dot product is used: for a top at
        // height 1 and an eye at 1.7 it is positive, so the top is drawn.
        const qel::Vec3 normal = toWorld(centre + f.n) - middle;
        if (normal.dot(v.eye - faceCentre) <= 0) continue;
        // A crate's face shows its planks where it is wholly in view; anything else is shaded flat.
        qel::Vec2 q[4];
        if (crate && projectQuad(v, {pts[0], pts[1], pts[2], pts[3]}, q)) {
            // The picture is tinted only by the side's light. The colour c, haze included, is for
            // the flat path below.
            out.texturedPolygon(art().crate, q, uv, 4, shade(qel::Color::white(), f.light));
            continue;
        }
        const std::vector<qel::Vec2> screen = projectPolygon(v, pts);
        out.polygon(screen.data(), static_cast<int>(screen.size()), shade(c, f.light));
    }
}

void paintBox(DrawList& out, const WorldPainter::View& v, const qel::Transform& t, qel::Vec3 centre, qel::Vec3 size, qel::Color c,
              bool crate) {
    paintCuboid(out, v, [&t](qel::Vec3 p) { return t.transformPoint(p); }, centre, size * 0.5f, c, crate);
}

// A disc of `radius` pixels as a fan.
void disc(DrawList& out, qel::Vec2 c, float rx, float ry, qel::Color color, int segments = 28) {
    // The points go once around without repeating the first. Different rx and ry give an ellipse,
    // as for the highlight on a fruit.
    std::vector<qel::Vec2> pts;
    for (int i = 0; i < segments; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        pts.push_back({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
    }
    out.polygon(pts.data(), segments, color);
}

// A flat ring of `radius` metres on the ground around a point, projected (a shadow, a stand's foot).
void groundDisc(DrawList& out, const WorldPainter::View& v, qel::Vec3 at, float radius, qel::Color color) {
    std::vector<qel::Vec3> ring;
    for (int i = 0; i < 16; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / 16;
        ring.push_back({at.x + radius * std::cos(a), at.y, at.z + radius * std::sin(a)});
    }
    // Goes through the clipper, so a shadow under the eye that reaches behind it is cut instead of
    // dropped.
    const std::vector<qel::Vec2> screen = projectPolygon(v, ring);
    out.polygon(screen.data(), static_cast<int>(screen.size()), color);
}

// A target's stand: a wooden post from the ground to just under it, facing the eye, on a round foot.
void paintStand(DrawList& out, const WorldPainter::View& v, qel::Vec3 centre, float radius) {
    // The post ends inside the lower part of the target, which is painted over it. A target at
    // height 1.2 with radius 0.25 gives a top of 1.0.
    const float top = centre.y - radius * 0.8f;
    // A target resting on or near the ground has no room for a stand: height 0.2 with radius 0.25
    // gives a top of 0.
    if (top <= 0.05f) return;
    qel::Vec3 side = (centre - v.eye).cross({0, 1, 0});
    const float len = side.length();
    // The cross product vanishes when the eye is straight above or below the target, where no
    // sideways direction exists and the division below would fail.
    if (len <= 1e-4f) return;
    // Half the post's width, level and across the line of sight, so the flat post turns with the
    // viewer. The post is 7 cm wide, and the cup, at three times that, 21 cm.
    side = side * (0.035f / len);
    const qel::Vec3 base{centre.x, 0, centre.z};
    groundDisc(out, v, {centre.x, 0.02f, centre.z}, 0.16f, {0.32f, 0.22f, 0.12f, 1});
    const std::vector<qel::Vec3> post{base - side, base + side, qel::Vec3{base.x, top, base.z} + side, qel::Vec3{base.x, top, base.z} - side};
    const std::vector<qel::Vec2> screen = projectPolygon(v, post);
    out.polygon(screen.data(), static_cast<int>(screen.size()), {0.45f, 0.3f, 0.16f, 1});
    // A cup for the target to sit in.
    const qel::Vec3 cupL = qel::Vec3{base.x, top, base.z} - side * 3, cupR = qel::Vec3{base.x, top, base.z} + side * 3;
    const std::vector<qel::Vec3> cup{cupL, cupR, cupR + qel::Vec3{0, 0.05f, 0}, cupL + qel::Vec3{0, 0.05f, 0}};
    const std::vector<qel::Vec2> cupScreen = projectPolygon(v, cup);
    out.polygon(cupScreen.data(), static_cast<int>(cupScreen.size()), {0.36f, 0.24f, 0.12f, 1});
}

void paintSphere(DrawList& out, const WorldPainter::View& v, qel::Vec3 centre, float radius, qel::MeshRenderer::Mesh mesh, qel::Color c) {
    const qel::Vec3 cam = v.toCamera(centre);
    // The sphere is one picture that cannot be clipped like a polygon, so it is dropped whole as
    // soon as its nearest point passes the near plane.
    if (cam.z - radius < kNear) return;
    const qel::Vec2 p = v.project(cam);
    // Perspective size in pixels: 0.25 metres at a depth of 10 with a focal length of 600 gives a
    // radius of 15.
    const float r = radius * v.focal / cam.z;
    if (mesh == qel::MeshRenderer::Mesh::Bottle) {
        // The glass inside the collider's height, tinted by its material, a gold cap on top.
        const float w = r * 0.9f;
        out.quad(art().bottle, {p.x - w * 0.5f, p.y - r, w, 2 * r}, {0, 0, 1, 1}, mix(c, qel::Color::white(), 0.15f));
        out.fill({p.x - w * 0.15f, p.y - r * 1.02f, w * 0.3f, r * 0.12f}, {0.8f, 0.68f, 0.2f, 1});
        return;
    }
    out.quad(art().sphere, {p.x - r, p.y - r, 2 * r, 2 * r}, {0, 0, 1, 1}, c);
    disc(out, {p.x - r * 0.38f, p.y - r * 0.4f}, r * 0.22f, r * 0.16f, {1, 1, 1, 0.45f}, 12);
    // Stem and leaf.
    out.fill({p.x - r * 0.06f, p.y - r * 1.2f, r * 0.12f, r * 0.3f}, {0.35f, 0.22f, 0.1f, 1});
    out.triangle({p.x, p.y - r * 1.05f}, {p.x + r * 0.5f, p.y - r * 1.3f}, {p.x + r * 0.45f, p.y - r * 0.95f}, {0.2f, 0.6f, 0.15f, 1});
}

// A character (an object moved by a character controller) as a figure of its height standing in its
// shape: legs and arms swinging by `stride` (radians of the walk) and `swing` (how far), a body in its
// colour, a head. Parts farther from the eye first.
void paintFigure(DrawList& out, const WorldPainter::View& v, const qel::CharacterController& cc, qel::Color c, float stride, float swing) {
    const qel::Transform& t = cc.transform();
    // The controller's centre is the middle of its height, in the object's own space. The
    // proportions below are fractions of H measured up from the feet.
    const float H = cc.height, feet = cc.center.y - H * 0.5f;
    groundDisc(out, v, t.transformPoint({cc.center.x, feet + 0.02f, cc.center.z}), cc.radius * 0.9f, {0, 0, 0, 0.28f});
    struct Part {
        qel::Vec3 pivot, centre, half;  // local: the joint it swings about, then the part around it
        float angle;
        qel::Color color;
    };
    // With H = 1.8 and feet at 0, the hip is at 0.846 and the shoulder at 1.44. The legs fill the
    // 0.47 H below the hip exactly, so changing one number means changing the other.
    const float hip = feet + 0.47f * H, shoulder = feet + 0.8f * H;
    // Each leg takes the opposite sign to the arm on its own side, as in a walk. With swing at 0
    // the limbs hang straight, whatever the stride.
    const float a = swing * std::sin(stride);
    const qel::Color legs = shade(c, 0.6f), skin{0.86f, 0.66f, 0.5f, 1};
    const Part parts[] = {
        {{-0.07f * H, hip, 0}, {0, -0.235f * H, 0}, {0.055f * H, 0.235f * H, 0.06f * H}, a, legs},
        {{0.07f * H, hip, 0}, {0, -0.235f * H, 0}, {0.055f * H, 0.235f * H, 0.06f * H}, -a, legs},
        {{0, hip, 0}, {0, 0.17f * H, 0}, {0.13f * H, 0.17f * H, 0.08f * H}, 0, c},
        {{-0.18f * H, shoulder, 0}, {0, -0.14f * H, 0}, {0.04f * H, 0.15f * H, 0.045f * H}, -a, shade(c, 0.85f)},
        {{0.18f * H, shoulder, 0}, {0, -0.14f * H, 0}, {0.04f * H, 0.15f * H, 0.045f * H}, a, shade(c, 0.85f)},
    };
    std::vector<std::pair<float, const Part*>> order;
    // Distances are taken from the resting pose, without the swing. That is enough to put the far
    // arm and leg behind the body. The pointers refer to the local array above.
    for (const Part& p : parts) order.push_back({(t.transformPoint(p.pivot + p.centre) - v.eye).length(), &p});
    std::sort(order.begin(), order.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
    for (const auto& [depth, p] : order) {
        const qel::Quat turn = qel::Quat::angleAxis(p->angle * 180 / kPi, {1, 0, 0});
        const qel::Vec3 pivot = p->pivot;
        // A part's centre is given from its joint, so it is turned about the joint first, then
        // moved to the joint's place in the body, and last taken into the world. Another order
        // would swing the limb about the wrong point.
        paintCuboid(out, v, [&t, turn, pivot](qel::Vec3 q) { return t.transformPoint(pivot + turn.rotate(q)); }, p->centre, p->half, p->color,
                    false);
    }
    // The head, lit as the fruits are, with a cap in the body's colour.
    const qel::Vec3 cam = v.toCamera(t.transformPoint({0, feet + 0.9f * H, 0}));
    // The body's polygons are clipped at the near plane, but the head is a picture and is left out
    // when its centre is too close. It is painted after the sorted parts, whatever its own
    // distance.
    if (cam.z < kNear) return;
    const qel::Vec2 p = v.project(cam);
    const float r = 0.085f * H * v.focal / cam.z;
    out.quad(art().sphere, {p.x - r, p.y - r, 2 * r, 2 * r}, {0, 0, 1, 1}, skin);
    out.fill({p.x - r * 1.05f, p.y - r * 1.05f, r * 2.1f, r * 0.7f}, shade(c, 0.7f));
}

qel::Color skyTop() {
    if (const auto& sky = qel::RenderSettings::skybox) return {sky->r, sky->g, sky->b, 1};
    return {0.45f, 0.7f, 0.95f, 1};
}
// Six tenths of the sky colour plus four tenths of white: the default 0.45, 0.7, 0.95 becomes
// 0.67, 0.82, 0.97. Ground and objects fade towards this same colour, so they meet the sky without
// an edge.
qel::Color skyLow(qel::Color top) {
    return {std::min(1.0f, top.r * 0.6f + 0.4f), std::min(1.0f, top.g * 0.6f + 0.4f), std::min(1.0f, top.b * 0.6f + 0.4f), 1};
}

// The horizon is counted in pixels from the view's top and may lie outside the view; fov is the
// vertical angle, from which the horizontal pixels per degree are derived.
void paintSky(DrawList& out, qel::Rect view, float horizon, float yawDegrees, float fov) {
    const float w = view.width, h = view.height;
    const qel::Color top = skyTop(), low = skyLow(top);
    out.fill(view, low);
    // The gradient ends at the horizon; above the view when looking far down.
    const float y = std::clamp(horizon, 0.0f, h);
    if (y <= 0) return;
    const int bands = 12;
    for (int i = 0; i < bands; ++i) {
        const float t = static_cast<float>(i) / bands;
        // Each band is a pixel taller than its share, so rounding leaves no seams. Squaring t
        // keeps the top colour for longer: halfway down, only a quarter of the lower colour is
        // mixed in.
        out.fill({view.x, view.y + y * t, w, y / bands + 1}, mix(top, low, t * t));
    }
    // Clouds (or, on a dark sky, stars) fixed to the sky: they pass as the view turns (a still view is
    // a still picture, which the window does not paint again).
    const float perDegree = w / std::max(1.0f, fov * w / h);
    // The three channels are summed: the default sky gives 2.1 and counts as day, while a nearly
    // black one falls below 0.6 and gets stars.
    const bool night = top.r + top.g + top.b < 0.6f;
    for (int k = 0; k < (night ? 60 : 9); ++k) {
        const float bearing = hash01(k, 3) * 360;
        // The shortest turn from the view's direction, from -180 to 180. Bearing 350 seen at yaw
        // 10 gives 880, then 160, then -20: twenty degrees to the left. Adding 540 keeps the value
        // positive, because fmod keeps the sign of its input.
        float dx = std::fmod(bearing - yawDegrees + 540, 360) - 180;
        const float x = view.x + w * 0.5f + dx * perDegree;
        // A fraction of the height between the horizon (0) and the view's top (1), not an angle,
        // so the clouds stay above the horizon line as the view tilts.
        const float elevation = night ? hash01(k, 9) * 0.9f : 0.25f + hash01(k, 5) * 0.55f;
        const float cy = view.y + y * (1 - elevation);
        if (night) {
            if (x < view.x || x > view.x + w || cy < view.y) continue;
            const float s = 1 + hash01(k, 11) * 2;
            out.fill({x, cy, s, s}, {1, 1, 0.9f, 0.5f + 0.5f * hash01(k, 13)});
            continue;
        }
        // Between 160 and 380 pixels wide in a view 720 high, scaled with the view's height.
        const float cw = (160 + hash01(k, 7) * 220) * h / 720, ch = cw * 0.45f;
        if (x + cw < view.x || x - cw > view.x + w) continue;
        out.quad(art().cloud, {x - cw * 0.5f, cy - ch * 0.5f, cw, ch}, {0, 0, 1, 1}, {1, 1, 1, 0.9f});
    }
}

// The ground: patches of its colour around the eye, each a little lighter or darker (mown stripes and
// tufts), fading into the haze towards the horizon.
void paintGround(DrawList& out, const WorldPainter::View& v, const qel::BoxCollider& box, const qel::GameObject& o, qel::Color c) {
    const qel::Vec3 centre = o.transform().transformPoint(box.center);
    // Only the box's centre passes through the transform. Its size is used as it stands, so the
    // ground is taken as level, unscaled and aligned with the world's axes.
    const qel::Vec3 half = box.size * 0.5f;
    const float top = centre.y + half.y;
    const float x0 = std::max(centre.x - half.x, v.eye.x - kGroundReach), x1 = std::min(centre.x + half.x, v.eye.x + kGroundReach);
    const float z0 = std::max(centre.z - half.z, v.eye.z - kGroundReach), z1 = std::min(centre.z + half.z, v.eye.z + kGroundReach);
    const qel::Color haze = skyLow(skyTop());
    // The far ground in one piece, then the near patches over it.
    const std::vector<qel::Vec3> whole{{centre.x - half.x, top, centre.z - half.z}, {centre.x - half.x, top, centre.z + half.z},
                                       {centre.x + half.x, top, centre.z + half.z}, {centre.x + half.x, top, centre.z - half.z}};
    const std::vector<qel::Vec2> far = projectPolygon(v, whole);
    // 0.55 is also the most haze a near patch gets, so the outermost patches blend into this
    // sheet.
    out.polygon(far.data(), static_cast<int>(far.size()), mix(c, haze, 0.55f));
    // Cells are numbered from the world's origin, not from the eye, so the pattern stays put while
    // the player walks. An x0 of -5 gives cell -2, which starts at -8.
    const int i0 = static_cast<int>(std::floor(x0 / kGroundCell)), i1 = static_cast<int>(std::ceil(x1 / kGroundCell));
    const int k0 = static_cast<int>(std::floor(z0 / kGroundCell)), k1 = static_cast<int>(std::ceil(z1 / kGroundCell));
    const qel::Vec3 forward = v.rotation.rotate({0, 0, 1});
    for (int i = i0; i < i1; ++i) {
        for (int k = k0; k < k1; ++k) {
            const float ax = static_cast<float>(i) * kGroundCell, az = static_cast<float>(k) * kGroundCell;
            const qel::Vec3 mid{ax + kGroundCell * 0.5f, top, az + kGroundCell * 0.5f};
            const qel::Vec3 to = mid - v.eye;
            const float dist = to.length();
            // Patches well behind the eye are skipped. The allowance of 6 metres is for patches
            // whose middle lies behind the eye while part of them is still in view, as when
            // looking down.
            if (dist > kGroundReach || to.dot(forward) < -kGroundCell * 1.5f) continue;
            const float stripe = (i & 1) ? 1.04f : 0.96f;
            const float grain = 0.9f + 0.2f * hash01(i, k);
            // Together with the stripe, a patch's brightness runs from about 0.86 to 1.14 of the
            // ground's colour.
            const float fog = std::clamp(dist / kFog, 0.0f, 0.55f);
            const std::vector<qel::Vec3> cell{{ax, top, az}, {ax, top, az + kGroundCell}, {ax + kGroundCell, top, az + kGroundCell},
                                              {ax + kGroundCell, top, az}};
            const std::vector<qel::Vec2> screen = projectPolygon(v, cell);
            out.polygon(screen.data(), static_cast<int>(screen.size()), mix(shade(c, stripe * grain), haze, fog));
        }
    }
}

// The rifle at the lower right, pulled back by the recoil, and its muzzle flash.
void paintRifle(DrawList& out, qel::Rect view, float recoil, float flash) {
    const float w = view.width, h = view.height;
    const float s = h / 720;
    // Held low at the right, its barrel towards the middle of the view; the recoil pushes it back.
    const qel::Vec2 o{view.x + w - 210 * s + recoil * 22 * s, view.y + h + 10 * s + recoil * 26 * s};
    // The rifle is drawn in units of a view 720 pixels high, measured from a point near the lower
    // right corner, with negative y going up. The recoil moves that point, and the whole rifle
    // with it.
    auto at = [&](float x, float y) { return qel::Vec2{o.x + x * s, o.y + y * s}; };
    const qel::Color steel{0.16f, 0.17f, 0.19f, 1}, light{0.36f, 0.38f, 0.42f, 1}, wood{0.45f, 0.28f, 0.14f, 1};
    const qel::Vec2 stock[5] = {at(60, -30), at(150, -90), at(230, -70), at(230, 20), at(90, 20)};
    out.polygon(stock, 5, wood);
    const qel::Vec2 body[4] = {at(-30, -80), at(90, -140), at(120, -100), at(0, -40)};
    out.polygon(body, 4, steel);
    const qel::Vec2 barrel[4] = {at(-150, -150), at(-20, -108), at(-10, -92), at(-142, -136)};
    out.polygon(barrel, 4, steel);
    out.line(at(-146, -147), at(-16, -104), 2 * s, light);
    const qel::Vec2 scope[4] = {at(-40, -150), at(70, -186), at(86, -160), at(-24, -124)};
    out.polygon(scope, 4, light);
    disc(out, at(-32, -137), 12 * s, 12 * s, {0.1f, 0.12f, 0.16f, 1}, 14);
    if (flash <= 0) return;
    // The muzzle. Without recoil this is 362 units left of the view's right edge and 136 above its
    // bottom, the same figures paint uses to start the tracer; the two must be changed together.
    const qel::Vec2 tip = at(-152, -146);
    const float r = (36 + 26 * flash) * s;
    disc(out, tip, r * 1.6f, r * 1.2f, {1, 0.8f, 0.3f, 0.35f * flash}, 20);
    std::vector<qel::Vec2> star;
    for (int i = 0; i < 16; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / 16 - 0.6f;
        // Even points lie on the outer radius and odd ones at 0.35 of it, which makes a star of
        // eight rays.
        const float rr = i % 2 == 0 ? r : r * 0.35f;
        star.push_back({tip.x + rr * std::cos(a), tip.y + rr * std::sin(a)});
    }
    // The star as triangles from its middle (it is not convex).
    for (int i = 0; i < 16; ++i) out.triangle(tip, star[static_cast<std::size_t>(i)], star[static_cast<std::size_t>((i + 1) % 16)], {1, 0.95f, 0.7f, flash});
}

void paintSight(DrawList& out, float w, float h, qel::Vec2 c, const qel::SniperGun* gun, float flash) {
    const qel::Color ink{0.05f, 0.05f, 0.05f, 0.9f};
    // With no gun, or one that is not zoomed, the plain crosshair further down is drawn instead.
    if (gun && gun->zoomStep() > 0) {
        // Scope: black outside a circle, a fine cross inside it; a shot's flash lights its rim.
        const float r = h * 0.45f, far = std::sqrt(w * w + h * h);
        const int n = 48;
        for (int i = 0; i < n; ++i) {
            // The black is built from 48 quads around the circle, each reaching out by the view's
            // whole diagonal, so the corners are covered: in a 1280 by 720 view they are 734
            // pixels from the centre and the quads reach 1468.
            const float a0 = 2 * kPi * static_cast<float>(i) / n, a1 = 2 * kPi * static_cast<float>(i + 1) / n;
            const qel::Vec2 q[4] = {{c.x + r * std::cos(a0), c.y + r * std::sin(a0)},
                                    {c.x + far * std::cos(a0), c.y + far * std::sin(a0)},
                                    {c.x + far * std::cos(a1), c.y + far * std::sin(a1)},
                                    {c.x + r * std::cos(a1), c.y + r * std::sin(a1)}};
            out.polygon(q, 4, qel::Color::black());
            if (flash > 0) {
                // The flash fills a thin ring between 0.93 of the radius and the edge, reusing the
                // two inner corners of the black quad.
                const float rr = r * 0.93f;
                const qel::Vec2 g[4] = {{c.x + rr * std::cos(a0), c.y + rr * std::sin(a0)}, q[0], q[3],
                                        {c.x + rr * std::cos(a1), c.y + rr * std::sin(a1)}};
                out.polygon(g, 4, {1, 0.85f, 0.5f, 0.6f * flash});
            }
        }
        out.line({c.x - r, c.y}, {c.x + r, c.y}, 2, ink);
        out.line({c.x, c.y - r}, {c.x, c.y + r}, 2, ink);
        // Four short marks below the centre, the last at 0.6 of the scope's radius.
        for (int k = 1; k <= 4; ++k) {
            const float d = r * 0.15f * static_cast<float>(k);
            out.line({c.x - 6, c.y + d}, {c.x + 6, c.y + d}, 2, ink);
        }
        return;
    }
    const float s = h * 0.025f, gap = h * 0.008f;
    const qel::Color white{1, 1, 1, 0.9f};
    // Two passes: a dark stroke four pixels wide, then a white one of two pixels over it, so the
    // cross has an outline and shows on bright and dark backgrounds.
    for (int pass = 0; pass < 2; ++pass) {
        const qel::Color col = pass == 0 ? ink : white;
        const float wd = pass == 0 ? 4.0f : 2.0f;
        out.line({c.x - s, c.y}, {c.x - gap, c.y}, wd, col);
        out.line({c.x + gap, c.y}, {c.x + s, c.y}, wd, col);
        out.line({c.x, c.y - s}, {c.x, c.y - gap}, wd, col);
        out.line({c.x, c.y + gap}, {c.x, c.y + s}, wd, col);
    }
}

// The marker a hit shows at the crosshair: four strokes pointing at it.
void paintHitMarker(DrawList& out, qel::Vec2 c, float h, float strength) {
    // The strokes leave the centre free: in a view 720 high they run from about 13 to 29 pixels
    // away on each axis.
    const float a = h * 0.018f, b = h * 0.04f;
    const qel::Color col{1, 1, 1, strength};
    for (const auto& [sx, sy] : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}}) {
        out.line({c.x + sx * a, c.y + sy * a}, {c.x + sx * b, c.y + sy * b}, std::max(2.0f, h * 0.005f), col);
    }
}


}  // namespace

// Camera space has x to the right, y up and z forward. Only the eye's position and rotation count,
// so distances keep their size in metres.
qel::Vec3 WorldPainter::View::toCamera(qel::Vec3 world) const { return rotation.inverse().rotate(world - eye); }

// The argument is in camera space and its z must be positive; callers compare it with kNear first.
// Screen y grows downwards, hence the minus: with centre 640, 360 and focal 600, the point (1, 1,
// 10) lands at 700, 300.
qel::Vec2 WorldPainter::View::project(qel::Vec3 p) const { return {cx + p.x * focal / p.z, cy - p.y * focal / p.z}; }

// Events are found by comparing the engine's objects with what the last call stored, so this must
// run once in each paint, before anything there reads the clock, the bursts or the walkers.
void WorldPainter::trackBreaks() {
    qel::Engine& engine = qel::Engine::instance();
    // Only a screen with a first-person rig has a world: elsewhere (menus, the splash, whose controller
    // carries the camera's tag for the native panels) nothing is tracked or painted.
    if (!engine.findObjectOfType<qel::FirstPersonRig>()) {
        // Dropping the remembered objects keeps the next world from being compared with the last
        // one. lastReal_ is still updated, so time spent in a menu is not added to the effects'
        // clock.
        seen_.clear();
        walkers_.clear();
        rig_ = nullptr;
        bursts_.clear();
        shots_ = 0;
        lastReal_ = engine.realTime();
        return;
    }
    const double real = engine.realTime();
    // The last kill's slow motion, as long as the render settings show it.
    const bool slow = qel::RenderSettings::slowMotionElapsed() >= 0;
    // A negative lastReal_ means there is no earlier reading, and a real time that jumps back adds
    // nothing, so clock_ never decreases here. A step of 0.1 seconds adds 0.03 in slow motion.
    if (lastReal_ >= 0 && real >= lastReal_) clock_ += (real - lastReal_) * (slow ? kSlowMotion : 1.0);
    lastReal_ = real;

    // Built afresh in each call, so targets that have gone are forgotten. The stored pointers
    // serve only as keys and are not followed.
    std::map<const qel::BreakableTarget*, bool> seen;
    for (const qel::BreakableTarget* t : engine.findObjectsOfType<qel::BreakableTarget>(true)) {
        const auto it = seen_.find(t);
        // Only the change from whole to broken counts. A target already broken when first seen
        // makes no burst, and one that stays broken does not burst again.
        if (t->broken() && it != seen_.end() && !it->second) {
            const auto* r = t->gameObject().getComponent<qel::MeshRenderer>();
            const auto* s = t->gameObject().getComponent<qel::SphereCollider>();
            const qel::Vec3 at = s ? s->worldCenter() : t->transform().position();
            bursts_.push_back({at, r ? colorOf(*r) : qel::Color::white(), clock_, t->points});
            // Remembers the latest break; during the slow motion, paint moves the eye towards this
            // point.
            finalShotAt_ = at;
        }
        seen[t] = t->broken();
    }
    seen_ = std::move(seen);
    // Characters walk (their limbs swing by the way they went) and burst where they go (a kill).
    std::map<const qel::CharacterController*, Walker> walkers;
    const qel::FirstPersonRig* rig = engine.findObjectOfType<qel::FirstPersonRig>();
    for (const qel::CharacterController* cc : engine.findObjectsOfType<qel::CharacterController>()) {
        const qel::Vec3 at = cc->transform().transformPoint(cc->center);
        Walker w{at, 0, 0};
        if (const auto it = walkers_.find(cc); it != walkers_.end()) {
            // Only movement over the ground counts, so falling or jumping does not move the legs.
            const float moved = qel::Vec3{at.x - it->second.at.x, 0, at.z - it->second.at.z}.length();
            // The stride follows the distance walked, not the time, and tall figures take slower
            // steps: half a metre at a height of 1.75 adds 1 radian.
            w.stride = it->second.stride + moved * 3.5f / std::max(0.5f, cc->height);
            // The swing builds up by 0.1 per call to at most 0.7 radians and dies down by 0.05 per
            // call, so limbs ease into and out of a walk instead of snapping.
            w.swing = moved > 1e-3f ? std::min(0.7f, it->second.swing + 0.1f) : std::max(0.0f, it->second.swing - 0.05f);
        }
        walkers[cc] = w;
    }
    // Characters that vanish while the rig stays the same have been killed. When the rig has
    // changed, so has the world, and its old characters must not all burst. Zero points means that
    // no score rises.
    if (rig == rig_) {
        for (const auto& [cc, w] : walkers_) {
            if (!walkers.count(cc)) bursts_.push_back({w.at, {0.55f, 0.08f, 0.06f, 1}, clock_, 0});
        }
    }
    walkers_ = std::move(walkers);
    rig_ = rig;
    // A burst is kept for the longer of the two times, since the rising score outlasts the flying
    // pieces.
    std::erase_if(bursts_, [this](const Burst& b) { return clock_ - b.start > std::max(kBurstSeconds, kPopupSeconds) || clock_ < b.start; });

    if (const qel::SniperGun* gun = engine.findObjectOfType<qel::SniperGun>()) {
        if (gun->shotsFired() != shots_) {
            // A count that has grown means a shot since the last call; several in between show as
            // one, the latest. A count that has dropped is taken over without any effect.
            if (gun->shotsFired() > shots_) {
                shotAt_ = clock_;
                shotPoint_ = gun->lastShotPoint();
                shotHit_ = gun->lastShotHit();
                if (shotHit_) hitAt_ = clock_;
            }
            shots_ = gun->shotsFired();
        }
    } else {
        // With no gun the count starts again from zero, so the first shot of the next gun is
        // noticed.
        shots_ = 0;
    }
}

// The plain camera, without the kick and the slow-motion approach that paint adds, centred on the
// layout area instead of a view given by the caller. Empty when there is no rig or no tagged
// camera.
std::optional<WorldPainter::View> WorldPainter::cameraView(float width, float height) {
    qel::Engine& engine = qel::Engine::instance();
    const qel::FirstPersonRig* rig = engine.findObjectOfType<qel::FirstPersonRig>();
    const qel::GameObject* camera = rig ? engine.findWithTag("MainCamera") : nullptr;
    if (!camera) return std::nullopt;
    const qel::Rect area = qel::LayoutArea::root({width, height});
    View v;
    v.eye = camera->transform().position();
    v.rotation = camera->transform().rotation();
    v.cx = area.x + area.width * 0.5f;
    v.cy = area.y + area.height * 0.5f;
    // Half the height over the tangent of half the vertical angle; dividing by 360 both halves the
    // degrees and helps turn them into radians. 60 degrees at a height of 720 gives about 624. The
    // clamp keeps the tangent away from zero and from its pole at 90 degrees.
    v.focal = area.height * 0.5f / std::tan(std::clamp(rig->fieldOfView, 1.0f, 170.0f) * kPi / 360.0f);
    return v;
}

// The muzzle flash and tracer are shorter than the hit marker, so the longer limits cover them.
// The clock moves only in trackBreaks: without further paints the answer stays as it is.
bool WorldPainter::animating() const {
    return !bursts_.empty() || clock_ - shotAt_ < std::max(kRecoilSeconds, kMarkerSeconds);
}

bool WorldPainter::paint(DrawList& out, float width, float height) { return paint(out, width, height, {0, 0, width, height}); }

// Returns false with nothing drawn when there is no rig or camera. Rising scores are only
// collected in popups_, with position, points, size and fade, and are not drawn here.
bool WorldPainter::paint(DrawList& out, float screenWidth, float screenHeight, qel::Rect view) {
    qel::Engine& engine = qel::Engine::instance();
    // Runs before the camera check, so that leaving the world also clears the stored state.
    trackBreaks();
    popups_.clear();
    const qel::FirstPersonRig* rig = engine.findObjectOfType<qel::FirstPersonRig>();
    qel::GameObject* camera = rig ? engine.findWithTag("MainCamera") : nullptr;
    if (!camera) return false;
    const qel::SniperGun* gun = engine.findObjectOfType<qel::SniperGun>();
    const float fov = rig ? rig->fieldOfView : 60.0f;
    View v;
    v.eye = camera->transform().position();
    v.rotation = camera->transform().rotation();
    // The shot's kick: the view lifts and settles.
    const float sinceShot = static_cast<float>(clock_ - shotAt_);
    // Falls from 1 at the shot to 0 after 0.18 seconds, and stays 0 for times outside that span.
    const float recoil = sinceShot >= 0 && sinceShot < kRecoilSeconds ? 1 - sinceShot / static_cast<float>(kRecoilSeconds) : 0;
    // Multiplied on the right, so the tilt is about the camera's own sideways axis, whichever way
    // it faces. The square makes it settle softly: 1.4 degrees at the shot, 0.35 at half time.
    if (recoil > 0) v.rotation = v.rotation * qel::Quat::angleAxis(-1.4f * recoil * recoil, {1, 0, 0});
    // The last kill in slow motion: the view closes in on it.
    const double since = qel::RenderSettings::slowMotionElapsed();
    if (since >= 0) {
        const float t = static_cast<float>(std::min(1.0, since / 1.5));
        // Only the eye moves; the direction of view stays. The approach slows towards its end: 30
        // percent of the way at t = 0.5 and at most 40 percent, so the eye does not reach the
        // target.
        v.eye = v.eye + (finalShotAt_ - v.eye) * (0.4f * (1 - (1 - t) * (1 - t)));
    }
    const float width = view.width, height = view.height;
    v.cx = view.x + width * 0.5f;
    v.cy = view.y + height * 0.5f;
    v.focal = height * 0.5f / std::tan(std::clamp(fov, 1.0f, 170.0f) * kPi / 360.0f);

    // The horizon: where a far point straight ahead at eye height lands.
    const qel::Vec3 fwd = v.rotation.rotate({0, 0, 1});
    const qel::Vec3 ahead = v.toCamera(v.eye + qel::Vec3{fwd.x, 0, fwd.z}.normalized() * 1000.0f);
    // Looking almost straight up or down, the far point is not in front of the camera. The horizon
    // then goes to the view's bottom (all sky) or its top (no sky). The view's top is subtracted
    // because paintSky counts from there.
    const float horizon = (ahead.z > kNear ? v.project(ahead).y : (fwd.y > 0 ? view.y + height : view.y)) - view.y;
    // Zero when facing along z and growing towards x, in degrees, as paintSky expects.
    const float yaw = std::atan2(fwd.x, fwd.z) * 180 / kPi;
    paintSky(out, view, horizon, yaw, fov);

    std::vector<Item> items;
    for (const qel::MeshRenderer* r : engine.findObjectsOfType<qel::MeshRenderer>()) {
        if (!r->enabled()) continue;
        const qel::GameObject& o = r->gameObject();
        float depth = 0;
        if (const auto* box = o.getComponent<qel::BoxCollider>()) {
            if (r->material && r->material->name == "Ground") {
                // Painted at once instead of being sorted, so the ground lies under the shadows
                // and objects, which are added after this loop.
                paintGround(out, v, *box, o, colorOf(*r));
                continue;
            }
            const qel::Vec3 h = box->size * 0.5f;
            for (int i = 0; i < 8; ++i) {
                // The three bits of i choose the sides: i = 5 is +x, -y, +z. The farthest of the
                // eight corners gives the box's depth.
                const qel::Vec3 p = o.transform().transformPoint(box->center + qel::Vec3{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
                depth = std::max(depth, (p - v.eye).length());
            }
        } else if (const auto* s = o.getComponent<qel::SphereCollider>()) {
            depth = (s->worldCenter() - v.eye).length() + s->radius;
        } else if (sized(r->size) && !o.getComponent<qel::CharacterController>()) {
            depth = (o.transform().position() - v.eye).length() + r->size.length() * 0.5f;
        } else {
            // Either there is no shape to draw, or it is a character without a collider of these
            // kinds, which the next loop adds with its controller.
            continue;
        }
        items.push_back({depth, &o, r});
    }
    for (const qel::CharacterController* cc : engine.findObjectsOfType<qel::CharacterController>()) {
        if (!cc->enabled()) continue;
        items.push_back({(cc->transform().transformPoint(cc->center) - v.eye).length() + cc->radius, &cc->gameObject(),
                         cc->gameObject().getComponent<qel::MeshRenderer>(), cc});
    }
    // The targets' shadows lie on the ground, under everything standing on it; their stands go with them.
    struct Stand {
        float depth;
        qel::Vec3 at;
        float radius;
    };
    std::vector<Stand> stands;
    for (const qel::BreakableTarget* t : engine.findObjectsOfType<qel::BreakableTarget>()) {
        const auto* s = t->gameObject().getComponent<qel::SphereCollider>();
        if (!s) continue;
        const qel::Vec3 c = s->worldCenter();
        // A broken target that is still listed keeps its stand but casts no shadow.
        if (!t->broken()) groundDisc(out, v, {c.x, 0.01f, c.z}, s->radius * 1.1f, {0, 0, 0, 0.28f});
        // The extra centimetre puts the stand just behind its own target in the order, so the
        // target covers the top of the post.
        stands.push_back({(c - v.eye).length() + s->radius + 0.01f, c, s->radius});
    }
    // Stable, so that things at equal depth keep the order they were found in.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
    std::sort(stands.begin(), stands.end(), [](const Stand& a, const Stand& b) { return a.depth > b.depth; });
    std::size_t nextStand = 0;
    for (const Item& it : items) {
        // Merges two lists that are both sorted from far to near. With items at 12 and 8 and a
        // stand at 10.01, the order is 12, 10.01, 8. Both lists must use the same measure of depth
        // for this to work.
        while (nextStand < stands.size() && stands[nextStand].depth >= it.depth) {
            paintStand(out, v, stands[nextStand].at, stands[nextStand].radius);
            ++nextStand;
        }
        const qel::Color c = it.renderer ? colorOf(*it.renderer) : qel::Color{0.35f, 0.4f, 0.25f, 1};
        const qel::Transform& t = it.object->transform();
        // Far things fade into the haze of the horizon.
        auto hazed = [&](qel::Vec3 at) { return mix(c, skyLow(skyTop()), std::clamp((at - v.eye).length() / kFog, 0.0f, 0.5f)); };
        const bool crate = it.renderer && it.renderer->material && it.renderer->material->name == "Crate";
        if (it.character) {
            // trackBreaks has just recorded the characters it found; one without an entry stands
            // still.
            const auto walk = walkers_.find(it.character);
            paintFigure(out, v, *it.character, hazed(t.position()), walk != walkers_.end() ? walk->second.stride : 0,
                        walk != walkers_.end() ? walk->second.swing : 0);
        } else if (const auto* box = it.object->getComponent<qel::BoxCollider>()) {
            paintBox(out, v, t, box->center, box->size, hazed(t.transformPoint(box->center)), crate);
        } else if (const auto* s = it.object->getComponent<qel::SphereCollider>()) {
            // The transformed x axis minus the position leaves the object's scale along x, which
            // stands for all directions: an object scaled by 2 gets a length of 2 and twice the
            // radius.
            const qel::Vec3 scale = t.transformPoint(qel::Vec3{1, 0, 0}) - t.position();
            paintSphere(out, v, s->worldCenter(), s->radius * scale.length(), it.renderer->mesh, c);
        } else if (it.renderer->mesh == qel::MeshRenderer::Mesh::Box) {
            paintBox(out, v, t, {}, it.renderer->size, hazed(t.position()), crate);
        } else {
            const qel::Vec3 scale = t.transformPoint(qel::Vec3{1, 0, 0}) - t.position();
            paintSphere(out, v, t.position(), it.renderer->size.x * 0.5f * scale.length(), it.renderer->mesh, c);
        }
    }
    // Stands nearer than the last item, or all of them when there are no items.
    for (; nextStand < stands.size(); ++nextStand) paintStand(out, v, stands[nextStand].at, stands[nextStand].radius);

    // Pieces fly out and fall for a moment where a target broke, and the score it brought rises there.
    for (const Burst& b : bursts_) {
        const float t = static_cast<float>(clock_ - b.start);
        // Needed because bursts stay in the list for 0.9 seconds while the pieces last only 0.6.
        if (t <= kBurstSeconds) {
            for (int k = 0; k < 12; ++k) {
                const float a = 2 * kPi * static_cast<float>(k) / 12.0f;
                const float speed = 2.0f + 1.2f * hash01(k, 1);
                // Twelve directions 30 degrees apart, pulled down by 4 t squared. A piece sent
                // straight up at speed 2 is 0.24 metres above its start after 0.3 seconds and 0.24
                // below it after 0.6.
                const qel::Vec3 at = b.at + qel::Vec3{std::cos(a) * speed * t, std::sin(a) * speed * t - 4.0f * t * t, 0.5f * hash01(k, 2) * t};
                const qel::Vec3 cam = v.toCamera(at);
                if (cam.z < kNear) continue;
                const qel::Vec2 p = v.project(cam);
                const float s = 0.12f * v.focal / cam.z;
                out.triangle({p.x - s, p.y + s}, {p.x + s, p.y + s * 0.5f}, {p.x, p.y - s},
                             b.color.withAlpha(1.0f - t / static_cast<float>(kBurstSeconds)));
            }
            // A ring of juice or glass spreading out.
            const qel::Vec3 cam = v.toCamera(b.at);
            if (cam.z > kNear) {
                const qel::Vec2 p = v.project(cam);
                // In metres the ring grows from about 0.08 to 0.4 during the burst.
                const float r = (0.3f + 2.2f * t) * v.focal / cam.z * 0.25f;
                const float fade = 1 - t / static_cast<float>(kBurstSeconds);
                disc(out, p, r, r, mix(b.color, qel::Color::white(), 0.5f).withAlpha(0.35f * fade), 20);
            }
        }
        if (b.points > 0 && t <= kPopupSeconds) {
            const qel::Vec3 cam = v.toCamera(b.at + qel::Vec3{0, 0.5f + 0.9f * t, 0});
            if (cam.z > kNear) {
                // Full strength for the first two thirds, until 0.6 seconds, then down to nothing
                // at 0.9.
                const float fade = std::min(1.0f, 3 * (1 - t / static_cast<float>(kPopupSeconds)));
                popups_.push_back({v.project(cam), b.points, height * 0.06f, fade});
            }
        }
    }

    const qel::Vec2 centre{v.cx, v.cy};
    const bool overlay = qel::HeadsUpDisplay::showOverlay;
    const float flash = sinceShot >= 0 && sinceShot < kFlashSeconds ? 1 - sinceShot / static_cast<float>(kFlashSeconds) : 0;
    // The tracer from the muzzle to where the bullet went, in its first moments.
    if (sinceShot >= 0 && sinceShot < 0.12f) {
        const qel::Vec3 cam = v.toCamera(shotPoint_);
        if (cam.z > kNear) {
            const qel::Vec2 end = v.project(cam);
            // Through the scope the rifle is not drawn, so the tracer comes from the bottom middle
            // of the view; otherwise it comes from the resting muzzle of paintRifle.
            const qel::Vec2 start = gun && gun->zoomStep() > 0 ? qel::Vec2{centre.x, view.y + height}
                                                               : qel::Vec2{view.x + width - 362 * height / 720, view.y + height - 136 * height / 720};
            const float fade = 1 - sinceShot / 0.12f;
            // Begins 15 percent of the way along, leaving a gap in front of the muzzle.
            out.line(start + (end - start) * 0.15f, end, std::max(1.5f, height * 0.004f), {1, 0.95f, 0.7f, 0.7f * fade});
            // A shot that hit no target raises a small puff of dust where it landed, which widens
            // as it fades.
            if (!shotHit_) disc(out, end, height * 0.012f * (1 + 4 * sinceShot), height * 0.008f * (1 + 4 * sinceShot), {0.6f, 0.5f, 0.35f, 0.6f * fade}, 12);
        }
    }
    if (overlay && !(gun && gun->zoomStep() > 0)) paintRifle(out, view, recoil, flash);
    if (overlay) paintSight(out, width, height, centre, gun, flash);
    const float sinceHit = static_cast<float>(clock_ - hitAt_);
    if (sinceHit >= 0 && sinceHit < kMarkerSeconds) paintHitMarker(out, centre, height, 1 - sinceHit / static_cast<float>(kMarkerSeconds));

    // Cinema bars while the last kill plays in slow motion.
    if (since >= 0) {
        // The bars slide in to 9 percent of the height each and then stay.
        const float bar = height * 0.09f * static_cast<float>(std::min(1.0, since / 0.25));
        out.fill({view.x, view.y, width, bar}, qel::Color::black());
        out.fill({view.x, view.y + height - bar, width, bar}, qel::Color::black());
    }
    // Outside the view (the banners' bands, the letterbox) the screen is black: nothing of the world
    // reaches past the banners or beside them.
    const float right = view.x + width, bottom = view.y + height;
    // These four fills must come last: the clipper lets shapes run well past the view, and the
    // scope's black and the clouds do too. When the view is the whole screen they have no area.
    out.fill({0, 0, screenWidth, view.y}, qel::Color::black());
    out.fill({0, bottom, screenWidth, screenHeight - bottom}, qel::Color::black());
    out.fill({0, view.y, view.x, height}, qel::Color::black());
    out.fill({right, view.y, screenWidth - right, height}, qel::Color::black());
    return true;
}

}  // namespace app
