#pragma once
// What a sandbox ad network does for one ad format: whether loads fill, after what latency, how a
// rewarded video ends and how long a shown full-screen ad stays up. Tests and scenarios set it per
// network token and format through AdSandbox::setPlan.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

enum class AdLoadOutcome { Fill, NoFill };
enum class RewardOutcome { Complete, Skip, Fail };

// What a filled native ad carries: the texts the game draws into its own widgets and the page its
// AdChoices badge opens.
struct NativeAdContent {
    std::string advertiserName = "Sandbox Advertiser";
    std::string socialContext = "Sandbox context";
    std::string body = "An ad from the sandbox network.";
    std::string sponsored = "Sponsored";
    std::string callToAction = "Install Now";
    std::string adChoicesLink = "https://ads.sandbox.example/adchoices";
};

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
    // The content of a filled native ad.
    NativeAdContent native;
};

// Scenario spellings: "fill" / "nofill", and "complete" / "skip" / "fail".
std::optional<AdLoadOutcome> parseAdLoadOutcome(std::string_view text);
std::optional<RewardOutcome> parseRewardOutcome(std::string_view text);

}  // namespace qel
