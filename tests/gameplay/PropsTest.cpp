// The scene props: carousels, the bobbing mover, rotators, water, the bullet at the glass, the fading body.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "gameplay/Bullet_Anim.h"
#include "gameplay/DestroyObject.h"
#include "gameplay/Move_UpDown.h"
#include "gameplay/Rotators.h"
#include "gameplay/Water_Movement.h"
#include "gameplay/weapontoggler.h"
#include "platform/anim/Animation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Time.h"
#include "tests/support/EngineHarness.h"

namespace {

using qel::Quat;
using qel::Vec3;

// Writes one digit per icon in order, 1 for active, so "100" means that only the first of three
// shows. It is a template because the two carousels are separate types with three and four icons.
template <class Carousel>
std::string shown(Carousel& c) {
    std::string s;
    for (qel::GameObject* icon : c.icons) s += icon->activeSelf() ? "1" : "0";
    return s;
}

TEST(Props, CarouselsWrapAtBothEnds) {
    qeltest::EngineHarness h;
    auto& three = qel::engine().create("Weapons").addComponent<weapontoggler>();
    auto& four = qel::engine().create("Scopes").addComponent<weapontoggler1>();
    // The icons are assigned before the first frame, after which only the first of each carousel
    // may be active.
    for (std::size_t k = 0; k < 3; ++k) three.icons[k] = &qel::engine().create("W" + std::to_string(k));
    for (std::size_t k = 0; k < 4; ++k) four.icons[k] = &qel::engine().create("S" + std::to_string(k));
    h.frame();
    EXPECT_EQ(shown(three), "100");
    EXPECT_EQ(shown(four), "1000");
    three.arrowbackward();
    EXPECT_EQ(shown(three), "001");
    three.arrowforward();
    EXPECT_EQ(shown(three), "100") << "forward from the last icon";
    four.arrowbackward();
    EXPECT_EQ(shown(four), "0001");
    EXPECT_EQ(four.i, 3);
    four.arrowforward();
    EXPECT_EQ(shown(four), "1000");
    bool logged = false;
    for (const auto& e : qel::Timeline::global().events()) logged = logged || e.str("text") == "i = 3";
    EXPECT_TRUE(logged);
}

// Height runs from a.y to b.y and back: 1 at the start, 3 after one second, 1 again after two. The
// samples at 0.5 and 1.5 s catch it halfway, at 2.
TEST(Props, MoverBobsBetweenItsHeightsOverItsOwnSpotOnceEveryTwoSecondsAtSpeed1_5) {
    qeltest::EngineHarness h(50);
    qel::GameObject& o = qel::engine().create("Pickup");
    o.transform().setPosition({4, 0, -3});
    auto& m = o.addComponent<Move_UpDown>();
    // Only the y of a and b may count. Their x and z lie far from the object's spot, so using them
    // would break the exact checks of x and z below.
    m.a = {100, 1, 100};
    m.b = {-100, 3, -100};
    m.speed = 1.5f;
    struct Sample {
        double at;
        float y;
    };
    for (Sample s : {Sample{0.5, 2}, Sample{1.0, 3}, Sample{1.5, 2}, Sample{2.0, 1}, Sample{3.0, 3}}) {
        // Time is a sum of 0.02 s frames and can fall a hair short of 0.5. Without the small
        // allowance such a sample would be taken one frame late.
        h.runUntil([&] { return qel::Time::time() >= s.at - 1e-9; }, 10);
        EXPECT_NEAR(o.transform().position().y, s.y, 1e-3f) << s.at;
        EXPECT_EQ(o.transform().position().x, 4);
        EXPECT_EQ(o.transform().position().z, -3);
    }
}

TEST(Props, RotatorsTurnAboutTheirAxesAtTheirRates) {
    qeltest::EngineHarness h(50);
    // Its rotate flag is left as it is by default, and it must not turn at all.
    auto& still = qel::engine().create("Still").addComponent<Rotator>();
    auto& spinning = qel::engine().create("Spinning").addComponent<Rotator>();
    spinning.rotate = true;
    auto& steady = qel::engine().create("Steady").addComponent<ObjectRotaion>();
    auto& perFrame = qel::engine().create("PerFrame").addComponent<rotation>();
    perFrame.speed = 2;
    auto& image = qel::engine().create("Image").addComponent<imagerotate>();
    image.speed = 90;
    h.runFor(1.0);
    EXPECT_EQ(still.transform().localRotation().eulerAngles(), (Vec3{}));
    EXPECT_NEAR(std::fmod(spinning.transform().localRotation().eulerAngles().z, 2.0f), 0.0f, 1e-3f) << "2 degrees a physics step";
    // One second holds 49 or 50 physics steps, depending on where the first one falls, so 98 and
    // 100 degrees both pass.
    EXPECT_NEAR(spinning.transform().localRotation().eulerAngles().z, 99, 1.01f) << "one step per 0.02 s";
    EXPECT_NEAR(steady.transform().localRotation().eulerAngles().y, 50, 0.01f);
    EXPECT_NEAR(perFrame.transform().localRotation().eulerAngles().y, 100, 0.01f) << "2 degrees a frame at 50 fps";
    EXPECT_NEAR(image.transform().localRotation().eulerAngles().z, 90, 0.01f);

    // A new speed or a slowed clock turns by the new angle from the next frame on.
    perFrame.speed = -1;
    image.speed = 45;
    // Half speed affects only what turns by game time. The per-frame one still makes 50 turns of
    // -1 degree, from 100 to 50, while the image adds 45 * 0.5 = 22.5 degrees.
    qel::engine().setTimeScale(0.5f);
    h.runFor(1.0);
    EXPECT_NEAR(perFrame.transform().localRotation().eulerAngles().y, 50, 0.01f);
    EXPECT_NEAR(image.transform().localRotation().eulerAngles().z, 90 + 22.5f, 0.01f);
}

// A spinner's turns are taken when its rotation is read: read every frame, or once at the end after a new
// speed, a slowed clock and the spinner itself gone, the rotation is the same to the bit.
TEST(Props, ASpinnerReadEveryFrameOrOnceEndsOnTheSameRotation) {
    qeltest::EngineHarness h(60);
    auto& watched = qel::engine().create("Watched").addComponent<imagerotate>();
    auto& unwatched = qel::engine().create("Unwatched").addComponent<imagerotate>();
    // The transforms are fetched now because the spinners are destroyed before the last reads,
    // while the objects that carry the transforms remain.
    qel::Transform& watchedTransform = watched.transform();
    qel::Transform& unwatchedTransform = unwatched.transform();
    for (imagerotate* r : {&watched, &unwatched}) r->speed = 30;
    // Only the watched rotation is read in each frame; the other spinner's turns stay pending
    // across the changes of speed and clock.
    const auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            h.frame();
            (void)watchedTransform.localRotation();
        }
    };
    run(200);
    for (imagerotate* r : {&watched, &unwatched}) r->speed = -12;
    run(50);
    qel::engine().setTimeScale(0.25f);
    run(50);
    qel::engine().destroy(watched);
    qel::engine().destroy(unwatched);  // settles what it left pending
    run(5);
    const Quat a = watchedTransform.localRotation();
    const Quat b = unwatchedTransform.localRotation();
    // Compares the bytes, so even a rounding difference fails. Taking the pending turns as one
    // large turn could pass a check with a tolerance but not this one.
    EXPECT_EQ(std::memcmp(&a, &b, sizeof(Quat)), 0);
    // 200 frames at 30 degrees a second give 100, 50 frames at -12 take off 10, and 50 more at
    // quarter speed take off 2.5, which leaves 87.5. The five frames after the spinners are gone
    // add nothing.
    EXPECT_NEAR(b.eulerAngles().z, 200.0f / 60 * 30 - 50.0f / 60 * 12 - 50.0f / 60 * 3, 0.05f);
}

