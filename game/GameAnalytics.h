#pragma once
// Level-run analytics: the Facebook app event (when that SDK is up, value 1.0) and the Flurry event,
// whose names differ in spelling for the same moment.

#include <string_view>

class GameAnalytics {
public:
    static void send(std::string_view facebookName, std::string_view flurryName);
    // "Level" N <fbSuffix> and "Level-" N "-" <flurrySuffix>, N = the current level index.
    static void levelEvent(std::string_view fbSuffix, std::string_view flurrySuffix);
};
