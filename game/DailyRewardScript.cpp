/*
 * Makes the last started instance reachable through a static pointer and opens its panel on a
 * click.
 */
#include "game/DailyRewardScript.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/StaticReset.h"
#include "platform/kits/DailyRewardPanel.h"
#include "sdk/PanelEvents.h"

DailyRewardScript* DailyRewardScript::DailyReward_ins = nullptr;

void DailyRewardScript::resetStatics() { DailyReward_ins = nullptr; }
QEL_REGISTER_STATIC_RESET(DailyRewardScript::resetStatics);

void DailyRewardScript::start() { DailyReward_ins = this; }

void DailyRewardScript::onDestroy() {
    // A newer instance may already hold the pointer, so it is cleared only by its current holder.
    if (DailyReward_ins == this) DailyReward_ins = nullptr;
}

void DailyRewardScript::OnDailyRewardButtonClicked() {
    if (DailyReward) PanelEvents::show(&DailyReward->gameObject(), true);
}
