/*
 * Answers the rate prompt; both buttons go through dailyReward, which acts only while the flag is
 * on and a WelcomeReward is registered.
 */
#include "game/RateMe.h"

#include "game/WelcomeReward.h"
#include "sdk/AGameUtils.h"
#include "sdk/HalvornAds.h"

using QelAdSdk::HalvornAds;

namespace {
void dailyReward() {
    if (HalvornAds::AD_DailyRewardFlag && WelcomeReward::Welcome_ins) WelcomeReward::Welcome_ins->ShowDailyReward();
}
}  // namespace

void RateMe::RateNow() {
    HalvornAds::SendAnalyticsEvent("RateUs MainMenu");
    dailyReward();
    AGameUtils::rateUsLink();
}

void RateMe::RateLater() { dailyReward(); }
