/*
 * Runs a native ad panel from opening to closing, choosing between the big banner, a Facebook
 * native ad and the in-house GIF. Opening passes through panelStart to the banner or, after a
 * wait, to showfbNative and LoadNativeAd; the ad's callbacks then show it or step to the next id
 * until finalFailure picks a fallback. check1 and check2 hold the position in the id chain, while
 * is_curr_panel and btn_Array govern the block on the scene's buttons. The statics are shared by
 * all panels, and native_Start must be true before a panel opens or it requests nothing. Hiding
 * the panel stops its routines and disposes of the ad.
 */
#include "promo/NativeAdTest.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "inhouse/FullInster_ImageController.h"
#include "mediation/AdCallingHelper.h"
#include "mediation/AdsMainManagerController.h"
#include "mediation/AdsManagerMainMenu.h"
#include "mediation/NetworkOrder.h"
#include "platform/android/UriOpener.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Timeline.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "sdk/AdIDs.h"
#include "sdk/HalvornAds.h"
#include "startup/Merrowlocal.h"

using QelAdSdk::AdIDs;
using QelAdSdk::HalvornAds;
using Type = NativeAdTest::NativeAdtype;
using Place = NativeAdTest::Adplacementtype;

NativeAdTest* NativeAdTest::native_ins = nullptr;
bool NativeAdTest::native_Start = false;
bool NativeAdTest::IsPanelShowing = false;
bool NativeAdTest::NativeLoaded = false;

// Covers the statics declared by this class; current and nativeShowing belong to
// NativeAdPanelLink, which registers its own reset.
void NativeAdTest::resetStatics() {
    native_ins = nullptr;
    native_Start = false;
    IsPanelShowing = false;
    NativeLoaded = false;
}
QEL_REGISTER_STATIC_RESET(NativeAdTest::resetStatics);

namespace {

constexpr int kSplashScene = 1;
constexpr const char* kGifChild = "GifSplash";

// The id chain of a panel kind: first, second and third attempt; null where the kind has none.
struct Chain {
    const QelAdSdk::Text* first;
    const QelAdSdk::Text* second;
    const QelAdSdk::Text* third;
};

// Kinds with a single attempt fill just the third slot, because showfbNative starts them with
// check1 and check2 both true. For Simple, LoadNativeAd therefore goes straight to FBNativeID_All.
// Panel and Exit share one chain.
Chain chainOf(Type type) {
    switch (type) {
        case Type::Simple: return {nullptr, nullptr, &AdIDs::FBNativeID_All};
        case Type::Splashloading: return {nullptr, nullptr, nullptr};
        case Type::Panel:
        case Type::Exit: return {&AdIDs::FBNativeExitID_Custom, &AdIDs::FBNativeExitID, &AdIDs::FBNativeExitID_All};
        case Type::StartSplash: return {&AdIDs::FBNativeID_Custom, &AdIDs::FBNativeID, &AdIDs::FBNativeID_All};
        case Type::Levelloading:
            return {&AdIDs::FBNativeLoadingID_Custom, &AdIDs::FBNativeLoadingID, &AdIDs::FBNativeLoadingID_All};
        case Type::Success:
            return {&AdIDs::FBNativeSucessID_Custom, &AdIDs::FBNativeSucessID, &AdIDs::FBNativeSucessID_All};
        case Type::Fail: return {&AdIDs::FBNativeFailID_Custom, &AdIDs::FBNativeFailID, &AdIDs::FBNativeFailID_All};
        case Type::Pause: return {&AdIDs::FBNativePauseID_Custom, &AdIDs::FBNativePauseID, &AdIDs::FBNativePauseID_All};
        case Type::FullScreen: return {nullptr, nullptr, &AdIDs::FBNativeFullScreenID};
    }
    return {nullptr, nullptr, nullptr};
}

// The switch that lets panel kinds 3 to 8 request a native ad.
bool fillSwitchOf(Type type) {
    switch (type) {
        case Type::StartSplash: return HalvornAds::FBSplashFill;
        case Type::Levelloading: return HalvornAds::FBLevelFill;
        case Type::Exit: return HalvornAds::FBExitFill;
        case Type::Success: return HalvornAds::FBSucessFill;
        case Type::Fail: return HalvornAds::FBFailFill;
        case Type::Pause: return HalvornAds::FBPauseFill;
        default: return false;
    }
}

// A whole decimal integer, blanks around it allowed; anything else is no click rate.
bool parseRate(std::string_view text, int& out) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && text[begin] == ' ') ++begin;
    while (end > begin && text[end - 1] == ' ') --end;
    // from_chars accepts a minus sign but no plus, so a leading plus is skipped by hand.
    if (begin < end && text[begin] == '+') ++begin;
    if (begin == end) return false;
    const char* last = text.data() + end;
    auto [ptr, ec] = std::from_chars(text.data() + begin, last, out);
    // The whole text must be used up: "50%" stops at the percent sign and is refused, and so is a
    // number too large for int.
    return ec == std::errc() && ptr == last;
}

