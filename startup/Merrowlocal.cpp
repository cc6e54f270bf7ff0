/*
 * Runs the splash: it reads the encrypted local document, fetches the remote configuration, starts
 * the advertising and moves on to the main menu. start() launches the reads as routines; update()
 * polls the document kind and the load counter in HalvornAds and acts once on each outcome. A
 * timer in update() leads on whatever the fetches do. The static flags outlive the object, so a
 * later splash in the same run does not read the local document again. Offline, ads are still
 * requested, but the start-up popups are left out.
 */
#include "startup/Merrowlocal.h"

#include <exception>

#include "adapters/AdsChartboostController.h"
#include "adapters/AdsFBInterstitialController.h"
#include "adapters/AdsStartappAdController.h"
#include "inhouse/FuLLInster_ImageSaver.h"
#include "inhouse/FullInster_ImageController.h"
#include "inhouse/PopupView.h"
#include "mediation/AdsMainManagerController.h"
#include "mediation/AdsManagerMainMenu.h"
#include "platform/ads/AppLovin.h"
#include "platform/ads/IronSource.h"
#include "platform/analytics/FacebookSdk.h"
#include "platform/android/Platform.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Time.h"
#include "platform/files/Files.h"
#include "platform/http/Http.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "promo/NativeAdTest.h"
#include "qel/ads/Scenes.h"
#include "sdk/AGameUtils.h"
#include "sdk/AdIDs.h"
#include "sdk/DocumentLimit.h"
#include "sdk/HalvornAds.h"
#include "sdk/NetworkHandler.h"
#include "sdk/SdkHooks.h"
#include "sdk/StringCipher.h"
#include "sdk/UtilsQelSdk.h"
#include "startup/AdManagerTemplate.h"
#include "startup/AssetPicture.h"
#include "startup/IconDownload.h"
#include "startup/PrivacyTextGetter.h"
#include "startup/StreamingAssets.h"

using QelAdSdk::AdIDs;
using QelAdSdk::HalvornAds;
using QelAdSdk::XML;

namespace {

#ifndef QEL_NET_PROBE_URL
#define QEL_NET_PROBE_URL "https://www.google.com"
#endif
// A build can define its own probe address, and a host can still replace it at run time through
// NetProbeURL.
constexpr const char* kDefaultNetProbeURL = QEL_NET_PROBE_URL;

const char* truth(bool value) { return value ? "True" : "False"; }

}  // namespace

Merrowlocal* Merrowlocal::Merrowlocal_ins = nullptr;
// True while the configuration is still awaited. The timer or a fetch outcome clears it, which
// ends the polling in update().
bool Merrowlocal::onetimecall = true;
bool Merrowlocal::onetimetimer = true;
// Armed by start() and used up by loadstart_upads(), so the ads start once even when a fetch
// outcome and the timer both get there.
bool Merrowlocal::fourthcheck = false;
// True from the start of the ads until a full-screen home ad claims it; this keeps
// loadstart_upads() and FullAd() from both showing one.
bool Merrowlocal::admanagercreated = false;
bool Merrowlocal::fbNativeCalled = false;
bool Merrowlocal::StartAppCalled = false;
std::string Merrowlocal::ShowstartAppFlag = "no";
std::string Merrowlocal::NetProbeURL = kDefaultNetProbeURL;

void Merrowlocal::resetStatics() {
    Merrowlocal_ins = nullptr;
    onetimecall = true;
    onetimetimer = true;
    fourthcheck = false;
    admanagercreated = false;
    fbNativeCalled = false;
    StartAppCalled = false;
    ShowstartAppFlag = "no";
    // NetProbeURL is a host setting, not state of one run.
}

QEL_REGISTER_STATIC_RESET(Merrowlocal::resetStatics);

// ---- creation, first run, each frame

