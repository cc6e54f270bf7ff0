// Euler angles back from rotations, and the interpolations the movers use.

#include <gtest/gtest.h>

#include "platform/engine/Math.h"

namespace {

using qel::Quat;
using qel::Vec3;

TEST(RotationMath, EulerAnglesGiveBackWhatEulerWasGiven) {
    for (Vec3 e : {Vec3{0, 0, 0}, Vec3{10, 20, 30}, Vec3{-45, 170, -60}, Vec3{80, -120, 5}, Vec3{0, 0, -45}}) {
        const Vec3 back = Quat::euler(e).eulerAngles();
        EXPECT_NEAR(back.x, e.x, 1e-3f);
        EXPECT_NEAR(back.y, e.y, 1e-3f);
        EXPECT_NEAR(back.z, e.z, 1e-3f);
    }
    // Straight down, yaw and roll cannot be told apart: all of it is yaw, the view the same.
    const Quat down = Quat::euler({90, 30, 0});
    const Vec3 f = Quat::euler(down.eulerAngles()).rotate(Vec3::forward());
    EXPECT_NEAR(f.y, -1, 1e-3f);
}

TEST(RotationMath, SlerpTakesTheShortArcAndLerpClampsItsFraction) {
    const Quat a = Quat::euler({0, 10, 0}), b = Quat::euler({0, 350, 0});
    EXPECT_NEAR(Quat::slerp(a, b, 0.5f).eulerAngles().y, 0, 1e-3f);
    EXPECT_NEAR(Quat::slerp(a, b, 2).eulerAngles().y, -10, 1e-3f);
    EXPECT_EQ(qel::lerp(Vec3{0, 0, 0}, Vec3{10, 0, 0}, 0.25f), (Vec3{2.5f, 0, 0}));
    EXPECT_EQ(qel::lerp(Vec3{0, 0, 0}, Vec3{10, 0, 0}, 3), (Vec3{10, 0, 0}));
}

}  // namespace
