/*
 * Offers one reward per local calendar day, working out the streak and the amount from two stored
 * settings and the current day number. Enabling the panel redraws it; a claim checks the day,
 * stores the new day and streak, hands out the amount and redraws. No result is cached, so a
 * changed setting or clock shows at the next question.
 */
#include "platform/kits/DailyRewardPanel.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace qel {

namespace {
long localDay() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // Days since the epoch of the local date (days_from_civil).
    const int y = local.tm_year + 1900 - (local.tm_mon < 2);
    // Years here start in March, so a leap day falls at the end of one. 1970-01-01 gives y 1969,
    // era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 is 0.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int m = local.tm_mon + 1;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + local.tm_mday - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return static_cast<long>(era) * 146097 + doe - 719468;
}
}  // namespace

std::function<long()> DailyRewardPanel::today = localDay;

void DailyRewardPanel::resetStatics() { today = localDay; }
QEL_REGISTER_STATIC_RESET(DailyRewardPanel::resetStatics);

void DailyRewardPanel::onEnable() { refresh(); }

bool DailyRewardPanel::canClaim() const {
    if (!Settings::HasKey(keyPrefix + "LastDay")) return true;
    // A clock set back keeps the claim of the later day: nothing until that day has passed.
    return today() > Settings::GetInt(keyPrefix + "LastDay");
}

int DailyRewardPanel::nextStreakDay() const {
    if (!Settings::HasKey(keyPrefix + "LastDay")) return 1;
    const long last = Settings::GetInt(keyPrefix + "LastDay");
    const int streak = Settings::GetInt(keyPrefix + "Streak");
    if (today() == last) return std::max(streak, 1);
    return today() == last + 1 ? streak + 1 : 1;
}

int DailyRewardPanel::nextAmount() const {
    if (rewards.empty()) return 0;
    // Day 9 with seven rewards reads index min(8, 6), the last one.
    const auto i = std::min<std::size_t>(static_cast<std::size_t>(nextStreakDay() - 1), rewards.size() - 1);
    return rewards[i];
}

bool DailyRewardPanel::Claim() {
    if (!canClaim()) return false;
    // Both are read before LastDay changes: with streak 2 claimed yesterday this is day 3, but
    // once today is stored nextStreakDay would answer the old 2.
    const int day = nextStreakDay(), amount = nextAmount();
    Settings::SetInt(keyPrefix + "LastDay", static_cast<int>(today()));
    Settings::SetInt(keyPrefix + "Streak", day);
    Log::write("Daily reward day " + std::to_string(day) + ": " + std::to_string(amount));
    // Day and streak are stored by now, so a Claim made inside the callback on the same day
    // returns false.
    if (onGranted) onGranted(amount);
    refresh();
    return true;
}

void DailyRewardPanel::Close() { gameObject().setActive(false); }

void DailyRewardPanel::refresh() {
    const bool open = canClaim();
    if (claim) claim->interactable = open;
    if (!status) return;
    status->text = open ? "Day " + std::to_string(nextStreakDay()) + ": " + std::to_string(nextAmount())
                              : "Claimed today - come back tomorrow";
}

}  // namespace qel