void setActive(qel::GameObject* o, bool on) {
    if (o) o->setActive(on);
}

// For widget components, where the switch is on the owning object. A null widget is skipped, so a
// panel may leave out elements it does not use.
template <class W>
void setActive(W* widget, bool on) {
    if (widget) widget->gameObject().setActive(on);
}

void setText(qel::Text* widget, const std::string& value) {
    if (widget) widget->text = value;
}

// The ad's picture in its widget, drawn untinted and fitted without stretching (a wide panel's icon box
// would turn a square icon into a bar).
void setPicture(qel::GameObject* widget, const std::shared_ptr<const qel::Texture>& picture) {
    qel::Image* image = widget ? widget->getComponent<qel::Image>() : nullptr;
    if (!image || !picture) return;
    image->sprite = qel::Sprite::create(picture, {0.5f, 0.5f}, 100);
    image->color = qel::Color::white();
    image->preserveAspect = true;
}

// Compares enumerator order, so the places from Pause to TimeUp must stay contiguous in the enum;
// inserting another kind of place between them would make it block buttons too.
bool isCurrentPanel(Place place) { return place >= Place::Pause && place <= Place::TimeUp; }

}  // namespace

// ---- life cycle

void NativeAdTest::awake() {
    native_ins = this;
    current = this;
}

void NativeAdTest::onEnable() {
    qel::record("panel", {{"name", gameObject().name()}, {"op", "show"}});
    // disableSteps sets reload, so a panel that was hidden and is shown again starts over here,
    // since start() does not run a second time.
    if (reload) {
        qel::Log::write("enable");
        panelStart();
    }
}

void NativeAdTest::start() {
    // begun_ is already set when onEnable has started the panel, which keeps one opening from
    // requesting two ads.
    if (!begun_) panelStart();
}

void NativeAdTest::onDisable() {
    disableSteps();
    qel::record("panel", {{"name", gameObject().name()}, {"op", "hide"}});
}

void NativeAdTest::onDestroy() {
    if (nativeAd) disposeNativeAd();
    // Another panel may have taken native_ins since, so it is cleared only while it still points
    // here. The base destructor does the same for current.
    if (native_ins == this) native_ins = nullptr;
}

void NativeAdTest::disableSteps() {
    IsPanelShowing = false;
    // Ends pending waits, such as the two seconds in ReadyToNative or the confirmation rounds, so
    // that they do not act on a hidden panel.
    stopAllRoutines();
    if (AdsMainManagerController::instance) AdsMainManagerController::instance->is_nativebanercheck = false;
    reload = true;
    setActive(gifChild(), false);
    if (nativeAd) disposeNativeAd();
}

