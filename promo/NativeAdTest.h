#pragma once
// The native ad panel: sits on every native-ad panel of the screens and, each time its panel opens,
// fills it with an Audience Network native ad drawn into the panel's own widgets, the AdMob big banner,
// or the in-house GIF child "GifSplash", as the configuration switches and the first network of the
// panel's native order decide. On in-game panels it blocks the screen's buttons for a few seconds, on
// the splash it extends the hand-over timer, and while its ad is up the ordinary banners stay hidden.
// Other components reach the newest panel through `native_ins`.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AudienceNetwork.h"
#include "promo/NativeAdPanelLink.h"

namespace qel {
class Animator;
class Button;
class GameObject;
class Image;
class Text;
}  // namespace qel

class NativeAdTest : public NativeAdPanelLink {
public:
    // What the panel is for; chooses the enabling switch and the id chain of its native ad.
    enum class NativeAdtype {
        Simple = 0,
        Splashloading = 1,
        Panel = 2,
        StartSplash = 3,
        Levelloading = 4,
        Exit = 5,
        Success = 6,
        Fail = 7,
        Pause = 8,
        FullScreen = 9,
    };
    // Where the panel sits; 4 to 9 are the in-game panels.
    enum class Adplacementtype {
        SplashLeft = 0,
        SplashRight = 1,
        LoadingLeft = 2,
        LoadingRight = 3,
        Pause = 4,
        Success = 5,
        Fail = 6,
        Exit = 7,
        CommericalBreak = 8,
        TimeUp = 9,
        FullScreen = 10,
    };

    // The most recently created panel.
    static NativeAdTest* native_ins;
    // Native panels may work (set by the splash when it opens its panel and by the main menu).
    static bool native_Start;
    // A panel is working: set when a started panel runs, cleared when a panel is disabled.
    static bool IsPanelShowing;
    // A native ad has loaded and has not been released since.
    static bool NativeLoaded;

    // Scene data.
    NativeAdtype nativetype = NativeAdtype::Simple;
    Adplacementtype Adplace = Adplacementtype::SplashLeft;
    qel::Text* socialContext = nullptr;
    qel::Text* advertiserName = nullptr;
    qel::Text* body = nullptr;
    qel::Text* sponsored = nullptr;
    qel::GameObject* mediaView = nullptr;
    qel::GameObject* iconImage = nullptr;
    // Its child text shows the call to action.
    qel::Button* callToActionButton = nullptr;
    qel::audience::AdChoices* adChoices = nullptr;
    qel::Animator* animadchoice = nullptr;

    // State of this panel.
    std::shared_ptr<qel::audience::NativeAd> nativeAd;
    // The panel has been disabled once; enabling it again starts it again.
    bool reload = false;
    int count_coverdelaytime = 0;
    std::string nativeID;
    // First / second step of the id chain has failed.
    bool check1 = false;
    bool check2 = false;
    // The panel is an in-game panel; set once the Facebook path ran on one, never cleared.
    bool is_curr_panel = false;
    int temp_clickrate = 0;
    // The buttons of the scene this panel blocked.
    std::vector<qel::Button*> btn_Array;

    void awake() override;
    void onEnable() override;
    void start() override;
    void onDisable() override;
    void onDestroy() override;

    qel::Routine ReadyToNative() override;
    void showfbNative() override;
    void showGif() override;
    // What a disable does; the splash also calls it on its own to close a loaded ad at hand-over.
    void disableSteps();

    // Buttons and animation events of the panel.
    void openAdchoicelink();
    void on_actionbt_interactable();
    void off_actionbt_interactable();
    void CallActionBtRoutine(float seconds);
    void CallManageRoutine(float seconds);
    void on_smartbanner();
    void NextScene();

    static void resetStatics();

private:
    void panelStart();
    void onAnswerAdmob();
    // Whether the panel type asks for the big banner (by its flag), and the log line that announces it;
    // nothing for the types that never show one.
    struct BigBannerRule {
        bool wanted;
        const char* logLine;
    };
    std::optional<BigBannerRule> bigBannerRule() const;
    void requestBigBanner(bool orGif);
    void LoadNativeAd();
    void onNativeLoaded(const std::shared_ptr<qel::audience::NativeAd>& ad);
    void onNativeFailed(const std::string& error);
    void finalFailure();
    void event_sucessnativeAD();
    qel::Routine is_nativeadload(std::shared_ptr<qel::audience::NativeAd> ad);
    qel::Routine CallOnBtnInteracableRoutine(double seconds);
    qel::Routine afterRealSeconds(double seconds, bool manage);
    bool isCurrentPlacement() const;
    bool inSplashAt(Adplacementtype place) const;
    void setnextscentimer(float seconds);
    void blockButtons();
    void setButtonsInteractable(bool interactable);
    static void setInteractable(qel::Button& button, bool interactable);
    void hideAdElements();
    void showAdElements();
    void showGifChild();
    qel::GameObject* gifChild() const;
    void disposeNativeAd();

    bool begun_ = false;
};
