#pragma once
// The ad SDK as a game calls it. The game says who it is once, before its first scene; the SDK then
// starts itself in its splash scene (qel/ads/Scenes.h) from the game's local document and the account
// and global documents that document names, and the game's screens ask for ads at their moments.
// Every call may be made in any scene: where a run has no ad objects yet (a screen opened on its own,
// a test) it does nothing.

#include <functional>
#include <string>

namespace qel::ads {

// Settings of the game's build; they hold for every app run of the process.
struct Identity {
    // Prefix of the game's asset files ("BLN1" names "BLN1UserDetails.xml"): letters, digits and _.
    std::string gameId;
    // The app's package name ("com.example.balloons"): the store links and the SDK's configuration call.
    std::string packageName;
    // Pass phrase of the game's encrypted documents and texts, the one its build encrypted them with
    // (16 ASCII letters and digits); empty: the pass phrase this SDK was built with.
    std::string passPhrase;
};

// Call before the first scene, first thing in main(). Throws std::invalid_argument naming the field
// for a game id or a pass phrase of the wrong form.
void setIdentity(const Identity& identity);

// Where an interstitial is asked for; the configuration orders the networks per placement.
enum class Placement { Selection = 0, Gameplay = 1, Exit = 2 };

// An interstitial after the configured delay (seconds of real time, so also while the game is
// paused), carried out by the scene's ad-calling helper (addAdCalling in qel/ads/Scenes.h). When no
// network can serve, the in-house fallback opens over the screen: the GIF or the full-screen picture
// of a promoted app.
void showInterstitial(Placement placement);

// The banner of the configured banner order, and taking it (and the medium rectangle) away.
void showBanner();
void hideBanner();

// A rewarded video through the configured networks. `onReward` runs when a video is watched to its
// end (the SDK's "videocomplete" event); asking again replaces the handlers given before. A screen
// that asks must call forget(owner) when it goes, so that a reward earned later does not reach it.
void showRewardedVideo(std::function<void()> onReward, const void* owner);

// `handler` runs whenever an in-house full-screen ad is closed with its cross (the "crossbtn" event):
// a menu asks for its banner again.
void onCrossBtn(std::function<void()> handler, const void* owner);

// Removes every handler `owner` gave to the two events.
void forget(const void* owner);

// The player's advertising consent, stored under "ConsentAd". The consent scene asks for it on a first
// launch and passes straight on to the splash while it is given; withdrawn, the next launch asks
// again. Giving and withdrawing report the analytics events "Main Menu Consent Check" and
// "Main Menu Consent UnCheck", as the menu's consent panel (addMenuPanels) does.
bool consentGiven();
void giveConsent();
void withdrawConsent();

}  // namespace qel::ads
