#include "mediation/InterstitialWalk.h"

#include <optional>

#include "mediation/AdNetworkTable.h"
#include "mediation/NetworkOrder.h"
#include "mediation/PlacementTrace.h"
#include "sdk/HalvornAds.h"

using AdType = AdsMainManagerController::AdType;

namespace {

constexpr int kSplashPlacement = 8;
constexpr int kOrderPasses = 3;
constexpr int kSlots = 6;

using Slot = std::optional<AdNetwork>;
constexpr Slot kCycle[kSlots] = {AdNetwork::Facebook,   AdNetwork::Unity,      AdNetwork::Admob,
                                 AdNetwork::Chartboost, AdNetwork::IronSource, AdNetwork::AppLovin};
// AdMob takes no part in the exit cycle; its slot stays empty.
constexpr Slot kExitCycle[kSlots] = {AdNetwork::Facebook,   std::nullopt,          AdNetwork::Unity,
                                     AdNetwork::Chartboost, AdNetwork::IronSource, AdNetwork::AppLovin};

}  // namespace

std::span<const std::optional<AdNetwork>> InterstitialWalk::cycle(AdType type) {
    return type == AdType::EXIT ? std::span<const Slot>(kExitCycle) : std::span<const Slot>(kCycle);
}

void InterstitialWalk::request(AdType type) {
    PlacementTrace::requested(type == AdType::SELECTION ? Placement::Selection
                              : type == AdType::GP      ? Placement::Gameplay
                                                        : Placement::Exit);
    while (true) {
        if (!QelAdSdk::HalvornAds::Ad_RoundRobin) {
            orderWalk(static_cast<int>(type), true);
            return;
        }
        if (roundRobinPass(type)) return;
    }
}

void InterstitialWalk::splash() {
    PlacementTrace::requested(Placement::Splash);
    orderWalk(kSplashPlacement, false);
}

void InterstitialWalk::orderWalk(int mpId, bool fallback) {
    // An empty order walks nothing, so its three passes call no network.
    for (int pass = 0; pass < kOrderPasses; ++pass) {
        if (NetworkOrder::walk(mpId, [this](const std::string& token) {
                return AdNetworkTable::dispatch(AdKind::Interstitial, manager_, token);
            }))
            return;
    }
    if (fallback)
        manager_.Load_BuitinInstertitial_real();
    else
        PlacementTrace::unserved("no network of the order was ready in three walks");
}

bool InterstitialWalk::spendAttempt() {
    ++manager_.max_attempt;
    if (manager_.max_attempt < manager_.total_attempt) return false;
    PlacementTrace::skipped("the round robin's budget of attempts is spent");
    manager_.max_attempt = 0;
    manager_.Load_BuitinInstertitial_real();
    return true;
}

bool InterstitialWalk::roundRobinPass(AdType type) {
    // Slots are 0 to 5; any other cycle length leaves slots unreachable and a pass could never advance.
    if (manager_.total_AdNetwork <= 0) {
        PlacementTrace::unserved("the round robin has no networks (total_AdNetwork is 0)");
        return true;
    }
    const Slot* cycle = type == AdType::EXIT ? kExitCycle : kCycle;
    bool matched = false;
    bool lastSlotFailed = false;
    for (int k = 0; k < kSlots; ++k) {
        if (manager_.count_Network % manager_.total_AdNetwork != k) continue;
        matched = true;
        ++manager_.count_Network;
        PlacementTrace::slot(k, cycle[k]);
        if (!cycle[k]) PlacementTrace::skipped("an empty slot of the cycle");
        if (const Slot slot = cycle[k]) {
            const AdNetworkCalls& network = AdNetworkTable::at(AdKind::Interstitial, *slot);
            if (network.offer(manager_, network.cycleEvent)) {
                // A Unity Ads show leaves the attempt count as it was.
                if (*slot != AdNetwork::Unity) manager_.max_attempt = 0;
                return true;
            }
        }
        if (spendAttempt()) return true;
        lastSlotFailed = k == kSlots - 1;
    }
    if (type == AdType::EXIT && lastSlotFailed) {
        // The exit cycle skips one slot after an unready AppLovin, so its next pass starts at slot 1.
        ++manager_.count_Network;
        if (spendAttempt()) return true;
    }
    // A pass that matched no slot would repeat for ever; end the request instead.
    if (!matched) PlacementTrace::unserved("no slot of the cycle matched the round robin's position");
    return !matched;
}