// Needs a non-null nativeAd, which both callers check. The pointer is dropped last because the
// steps before it still use the ad, and the AdChoices widget is detached first so that it does not
// go on showing an ad that is gone.
void NativeAdTest::disposeNativeAd() {
    nativeAd->Dispose();
    nativeShowing = false;
    // The library keeps a loaded ad until it is released.
    if (NativeLoaded) {
        nativeAd->Release();
        NativeLoaded = false;
    }
    if (adChoices) adChoices->SetNativeAd(nullptr);
    nativeAd.reset();
}

// ---- deciding

void NativeAdTest::panelStart() {
    begun_ = true;
    hideAdElements();
    // The failure flags belong to one opening. An admobFail left over from the last one would send
    // finalFailure straight to the GIF without trying the banner.
    admobFail = false;
    fbFail = false;
    native_ins = this;
    current = this;
    // The panel has already hidden its elements and made itself current by now, so even with
    // native_Start false it opens empty and is the one other code reaches.
    if (!native_Start) return;

    IsPanelShowing = true;
    const std::string tag = gameObject().tag();
    AdsMainManagerController* manager = AdsMainManagerController::instance;
    // A priority other than "admob" or "fb" starts neither path and leaves the panel empty.
    const std::string first = manager ? manager->Get_Native_Priority(tag) : NetworkOrder::nativePriority(tag);
    if (first == "admob") {
        onAnswerAdmob();
    } else if (first == "fb") {
        startRoutine(ReadyToNative());
    }
}

// Tries the big banner first. With banners switched off altogether, or not wanted for this kind of
// panel, control passes to the delayed Facebook path; a kind without a banner rule stops here.
void NativeAdTest::onAnswerAdmob() {
    if (HalvornAds::FBBtnInteractableFill && is_curr_panel) setButtonsInteractable(true);
    hideAdElements();
    if (!HalvornAds::AdmobBigBanner) {
        startRoutine(ReadyToNative());
        return;
    }
    const auto rule = bigBannerRule();
    if (!rule) return;
    if (!rule->wanted) {
        startRoutine(ReadyToNative());
        return;
    }
    if (rule->logLine) qel::Log::write(rule->logLine);
    requestBigBanner(false);
}

// No rule and a rule with wanted false mean different things to the callers: without a rule they
// do nothing more, while an unwanted banner sends them on to their next fallback. A Levelloading
// panel with AdmobBigBannerLoading off thus goes on to Facebook, or to the GIF when Facebook has
// already failed.
std::optional<NativeAdTest::BigBannerRule> NativeAdTest::bigBannerRule() const {
    switch (nativetype) {
        case Type::Exit:
        case Type::Success:
        case Type::Fail:
        case Type::Pause: return BigBannerRule{HalvornAds::AdmobBigBannerPanel, "Panel Banner"};
        case Type::Levelloading: return BigBannerRule{HalvornAds::AdmobBigBannerLoading, "Loading Banner"};
        case Type::StartSplash: return BigBannerRule{HalvornAds::AdmobBigBannerSplash, nullptr};
        default:
            // Simple, Splashloading, Panel and FullScreen panels show no big banner and nothing else.
            return std::nullopt;
    }
}

// finalFailure passes true, as the GIF is all it has left when there is no main menu object to ask
// for a banner. onAnswerAdmob passes false, and then a missing menu object means no request.
void NativeAdTest::requestBigBanner(bool orGif) {
    if (AdsManagerMainMenu::instance) {
        AdsManagerMainMenu::instance->request_Big_banner();
    } else if (orGif) {
        showGif();
    }
}

qel::Routine NativeAdTest::ReadyToNative() {
    qel::Log::write("ReadyToNative");
    co_await qel::WaitForSecondsRealtime{2};
    qel::Log::write("WaitForSeconds complete");
    // Two seconds have passed, and IsPanelShowing is shared: another panel that was hidden
    // meanwhile clears it and ends this wait as well.
    if (!IsPanelShowing) co_return;
    if (FullInster_ImageController::HomeadIsShowing) {
        // The full-screen image asks for this ad when it goes.
        nativeShowing = true;
        co_return;
    }
    qel::Log::write("showfbNative");
    showfbNative();
}

// ---- the Facebook path

