/*
 * Passes the progress of an ad request to an optional observer and maps the enums to text. A
 * request sets the shared placement and clears the step count; later reports carry no placement of
 * their own, so they are credited to the latest request and must come before another one starts.
 */
#include "mediation/PlacementTrace.h"

void PlacementTrace::requested(Placement placement) {
    current_ = placement;
    step_ = 0;
    if (observer_) observer_->requested(placement);
}

void PlacementTrace::served(AdNetwork network) {
    // The count includes the offer that showed, so three offers give step 2; the guard keeps a
    // report without any offer at 0 instead of -1.
    if (observer_) observer_->served(current_, network, step_ > 0 ? step_ - 1 : 0);
}

void PlacementTrace::fellBack(FallbackStage stage) {
    if (observer_) observer_->fellBack(current_, stage);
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
    // Reached only with a value outside the enumerators; with no default label a compiler can warn
    // about an unhandled one.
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
