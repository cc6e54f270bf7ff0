// Euler angles back from rotations, and the interpolations the movers use.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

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

// The product, however it is computed, is the textbook sum of products term by term, bit for bit: the
// turns frames keep (a prop's spin, a camera's roll) must not drift with the build.
TEST(RotationMath, ProductIsTheTermByTermSumBitForBit) {
    auto plain = [](Quat a, Quat b) {
        return Quat{a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                    a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    };
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1 << 24) * 4 - 2;
    };
    std::vector<Quat> qs = {Quat::identity(), Quat{0, 0, 0, 0}, Quat{-0.0f, 0, -0.0f, 1}, Quat{1e-30f, -1e30f, 3, 1e-45f}};
    for (int i = 0; i < 200; ++i) qs.push_back({next(), next(), next(), next()});
    for (const Quat& a : qs) {
        for (const Quat& b : qs) {
            const Quat got = a * b, want = plain(a, b);
            ASSERT_TRUE(qel::sameBits(got, want)) << a.x << "," << a.y << "," << a.z << "," << a.w << " * " << b.x << "," << b.y
                                                  << "," << b.z << "," << b.w;
        }
    }
}

TEST(RotationMath, SlerpTakesTheShortArcAndLerpClampsItsFraction) {
    const Quat a = Quat::euler({0, 10, 0}), b = Quat::euler({0, 350, 0});
    EXPECT_NEAR(Quat::slerp(a, b, 0.5f).eulerAngles().y, 0, 1e-3f);
    EXPECT_NEAR(Quat::slerp(a, b, 2).eulerAngles().y, -10, 1e-3f);
    EXPECT_EQ(qel::lerp(Vec3{0, 0, 0}, Vec3{10, 0, 0}, 0.25f), (Vec3{2.5f, 0, 0}));
    EXPECT_EQ(qel::lerp(Vec3{0, 0, 0}, Vec3{10, 0, 0}, 3), (Vec3{10, 0, 0}));
}

}  // namespace
