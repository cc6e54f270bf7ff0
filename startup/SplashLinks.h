#pragma once
// What the splash controller needs of components that arrive later: the popup view (new-game dialog,
// full-screen ad, home ad) and the in-house full-screen image controller (shown from the loading
// scene). Each owner sets its hooks once; an unset hook does nothing, and an unset query answers false.

#include <functional>

class SplashLinks {
public:
    // PopupView::OnDialogPopUp, FullScreenAd and HomeAd of the splash scene's popup view.
    static inline std::function<void()> OnDialogPopUp;
    static inline std::function<void()> FullScreenAd;
    static inline std::function<void()> HomeAd;
    // FullInster_ImageController::isLoadingScene = true: the image opens over the loading scene.
    static inline std::function<void()> markFullScreenFromLoadingScene;

    static void call(const std::function<void()>& hook) {
        if (hook) hook();
    }
    static bool ask(const std::function<bool()>& query) { return query && query(); }
};
