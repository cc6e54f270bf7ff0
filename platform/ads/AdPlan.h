#pragma once
// What a sandbox ad network does for one ad format: whether loads fill, after what latency, how a
// rewarded video ends and how long a shown full-screen ad stays up. Tests and scenarios set it per
// network token and format through AdSandbox::setPlan.

#include <optional>
#include <string_view>
#include <vector>

namespace qel {

enum class AdLoadOutcome { Fill, NoFill };
enum class RewardOutcome { Complete, Skip, Fail };

struct AdPlan {
    // Used once `outcomes` is exhausted: each load fills with this probability, drawn from qel::Random.
    double fillProbability = 1.0;
    // Consumed in order, one per load, before the probability is consulted.
    std::vector<AdLoadOutcome> outcomes;
    // Seconds of real time from a load request to its outcome.
    double latency = 0.5;
    // How a shown rewarded video ends; `rewardedOutcomes` is consumed first, one per show.
    RewardOutcome rewarded = RewardOutcome::Complete;
    std::vector<RewardOutcome> rewardedOutcomes;
    // Seconds of real time a shown full-screen ad stays up before it closes itself; negative: it stays
    // until the host closes it (AdSandbox::closeShown).
    double showSeconds = 3.0;
};

// Scenario spellings: "fill" / "nofill", and "complete" / "skip" / "fail".
std::optional<AdLoadOutcome> parseAdLoadOutcome(std::string_view text);
std::optional<RewardOutcome> parseRewardOutcome(std::string_view text);

}  // namespace qel