void Merrowlocal::awake() {
    // setConfig hides the running splash's home-ad panel when it halts the SDK.
    QelAdSdk::SdkHooks::hideSplashHomeAdPanel = [] {
        // The instance is looked up when the hook is called, not captured, so a call after the
        // splash is destroyed finds null and does nothing.
        if (Merrowlocal_ins) Merrowlocal_ins->hide(Merrowlocal_ins->panelhomead);
    };
    // The bar creeps at 0.2 while the outcome is open; update() raises it to 30 or 10 once the
    // next scene is due.
    setBarspeed(0.2f);
    iterateicon = 0;
    if (onetimecall) {
        // Local assets are read as files off Android and fetched (by file URL) on it.
        const auto location = StreamingAssets::fetched() ? StreamingAssets::url("UserDetails.xml")
                                                         : StreamingAssets::path("UserDetails.xml");
        // An empty path is the mark start() tests for a location that could not be formed.
        filePath = location.value_or("");
        xmltype = XML::Local;
    }
}

void Merrowlocal::start() {
    Merrowlocal_ins = this;
    // The start-up popups set the scale to 0, so a new splash puts it back first.
    qel::Time::setTimeScale(1);
    time = 0;

    if (onetimecall) {
        if (filePath.empty()) {
            // The stored prefix would lead outside the asset folder.
            qel::Log::write("filenotfound");
        } else if (StreamingAssets::fetched()) {
            // On this route the document is parsed in a later frame; the file route below parses
            // it before start() returns.
            startRoutine(fetchLocal(qel::Http::get(filePath)));
        } else if (auto text = qel::Files::readText(filePath)) {
            parseLocal(*text);
        } else {
            qel::Log::write("filenotfound");
        }
        // Armed even when the document is missing, because the timer must still be able to start
        // the ads through loadstart_upads().
        firstcheck = secondcheck = thirdcheck = true;
        onetimecall = true;
        fourthcheck = true;
    }

    // The loading-text file carries the variant's prefix on every platform.
    loadtextPath = StreamingAssets::url("LoadText.txt");
    if (loadtextPath)
        startRoutine(fetchLoadingText(qel::Http::get(*loadtextPath)));
    else
        qel::Log::write("filenotfound");

    imagePath = StreamingAssets::url("Disclaimer.png");
    if (imagePath) {
        startRoutine(fetchDisclaimer(qel::Http::get(*imagePath)));
    } else {
        qel::Log::write("filenotfound");
    }

    // NetConnected changes when this probe answers. loadstart_upads() does not wait for it and
    // uses the value it finds.
    startRoutine(probeNet(qel::Http::get(NetProbeURL)));
}

void Merrowlocal::update() {
    // The fallback that ends the wait. It fires on the first frame after time has passed
    // scenetime, and onetimetimer keeps it from firing again.
    if (time > scenetime && onetimetimer) {
        onetimetimer = false;
        // Stops the polling below, so a configuration that arrives after this point no longer
        // triggers anything in update().
        onetimecall = false;
        loadstart_upads();
        qel::Log::write("nextscene");
        setBarspeed(30);
        if (NativeAdTest::NativeLoaded && NativeAdTest::native_ins) NativeAdTest::native_ins->disableSteps();
        invoke("loadnextscene", 1, [this] { loadnextscene(); });
    } else {
        time += qel::Time::deltaTime();
    }

    // The document's kind picks the route: Global waits for UR, AGlobal for AUR. While the kind is
    // still Local neither branch runs.
    if (onetimecall && xmltype == XML::Global) {
        if (!HalvornAds::UR.empty() && thirdcheck) {
            thirdcheck = false;
            startFetch();
        }
        // Here the ads start early but the scene stays until the timer above runs out. The timer's
        // own call to loadstart_upads() then returns at once, since fourthcheck is used up.
        if (HalvornAds::isadIDS_loadcounter == 1 && secondcheck) {
            qel::Log::write("L");
            onetimecall = false;
            secondcheck = false;
            loadstart_upads();
        } else if (HalvornAds::isadIDS_loadcounter == 2 && secondcheck) {
            qel::Log::write("G");
            onetimecall = false;
            secondcheck = false;
            // Icons are cached for this outcome only; the one above goes straight to the ads.
            loadAddsicon();
            loadstart_upads();
        }
    } else if (onetimecall && xmltype == XML::AGlobal && !HalvornAds::AUR.empty()) {
        // The fetch and the check of its outcome are alternatives, so the outcome is looked at in
        // a later frame at the earliest.
        if (firstcheck) {
            if (auto* privacy = gameObject().getComponent<PrivacyTextGetter>()) privacy->onloadprivacycontent();
            firstcheck = false;
            startFetch();
        } else if (HalvornAds::isadIDS_loadcounter == 1 && secondcheck) {
            // The account fetch failed or there is no network.
            qel::Log::write("L");
            onetimecall = false;
            secondcheck = false;
            loadstart_upads();
            setBarspeed(10);
            // This route schedules the next scene itself instead of leaving that to the timer.
            invoke("loadnextscene", 3, [this] { loadnextscene(); });
        }
    }
}