void NativeAdTest::showfbNative() {
    AdsManagerMainMenu::IsBigBannerShowing = false;

    const std::string tag = gameObject().tag();
    // The tag picks the click-rate setting. With any other tag temp_clickrate keeps the value it
    // had.
    const std::string* rate = tag == "Loading"  ? &HalvornAds::FBClickFillAdjustLoading
                              : tag == "Splash" ? &HalvornAds::FBClickFillAdjustSplash
                              : tag == "Panal"  ? &HalvornAds::FBClickFillAdjustPanal
                                                : nullptr;
    if (rate && !parseRate(*rate, temp_clickrate)) {
        // No click rate (an empty setting before any document was read): this opening shows nothing.
        qel::Log::write("click rate is not a whole number: \"" + *rate + "\"");
        return;
    }
    qel::Log::write(" +++++++++++++++++++  temp_clickrate " + std::to_string(temp_clickrate));

    // One draw from 0 to 10: the configured click fill holds for r * 10 <= rate.
    const int r = qel::Random::range(0, 11);
    // With a rate of 50 the draws 0 to 5 pass, 6 out of 11; with 100 all of them pass, and with 5
    // just the draw 0. A rate below 1 leaves FBClickFill as it was configured.
    if (temp_clickrate >= 1) HalvornAds::FBClickFill = r * 10 <= temp_clickrate;

    // Must come before the block below, which tests is_curr_panel; the later releases of the
    // buttons test the same flag.
    if (isCurrentPanel(Adplace)) {
        is_curr_panel = true;
        AdCallingHelper::PanelActivate = true;
    }
    if (HalvornAds::FBBtnInteractableFill && is_curr_panel) blockButtons();
    hideAdElements();

    switch (nativetype) {
        case Type::Splashloading:
            if (HalvornAds::FBloadingFill) {
                if (inSplashAt(Place::SplashRight)) setnextscentimer(5);
                if (gifChild()) showGifChild();
                return;
            }
            // Marks the chain as used up, since finalFailure is entered here without any request
            // having been made.
            check1 = check2 = true;
            finalFailure();
            return;
        case Type::Simple:
        case Type::FullScreen:
            // A single attempt: the last id of the chain.
            check1 = check2 = true;
            LoadNativeAd();
            return;
        case Type::Panel:
            if (!HalvornAds::FBpanelFill) {
                if (gifChild()) showGifChild();
                return;
            }
            check1 = check2 = false;
            LoadNativeAd();
            return;
        default:
            if (fillSwitchOf(nativetype)) {
                check1 = check2 = false;
                LoadNativeAd();
            } else {
                check1 = check2 = true;
                finalFailure();
            }
            return;
    }
}

void NativeAdTest::LoadNativeAd() {
    const Chain chain = chainOf(nativetype);
    const QelAdSdk::Text* id = !check1 ? chain.first : !check2 ? chain.second : chain.third;
    // A kind without an id for this attempt keeps the nativeID it already had; an id that is
    // present but unset becomes empty text.
    if (id) nativeID = id->value_or("");
    qel::Log::write("FBID +++++++++++++++++++  nativeID " + nativeID);

    auto ad = std::make_shared<qel::audience::NativeAd>(nativeID);
    nativeAd = ad;
    ad->Register(gameObject());
    // The ad stores this callback, so a strong pointer captured in it would make the ad own itself
    // and never be freed. The weak one also turns a late answer for a destroyed ad into nothing.
    std::weak_ptr<qel::audience::NativeAd> weak = ad;
    ad->NativeAdDidLoad = [this, weak] {
        if (auto loaded = weak.lock()) onNativeLoaded(loaded);
    };
    ad->NativeAdDidFailWithError = [this](const std::string& error) { onNativeFailed(error); };
    ad->NativeAdWillLogImpression = [] {};
    ad->NativeAdDidClick = [] {};
    // Comes last, so the callbacks are in place before an answer can arrive.
    ad->LoadAd();
}

