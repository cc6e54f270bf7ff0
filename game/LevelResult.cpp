/*
 * Rates a finished run and writes the result into whichever texts and images are set. onEnable
 * gathers the inputs from the scene, the stored level and static counters, passes them to rate,
 * which touches no state, and formats the outcome. Only the first opening after a win goes on to
 * storage, where bestStars reads back what an earlier run kept.
 */
#include "game/LevelResult.h"

#include <algorithm>
#include <cmath>

#include "game/GameManager.h"
#include "game/GlobalScripts.h"
#include "game/LevelTable.h"
#include "game/TimeController.h"
#include "gameplay/FPSInputControllerMobile.h"
#include "platform/engine/Engine.h"
#include "platform/kits/SniperGun.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

LevelResult::Outcome LevelResult::rate(bool won, float timeLeft, float timeLimit, int bulletsLeft, int bulletsLoaded,
                                       int targets) {
    if (!won) return {};
    int stars = 1;
    // Multiplying avoids a division: with a limit of 60, 20 seconds left gives 60 >= 60 and earns
    // the star. A limit of 0 means none is known and earns nothing here.
    if (timeLimit > 0 && timeLeft * 3 >= timeLimit) ++stars;
    // With 10 loaded and 7 targets, 3 left is enough.
    if (bulletsLeft >= bulletsLoaded - targets) ++stars;
    return {stars, 10 * stars};
}

int LevelResult::bestStars(int level) { return std::clamp(qel::Settings::GetInt(starsKey(level), 0), 0, 3); }

void LevelResult::onEnable() {
    qel::Engine& e = qel::engine();
    const int level = qel::Settings::GetInt("CurrentLevel", 0);
    const auto* game = e.findObjectOfType<GameManager>();
    const auto* timer = e.findObjectOfType<TimeController>();
    const auto* gun = e.findObjectOfType<qel::SniperGun>();
    const float left = timer ? std::max(0.0f, timer->timeToCompleteLevel) : 0;
    float limit = 0;
    // The limit the countdown started from (its table by level index modulo 10).
    const int index = ((GlobalScripts::CurrLevelIndex % 10) + 10) % 10;
    if (timer && index < static_cast<int>(timer->timeToCompleteLevels.size()))
        limit = static_cast<float>(timer->timeToCompleteLevels[static_cast<std::size_t>(index)]);
    const int bullets = std::max(0, FPSInputControllerMobile::bulletCount);
    const Outcome o = rate(won, left, limit, bullets, gun ? gun->bulletsLoaded : bullets, LevelTable::targetCount(level));

    // Rounded up, so 61.2 seconds left shows as 1:02.
    const int whole = static_cast<int>(std::ceil(left));
    const std::string seconds = std::to_string(whole % 60);
    if (score) score->text = std::to_string(game ? game->Score : 0);
    if (timeLeft) timeLeft->text = std::to_string(whole / 60) + ":" + (whole % 60 < 10 ? "0" : "") + seconds;
    if (bulletsLeft) bulletsLeft->text = std::to_string(bullets);
    if (coins) coins->text = "+" + std::to_string(o.coins);
    for (std::size_t i = 0; i < stars.size(); ++i) {
        if (stars[i]) stars[i]->sprite = static_cast<int>(i) < o.stars ? starOn : starOff;
    }
    // stored_ stops a reopened panel from paying the coins twice.
    if (!won || stored_ || level < 1) return;
    stored_ = true;
    if (o.stars > bestStars(level)) qel::Settings::SetInt(starsKey(level), o.stars);
    qel::Settings::SetInt("TotalEarning", qel::Settings::GetInt("TotalEarning") + o.coins);
    qel::Settings::Save();
}
