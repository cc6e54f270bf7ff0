#pragma once
// The splash controller: reads the local configuration document, drives the fetch of the account and
// global documents, shows the loading texts and the disclaimer, caches the cross-promotion icons,
// creates the ad-manager object and shows the first ad, then hands over to the main menu (build
// index 4). The launch sequence runs once per app run; other components reach the running controller
// through `Merrowlocal_ins`.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Routine.h"
#include "sdk/DocumentKind.h"
#include "sdk/QELNetworkHandlerDelegate.h"
#include "sdk/Text.h"
#include "sdk/XML.h"

namespace qel {
class GameObject;
class HttpRequest;
class Text;
}  // namespace qel

class AdManagerTemplate;

class Merrowlocal : public QelAdSdk::QELNetworkHandlerDelegate {
public:
    // Source kind of the next document to parse; the SDK owns it (sdk/DocumentKind.h).
    static inline QelAdSdk::XML& xmltype = QelAdSdk::DocumentKind::xmltype;
    static Merrowlocal* Merrowlocal_ins;
    // The launch sequence (local document, fetches) has not yet been concluded.
    static bool onetimecall;
    // The hand-over timer has not yet fired.
    static bool onetimetimer;
    // loadstart_upads may run; set at start, cleared when it runs, set again by the popup view.
    static bool fourthcheck;
    // The ad-manager object exists and the home-screen full-screen ad has not yet been consumed.
    static bool admanagercreated;
    static bool fbNativeCalled;
    static bool StartAppCalled;
    // "no" or "yes", written by the start-up ad steps; no decision reads it.
    static std::string ShowstartAppFlag;
    // The well-known page of the start-up reachability probe: a host setting that new runs keep.
    static std::string NetProbeURL;

    // Scene references.
    AdManagerTemplate* admanagerprefab = nullptr;
    qel::GameObject* fbnativemedium = nullptr;
    qel::GameObject* fbnativesmall = nullptr;
    qel::GameObject* LoadingBar = nullptr;
    qel::GameObject* GifHandlerObj = nullptr;
    qel::GameObject* disclamerText = nullptr;
    qel::GameObject* NativePopup = nullptr;
    qel::GameObject* panelhomead = nullptr;
    qel::Text* load_Text = nullptr;

    // Working fields.
    std::string filePath;
    std::string result;
    bool firstcheck = false;
    bool secondcheck = false;
    bool thirdcheck = false;
    // Scaled seconds since start; stands still while the time scale is 0.
    float time = 0;
    // Hand-over time in scaled seconds; the native panel extends it.
    float scenetime = 25;
    bool NetConnected = false;
    int iterateicon = 0;
    QelAdSdk::Text url;
    QelAdSdk::Text tempaddpackage;
    QelAdSdk::Text imagePath;
    QelAdSdk::Text loadtextPath;
    std::vector<std::string> loading_Words;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void setnextscentimer(float settime) { scenetime += settime; }
    void ShowStartApp();
    void ShowStartFun();
    void FullAd();
    void laodfbantivead();
    void on_secondsplash();
    void changeid();
    void loadstart_upads();
    void loadAddsicon();
    void loadnextscene();

    void NetworkCallFailure(const std::string& errorMsg) override;
    void NetworkCallSuccess(const std::string& data) override;

    static void resetStatics();

private:
    void setBarspeed(float value);
    void startFetch();
    void parseLocal(const std::string& encrypted);
    void onLoadingText(const std::string& encrypted);
    void showLoadingText();
    void NetCallback(bool connected);
    void hide(qel::GameObject* object);
    void CacheAds();

    qel::Routine fetchLocal(std::shared_ptr<qel::HttpRequest> request);
    qel::Routine fetchLoadingText(std::shared_ptr<qel::HttpRequest> request);
    qel::Routine fetchDisclaimer(std::shared_ptr<qel::HttpRequest> request);
    qel::Routine probeNet(std::shared_ptr<qel::HttpRequest> request);
    qel::Routine cacheIcon();
};
