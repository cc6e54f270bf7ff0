/*
 * Checks what the play screen builds for a stored level number. A table-driven test stores
 * "CurrentLevel", opens "Game_Scene" and compares the level content, environment, skybox,
 * objective text and loaded bullets with its row, down to the out-of-range levels 0 and 25. A
 * second test walks levels 1 to 24 and compares the number in the objective text with the targets
 * in the scene. The level has to be stored before the screen opens, since the content follows the
 * stored value.
 */
#include "tests/game/GameTest.h"

#include "game/Objective_Handler.h"
#include "platform/engine/RenderSettings.h"
#include "platform/kits/SniperGun.h"
#include "platform/ui/Text.h"
#include "scenes/LevelContent.h"

using namespace gametest;

namespace {

struct LevelCase {
    int level;
    const char* text;  // objective text, "" when nothing is built
    int environment;   // -1: none
    const char* sky;   // nullptr: unchanged
    // Whether an object with the plain name "Level N", without "(Clone)", is active: not for level
    // 8, but for level 9.
    bool slotShown;
    int bullets;
};

class LevelSetup : public GameTest, public ::testing::WithParamInterface<LevelCase> {};

}  // namespace

TEST_P(LevelSetup, BuildsContentEnvironmentSkyAndBullets) {
    const LevelCase c = GetParam();
    qel::Settings::SetInt("CurrentLevel", c.level);
    open("Game_Scene");
    const std::string slot = "Level " + std::to_string(c.level);
    EXPECT_EQ(active((slot + "(Clone)").c_str()), c.text[0] != 0);
    // All five slots are checked, so a second environment left active fails too. With environment
    // -1, as for level 13, no slot matches and all five must be absent.
    for (int e = 0; e < 5; ++e) {
        EXPECT_EQ(active(("Environment " + std::to_string(e) + "(Clone)").c_str()), e == c.environment) << "slot " << e;
    }
    if (c.sky) {
        ASSERT_NE(qel::RenderSettings::skybox, nullptr);
        EXPECT_EQ(qel::RenderSettings::skybox->name, c.sky);
    } else {
        EXPECT_EQ(qel::RenderSettings::skybox, nullptr);
    }
    EXPECT_EQ(active(slot.c_str()), c.slotShown);
    EXPECT_EQ(qel::engine().find("ObjectiveText")->getComponent<qel::Text>()->text, c.text);
    EXPECT_EQ(qel::engine().findObjectOfType<qel::SniperGun>()->bulletsLoaded, c.bullets);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LevelSetup,
    ::testing::Values(LevelCase{1, "Shoot 3 Fruits", 0, "Sky Day", false, 4}, LevelCase{8, "Shoot 5 Fruits", 1, "Sky Day", false, 8},
                      LevelCase{9, "Shoot 5 Fruits", 1, "Sky Day", true, 6}, LevelCase{11, "Shoot 4 Fruits", 2, "Sky Day", true, 6},
                      LevelCase{12, "Shoot 4 Fruits", 2, "Sky Dusk", true, 6},
                      LevelCase{13, "Shoot 10 Fruits", -1, "Sky Day", true, 14},
                      LevelCase{14, "Shoot 8 Fruits", 0, "Sky Day", true, 10}, LevelCase{20, "Shoot 8 Fruits", 0, "Sky Day", true, 10},
                      LevelCase{21, "Shoot 5 Fruits", 4, "Sky Day", true, 12}, LevelCase{22, "Shoot 4 Fruits", 4, "Sky Dusk", true, 12},
                      LevelCase{23, "Shoot 10 bottles", 4, "Sky Night", true, 12},
                      LevelCase{24, "Shoot 4 bottles", 4, "Sky Storm", true, 12}, LevelCase{0, "", -1, nullptr, false, 12},
                      LevelCase{25, "", -1, nullptr, false, 12}));

// Every level can be won as laid out: as many live targets as its objective counts, enough bullets.
TEST_F(GameTest, EveryLevelHoldsTheTargetsItsObjectiveNames) {
    for (int level = 1; level <= 24; ++level) {
        qel::Settings::SetInt("CurrentLevel", level);
        GlobalScripts::CurrLevelIndex = level - 1;
        open("Game_Scene");
        harness.frame();
        const auto* objectives = Objective_Handler::instance;
        ASSERT_EQ(objectives->AllObjectives.size(), 24u);
        const auto& kill = objectives->AllObjectives[static_cast<std::size_t>(level - 1)].All.at(0);
        const std::string text = qel::engine().find("ObjectiveText")->getComponent<qel::Text>()->text;
        // Dropping the six characters of "Shoot " leaves the number in front, and stoi stops at
        // the space after it: "Shoot 10 bottles" gives 10.
        const int wanted = std::stoi(text.substr(6));
        EXPECT_EQ(static_cast<int>(kill.AsociatedObjects.size()), wanted) << level;
        int live = 0;
        // Looks one name past the expected count: for 3 targets it tries 1 to 4, so a surplus
        // fourth target makes live 4 and fails.
        for (int i = 1; i <= wanted + 1; ++i) live += active(scenes::LevelContent::targetName(level, i).c_str());
        EXPECT_EQ(live, wanted) << "level " << level;
        EXPECT_GE(qel::engine().findObjectOfType<qel::SniperGun>()->bulletsLoaded, wanted) << level;
    }
}
