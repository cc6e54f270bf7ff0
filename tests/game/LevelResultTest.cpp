// The result panels' stars and coins: the rule, and what a win keeps.

#include <gtest/gtest.h>

#include "game/LevelResult.h"
#include "platform/engine/Engine.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Text.h"
#include "tests/support/EngineHarness.h"

TEST(LevelResult, StarsForTheWinTheTimeLeftAndNoBulletMissed) {
    struct Case {
        bool won;
        float left, limit;
        int bullets, loaded, targets;
        int stars;
    };
    const Case cases[] = {
        {false, 50, 60, 4, 4, 3, 0},  // a loss: nothing, whatever was left
        {true, 10, 60, 0, 4, 3, 1},   // won late, a bullet missed
        {true, 20, 60, 0, 4, 3, 2},   // a third of the time left exactly
        {true, 19.9f, 60, 1, 4, 3, 2},  // no bullet missed
        {true, 30, 60, 1, 4, 3, 3},
        {true, 30, 0, 1, 4, 3, 2},    // no countdown: no time star
    };
    for (const Case& c : cases) {
        const LevelResult::Outcome o = LevelResult::rate(c.won, c.left, c.limit, c.bullets, c.loaded, c.targets);
        EXPECT_EQ(o.stars, c.stars) << c.left << " " << c.bullets;
        EXPECT_EQ(o.coins, 10 * c.stars);
    }
}

TEST(LevelResult, AWinKeepsTheLevelsBestStarsAndAddsItsCoins) {
    qeltest::EngineHarness h;
    qel::Settings::setStore(nullptr);
    qel::Settings::SetInt("CurrentLevel", 4);
    qel::Settings::SetInt("TotalEarning", 100);
    qel::Settings::SetInt(LevelResult::starsKey(4), 3);
    auto& panel = h.engine().create("SuccessPanel");
    auto& result = panel.addComponent<LevelResult>();
    result.won = true;
    auto& coins = h.engine().create("Coins").addComponent<qel::Text>();
    result.coins = &coins;
    panel.setActive(false);
    panel.setActive(true);  // opened: no countdown and no gun in the scene, so no time star, no bullet missed
    EXPECT_EQ(coins.text, "+20");
    EXPECT_EQ(qel::Settings::GetInt("TotalEarning"), 120);
    EXPECT_EQ(LevelResult::bestStars(4), 3) << "a worse run keeps the best";
    panel.setActive(false);
    panel.setActive(true);
    EXPECT_EQ(qel::Settings::GetInt("TotalEarning"), 120) << "the same result counts once";
}