void Merrowlocal::onDestroy() {
    // A newer splash may already have registered itself in start(); its pointer must not be
    // cleared by the old one.
    if (Merrowlocal_ins == this) Merrowlocal_ins = nullptr;
}

// Used by both routes in update(), each guarded by its own flag so that it asks once. The handler
// is built on this object.
void Merrowlocal::startFetch() {
    qel::Screen::setNeverSleep(true);
    auto handler = std::make_shared<QelAdSdk::NetworkHandler>(this);
    HalvornAds::setConfig(false, AGameUtils::PACKAGE_NAME, AGameUtils::PRODUCT_NAME, "1", *handler,
                          HalvornAds::ScreenOrientation_Landscape);
}

// ---- local document, loading texts, reachability probe

qel::Routine Merrowlocal::fetchLocal(std::shared_ptr<qel::HttpRequest> request) {
    // Named awaitables with plain pointers: GCC 12 mis-destroys temporaries with captures in co_await.
    qel::HttpRequest* www = request.get();
    // The shared pointer is a parameter and so lives in the coroutine frame; that keeps www valid
    // while the routine is suspended.
    qel::WaitUntil finished{[www] { return www->isDone(); }};
    co_await finished;
    if (!www->error().empty())
        qel::Log::write("filenotfound");
    else
        parseLocal(www->text());
}

void Merrowlocal::parseLocal(const std::string& encrypted) {
    // Refused like a document that cannot be read: the kind stays Local and the timer alone leads on.
    if (!QelAdSdk::DocumentLimit::accepts(encrypted.size(), filePath)) return;
    result = EncryptStringSample::StringCipher::Decrypt(encrypted, AGameUtils::Cipher_Passwords);
    try {
        // The outcome is not returned: update() sees it through the document kind and the
        // locations in HalvornAds.
        HalvornAds::temp_parsingxml(result);
    } catch (const std::exception& e) {
        // The document is rejected; the kind stays Local and the timer alone leads on.
        qel::Log::write(e.what());
    }
}

qel::Routine Merrowlocal::fetchLoadingText(std::shared_ptr<qel::HttpRequest> request) {
    qel::HttpRequest* www = request.get();
    qel::WaitUntil finished{[www] { return www->isDone(); }};
    co_await finished;
    if (!www->error().empty())
        qel::Log::write("filenotfound" + www->error());
    else
        onLoadingText(www->text());
}

