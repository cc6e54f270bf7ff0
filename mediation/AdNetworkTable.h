#pragma once
// Every call the mediation walks make into a network, one row per network and ad kind: the token the
// configured orders name it by, its readiness answer, show and load, and the analytics events and
// debug lines a show reports. The walks differ only in which rows they visit and which event they send.

#include <string_view>

class AdsMainManagerController;

enum class AdKind { Interstitial, RewardedVideo, Banner };
enum class AdNetwork { Admob, Facebook, Unity, Chartboost, StartApp, IronSource, AppLovin };

struct AdNetworkCalls {
    // Order-store token that dispatches to this row; empty: no configured order reaches it.
    std::string_view token{};
    // nullptr: the network does not serve this kind. Banner readiness is a flag of the manager.
    bool (*ready)(const AdsMainManagerController&) = nullptr;
    void (*show)() = nullptr;
    // nullptr: the network is never asked to load (it loads by itself).
    void (*load)() = nullptr;
    // Analytics event of a show from the configured order, and from the round robin or fixed cascade.
    std::string_view orderEvent{};
    std::string_view cycleEvent{};
    // Debug lines of a show from the order: before the token dispatch hands over, on entry, and when
    // the network is not ready or ready. Empty lines are not written.
    std::string_view tokenLog{};
    std::string_view calledLog{};
    std::string_view notReadyLog{};
    std::string_view readyLog{};

    // Shows when ready, reporting `event` (none when empty); otherwise asks to load. True when shown.
    bool offer(const AdsMainManagerController& manager, std::string_view event) const;
    // The show of this network from the configured order: offer(orderEvent) with the debug lines.
    bool showFromOrder(const AdsMainManagerController& manager) const;

private:
    bool serve(const AdsMainManagerController& manager, std::string_view event, bool debugLines) const;
};

class AdNetworkTable {
public:
    // A network that does not serve `kind` has an empty row, which no walk offers.
    static const AdNetworkCalls& at(AdKind kind, AdNetwork network);
    // Shows the network a configured `token` names; false for a token this kind has no row for.
    static bool dispatch(AdKind kind, const AdsMainManagerController& manager, std::string_view token);
    // The StartApp interstitial the in-house fallback starts with; the "startapp" token of the
    // interstitial orders shows StartApp's splash ad instead.
    static const AdNetworkCalls& startAppInterstitial();
};