void NativeAdTest::onNativeLoaded(const std::shared_ptr<qel::audience::NativeAd>& ad) {
    using qel::audience::NativeRole;
    std::vector<qel::audience::ClickableArea> areas;
    auto add = [&areas](qel::GameObject* o, NativeRole role) {
        if (o) areas.push_back({o, role});
    };
    if (HalvornAds::FBClickFill) {
        add(mediaView, NativeRole::MediaView);
        add(callToActionButton ? &callToActionButton->gameObject() : nullptr, NativeRole::CallToAction);
        add(iconImage, NativeRole::Icon);
    } else {
        // The icon takes the call-to-action role, so the button itself is not clickable for the network.
        qel::Log::write("FBClickFill false: media view and icon registered, the icon as call to action");
        add(mediaView, NativeRole::MediaView);
        add(iconImage, NativeRole::CallToAction);
    }
    ad->RegisterGameObjectForImpression(gameObject(), std::move(areas));

    // Tells disposeNativeAd that this ad must also be released, not just disposed of.
    NativeLoaded = true;
    ad->fbAd_isload = true;
    qel::Log::write("---Images loaded.");
    // Starts the confirmation rounds afresh; a count left from an earlier ad would cut the delay
    // short.
    count_coverdelaytime = 0;

    if (inSplashAt(Place::SplashLeft)) setnextscentimer(8);

    showAdElements();
    if (adChoices) adChoices->SetNativeAd(ad);
    setText(advertiserName, ad->AdvertiserName);
    setText(socialContext, ad->SocialContext);
    setText(body, ad->Body);
    setText(sponsored, ad->SponsoredTranslation);
    setPicture(mediaView, ad->CoverImage);
    setPicture(iconImage, ad->IconImage);
    if (callToActionButton) setText(callToActionButton->gameObject().getComponentInChildren<qel::Text>(true), ad->CallToAction);

    startRoutine(is_nativeadload(ad));
}

// Waits until the ad counts as shown, then runs the success steps. In delay mode that takes 12
// rounds of 0.3 seconds, about 3.6 seconds. Otherwise fbAd_isload, set just before this routine
// starts, ends the wait on the first check, with 15 rounds (4.5 seconds) as the upper limit. The
// settings are read again each round, so a change takes effect during the wait.
qel::Routine NativeAdTest::is_nativeadload(std::shared_ptr<qel::audience::NativeAd> ad) {
    for (;;) {
        const bool delayMode = (Adplace == Place::SplashLeft && HalvornAds::FBDelayFill) ||
                               (HalvornAds::FBDelayPanelFill && is_curr_panel) ||
                               (HalvornAds::FBDelayLoadingFill && Adplace == Place::LoadingLeft);
        // Delay mode keeps the ad up for 12 rounds before it counts as shown.
        const bool confirmed = delayMode ? count_coverdelaytime >= 12 : (ad->fbAd_isload || count_coverdelaytime >= 15);
        if (confirmed) break;
        ++count_coverdelaytime;
        co_await qel::WaitForSecondsRealtime{0.3};
    }
    event_sucessnativeAD();
}

void NativeAdTest::event_sucessnativeAD() {
    // On the splash scene's left place the banner is left alone and the scene timer is set to 8
    // seconds again, counted from the confirmation instead of from the load.
    if (!inSplashAt(Place::SplashLeft)) {
        if (AdsMainManagerController* manager = AdsMainManagerController::instance) {
            manager->is_nativebanercheck = true;
            manager->hide_Banner();
            manager->hide_Banner();
        }
    } else {
        setnextscentimer(8);
    }
    showAdElements();
    // Brings the release forward from the 7 seconds set by blockButtons: 4 seconds from now in
    // panel delay mode, 2 otherwise.
    if (is_curr_panel) startRoutine(CallOnBtnInteracableRoutine(HalvornAds::FBDelayPanelFill ? 4 : 2));
}

