/*
 * Exercises scene handling through the engine's public interface, on a fresh harness in each test.
 * Builders registered per index create named objects, so a test tells which scenes are loaded by
 * looking those names up with find. Outside a frame a load or unload takes effect before the call
 * returns, while one requested inside a frame waits for the frame's end. The timeline records each
 * operation as a "scene" event, which lets tests check order as well as outcome.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "tests/support/EngineHarness.h"

using qeltest::EngineHarness;

namespace {

void registerScenes(qel::Engine& e) {
    auto& s = e.scenes();
    s.registerScene(0, "Boot", [] { qel::engine().create("boot"); });
    // The button is a child of the menu, so this scene also shows that find reaches below root
    // objects.
    s.registerScene(1, "Menu", [] {
        auto& root = qel::engine().create("menu");
        qel::engine().create("button", &root.transform());
    });
    s.registerScene(2, "Overlay", [] { qel::engine().create("overlay"); });
}

// Names come out in load order, which callers compare exactly.
std::vector<std::string> loadedNames(qel::Engine& e) {
    std::vector<std::string> out;
    for (auto* s : e.scenes().loadedScenes()) out.push_back(s->name());
    return out;
}

// Requests loads from inside a frame; clearing the list afterwards keeps the next update from
// requesting them again.
struct Loader : qel::Component {
    std::vector<int> indices;
    void update() override {
        for (int i : indices) qel::engine().scenes().loadScene(i);
        indices.clear();
    }
};

}  // namespace

TEST(Scenes, SingleLoadReplacesAdditiveAddsUnloadRemoves) {
    EngineHarness h;
    registerScenes(h.engine());
    auto& scenes = h.engine().scenes();
    scenes.loadScene(0);
    EXPECT_NE(h.engine().find("boot"), nullptr);
    scenes.loadScene("Menu");
    EXPECT_EQ(h.engine().find("boot"), nullptr);
    EXPECT_NE(h.engine().find("button"), nullptr);
    scenes.loadScene(2, qel::LoadSceneMode::Additive);
    EXPECT_EQ(loadedNames(h.engine()), (std::vector<std::string>{"Menu", "Overlay"}));
    EXPECT_EQ(scenes.activeScene()->name(), "Menu");
    scenes.unloadSceneAsync(2);
    EXPECT_EQ(h.engine().find("overlay"), nullptr);
    EXPECT_NE(h.engine().find("menu"), nullptr);
    auto events = h.timeline().find("scene");
    // Boot, Menu, Overlay added, Overlay removed: the replacement of Boot by Menu records no
    // unload of its own.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_TRUE(events[0]->matches("scene", {{"op", "load"}, {"index", "0"}, {"name", "Boot"}}));
    EXPECT_TRUE(events[2]->matches("scene", {{"op", "load_additive"}, {"index", "2"}, {"name", "Overlay"}}));
    EXPECT_TRUE(events[3]->matches("scene", {{"op", "unload"}, {"index", "2"}, {"name", "Overlay"}}));
}

TEST(Scenes, ObjectsMarkedToSurviveAreKept) {
    EngineHarness h;
    registerScenes(h.engine());
    h.engine().scenes().loadScene(0);
    auto& keeper = h.engine().create("keeper");
    // The child is never marked itself; it survives both loads because its parent is.
    h.engine().create("child", &keeper.transform());
    h.engine().dontDestroyOnLoad(keeper);
    h.engine().scenes().loadScene(1);
    h.engine().scenes().loadScene(0);
    EXPECT_NE(h.engine().find("keeper"), nullptr);
    EXPECT_NE(h.engine().find("child"), nullptr);
    EXPECT_EQ(h.engine().find("keeper")->scene(), h.engine().scenes().persistentScene());
}

TEST(Scenes, LoadsDuringAFrameRunAtItsEndInRequestOrder) {
    EngineHarness h;
    registerScenes(h.engine());
    h.engine().scenes().loadScene(0);
    auto& loader = h.engine().create("loader");
    h.engine().dontDestroyOnLoad(loader);
    auto& l = loader.addComponent<Loader>();
    l.indices = {2, 1};
    h.frame();
    EXPECT_EQ(loadedNames(h.engine()), std::vector<std::string>{"Menu"});
    auto loads = h.timeline().find("scene", {{"op", "load"}});
    // Boot counts first. Overlay then loads and is replaced by Menu in the same frame, so only
    // Menu remains although both loads were recorded.
    ASSERT_EQ(loads.size(), 3u);
    EXPECT_EQ(loads[1]->str("name"), "Overlay");
    EXPECT_EQ(loads[2]->str("name"), "Menu");
    EXPECT_EQ(loads[2]->at.frame, 1);
}

TEST(Scenes, AsynchronousLoadCompletesAFrameLater) {
    EngineHarness h;
    registerScenes(h.engine());
    h.engine().scenes().loadScene(0);
    auto op = h.engine().scenes().loadSceneAsync("Menu");
    ASSERT_NE(op, nullptr);
    EXPECT_FALSE(op->isDone());
    h.frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_NE(h.engine().find("menu"), nullptr);
}

TEST(Scenes, UnknownScenesAreLoggedAndIgnored) {
    EngineHarness h;
    registerScenes(h.engine());
    h.engine().scenes().loadScene(0);
    h.engine().scenes().loadScene(9);
    h.engine().scenes().loadScene("Nowhere");
    EXPECT_EQ(h.engine().scenes().loadSceneAsync("Nowhere"), nullptr);
    EXPECT_NE(h.engine().find("boot"), nullptr);
    // One line for each failed request: index 9, the name given to loadScene and the name given to
    // loadSceneAsync.
    EXPECT_EQ(h.timeline().logLines().size(), 3u);
    EXPECT_EQ(h.engine().scenes().buildIndexOf("Overlay"), 2);
    EXPECT_EQ(h.engine().scenes().sceneCountInBuildSettings(), 3);
}
