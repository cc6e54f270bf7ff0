#pragma once
// The coins a player has: "TotalEarning" (rewarded videos) and the daily bonus, shown on a text widget
// of the main menu and refreshed whenever either changes.

#include <cstdint>
#include <string>

#include "platform/engine/Component.h"

namespace qel {
class Text;
}

class CoinCounter : public qel::Component {
public:
    qel::Text* text = nullptr;
    // Stored setting the daily-reward panel grants into.
    static constexpr const char* kDailyBonusKey = "DailyBonus";

    void update() override;
    static void AddDailyBonus(int amount);
    static std::string describe(int videoCoins, int dailyBonus);

private:
    // The settings revision and widget the text was last written for: the counts only change with a write.
    std::uint64_t shownAt_ = 0;
    qel::Text* shownOn_ = nullptr;
};
