/*
 * Writes the two stored coin counts to a widget, and does so only when the settings revision or
 * the widget itself has changed. AddDailyBonus needs no instance: it writes the setting, and
 * update picks that up.
 */
#include "game/CoinCounter.h"

#include "platform/settings/Settings.h"
#include "platform/ui/Text.h"

std::string CoinCounter::describe(int videoCoins, int dailyBonus) {
    return "Coins " + std::to_string(videoCoins) + "  Bonus " + std::to_string(dailyBonus);
}

void CoinCounter::update() {
    if (!text) return;
    const std::uint64_t revision = qel::Settings::revision();
    // shownOn_ starts null, so the first widget is written even at revision 0.
    if (text == shownOn_ && revision == shownAt_) return;
    shownOn_ = text;
    shownAt_ = revision;
    text->text = describe(qel::Settings::GetInt("TotalEarning"), qel::Settings::GetInt(kDailyBonusKey));
}

void CoinCounter::AddDailyBonus(int amount) {
    qel::Settings::SetInt(kDailyBonusKey, qel::Settings::GetInt(kDailyBonusKey) + amount);
}
