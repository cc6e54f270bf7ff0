#pragma once
// The main menu's daily-reward button: opens the daily-reward kit's panel, which decides what is granted.

#include "platform/engine/Component.h"

namespace qel {
class DailyRewardPanel;
}

class DailyRewardScript : public qel::Component {
public:
    // The last one started.
    static DailyRewardScript* DailyReward_ins;
    qel::DailyRewardPanel* DailyReward = nullptr;

    void start() override;
    void onDestroy() override;
    void OnDailyRewardButtonClicked();

    static void resetStatics();
};
