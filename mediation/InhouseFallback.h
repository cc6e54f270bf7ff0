#pragma once
// The in-house interstitial that serves when no network does: a rotation over StartApp, the in-house
// GIF scene and the full-screen image scene, starting where the last call stopped, with a stage budget.

#include "mediation/AdsMainManagerController.h"

class InhouseFallback {
public:
    explicit InhouseFallback(AdsMainManagerController& manager) : manager_(manager) {}

    void run();

private:
    // Counts the stage just tried; true when the budget is spent, which ends the call.
    bool stageSpent();
    // Hides the banners and opens an in-house scene over the running screen.
    void openScene(int buildIndex);

    AdsMainManagerController& manager_;
};
