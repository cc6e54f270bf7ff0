#pragma once
// The daily-reward panel kit: one reward per calendar day, a streak that grows on consecutive days
// (day n of the streak grants rewards[n - 1], the last amount once the list runs out) and starts over
// after a missed day. Its state lives in stored settings under `keyPrefix` + "LastDay" (the local
// calendar day last claimed, days since 1970-01-01) and + "Streak". What a reward is worth is the
// game's business: Claim hands the amount to onGranted.

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace qel {

class Button;
class Text;

class DailyRewardPanel : public Component {
public:
    std::vector<int> rewards{50, 100, 150, 200, 250, 300, 500};
    std::string keyPrefix = "DailyReward";
    Text* status = nullptr;  // "Day 2: 100" while claimable, else when to come back
    Button* claim = nullptr;  // pressable only while today's reward is unclaimed
    std::function<void(int amount)> onGranted;

    // Today's local calendar day; a test or host may fix it.
    static std::function<long()> today;

    void onEnable() override;
    bool canClaim() const;
    // The streak day a claim today would be (1 after a missed day).
    int nextStreakDay() const;
    int nextAmount() const;
    // Grants today's reward once; false when it was claimed already today.
    bool Claim();
    void Close();

    static void resetStatics();

private:
    void refresh();
};

}  // namespace qel
