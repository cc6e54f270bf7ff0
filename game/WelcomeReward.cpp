/*
 * Chooses which menu prompt opens, from remote switches and stored "seen" flags. start() tries
 * welcome, rate and daily in that order and stops at the first that applies; GetReward() takes up
 * the chain again from rate once the welcome coins are claimed. Every panel opens through show(),
 * which ignores null.
 */
#include "game/WelcomeReward.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"
#include "platform/settings/Settings.h"
#include "sdk/HalvornAds.h"
#include "sdk/PanelEvents.h"

using QelAdSdk::HalvornAds;

WelcomeReward* WelcomeReward::Welcome_ins = nullptr;

void WelcomeReward::resetStatics() { Welcome_ins = nullptr; }
QEL_REGISTER_STATIC_RESET(WelcomeReward::resetStatics);

namespace {
// The coins the counter shows (with the daily bonus).
constexpr const char* kCoinsKey = "TotalEarning";
void show(qel::GameObject* o) { PanelEvents::show(o, true); }
}  // namespace

void WelcomeReward::start() {
    Welcome_ins = this;
    // The flag is stored before the panel opens, so a welcome counts as seen even when no panel is
    // assigned.
    if (HalvornAds::AD_WellcomeRewardFlag && qel::Settings::GetInt("WellcomeReward") == 0) {
        qel::Log::write(" AD_WellcomeRewardFlag true");
        qel::Settings::SetInt("WellcomeReward", 1);
        show(Welcome);
    } else if (HalvornAds::RatePanelMainD && qel::Settings::GetInt("RatePanal") == 0) {
        qel::Settings::SetInt("RatePanal", 1);
        show(Rate);
    } else if (HalvornAds::AD_DailyRewardFlag) {
        qel::Log::write("Daily bonus");
        ShowDailyReward();
    }
}

// The rate buttons reach the chooser through the static; it must not outlive its screen.
void WelcomeReward::onDestroy() {
    // Another menu's start() may already have taken the static over; only the own pointer is
    // cleared.
    if (Welcome_ins == this) Welcome_ins = nullptr;
}

void WelcomeReward::GetReward(int reward) {
    // Adds to the stored total: 250 coins and a reward of 100 store 350.
    qel::Settings::SetInt(kCoinsKey, qel::Settings::GetInt(kCoinsKey) + reward);
    if (HalvornAds::RatePanelMainD && qel::Settings::GetInt("RatePanal") == 0) {
        qel::Settings::SetInt("RatePanal", 1);
        show(Rate);
        qel::Log::write("RatePanelMainD true");
    } else if (HalvornAds::AD_DailyRewardFlag) {
        ShowDailyReward();
    }
}

void WelcomeReward::ShowDailyReward() {
    show(DailyRewardButton);
    show(DailyRewardPanel);
}
