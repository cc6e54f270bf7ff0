/*
 * Fills the mission world in front of the player: ground, enemy spawners, trigger zones and moving
 * props. Small helpers place an object, give it a look or give it a collider, and these stay
 * separate so that a prop can be seen without being solid. Spawners hold inactive enemy templates
 * whose build callback equips a copy; when that copy dies, its death callback leaves a body and
 * destroys it. Trigger zones hold pointers to what they switch on, so a target is made before the
 * script that points to it.
 */
#include "scenes/MissionContent.h"

#include <string>

#include "gameplay/Bullet_Anim.h"
#include "gameplay/DestroyObject.h"
#include "gameplay/EdgeClimbTriggerActivate.h"
#include "gameplay/Enemy.h"
#include "gameplay/EnemyDead.h"
#include "gameplay/EnemySpawner1.h"
#include "gameplay/Move_UpDown.h"
#include "gameplay/Rotators.h"
#include "gameplay/Spawner.h"
#include "gameplay/Spawner1.h"
#include "gameplay/Water_Movement.h"
#include "gameplay/successout.h"
#include "gameplay/triggerattack.h"
#include "platform/anim/Animation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Renderer.h"
#include "platform/kits/Damageable.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Terrain.h"
#include "platform/ui/Color.h"

namespace scenes {

namespace {

using qel::Vec3;

// The position is local: relative to the parent if one is given, otherwise a place in the world.
qel::GameObject& place(const char* name, Vec3 at, qel::GameObject* parent = nullptr) {
    qel::GameObject& o = qel::engine().create(name, parent ? &parent->transform() : nullptr);
    o.transform().setLocalPosition(at);
    return o;
}

// How a prop looks: a box (or ball) of `size` in a colour; it has no collider of its own, so shots pass.
void look(qel::GameObject& o, Vec3 size, const char* name, float r, float g, float b, float a = 1,
          qel::MeshRenderer::Mesh mesh = qel::MeshRenderer::Mesh::Box) {
    auto& m = o.addComponent<qel::MeshRenderer>();
    m.mesh = mesh;
    m.size = size;
    m.material = std::make_shared<qel::Material>(qel::Material{name, r, g, b, a});
}

// Solid by default. With trigger set, the box reports who enters it and does not block the way.
qel::BoxCollider& box(qel::GameObject& o, Vec3 size, bool trigger = false) {
    auto& c = o.addComponent<qel::BoxCollider>();
    c.size = size;
    c.isTrigger = trigger;
    return c;
}

// The body an enemy leaves: its death played slowly, gone after a while.
void deadBody(Vec3 at) {
    // Called from inside an enemy's death callback, so the body is built later. The position is
    // captured by value because the enemy is gone by then.
    qel::engine().buildDeferred([at] {
        qel::GameObject& body = place("DeadBody", at);
        auto& anim = body.addComponent<qel::Animation>();
        // Added without the loop flag that Run and Idle have, so the death plays once. The clip
        // must be added before it can be played by name.
        anim.AddClip("died", 1.2f);
        anim.Play("died");
        body.addComponent<DestroyObject>();
    });
}

// An enemy template: tagged, inactive, copied by the spawners.
qel::GameObject& enemyTemplate(const char* name, const char* tag, qel::Color uniform) {
    // The template itself carries nothing but the Prefab; the parts of an enemy are put on the
    // root handed to build. The callback keeps name as a pointer, so pass a string literal or text
    // that lives as long.
    qel::GameObject& t = qel::engine().create(name);
    t.setTag(tag);
    t.setActive(false);
    t.addComponent<qel::Prefab>().build = [name, uniform](qel::GameObject& root) {
        // Drawn as a figure of the controller's height in its uniform's colour.
        root.addComponent<qel::MeshRenderer>().material = std::make_shared<qel::Material>(qel::Material{name, uniform.r, uniform.g, uniform.b, 1});
        auto& cc = root.addComponent<qel::CharacterController>();
        cc.height = 1.8f;
        cc.radius = 0.4f;
        // Half of the 1.8 height, which puts the feet at the object's origin, so an enemy placed
        // at y 0 stands on the ground.
        cc.center = {0, 0.9f, 0};
        auto& anim = root.addComponent<qel::Animation>();
        anim.AddClip("Run", 0.8f, true);
        anim.AddClip("Idle", 2.0f, true);
        root.addComponent<Enemy>();
        root.addComponent<EnemyDead>();
        // Refers to the enemy's own root, which also holds this component. The position is read
        // before destroy is called on it.
        root.addComponent<qel::Damageable>().onDeath = [&root](const qel::DeathMessage&) {
            deadBody(root.transform().position());
            qel::engine().destroy(root);
        };
    };
    return t;
}

}  // namespace

// Meant to run after the play screen is built, as buildMissionScreen does, so that the player is
// already there for the zones.
void buildMissionContent() {
    // The box is 1 high and centred at -0.5, so its top lies at y 0, the level the other heights
    // are measured from.
    qel::GameObject& terrain = place("Terrain", {0, -0.5f, 0});
    box(terrain, {400, 1, 400});
    terrain.addComponent<qel::Terrain>();

    // Enemies that walk in from the field ahead, and runners that drop in from above.
    auto& walkers = place("EnemySpawner", {0, 0, 25}).addComponent<Spawner1>();
    walkers.Objectman = &enemyTemplate("Enemy", "Enemy", {0.36f, 0.42f, 0.22f, 1});
    walkers.enemyCount = 3;
    walkers.radiun = 8;
    auto& droppers = place("DropSpawner", {0, 0, 40}).addComponent<Spawner>();
    droppers.Objectman = &enemyTemplate("Runner", "Runner", {0.6f, 0.26f, 0.16f, 1});
    droppers.enemyCount = 2;
    droppers.radiun = 10;
    qel::GameObject& presence = place("PresenceCheck", {0, 0, 25});
    presence.transform().setLocalScale({30, 1, 30});
    // Uses the same two templates as the spawners, so both spawners have to be set up before this
    // line.
    presence.addComponent<EnemySpawner1>().Objectman = {walkers.Objectman, droppers.Objectman};

    // Walking past the arming line opens the finish zone; reaching it counts as a kill.
    qel::GameObject& finish = place("FinishZone", {0, 1, 60});
    auto& finishShape = box(finish, {12, 4, 4}, true);
    // The object is active but its collider is off, so walking in does nothing until the arming
    // zone turns it on.
    finishShape.setEnabled(false);
    finish.addComponent<successout>();
    qel::GameObject& arming = place("ArmingZone", {0, 1, 30});
    box(arming, {24, 4, 2}, true);
    // Points at the collider, not the object, since the collider is what was switched off.
    arming.addComponent<EdgeClimbTriggerActivate>().triggerToActivate = &finishShape;
    qel::GameObject& fireZone = place("FireZone", {8, 1, 12});
    box(fireZone, {4, 4, 4}, true);
    // A child at local zero, so the fire stands in the middle of its zone and moves with it.
    qel::GameObject& fire = place("Fire", {0, 0, 0}, &fireZone);
    look(fire, {1.2f, 1.6f, 1.2f}, "Fire", 1.0f, 0.45f, 0.1f);
    fire.setActive(false);
    fireZone.addComponent<triggerattack>().fireset = &fire;

    // Props, each with a look of its own (what turns is drawn turning).
    qel::GameObject& pickup = place("Pickup", {-6, 1, 10});
    look(pickup, {0.5f, 0.5f, 0.5f}, "Pickup", 0.95f, 0.75f, 0.2f);
    pickup.addComponent<ObjectRotaion>();
    auto& bob = pickup.addComponent<Move_UpDown>();
    bob.a = {0, 0.6f, 0};
    bob.b = {0, 1.6f, 0};
    bob.speed = 1.5f;
    // The windmill's blades turn on a tower; the beacon turns on a pole; the wheel's spokes turn.
    look(place("WindmillTower", {-28, 3, 34.6f}), {1.2f, 6, 1.2f}, "Tower", 0.85f, 0.85f, 0.8f);
    // This object is one bar of the cross and the child is the other, turned a quarter about z, so
    // turning the parent turns both. The hub is at y 6, the top of the tower, and a 4.5 long arm
    // comes down to 1.5.
    qel::GameObject& mill = place("Windmill", {-28, 6, 34});
    look(mill, {9, 0.7f, 0.25f}, "Blade", 0.95f, 0.95f, 0.92f);
    qel::GameObject& blade = place("Blade", {0, 0, 0}, &mill);
    blade.transform().setLocalRotation(qel::Quat::angleAxis(90, {0, 0, 1}));
    look(blade, {9, 0.7f, 0.25f}, "Blade", 0.95f, 0.95f, 0.92f);
    auto& windmill = mill.addComponent<Rotator>();
    windmill.rotate = true;
    look(place("BeaconPole", {28, 1.8f, 40}), {0.3f, 3.6f, 0.3f}, "Pole", 0.4f, 0.4f, 0.42f);
    // Rests on its pole: the pole's top is at 1.8 + 1.8 = 3.6 and the beacon's underside at 4 -
    // 0.4 = 3.6.
    qel::GameObject& beacon = place("Beacon", {28, 4, 40});
    look(beacon, {0.9f, 0.8f, 0.5f}, "Beacon", 0.95f, 0.25f, 0.15f);
    beacon.addComponent<rotation>().speed = 2;
    qel::GameObject& sign = place("Sign", {-12, 2, 20});
    look(sign, {2.4f, 1.2f, 0.12f}, "Sign", 0.62f, 0.45f, 0.25f);
    sign.addComponent<rotation1>().speed = 0.5f;
    // Two crossed bars again, the second a child of the first. The centre at y 1 less half of 1.9
    // leaves the ends 0.05 above the ground.
    qel::GameObject& wheel = place("Wheel", {12, 1, 22});
    look(wheel, {1.9f, 0.22f, 0.22f}, "Spoke", 0.3f, 0.3f, 0.32f);
    qel::GameObject& spoke = place("Spoke", {0, 0, 0}, &wheel);
    spoke.transform().setLocalRotation(qel::Quat::angleAxis(90, {0, 0, 1}));
    look(spoke, {1.9f, 0.22f, 0.22f}, "Spoke", 0.3f, 0.3f, 0.32f);
    wheel.addComponent<rotation2>().speed = 1;
    qel::GameObject& water = place("Water", {0, -0.45f, 90});
    // The water has a plain Renderer besides the MeshRenderer that look adds, and the materials of
    // both are named "Water".
    water.addComponent<qel::Renderer>().material->name = "Water";
    look(water, {200, 0.1f, 40}, "Water", 0.2f, 0.45f, 0.75f);
    water.addComponent<Water_Movement>();
    qel::GameObject& glass = place("GlassTarget", {15, 2, 50});
    glass.setTag("BreakableGlass");
    look(glass, {1.2f, 1.6f, 0.08f}, "Glass", 0.7f, 0.9f, 1.0f, 0.5f);
    qel::GameObject& carrier = place("FlyingBullet", {15, 2, 20});
    auto& flight = carrier.addComponent<Bullet_Anim>();
    flight.speed = 0.02f;
    flight.speedbullet = 0.01f;
    // The bullet is a child set 0.5 ahead of its carrier, so it travels with the carrier as well
    // as by any motion of its own.
    flight.bullet = &place("Bullet", {0, 0, 0.5f}, &carrier);
    look(*flight.bullet, {0.1f, 0.1f, 0.35f}, "Brass", 0.85f, 0.65f, 0.25f);
}

}  // namespace scenes
