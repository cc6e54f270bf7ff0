/*
 * Passes the reports of a request to the installed observer, adding what the callers do not
 * supply: the placement, the number of offers so far and the number of the walk. A request must
 * open with requested, which resets this shared state, because later reports are credited to the
 * placement stored there. The counters advance even when nothing observes.
 */
#include "mediation/PlacementTrace.h"

void PlacementTrace::requested(Placement placement) {
    current_ = placement;
    step_ = 0;
    pass_ = -1;
    if (observer_) observer_->requested(placement);
}

void PlacementTrace::position(int position, std::string_view token) {
    // Every walk over an order starts at its first position.
    if (position == 0) ++pass_;
    // Before the first position 0 of a request pass_ is still -1, so it is reported as 0.
    if (observer_) observer_->position(pass_ < 0 ? 0 : pass_, position, token);
}

void PlacementTrace::slot(int slot, std::optional<AdNetwork> network) {
    if (observer_) observer_->slot(slot, network);
}

void PlacementTrace::offered(AdNetwork network, bool ready, bool askedToLoad) {
    ++step_;
    if (observer_) observer_->offered(network, ready, askedToLoad);
}

void PlacementTrace::skipped(std::string_view why) {
    if (observer_) observer_->skipped(why);
}

void PlacementTrace::served(AdNetwork network) {
    // Expects the serving network's own offer to be counted already: after three offers step_ is 3
    // and the reported step is 2. Without an offer the step is 0.
    if (observer_) observer_->served(current_, network, step_ > 0 ? step_ - 1 : 0);
}

void PlacementTrace::fellBack(FallbackStage stage) {
    if (observer_) observer_->fellBack(current_, stage);
}

void PlacementTrace::unserved(std::string_view why) {
    if (observer_) observer_->unserved(why);
}

std::string_view PlacementTrace::name(Placement placement) {
    switch (placement) {
        case Placement::Selection: return "selection";
        case Placement::Gameplay: return "gameplay";
        case Placement::Exit: return "exit";
        case Placement::Banner: return "banner";
        case Placement::RewardedVideo: return "rewarded";
        case Placement::Splash: return "splash";
    }
    // With no default case above, a compiler can warn about a forgotten enumerator; the empty view
    // answers values outside the enum.
    return "";
}

std::string_view PlacementTrace::name(FallbackStage stage) {
    switch (stage) {
        case FallbackStage::StartApp: return "fallback startapp";
        case FallbackStage::Gif: return "fallback gif";
        case FallbackStage::FullScreen: return "fallback fullscreen";
        case FallbackStage::Nothing: return "fallback nothing";
        case FallbackStage::BuiltinBanner: return "fallback builtin banner";
        case FallbackStage::BuiltinVideo: return "fallback builtin video";
    }
    return "";
}

std::string_view PlacementTrace::token(AdNetwork network) {
    switch (network) {
        case AdNetwork::Admob: return "admob";
        case AdNetwork::Facebook: return "fb";
        case AdNetwork::Unity: return "unityad";
        case AdNetwork::Chartboost: return "chartboost";
        case AdNetwork::StartApp: return "startapp";
        case AdNetwork::IronSource: return "ironsource";
        case AdNetwork::AppLovin: return "applovin";
    }
    return "";
}
