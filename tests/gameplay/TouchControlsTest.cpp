// Touch regions (placement at each anchor, inclusive bounds, the y flip, the four queries), the input
// controller on a small rig, and the camera roll.

#include <gtest/gtest.h>

#include "gameplay/CamLook.h"
#include "gameplay/FPSInputControllerMobile.h"
#include "gameplay/TouchScreenVal1.h"
#include "platform/ui/LayoutArea.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/engine/Timeline.h"
#include "platform/input/Input.h"
#include "platform/kits/FirstPersonRig.h"
#include "platform/kits/SniperGun.h"
#include "platform/kits/VirtualJoystick.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/LayoutArea.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tests/support/EngineHarness.h"

namespace {

using qel::Input;
using qel::Vec2;

// A touch given in region coordinates (y down), fed in the platform's (y up).
Vec2 up(Vec2 region) { return {region.x, static_cast<float>(qel::Screen::height()) - region.y}; }

TEST(TouchRegion, PlacedAtEachAnchorFromTheIntegerHalvesOfTheScreen) {
    qeltest::EngineHarness h;
    struct Case {
        TouchPosition position;
        float left, top;
    };
    // x and y are offsets from the anchored place. On a 1280 by 720 screen, Top gives 640 - 100 +
    // 10 = 550 from the left, Middle gives 360 - 50 - 20 = 290 from the top, and BottomRight gives
    // 1280 - 200 + 10 = 1090 and 720 - 100 - 20 = 600.
    const TouchArea area{10, -20, 200, 100};
    for (Case c : {Case{TouchPosition::Top, 550, -20}, Case{TouchPosition::Middle, 550, 290}, Case{TouchPosition::Bottom, 550, 600},
                   Case{TouchPosition::TopLeft, 10, -20}, Case{TouchPosition::TopRight, 1090, -20},
                   Case{TouchPosition::MiddleLeft, 10, 290}, Case{TouchPosition::MiddleRight, 1090, 290},
                   Case{TouchPosition::BottomLeft, 10, 600}, Case{TouchPosition::BottomRight, 1090, 600}}) {
        const TouchScreenVal1 r(area, c.position);
        EXPECT_EQ(r.AreaTouch, (TouchArea{c.left, c.top, 200, 100})) << static_cast<int>(c.position);
        EXPECT_EQ(r.buttonPositionInitial, (Vec2{c.left + 100, c.top + 50}));
    }
    // An odd width halves to its integer half; the region scales with the layout (2 here).
    qel::Screen::setSize(2561, 1440);
    // 2561 / 2 is cut to 1280, and half of the doubled width is 100, so the left edge is 1180 and
    // not 1180.5.
    EXPECT_EQ(TouchScreenVal1({0, 0, 100, 50}, TouchPosition::Top).AreaTouch.x, 1280 - 100);
    EXPECT_EQ(TouchScreenVal1({0, 0, 100, 50}, TouchPosition::Middle).AreaTouch.y, 720 - 50);
    // Offsets scale along with the size: 10 and -20 become 20 and -40.
    EXPECT_EQ(TouchScreenVal1({10, -20, 200, 100}, TouchPosition::BottomRight).AreaTouch, (TouchArea{2561 - 400 + 20, 1440 - 200 - 40, 400, 200}));
    // A banner's band is left out: the bottom row of regions moves up over it, all of them smaller.
    qel::Screen::setSize(1280, 720);
    qel::LayoutArea::setObstacles({{qel::LayoutArea::Place::Bottom, {0, 144}}});
    // The banner leaves 720 - 144 = 576 pixels of height, which is 0.8 of the full layout. The
    // region shrinks to 160 by 80, its offsets to 8 and -16, and its top lies at 576 - 80 - 16 =
    // 480.
    EXPECT_EQ(TouchScreenVal1({10, -20, 200, 100}, TouchPosition::BottomLeft).AreaTouch, (TouchArea{8, 576 - 80 - 16, 160, 80}));
    // The obstacles are shared by all regions, not held by one, so they are cleared before the
    // next check.
    qel::LayoutArea::setObstacles({});
    // A value outside the nine leaves the rectangle alone.
    TouchScreenVal1 odd({5, 5, 10, 10}, TouchPosition::TopLeft);
    odd.Position = static_cast<TouchPosition>(42);
    odd.Initial();
    EXPECT_EQ(odd.AreaTouch, (TouchArea{5, 5, 10, 10}));
}

// Drawn frame after frame, a region keeps its last layout until what it is made from changes: after
// each change below it lies where laying it out afresh puts it.
TEST(TouchRegion, DrawnFrameAfterFrameItFollowsEveryChangeOfTheLayout) {
    qeltest::EngineHarness h;
    TouchScreenVal1 r({10, -20, 200, 100}, TouchPosition::BottomLeft);
    struct Case {
        const char* what;
        void (*change)(TouchScreenVal1&);
    };
    // The changes pile up on the same region: each case starts from what the ones before it left.
    // The two cases of "nothing" check that a layout also stays right when it is merely kept.
    const Case cases[] = {
        {"nothing", [](TouchScreenVal1&) {}},
        {"a banner comes", [](TouchScreenVal1&) { qel::LayoutArea::setObstacles({{qel::LayoutArea::Place::Bottom, {0, 144}}}); }},
        {"the banner goes", [](TouchScreenVal1&) { qel::LayoutArea::setObstacles({}); }},
        {"the window grows", [](TouchScreenVal1&) { qel::Screen::setSize(2561, 1440); }},
        {"its rectangle", [](TouchScreenVal1& t) { t.ButtonArea = {30, -40, 120, 60}; }},
        {"its anchor", [](TouchScreenVal1& t) { t.Position = TouchPosition::TopRight; }},
        {"its area written over", [](TouchScreenVal1& t) { t.AreaTouch = {1, 2, 3, 4}; }},
        {"an anchor outside the nine", [](TouchScreenVal1& t) { t.Position = static_cast<TouchPosition>(42); }},
        {"nothing again", [](TouchScreenVal1&) {}},
    };
    for (const Case& c : cases) {
        // Puts each change and its Draw in a frame of their own, as in play.
        h.frame();
        c.change(r);
        // The copy is taken after the change, so it has the same rectangle and anchor as r.
        // Initial() lays it out unconditionally, while r has to notice by itself in Draw() that
        // something changed.
        TouchScreenVal1 fresh = r;
        fresh.Initial();  // laid out from what the region holds now, as every frame's Draw did
        r.Draw();
        EXPECT_EQ(r.AreaTouch, fresh.AreaTouch) << c.what;
        EXPECT_EQ(r.buttonPositionInitial, r.AreaTouch.center()) << c.what;
    }
}

TEST(TouchRegion, BothBoundsBelongToTheRegionAfterTheYFlip) {
    qeltest::EngineHarness h;
    TouchScreenVal1 r({10, -20, 200, 100}, TouchPosition::BottomRight);  // (1090, 600) to (1290, 700)
    struct Case {
        Vec2 region;
        bool inside;
    };
    // Each case uses a new finger number, so no touch is taken for the continuation of an earlier
    // one.
    int finger = 0;
    // The points on the edges count and those half a pixel outside don't. The region reaches 10
    // pixels beyond the 1280 wide screen, and its right edge at 1290 still belongs to it.
    for (Case c : {Case{{1090, 600}, true}, Case{{1290, 700}, true}, Case{{1089.5f, 650}, false}, Case{{1290.5f, 650}, false},
                   Case{{1150, 599.5f}, false}, Case{{1150, 700.5f}, false}, Case{{1150, 650}, true}}) {
        Input::beginTouch(finger, up(c.region));
        h.frame();
        EXPECT_EQ(r.OnTouchPress(), c.inside) << c.region.x << "," << c.region.y;
        Input::endTouch(finger++);
        // Lets the lift pass, so the next case is queried with its own finger only.
        h.frame();
    }
    // The raw platform point (y up) of the region's top edge lies 600 pixels below the top, not above.
    Input::beginTouch(9, {1150, 600});
    h.frame();
    // Flipped, the point lies at y 120, far above the region. Taken raw, its 600 would be exactly
    // the top edge and count as a press.
    EXPECT_FALSE(r.OnTouchPress()) << "y taken without the flip";
}

TEST(TouchRegion, PressHoldsWhileRestingAndReleaseFiresOnceOnTheLift) {
    qeltest::EngineHarness h;
    TouchScreenVal1 r({0, 0, 100, 100}, TouchPosition::TopLeft);
    std::vector<std::string> seen;
    // Runs one frame and asks both queries, noting P for a press and R for a release, so the list
    // below reads as the life of one touch.
    auto look = [&](const char* step) {
        h.frame();
        const bool press = r.OnTouchPress();
        const bool release = r.OnTouchRelease();
        seen.push_back(std::string(step) + ":" + (press ? "P" : "") + (release ? "R" : ""));
    };
    look("none");
    Input::beginTouch(0, up({50, 50}));
    look("began");
    look("resting");
    // A frame in which the finger moves is neither a press nor a release, even inside the region;
    // the press comes back once the finger rests.
    Input::moveTouch(0, up({60, 50}));
    look("moved");
    look("resting again");
    Input::endTouch(0);
    look("lifted");
    look("gone");
    EXPECT_EQ(seen, (std::vector<std::string>{"none:", "began:P", "resting:P", "moved:", "resting again:P", "lifted:R", "gone:"}));

    // No touches leave IsPressed as it was; a finger outside that begins changes nothing either.
    r.IsPressed = true;
    // The answer is false although the flag stays true, so the flag alone doesn't tell whether a
    // finger is down now.
    EXPECT_FALSE(r.OnTouchPress());
    EXPECT_TRUE(r.IsPressed);
    Input::beginTouch(1, up({500, 500}));
    h.frame();
    EXPECT_FALSE(r.OnTouchPress());
    EXPECT_TRUE(r.IsPressed);
}

TEST(TouchRegion, DirectionIsUnitFromWhereTheTouchBeganAndDragIsTheRawDelta) {
    qeltest::EngineHarness h;
    // Two regions over the same area, so that the direction query and the drag query each keep
    // their own reference point.
    TouchScreenVal1 stick({0, 0, 400, 400}, TouchPosition::TopLeft);
    TouchScreenVal1 pad({0, 0, 400, 400}, TouchPosition::TopLeft);
    Input::beginTouch(0, up({100, 100}));
    h.frame();
    EXPECT_EQ(stick.OnTouchDirection(false), (Vec2{0, 0}));
    EXPECT_EQ(pad.OnDragDirection(true), (Vec2{0, 0})) << "a touch that has just begun";
    Input::moveTouch(0, up({130, 100}));
    // The finger rests after the first of these frames, yet the direction stays: it is measured
    // from where the touch began, not from the last frame.
    for (int f = 0; f < 4; ++f) {
        h.frame();
        EXPECT_EQ(stick.OnTouchDirection(false), (Vec2{1, 0})) << "frame " << f;
        EXPECT_EQ(stick.buttonPosition, (Vec2{130, 100}));
        EXPECT_TRUE(stick.IsPressed);
    }
    // Up on the screen is positive for the direction; the drag keeps the screen's sign.
    Input::moveTouch(0, up({130, 60}));
    h.frame();
    const Vec2 d = stick.OnTouchDirection(false);
    EXPECT_NEAR(d.x, 0.6f, 1e-5f);
    EXPECT_NEAR(d.y, 0.8f, 1e-5f);
    // With fixdrag the reference point halves its distance each query: 30, then 15 of the first 30 pixels.
    Input::endTouch(0);
    // Two frames, one in which the lift is reported and one in which the touch is gone, before a
    // new finger begins.
    h.frame();
    h.frame();
    TouchScreenVal1 fix({0, 0, 400, 400}, TouchPosition::TopLeft);
    Input::beginTouch(1, up({200, 300}));
    h.frame();
    // Asked in the frame the touch begins, this sets the reference at x 200. The next query
    // returns 230 - 200 = 30 and moves the reference to 215, which leaves 15 for the one after it.
    fix.OnDragDirection(true);
    Input::moveTouch(1, up({230, 300}));
    h.frame();
    EXPECT_EQ(fix.OnDragDirection(true), (Vec2{30, 0}));
    h.frame();
    EXPECT_EQ(fix.OnDragDirection(true), (Vec2{15, 0}));
}

// A player rig with a gun, the joystick and the controller, with the scene's touch regions.
class Controller : public ::testing::Test {
protected:
    // Builds the player the way the controller needs it: everything it refers to is made and
    // assigned first, and the frame at the end starts it with the gun already loaded.
    void SetUp() override {
        qel::GameObject& player = qel::engine().create("Player");
        rig = &player.addComponent<qel::FirstPersonRig>();
        gun = &player.addComponent<qel::SniperGun>();
        // Seven steps, numbered 0 to 6, from the widest view to the narrowest.
        gun->zoomSteps = {60, 50, 40, 30, 20, 10, 5};
        gun->rig = rig;
        // Set before the first frame, since the controller takes its starting count from the gun.
        gun->bulletsLoaded = 5;
        js = &player.addComponent<qel::VirtualJoystick>();
        js->buttons.push_back({"Fire1", {qel::KeyCode::LeftControl}});
        js->buttons.push_back({"Fire2", {qel::KeyCode::LeftAlt}});
        qel::GameObject& sliderObject = qel::engine().create("ZoomSlider");
        sliderObject.addComponent<qel::RectLayout>();
        slider = &sliderObject.addComponent<qel::Slider>(0.0f, 10.0f, 0.0f);
        qel::GameObject& counter = qel::engine().create("BulletText");
        counter.addComponent<qel::RectLayout>();
        text = &counter.addComponent<qel::Text>();
        notice = &qel::engine().create("NoBullet");
        notice->setActive(false);
        input = &player.addComponent<FPSInputControllerMobile>();
        input->touchShoot = TouchScreenVal1({0, 0, 100, 100}, TouchPosition::BottomLeft);  // (0, 620)
        input->touchZoom = TouchScreenVal1({0, 0, 100, 100}, TouchPosition::BottomRight);  // (1180, 620)
        input->slider = slider;
        input->showBullet = text;
        input->NoBullet = notice;
        // Connects the slider to the controller, so that any change of its value goes through
        // changeZoom().
        slider->onValueChanged.add([this](float) { input->changeZoom(); });
        h.frame();
    }