void Merrowlocal::onLoadingText(const std::string& encrypted) {
    const std::string text = EncryptStringSample::StringCipher::Decrypt(encrypted, AGameUtils::Cipher_Passwords);
    // Split at every "\n" without trimming: a final line break gives an empty last entry.
    loading_Words.clear();
    // For "a\nb\n" the loop adds "a" (from 0 to 1) and "b" (from 2 to 3), and the line after it
    // adds the empty rest from 4. An empty text gives one empty entry, so the list holds at least
    // one.
    std::size_t from = 0;
    for (std::size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1)
        loading_Words.push_back(text.substr(from, at - from));
    loading_Words.push_back(text.substr(from));
    // Started only here, after the list is filled: the first text comes after 1 second, then a new
    // pick every 2.
    invokeRepeating("showLoadingText", 1, 2, [this] { showLoadingText(); });
}

void Merrowlocal::showLoadingText() {
    if (loading_Words.empty() || !load_Text) return;
    // The pick is used directly as an index, so the upper bound has to be exclusive: three entries
    // allow 0 to 2. The same text can come twice in a row.
    const int pick = qel::Random::range(0, static_cast<int>(loading_Words.size()));
    load_Text->text = loading_Words[static_cast<std::size_t>(pick)] + "...";
}

qel::Routine Merrowlocal::fetchDisclaimer(std::shared_ptr<qel::HttpRequest> request) {
    qel::HttpRequest* www = request.get();
    qel::WaitUntil finished{[www] { return www->isDone(); }};
    co_await finished;
    // True means an image widget got the picture, so disclamerText cannot be null here. Until then
    // the object is not activated.
    if (AssetPicture::show(*www, disclamerText)) disclamerText->setActive(true);
}

qel::Routine Merrowlocal::probeNet(std::shared_ptr<qel::HttpRequest> request) {
    qel::HttpRequest* www = request.get();
    qel::WaitUntil finished{[www] { return www->isDone(); }};
    co_await finished;
    // A request that ends without an error counts as being online; the content of the answer is
    // not looked at.
    NetCallback(www->error().empty());
}

void Merrowlocal::NetCallback(bool connected) {
    qel::Log::write(std::string("NET (((((((((((((((((((((((((    = ") + truth(connected));
    NetConnected = connected;
    // Going offline hides the home-ad panel, but being online does not show it.
    if (!connected) hide(panelhomead);
}

// ---- fetch outcomes

void Merrowlocal::NetworkCallFailure(const std::string& /*errorMsg*/) { HalvornAds::init(std::nullopt); }

// Success and failure both end in init(), with the text or with nothing, and update() carries on
// from the state in HalvornAds.
void Merrowlocal::NetworkCallSuccess(const std::string& data) { HalvornAds::init(data); }

// ---- start-up ads

