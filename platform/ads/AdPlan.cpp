/*
 * Turns scenario words into plan outcomes by exact, case-sensitive comparison; any other text, an
 * empty one included, gives nullopt, so the caller decides how to treat a misspelling.
 */
#include "platform/ads/AdPlan.h"

namespace qel {

std::optional<AdLoadOutcome> parseAdLoadOutcome(std::string_view text) {
    if (text == "fill") return AdLoadOutcome::Fill;
    if (text == "nofill") return AdLoadOutcome::NoFill;
    return std::nullopt;
}

std::optional<RewardOutcome> parseRewardOutcome(std::string_view text) {
    if (text == "complete") return RewardOutcome::Complete;
    if (text == "skip") return RewardOutcome::Skip;
    if (text == "fail") return RewardOutcome::Fail;
    return std::nullopt;
}

}  // namespace qel
