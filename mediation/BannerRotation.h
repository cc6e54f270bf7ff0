#pragma once
// The mediated standard banner: one request walks the banner order or takes the next step of the
// AdMob, Facebook, AppLovin rotation; hiding takes every standard and smart banner off the screen.

#include "mediation/AdNetworkTable.h"
#include "mediation/AdsMainManagerController.h"

class BannerRotation {
public:
    explicit BannerRotation(AdsMainManagerController& manager) : manager_(manager) {}

    void request();
    // The networks the rotation visits in turn.
    static constexpr AdNetwork kRotation[] = {AdNetwork::Admob, AdNetwork::Facebook, AdNetwork::AppLovin};
    // The in-house banner fallback: only an analytics event, no banner.
    void builtin();
    void hide();

private:
    bool onScreen() const;
    void orderWalk();
    void roundRobin();
    bool offer(AdNetwork network);

    AdsMainManagerController& manager_;
};
