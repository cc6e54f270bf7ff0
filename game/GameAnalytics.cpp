/*
 * Reports one moment to two services; Facebook is skipped until its SDK is initialized, while
 * Flurry is called regardless.
 */
#include "game/GameAnalytics.h"

#include <string>

#include "game/GlobalScripts.h"
#include "platform/analytics/FacebookSdk.h"
#include "platform/analytics/Flurry.h"

void GameAnalytics::send(std::string_view facebookName, std::string_view flurryName) {
    if (qel::FacebookSdk::IsInitialized()) qel::FacebookSdk::LogAppEvent(facebookName, 1.0);
    qel::Flurry::LogEvent(flurryName);
}

void GameAnalytics::levelEvent(std::string_view fbSuffix, std::string_view flurrySuffix) {
    // Index 3 with "Restart " and "Restart" gives "Level3Restart " and "Level-3-Restart"; the
    // suffix's trailing space is kept.
    const std::string n = std::to_string(GlobalScripts::CurrLevelIndex);
    send("Level" + n + std::string(fbSuffix), "Level-" + n + "-" + std::string(flurrySuffix));
}