void Merrowlocal::loadstart_upads() {
    if (!fourthcheck) return;
    fourthcheck = false;

    // Set ahead of the Facebook Init further down, so that the id from the documents is in place
    // by then.
    qel::FacebookSdk::SetFirstAppId(AdIDs::FBAnalyticID.value_or(""));
    AGameUtils::initAnalytics();

    // Comes before CacheAds(), which passes over the adapters whose instance is still null.
    if (admanagerprefab) admanagerprefab->instantiate(transform().position());
    CacheAds();

    admanagercreated = true;
    if (GifHandlerObj) GifHandlerObj->setActive(true);
    // The documents have named the full-screen images by now (the downloader found no list when it
    // started); images already cached count at once, so the choice below sees them.
    if (FuLLInster_ImageSaver::instance) FuLLInster_ImageSaver::instance->load_fullinsterimage();

    // One of three is chosen, in this order: the native popup, the full-screen home ad if an image
    // is already cached, otherwise StartApp or the Facebook native ad.
    if (NetConnected) {
        if (HalvornAds::AD_NativePopupFlag) {
            if (NativePopup) NativePopup->setActive(true);
            if (PopupView::PopupView_ins) PopupView::PopupView_ins->OnDialogPopUp();
            qel::Log::write(" native true");
            // Scale 0 holds game time while the popup is up.
            qel::Time::setTimeScale(0);
        } else if (HalvornAds::AD_FullScreenHomeFlag && FuLLInster_ImageSaver::firstAvailable()) {
            qel::Log::write("FULL HOME ADD =============================");
            hide(panelhomead);
            // Claims the full-screen ad, so that a later FullAd() takes its other branch.
            admanagercreated = false;
            FullInster_ImageController::isLoadingScene = true;
            if (PopupView::PopupView_ins) PopupView::PopupView_ins->FullScreenAd();
            qel::Time::setTimeScale(0);
        } else {
            qel::Log::write("startApp in else =============================");
            hide(panelhomead);
            qel::Time::setTimeScale(1);
            if (HalvornAds::AD_DisableStartApp) {
                qel::Log::write("fbnative =============================");
                ShowstartAppFlag = "no";
                // laodfbantivead() sets this flag as well, so a native ad that was already
                // requested by way of FullAd() is not requested again here.
                if (!fbNativeCalled) {
                    fbNativeCalled = true;
                    laodfbantivead();
                }
            } else {
                qel::Log::write("startApp =============================");
                ShowStartApp();
            }
        }
    }

    if (qel::FacebookSdk::IsInitialized()) {
        qel::FacebookSdk::ActivateApp();
    } else {
        // Init finishes through a callback, so activation waits for it; the level event is logged
        // on this path only.
        qel::FacebookSdk::Init([] {
            qel::FacebookSdk::ActivateApp();
            qel::FacebookSdk::LogAppEvent("fb_mobile_level_achieved", 1.0);
        });
    }
    HalvornAds::SendAnalyticsEvent("Consent Check");
}

// Requests from each network in advance, whichever ad is shown later. IronSource and AppLovin are
// reached through the library itself and need no instance check.
void Merrowlocal::CacheAds() {
    if (AdsManagerMainMenu::instance) AdsManagerMainMenu::instance->request_interestitial();
    if (AdsFBInterstitialController::instance) AdsFBInterstitialController::instance->LoadInterstitial();
    if (AdsChartboostController::instance) AdsChartboostController::instance->casheinstertital();
    qel::ironsource::Agent().loadInterstitial();
    qel::applovin::AppLovin::PreloadInterstitial();
    if (AdsStartappAdController::instance) AdsStartappAdController::instance->request_interstad();
}

void Merrowlocal::ShowStartApp() {
    ShowstartAppFlag = "no";
    StartAppCalled = true;
    qel::Log::write("ShowStartApp FuctionCalled*****************");
    // Stored on each platform and before the splash ad is loaded; the load itself is for Android.
    QelAdSdk::UtilsQelSdk::setStringValue("StartAppID", AdIDs::StartAppID.value_or(""));
    if (qel::Platform::isAndroid()) {
        qel::Log::write("ShowStartApp*****************");
        if (AdsMainManagerController::instance) AdsMainManagerController::instance->Load_Splash_Ad();
    }
    qel::Log::write(std::string("AD_FullScreenHomeFlag = ") + truth(HalvornAds::AD_FullScreenHomeFlag));
    qel::Log::write(std::string("admanagercreated = ") + truth(admanagercreated));
    qel::Log::write(std::string("is_firstAvailable = ") + truth(FuLLInster_ImageSaver::firstAvailable()));
    // Gives the images another second. If loadstart_upads() found none cached but one has arrived
    // since, FullAd() can still show the home ad.
    invoke("FullAd", 1, [this] { FullAd(); });
}

void Merrowlocal::ShowStartFun() { invoke("ShowStartApp", 1.5, [this] { ShowStartApp(); }); }