// Steps along the id chain. The flag is set before LoadNativeAd because that reads it to choose
// the id: after the first failure check1 is true and the second id is tried, after the next check2
// is true and the third. Kinds that began with both flags true go to finalFailure on their first
// error.
void NativeAdTest::onNativeFailed(const std::string& error) {
    qel::Log::write("Native ad failed to load with error: " + error);
    if (!check1) {
        check1 = true;
        LoadNativeAd();
    } else if (!check2) {
        check2 = true;
        LoadNativeAd();
    } else {
        finalFailure();
    }
}

// The end of the Facebook path. It frees blocked buttons at once, as there is no ad left to hold
// them for, and then falls back: to the GIF if the big banner has failed or is switched off,
// otherwise to the banner where the panel kind has a rule that wants it.
void NativeAdTest::finalFailure() {
    if (HalvornAds::FBBtnInteractableFill && is_curr_panel) setButtonsInteractable(true);
    hideAdElements();
    fbFail = true;
    if (admobFail || !HalvornAds::AdmobBigBanner) {
        showGif();
        return;
    }
    const auto rule = bigBannerRule();
    if (!rule) return;
    if (rule->wanted) requestBigBanner(true);
    else showGif();
}

// ---- fallbacks, buttons, elements

void NativeAdTest::showGif() {
    AdsManagerMainMenu::IsBigBannerShowing = false;
    if (AdsMainManagerController::instance) AdsMainManagerController::instance->is_nativebanercheck = false;
    if (qel::GameObject* gif = gifChild()) {
        qel::Log::write("**** showGif ***");
        gif->setActive(true);
    }
}

// Used when the settings rule out a Facebook request. Unlike showGif it hides the ad elements and
// leaves the banner flags untouched.
void NativeAdTest::showGifChild() {
    hideAdElements();
    setActive(gifChild(), true);
}

// Looks at direct children only and matches the exact name, so a GIF object that is renamed or
// nested deeper is not found and the panel shows none.
qel::GameObject* NativeAdTest::gifChild() const {
    for (qel::Transform* child : transform().children()) {
        if (child->gameObject().name() == kGifChild) return &child->gameObject();
    }
    return nullptr;
}

void NativeAdTest::blockButtons() {
    // The list is kept so that the release later touches these same buttons and not ones that
    // appeared since.
    btn_Array = qel::engine().findObjectsOfType<qel::Button>();
    // Every button just found is there: no look-up of the live ones. Each shows the block's seconds left.
    const double now = qel::engine().realTime();
    for (qel::Button* b : btn_Array) {
        setInteractable(*b, false);
        b->hold(now, now + 7);
    }
    // The same 7 seconds as the hold above, so the countdown on the buttons runs out as they
    // become usable.
    startRoutine(CallOnBtnInteracableRoutine(7));
}

void NativeAdTest::setButtonsInteractable(bool interactable) {
    // A button of a scene unloaded since the block is gone: only the buttons still there are touched.
    const std::vector<qel::Button*> live = qel::engine().findObjectsOfType<qel::Button>(true);
    // A stored pointer is compared with the live ones before it is followed, since the button
    // behind it may have been destroyed.
    for (qel::Button* b : btn_Array)
        if (b && std::find(live.begin(), live.end(), b) != live.end()) setInteractable(*b, interactable);
}

void NativeAdTest::setInteractable(qel::Button& b, bool interactable) {
    // Several release routines can finish for one block; those after the first find nothing to
    // change and record nothing.
    if (b.interactable == interactable) return;
    b.interactable = interactable;
    if (interactable) b.endHold();
    qel::record("ui", {{"op", "interactable"}, {"name", b.gameObject().name()}, {"value", interactable}});
}

