/*
 * Checks prefab copies, audio source state and the skybox setting. A prefab holds a build function
 * that fills a fresh root object, and instantiate names, places and wakes the copy once that
 * function has set the fields.
 */
#include <gtest/gtest.h>

#include "platform/engine/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/RenderSettings.h"
#include "tests/support/EngineHarness.h"

using namespace qel;

namespace {
struct Woke : Component {
    // Has to be set in the build function, because awake writes through it.
    int* seenField;
    int field = 0;
    void awake() override { *seenField = field; }
};
}  // namespace

TEST(Prefab, CopiesAreBuiltPlacedAndWokenAfterTheirFieldsAreSet) {
    qeltest::EngineHarness h;
    GameObject& slot = engine().create("Level 1");
    slot.setActive(false);
    int seen = -1;
    slot.addComponent<Prefab>().build = [&](GameObject& root) {
        auto& w = engine().create("Fruit", &root.transform()).addComponent<Woke>();
        w.seenField = &seen;
        w.field = 7;
    };
    GameObject& copy = slot.getComponent<Prefab>()->instantiate({1, 2, 3});
    EXPECT_EQ(copy.name(), "Level 1(Clone)");
    EXPECT_EQ(copy.transform().position(), (Vec3{1, 2, 3}));
    EXPECT_EQ(seen, 7);
    EXPECT_TRUE(copy.activeInHierarchy()) << "a copy of an inactive template is active";
    EXPECT_NE(engine().find("Fruit"), nullptr);
}

TEST(AudioSource, OneShotsAndTheMainClip) {
    qeltest::EngineHarness h;
    auto& a = engine().create("Camera").addComponent<AudioSource>();
    AudioClip click{"click"};
    a.PlayOneShot(&click);
    // A null clip is ignored: the count stays at 1 and the last clip is still click.
    a.PlayOneShot(nullptr);
    EXPECT_EQ(a.oneShotCount(), 1u);
    EXPECT_EQ(a.lastOneShot(), &click);
    // The test assigns no main clip, yet the playing state follows Play and Stop.
    a.Play();
    EXPECT_TRUE(a.isPlaying());
    a.Stop();
    EXPECT_FALSE(a.isPlaying());
}

TEST(RenderSettings, SkyOutlivesItsSceneAndANewRunClearsIt) {
    qeltest::EngineHarness h;
    RenderSettings::skybox = std::make_shared<Material>(Material{"Sky 2"});
    EXPECT_EQ(RenderSettings::skybox->name, "Sky 2");
    // The skybox is static and not part of any object, so a new run has to reset it explicitly.
    engine().newRun();
    EXPECT_EQ(RenderSettings::skybox, nullptr);
}