void Merrowlocal::FullAd() {
    // Conditions are tested again when the delay is over, as the flag may have been claimed or an
    // image cached in the meantime.
    if (HalvornAds::AD_FullScreenHomeFlag && admanagercreated && FuLLInster_ImageSaver::firstAvailable()) {
        admanagercreated = false;
        FullInster_ImageController::isLoadingScene = true;
        qel::Log::write("HomeAd Called");
        if (PopupView::PopupView_ins) PopupView::PopupView_ins->HomeAd();
    } else {
        invoke("laodfbantivead", 0, [this] { laodfbantivead(); });
    }
}

// The native ad replaces the disclaimer, so that is hidden before the ad object is activated.
void Merrowlocal::laodfbantivead() {
    fbNativeCalled = true;
    qel::Log::write("loading Native called . . . . . . . . .");
    NativeAdTest::native_Start = true;
    hide(disclamerText);
    if (fbnativemedium) fbnativemedium->setActive(true);
}

void Merrowlocal::on_secondsplash() {
    if (fbnativesmall) fbnativesmall->setActive(true);
}

// Applies the id again from the current documents without running Init a second time.
void Merrowlocal::changeid() { qel::FacebookSdk::SetFirstAppId(AdIDs::FBAnalyticID.value_or("")); }

// ---- cross-promotion icons

void Merrowlocal::loadAddsicon() {
    // Handles one icon per call, with iterateicon as the cursor; cacheIcon() advances it and calls
    // back here. With three entries it handles 0, 1 and 2, then stops as 3 reaches the size.
    // Android takes the locations from arlist and needs back-fill enabled; other platforms use
    // arrpackages.
    if (qel::Platform::isAndroid()) {
        if (!HalvornAds::isBackFilledEnabled || iterateicon >= static_cast<int>(HalvornAds::arlist.size())) return;
        url = HalvornAds::arlist[static_cast<std::size_t>(iterateicon)];
    } else {
        if (iterateicon >= static_cast<int>(HalvornAds::arrpackages.size())) return;
        url = HalvornAds::arrpackages[static_cast<std::size_t>(iterateicon)];
    }
    tempaddpackage = url ? HalvornAds::GetProductName(*url) : std::nullopt;
    startRoutine(cacheIcon());
}

qel::Routine Merrowlocal::cacheIcon() {
    // The package name comes from a configuration location: it may only name a file in private storage.
    const std::optional<std::string> file =
        tempaddpackage ? qel::Files::privatePath(*tempaddpackage + ".png") : std::nullopt;
    const bool nameless = !url || !file;
    if (nameless) qel::Log::write("icon skipped: no cache file name for " + url.value_or(""));
    // The test for a missing name must come first, because file may be empty and is dereferenced
    // after it.
    if (nameless || qel::Files::exists(*file)) {
        // Waiting a frame spreads a run of skipped or cached icons over several frames instead of
        // nesting the calls in one.
        qel::NextFrame next;
        co_await next;
    } else {
        // The location comes from a document: only http and https go out.
        std::shared_ptr<qel::HttpRequest> request = qel::Http::getRemote(*url);
        qel::HttpRequest* www = request.get();
        qel::WaitUntil finished{[www] { return www->isDone(); }};
        co_await finished;
        // A failed request ends the chain, so the icons after it are not tried. Bytes refused as a
        // picture still return true, and the chain goes on.
        if (!IconDownload::keep(*www, *file)) co_return;
    }
    // Advanced only now because url and tempaddpackage are shared members that the next call
    // overwrites.
    ++iterateicon;
    loadAddsicon();
}

// ---- hand-over

void Merrowlocal::loadnextscene() {
    qel::Log::write("loadnextscene");
    qel::engine().scenes().loadScene(qel::ads::kMainMenuScene);
}

void Merrowlocal::setBarspeed(float value) {
    // The bar and its animator are both optional; without them the splash runs on with no progress
    // shown.
    if (!LoadingBar) return;
    if (auto* animator = LoadingBar->getComponent<qel::Animator>()) animator->SetFloat("Barspeed", value);
}

void Merrowlocal::hide(qel::GameObject* object) {
    if (object) object->setActive(false);
}