    // A member, so the engine is there before SetUp() creates objects in it. The pointers below
    // only refer to those objects and don't own them.
    qeltest::EngineHarness h;
    qel::FirstPersonRig* rig = nullptr;
    qel::SniperGun* gun = nullptr;
    qel::VirtualJoystick* js = nullptr;
    qel::Slider* slider = nullptr;
    qel::Text* text = nullptr;
    qel::GameObject* notice = nullptr;
    FPSInputControllerMobile* input = nullptr;
};

TEST_F(Controller, AFingerOnTheShootRegionFiresInEveryFrameItRestsButNotWhileItMoves) {
    EXPECT_EQ(FPSInputControllerMobile::bulletCount, 5) << "taken from the loaded gun";
    EXPECT_EQ(text->text, "5");
    EXPECT_EQ(qel::Time::targetFrameRate(), 60);
    // Inside the shoot region, which spans (0, 620) to (100, 720).
    Input::beginTouch(0, up({50, 670}));
    h.frame();
    // The touch's first frame fires once and the resting frame once more, taking the gun from 5 to
    // 4 to 3. The frame with the move and those after the lift fire nothing.
    EXPECT_EQ(gun->bulletsLoaded, 4);
    h.frame();
    EXPECT_EQ(gun->bulletsLoaded, 3);
    Input::moveTouch(0, up({55, 670}));
    h.frame();
    EXPECT_EQ(gun->bulletsLoaded, 3);
    Input::endTouch(0);
    h.frame();
    h.frame();
    EXPECT_EQ(gun->bulletsLoaded, 3);
    EXPECT_EQ(FPSInputControllerMobile::bulletCount, 3) << "the gun lowers the count for every shot";
    EXPECT_EQ(text->text, "3");
}

TEST_F(Controller, ALiftFromTheZoomRegionTogglesTheScopeAndTheSliderFollows) {
    // The slider stays hidden until the scope is on.
    EXPECT_FALSE(slider->gameObject().activeSelf());
    // The first lift turns the scope on and the second turns it off. The touch itself changes
    // nothing; the toggle comes with the release.
    for (bool expected : {true, false}) {
        Input::beginTouch(0, up({1200, 650}));
        h.frame();
        Input::endTouch(0);
        h.frame();
        EXPECT_EQ(input->zoom, expected);
        EXPECT_EQ(gun->zoomed(), expected);
        EXPECT_EQ(slider->gameObject().activeSelf(), expected);
        // One more frame without a touch: a release handled twice would switch the scope back.
        h.frame();
        EXPECT_EQ(input->zoom, expected) << "once per lift";
    }
    // SetUp() binds this key to Fire2, which toggles the scope without any touch.
    Input::setKey(qel::KeyCode::LeftAlt, true);
    h.frame();
    EXPECT_TRUE(input->zoom) << "Fire2";
}

TEST_F(Controller, SliderStepsTheZoomByTheDifferenceFromTheLastValue) {
    // Only differences are passed on to the gun, so its step and the controller's last value must
    // start out equal.
    gun->SetZoomStep(0);
    input->lastvalue = 0;
    // No frame is run here: the slider calls changeZoom() from within setValue(), and the gun has
    // its new step on return.
    slider->setValue(2);
    EXPECT_EQ(gun->zoomStep(), 2);
    slider->setValue(5);
    EXPECT_EQ(gun->zoomStep(), 5) << "three steps of +1";
    // 1.7 is cut to 1, and 1 - 5 = -4 steps bring the gun from 5 down to 1.
    slider->setValue(1.7f);
    EXPECT_EQ(gun->zoomStep(), 1) << "four steps of -1, the value truncated";
    EXPECT_EQ(input->lastvalue, 1);
}

TEST_F(Controller, Fire1ShootsAndCountsUntilEmptyThenShowsTheNoticeForTwoSeconds) {
    // The count is set to 1 while the gun still holds 5, which shows that Fire1 goes by the count
    // and not by what is loaded.
    FPSInputControllerMobile::bulletCount = 1;
    Input::setKey(qel::KeyCode::LeftControl, true);
    h.frame();
    // Released for a frame, so that the next key down is a new press and not the old one held.
    Input::setKey(qel::KeyCode::LeftControl, false);
    h.frame();
    EXPECT_EQ(gun->bulletsLoaded, 4);
    EXPECT_EQ(text->text, "0");

    const std::size_t from = qel::Timeline::global().events().size();
    Input::setKey(qel::KeyCode::LeftControl, true);
    h.frame();
    // The count is 0 now, so the shot is refused although four bullets are loaded. The notice
    // takes the place of the counter.
    EXPECT_EQ(gun->bulletsLoaded, 4) << "no shot";
    EXPECT_TRUE(notice->activeSelf());
    EXPECT_FALSE(text->gameObject().activeSelf());
    bool logged = false;
    const auto& ev = qel::Timeline::global().events();
    for (std::size_t i = from; i < ev.size(); ++i) logged = logged || ev[i].str("text") == "Dont shoot ";
    EXPECT_TRUE(logged);
    // 1.9 s and then 0.2 s more enclose the moment at two seconds when the notice goes.
    h.runFor(1.9);
    EXPECT_TRUE(notice->activeSelf());
    h.runFor(0.2);
    EXPECT_FALSE(notice->activeSelf());

    // The shoot region is not held back by the empty count.
    Input::beginTouch(0, up({50, 670}));
    h.frame();
    EXPECT_EQ(gun->bulletsLoaded, 3);
}

TEST_F(Controller, JoystickPadLooksStickAndKeysWalkAndJumpRisesAndLands) {
    qel::GameObject& padArea = qel::engine().create("LookArea");
    // The look pad covers (300, 0) to (900, 400) and the stick (0, 400) to (200, 600), so the two
    // don't overlap.
    padArea.addComponent<qel::RectLayout>().place(qel::Anchor::TopLeft, {300, 0, 600, 400});
    qel::GameObject& stickArea = qel::engine().create("MoveStick");
    stickArea.addComponent<qel::RectLayout>().place(qel::Anchor::TopLeft, {0, 400, 200, 200});
    js->pads.push_back({&padArea, "Mouse X", "Mouse Y"});
    js->sticks.push_back({&stickArea, "Horizontal", "Vertical"});

    Input::beginTouch(0, up({500, 200}));
    h.frame();
    Input::moveTouch(0, up({560, 180}));  // 60 right, 20 up the screen
    h.frame();
    // The view turns by 0.1 degrees a pixel: 60 pixels right give a yaw of 6, 20 up a pitch of -2.
    EXPECT_NEAR(rig->yaw(), 6.0f, 1e-4f);
    EXPECT_NEAR(rig->pitch(), -2.0f, 1e-4f) << "up on the screen looks up";
    // A finger leaving the pad keeps it until it lifts.
    Input::moveTouch(0, up({100, 500}));
    h.frame();
    EXPECT_NEAR(rig->yaw(), 6.0f - 46.0f, 1e-3f);
    Input::endTouch(0);
    h.frame();

    const float z0 = rig->transform().position().z;
    Input::setKey(qel::KeyCode::W, true);
    h.runFor(1.0);
    Input::setKey(qel::KeyCode::W, false);
    h.frame();
    // The player is no longer facing straight along z, so the way walked may be split between x
    // and z. The sum of both is checked instead of one axis.
    EXPECT_GT(std::abs(rig->transform().position().z - z0) + std::abs(rig->transform().position().x), 3.0f);

    Input::setKey(qel::KeyCode::Space, true);
    h.frame();
    // The key is down for a single frame, so the rise and the landing checked below belong to one
    // jump.
    Input::setKey(qel::KeyCode::Space, false);
    h.runFor(0.2);
    EXPECT_GT(rig->transform().position().y, 0.5f);
    h.runFor(1.0);
    // After 1.2 s in all the player is back at exactly the height of the ground, not just near it.
    EXPECT_FLOAT_EQ(rig->transform().position().y, 0.0f);
    EXPECT_TRUE(rig->grounded());
}

TEST(CamLookTest, TheWheelRollsTheCameraAndStopsAt45EitherWay) {
    qeltest::EngineHarness h;
    qel::GameObject& cam = qel::engine().create("Main Camera");
    // The pitch of 10 and the yaw of 20 are kept, but the roll of 30 is not: the first notch below
    // gives -5, not 25.
    cam.transform().setLocalEulerAngles({10, 20, 30});
    auto& look = cam.addComponent<CamLook>();
    h.frame();
    struct Step {
        float wheel;
        float roll;
    };
    // The wheel's axis is 0.1 per notch, times sensitivity 5 times 10: five degrees a notch.
    for (Step s : {Step{1, 5}, Step{-1, 0}, Step{-5, -25}, Step{-100, -45}, Step{100, 45}}) {
        Input::addScroll({0, s.wheel});
        h.frame();
        EXPECT_FLOAT_EQ(look.rotationZ, s.roll) << s.wheel;
        // The camera's z angle is the negative of rotationZ.
        EXPECT_NEAR(cam.transform().localRotation().eulerAngles().z, -s.roll, 1e-3f);
    }
    // The camera's own pitch and yaw stay.
    cam.transform().setLocalEulerAngles({12, -30, 0});
    // This frame has no wheel movement, yet the roll of 0 just set becomes -45 again: it is
    // written from rotationZ in each frame, with the pitch and yaw taken from the camera as they
    // are.
    h.frame();
    const qel::Vec3 e = cam.transform().localRotation().eulerAngles();
    EXPECT_NEAR(e.x, 12, 1e-3f);
    EXPECT_NEAR(e.y, -30, 1e-3f);
    EXPECT_NEAR(e.z, -45, 1e-3f);
}

}  // namespace