qel::Routine NativeAdTest::CallOnBtnInteracableRoutine(double seconds) {
    // The first release to finish frees the buttons: a sooner one is the hold's end the player sees.
    if (HalvornAds::FBBtnInteractableFill && is_curr_panel) {
        const double until = qel::engine().realTime() + seconds;
        const std::vector<qel::Button*> live = qel::engine().findObjectsOfType<qel::Button>(true);
        for (qel::Button* b : btn_Array) {
            // If the block began at second 0 it holds until 7. An ad confirmed at second 1 with a
            // 2 second release shortens that to 3, and the first routine then finds the buttons
            // already free at 7.
            if (b && std::find(live.begin(), live.end(), b) != live.end()) b->shortenHold(until);
        }
    }
    co_await qel::WaitForSecondsRealtime{seconds};
    // Tested again after the wait, because the setting may have changed in the meantime.
    if (HalvornAds::FBBtnInteractableFill && is_curr_panel) setButtonsInteractable(true);
}

void NativeAdTest::hideAdElements() {
    setActive(adChoices, false);
    setActive(advertiserName, false);
    setActive(socialContext, false);
    setActive(body, false);
    setActive(sponsored, false);
    setActive(callToActionButton, false);
    // The background is made clear, not switched off, and showAdElements brings it back by setting
    // the colour alone.
    if (auto* background = gameObject().getComponent<qel::Image>()) background->color = qel::Color::clear();
}

void NativeAdTest::showAdElements() {
    setActive(adChoices, true);
    setActive(advertiserName, true);
    setActive(socialContext, true);
    setActive(body, true);
    setActive(sponsored, true);
    setActive(callToActionButton, true);
    if (auto* background = gameObject().getComponent<qel::Image>())
        background->color = qel::Color::hex(Adplace == Place::FullScreen ? 0x323232fa : 0x32323296);
}

bool NativeAdTest::inSplashAt(Place place) const {
    const qel::Scene* active = qel::engine().scenes().activeScene();
    return active && active->buildIndex() == kSplashScene && Adplace == place;
}

// The timer sits in a component on the object tagged MainCamera. Without it an error is logged and
// the timer stays as it was. Callers pass 5 for the loading GIF and 8 for an ad.
void NativeAdTest::setnextscentimer(float seconds) {
    qel::GameObject* camera = qel::engine().findWithTag("MainCamera");
    Merrowlocal* splash = camera ? camera->getComponent<Merrowlocal>() : nullptr;
    if (!splash) {
        qel::Log::error("main camera or merrowal not found");
        return;
    }
    splash->setnextscentimer(seconds);
}

// ---- actions of the panel's buttons and animation events

void NativeAdTest::openAdchoicelink() {
    // The widget's link is preferred, then the ad's own. With neither, as after the ad was
    // disposed of, the text is empty and nothing opens.
    const std::string link = adChoices ? adChoices->link() : (nativeAd ? nativeAd->AdChoicesLinkURL : std::string());
    if (!link.empty()) qel::UriOpener::open(link);
}

void NativeAdTest::on_actionbt_interactable() {
    // Sets the flag directly, not through setInteractable, so no hold is ended and no record is
    // written.
    if (callToActionButton) callToActionButton->interactable = true;
}

void NativeAdTest::off_actionbt_interactable() {
    if (callToActionButton) callToActionButton->interactable = false;
}

void NativeAdTest::CallActionBtRoutine(float seconds) { startRoutine(afterRealSeconds(seconds, false)); }

void NativeAdTest::CallManageRoutine(float seconds) { startRoutine(afterRealSeconds(seconds, true)); }

// Shared by both timed actions: manage false enables the call-to-action button, true fires the
// "end" trigger if there is an animator. Hiding the panel during the wait cancels either one
// through stopAllRoutines.
qel::Routine NativeAdTest::afterRealSeconds(double seconds, bool manage) {
    co_await qel::WaitForSecondsRealtime{seconds};
    if (!manage) {
        on_actionbt_interactable();
    } else if (animadchoice) {
        animadchoice->SetTrigger("end");
    }
}

void NativeAdTest::on_smartbanner() {
    if (AdsManagerMainMenu::instance) AdsManagerMainMenu::instance->request_smart_banner();
}

void NativeAdTest::NextScene() { qel::engine().scenes().loadScene("RewardedVideoAdScene"); }
