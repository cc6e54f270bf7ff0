// Full-screen movie playback without a decoder: a cover over every widget that a touch or stop() ends.

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/FullScreenMovie.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Ui.h"
#include "tests/support/EngineHarness.h"

using qel::FullScreenMovie;

namespace {

// Puts a button over the whole 1280 by 720 screen and counts its presses, so that a touch leaking
// through the movie's cover shows up as a number.
struct MovieTest : ::testing::Test {
    void SetUp() override {
        qel::GameObject& o = qel::engine().create("Beneath");
        o.addComponent<qel::RectLayout>().place(qel::Anchor::TopLeft, {0, 0, 1280, 720});
        o.addComponent<qel::Image>();
        o.addComponent<qel::Button>().onClick.add([this] { ++pressesBeneath; });
    }
    // Counts the timeline's panel events for the movie's own object with the given op, so other
    // panels do not disturb the count.
    std::size_t panels(const char* op) const {
        return h.timeline().count("panel", {{"name", FullScreenMovie::kObjectName}, {"op", op}});
    }
    // Constructed with the fixture, hence before SetUp creates objects in the engine.
    qeltest::EngineHarness h;
    int pressesBeneath = 0;
};

TEST_F(MovieTest, ATouchAnywhereEndsItAndReachesNothingBeneath) {
    FullScreenMovie::play("intro.mp4", qel::Color::black(), true);
    h.frame();
    EXPECT_TRUE(FullScreenMovie::isPlaying());
    EXPECT_EQ(FullScreenMovie::playing(), "intro.mp4");
    EXPECT_EQ(panels("show"), 1u);
    // One pixel inside two opposite corners of the 1280 by 720 screen: if the cover is hit at
    // both, it spans the whole screen.
    for (qel::Vec2 corner : {qel::Vec2{1, 1}, qel::Vec2{1279, 719}}) {
        ASSERT_NE(qel::Ui::hitTest(corner), nullptr);
        EXPECT_EQ(qel::Ui::hitTest(corner)->gameObject().name(), FullScreenMovie::kObjectName);
    }
    ASSERT_TRUE(qel::Ui::clickAt({640, 360}));
    h.frame();
    EXPECT_FALSE(FullScreenMovie::isPlaying());
    EXPECT_EQ(FullScreenMovie::playing(), "");
    EXPECT_EQ(pressesBeneath, 0);
    EXPECT_EQ(panels("hide"), 1u);
    // Gone, the widget beneath takes touches again.
    ASSERT_TRUE(qel::Ui::clickAt({640, 360}));
    h.frame();
    EXPECT_EQ(pressesBeneath, 1);
}

TEST_F(MovieTest, WithoutCancelOnInputOnlyStopEndsItAndAReplayReplacesIt) {
    FullScreenMovie::play("a.mp4", qel::Color::black(), false);
    FullScreenMovie::play("b.mp4", qel::Color::black(), false);
    h.frame();
    EXPECT_EQ(FullScreenMovie::playing(), "b.mp4");
    // The cover is itself a Button, which makes two in all; a third would be the cover of a.mp4
    // left behind.
    EXPECT_EQ(h.engine().findObjectsOfType<qel::Button>().size(), 2u) << "the widget beneath and one cover";
    // The cover still takes the touch without cancel on input: the movie plays on and the button
    // beneath counts nothing.
    qel::Ui::clickAt({640, 360});
    h.frame();
    EXPECT_TRUE(FullScreenMovie::isPlaying());
    EXPECT_EQ(pressesBeneath, 0);
    FullScreenMovie::stop();
    h.frame();
    EXPECT_FALSE(FullScreenMovie::isPlaying());
}

TEST_F(MovieTest, ASceneLoadEndsIt) {
    h.engine().scenes().registerScene(0, "Next", [] {});
    // Cancel on input is on, but no touch is made, so only the scene load can end this movie.
    FullScreenMovie::play("a.mp4", qel::Color::black(), true);
    h.frame();
    h.engine().scenes().loadScene(0);
    h.frame();
    EXPECT_FALSE(FullScreenMovie::isPlaying());
}

}  // namespace
