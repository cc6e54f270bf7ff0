/*
 * Loads and shows one test interstitial by hand and reports progress in statusLabel.
 * LoadInterstitial must succeed before ShowInterstitial does anything, and each show uses up the
 * loaded state. An ad replaced while on screen is kept in replacedOnScreen_ until a close callback
 * finds it no longer showing.
 */
#include "adapters/InterstitialAdTest.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

void InterstitialAdTest::LoadInterstitial() {
    statusLabel = "Loading interstitial ad...";
    // Only an ad that is on screen needs keeping; any other old ad loses this reference when the
    // member is reassigned.
    if (interstitialAd && interstitialAd->isShowing()) replacedOnScreen_.push_back(std::move(interstitialAd));
    auto ad = std::make_shared<qel::audience::InterstitialAd>(testPlacementId);
    interstitialAd = ad;
    ad->Register(gameObject());
    ad->InterstitialAdDidLoad = [this] {
        qel::Log::write("Interstitial ad loaded.");
        isLoaded = true;
        // Starts a new cycle for interstitialAdActivityDestroyed, which uses didClose to tell a
        // normal close from an abrupt end.
        didClose = false;
        statusLabel = "Ad loaded. Click show to present!";
    };
    ad->InterstitialAdDidFailWithError = [this](const std::string& error) {
        qel::Log::write("Interstitial ad failed to load with error: " + error);
        statusLabel = "Interstitial ad failed to load. Check console for details.";
    };
    ad->InterstitialAdWillLogImpression = [] { qel::Log::write("Interstitial ad logged impression."); };
    ad->InterstitialAdDidClick = [] { qel::Log::write("Interstitial ad clicked."); };
    // The callback is stored in the ad itself, so capturing a shared_ptr would make the ad keep
    // itself alive. Going through the weak pointer also disposes the ad that closed, which may no
    // longer be interstitialAd.
    std::weak_ptr<qel::audience::InterstitialAd> weak = ad;
    ad->InterstitialAdDidClose = [this, weak] {
        qel::Log::write("Interstitial ad did close.");
        didClose = true;
        if (auto closed = weak.lock()) closed->Dispose();
        // The library holds the closing object for the length of this call.
        std::erase_if(replacedOnScreen_, [](const auto& a) { return !a->isShowing(); });
    };
    ad->interstitialAdActivityDestroyed = [this] {
        // After a normal close this event is expected, so nothing is logged.
        if (didClose) return;
        qel::Log::write("Interstitial activity destroyed without being closed first.");
        qel::Log::write("Game should resume.");
    };
    ad->LoadAd();
}

void InterstitialAdTest::ShowInterstitial() {
    if (!isLoaded) {
        statusLabel = "Ad not loaded. Click load to request an ad.";
        return;
    }
    if (interstitialAd) interstitialAd->Show();
    isLoaded = false;
    statusLabel = "";
}

void InterstitialAdTest::onDestroy() {
    if (interstitialAd) interstitialAd->Dispose();
    replacedOnScreen_.clear();
    qel::Log::write("InterstitialAdTest was destroyed!");
}
