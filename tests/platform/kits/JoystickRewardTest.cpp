// The virtual joystick's buttons and its silence while hidden; the daily-reward panel's day rules; a
// prefab copy's tag and scale.

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Prefab.h"
#include "platform/input/Input.h"
#include "platform/kits/DailyRewardPanel.h"
#include "platform/kits/VirtualJoystick.h"
#include "platform/settings/Settings.h"
#include "platform/ui/RectLayout.h"
#include "tests/support/EngineHarness.h"

namespace {

TEST(VirtualJoystickTest, ButtonsAreDownForOneFrameAndAHiddenJoystickReadsNothing) {
    qeltest::EngineHarness h;
    qel::GameObject& group = qel::engine().create("Controls");
    auto& js = group.addComponent<qel::VirtualJoystick>();
    // The button answers to press("Fire1") and also to the listed key. Both routes are tried
    // below.
    js.buttons.push_back({"Fire1", {qel::KeyCode::LeftControl}});
    qel::GameObject& pad = qel::engine().create("Pad", &group.transform());
    pad.addComponent<qel::RectLayout>().place(qel::Anchor::TopLeft, {0, 0, 1280, 720});
    js.pads.push_back({&pad, "Mouse X", "Mouse Y"});
    // Like a key, a press is seen in the next frame and lasts for that frame alone.
    js.press("Fire1");
    h.frame();
    EXPECT_TRUE(js.GetButtonDown("Fire1"));
    h.frame();
    EXPECT_FALSE(js.GetButtonDown("Fire1"));
    qel::Input::setKey(qel::KeyCode::LeftControl, true);
    h.frame();
    EXPECT_TRUE(js.GetButtonDown("Fire1"));
    EXPECT_FALSE(js.GetButtonDown("Fire2")) << "no such button";

    qel::Input::beginTouch(0, {100, 100});
    // The touch has to begin inside the pad in a frame of its own. Otherwise the 50-unit move that
    // follows would not be a drag, and a zero axis would prove nothing about hiding.
    h.frame();
    qel::Input::moveTouch(0, {150, 100});
    // Hidden before the frame that would deliver both the drag and the press, so each of them must
    // read as nothing.
    group.setActive(false);
    js.press("Fire1");
    h.frame();
    EXPECT_EQ(js.GetAxis("Mouse X"), 0);
    EXPECT_FALSE(js.GetButtonDown("Fire1"));
}

TEST(DailyRewardPanelTest, OneClaimPerDayAndAStreakThatRunsOutOfAmountsKeepsTheLast) {
    qeltest::EngineHarness h;
    qel::Settings::setStore(nullptr);
    long day = 100;
    qel::DailyRewardPanel::today = [&day] { return day; };
    auto& p = qel::engine().create("Panel").addComponent<qel::DailyRewardPanel>();
    p.rewards = {10, 20};
    std::vector<int> granted;
    p.onGranted = [&granted](int a) { granted.push_back(a); };
    // Day 100 pays 10, and its repeat is refused. Day 101 pays 20; days 102 and 103 run past the
    // two amounts and keep paying the last one, 20. Day 110 breaks the chain, so the streak
    // restarts at 1 and pays 10. Six calls give five grants.
    for (long d : {100L, 100L, 101L, 102L, 103L, 110L}) {
        day = d;
        p.Claim();
    }
    EXPECT_EQ(granted, (std::vector<int>{10, 20, 20, 20, 10}));
    EXPECT_EQ(qel::Settings::GetInt("DailyRewardStreak"), 1);
    p.rewards.clear();
    // A new day, so the claim is not refused as a repeat. The callback still runs, with 0.
    day = 111;
    EXPECT_TRUE(p.Claim());
    EXPECT_EQ(granted.back(), 0) << "no amounts: nothing worth granting, the day still claimed";
}

TEST(PrefabCopy, CarriesItsTemplatesTagAndScale) {
    qeltest::EngineHarness h;
    qel::GameObject& t = qel::engine().create("Crate");
    t.setTag("Crate");
    // Three different factors, so a swapped axis would show.
    t.transform().setLocalScale({2, 3, 4});
    t.addComponent<qel::Prefab>();
    // The argument sets where the copy stands, while tag and scale come from the template.
    qel::GameObject& copy = t.getComponent<qel::Prefab>()->instantiate({1, 2, 3});
    EXPECT_EQ(copy.tag(), "Crate");
    EXPECT_EQ(copy.transform().localScale(), (qel::Vec3{2, 3, 4}));
    EXPECT_EQ(copy.transform().position(), (qel::Vec3{1, 2, 3}));
}

}  // namespace