TEST(Props, WaterScrollsWithGameTimeAndTheBulletFliesAtTheGlass) {
    qeltest::EngineHarness h(50);
    qel::GameObject& water = qel::engine().create("Water");
    auto& r = water.addComponent<qel::Renderer>();
    water.addComponent<Water_Movement>();
    qel::GameObject& glass = qel::engine().create("Glass");
    // The bullet is given no target by the test. The tag is in place before the flight component
    // is added, so it can be found however early it is looked up.
    glass.setTag("BreakableGlass");
    glass.transform().setPosition({0, 0, 10});
    qel::GameObject& carrier = qel::engine().create("Carrier");
    auto& flight = carrier.addComponent<Bullet_Anim>();
    flight.speed = 0.1f;
    h.runFor(2.0);
    // Both offsets move by -0.6 per second of game time, hence -1.2 after two seconds.
    EXPECT_NEAR(r.material->mainTextureOffset.x, -1.2f, 1e-4f);
    EXPECT_EQ(r.material->mainTextureOffset.x, r.material->mainTextureOffset.y);
    // 100 steps of 0.1 reach the glass at z 10; the tolerance allows for one step more or less.
    EXPECT_NEAR(carrier.transform().position().z, 10.0f, 0.11f) << "0.1 a frame for 100 frames";
}

TEST(Props, ABodyPlaysItsDeathSlowlyAndIsGoneAfterSixSeconds) {
    qeltest::EngineHarness h;
    qel::GameObject& body = qel::engine().create("DeadBody");
    auto& anim = body.addComponent<qel::Animation>();
    anim.AddClip("died", 10);
    anim.Play("died");
    body.addComponent<DestroyObject>();
    h.runFor(5.9);
    EXPECT_NE(qel::engine().find("DeadBody"), nullptr);
    // The clip runs at 0.3 of normal speed, so after 5.9 s it is only about 1.77 s into its 10. It
    // is read here because anim belongs to the body, which is gone after the next run.
    EXPECT_NEAR(anim["died"].time, 0.3f * 5.9f, 0.05f);
    h.runFor(0.2);
    EXPECT_EQ(qel::engine().find("DeadBody"), nullptr);
}

}  // namespace
