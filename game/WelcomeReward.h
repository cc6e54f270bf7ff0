#pragma once
// The main menu's greeting: at most one prompt per visit, chosen by the remote switches and by what the
// player has seen (welcome once, rate once, then the daily reward on every visit while it is on). Each
// prompt is marked as shown when it opens.

#include "platform/engine/Component.h"

namespace qel {
class GameObject;
class Text;
}  // namespace qel

class WelcomeReward : public qel::Component {
public:
    // The chooser of the open main menu.
    static WelcomeReward* Welcome_ins;
    qel::GameObject* Welcome = nullptr;
    qel::GameObject* Rate = nullptr;
    qel::GameObject* DailyRewardButton = nullptr;
    qel::GameObject* DailyRewardPanel = nullptr;
    qel::Text* cointext = nullptr;

    void start() override;
    void onDestroy() override;
    // Coins the welcome panel's claim grants into "TotalEarning".
    static constexpr int kWelcomeCoins = 100;

    // The welcome panel's claim: grants `reward` coins, then the next prompt of the chain.
    void GetReward(int reward);
    void ShowDailyReward();

    static void resetStatics();
};
