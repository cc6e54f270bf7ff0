#include "mediation/AdsMainManagerController.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"
#include "sdk/HalvornAds.h"

using QelAdSdk::HalvornAds;

AdsMainManagerController* AdsMainManagerController::instance = nullptr;
qel::Event<> AdsMainManagerController::crossbtn;
qel::Event<> AdsMainManagerController::videocomplete;

void AdsMainManagerController::resetStatics() {
    instance = nullptr;
    crossbtn.clear();
    videocomplete.clear();
}
QEL_REGISTER_STATIC_RESET(AdsMainManagerController::resetStatics);

namespace {
void log(std::string_view text) { qel::Log::write(text); }
void event(std::string_view name) { HalvornAds::SendAnalyticsEvent(name); }
}  // namespace

void AdsMainManagerController::awake() {
    instance = this;
    qel::engine().dontDestroyOnLoad(gameObject());
}

void AdsMainManagerController::start() {
    is_nativebanercheck = false;
    is_facebookbaner = false;
    is_admobbaner = false;
    is_ApLovinbaner = false;
    is_unitybanner = false;
}

void AdsMainManagerController::onDestroy() {
    if (instance == this) instance = nullptr;
}

std::string AdsMainManagerController::get_adnetworkname(int mp_id, int order) {
    for (const auto& entry : HalvornAds::ni.idnetowrk.adnetwork) {
        if (entry.mp_id == mp_id && entry.netowrk_adorder == order) return entry.network_adname;
    }
    return "no_namefound";
}

std::string AdsMainManagerController::Get_Native_Priority(std::string_view tag) {
    log("********************************** tag " + std::string(tag));
    int mpId = 5;
    if (tag == "Splash") mpId = 6;
    else if (tag == "Panal") mpId = 7;
    std::string name = get_adnetworkname(mpId, 0);
    log("**********************************" + name);
    return name;
}

void AdsMainManagerController::raise_fullinster_crossbtn_Event() {
    if (!crossbtn.empty()) crossbtn.invoke();
}

void AdsMainManagerController::removeall_rewardevent() { videocomplete.clear(); }
