#pragma once
// The scene contract between the SDK and a game. Build indices 0 to 3 are the SDK's own scenes, which
// registerScenes() puts in the build list; build index 4 is the game's main menu, which the splash
// opens when it is done; the game's other scenes follow it.
//
//   0 "Consent"                 the consent dialog; passes on to 1 once consent is given
//   1 "Splash"                  reads the local document, fetches the account and global documents,
//                               caches the cross-promotion, shows the first ad, then opens 4 (25 s)
//   2 "GifInterstitial"         the in-house GIF interstitial, opened over a screen and closed by itself
//   3 "FullScreenInterstitial"  the in-house full-screen picture, likewise
//   4                           the game's main menu
//
// A screen that asks for ads holds the SDK's objects the functions below create; widgets are placed
// in the 1280 x 720 reference layout by an anchor, as qel::SceneWidgets places them.

#include "platform/ui/RectLayout.h"

namespace qel {
class GameObject;
class SceneManager;
}  // namespace qel

namespace qel::ads {

inline constexpr int kConsentScene = 0;
inline constexpr const char* kConsentSceneName = "Consent";
inline constexpr int kSplashScene = 1;
inline constexpr const char* kSplashSceneName = "Splash";
inline constexpr int kGifScene = 2;
inline constexpr const char* kGifSceneName = "GifInterstitial";
inline constexpr int kFullScreenScene = 3;
inline constexpr const char* kFullScreenSceneName = "FullScreenInterstitial";
inline constexpr int kMainMenuScene = 4;

// The SDK's scenes 0 to 3; the game registers its own from 4 on.
void registerScenes(qel::SceneManager& manager);

// First in the build function of every screen that asks for interstitials: the object
// "AdCallingHelper" that carries out the screen's requests after the configured delay.
void addAdCalling();

// In the start() of the main menu's own component: native panels may work from here on, and the
// in-house full-screen picture opens at full size (from the splash it opens at 0.8).
void enterMainMenu();

// The main menu's consent and privacy buttons ("ConsentBtn", "PrivacyBtn", at the top right) with the
// panels they open (consent given again or withdrawn; the privacy text), and the testers' SDK
// diagnostics panel on the key F12. Call after the menu's own widgets, so that the panels cover them.
void addMenuPanels(qel::GameObject& canvas);

// A strip of cross-promotion icons of the configured apps; a tap opens the app's store page, its
// cross ("<name>Close") closes it. A switching strip slides the next icon in every few seconds from
// one strip width to its right ("<name>Next"), so it sits flush with the screen's right edge, where that
// icon waits off screen.
struct IconStripDef {
    const char* name;
    qel::Anchor anchor;
    qel::Rect rect;
    bool switching = true;
};
void addIconStrip(qel::GameObject& parent, const IconStripDef& def);

// A slot showing an animated GIF of a configured app (a tap opens its store page), or its fallback
// strip when no GIF is there.
struct GifSlotDef {
    const char* name;
    qel::Anchor anchor;
    qel::Rect rect;
    IconStripDef fallback;
};
void addGifSlot(qel::GameObject& parent, const GifSlotDef& def);

// Where a native ad panel sits; it chooses the panel's native order, its switch in the configuration
// and its ad units. Panels of a paused or ended round (Pause to TimeUp) block the screen's buttons
// for a few seconds when their ad comes.
enum class NativePlace { LoadingLeft, LoadingRight, Pause, Success, Fail, Exit, CommercialBreak, TimeUp, FullScreen };

// A native ad panel: each time it is opened (its object made active) it fills itself with a network's
// native ad, the medium-rectangle banner or an in-house GIF, as the configuration decides, and while
// its ad is up the banner stays hidden. `active` false: hidden until the screen opens it.
struct NativePanelDef {
    const char* name;
    NativePlace place;
    qel::Anchor anchor;
    qel::Rect rect;
    bool active = true;
};
qel::GameObject& addNativePanel(qel::GameObject& parent, const NativePanelDef& def);

}  // namespace qel::ads
