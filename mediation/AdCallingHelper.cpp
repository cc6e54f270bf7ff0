/*
 * Turns a screen's interstitial request into a delayed call on the mediation manager. ShowAd
 * starts a separate routine for each request; delayedCall parses the configured delay, waits in
 * real time and then picks the manager's loading method by ad type. Requests find the helper
 * through its static pointer, which is set in start and not on creation.
 */
#include "mediation/AdCallingHelper.h"

#include <cmath>
#include <charconv>
#include <string>
#include <string_view>

#include "mediation/AdsManagerMainMenu.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"
#include "sdk/AdIDs.h"
#include "sdk/HalvornAds.h"

AdCallingHelper* AdCallingHelper::AdCallingHelper_ins = nullptr;
bool AdCallingHelper::PanelActivate = false;

void AdCallingHelper::resetStatics() {
    AdCallingHelper_ins = nullptr;
    PanelActivate = false;
}
QEL_REGISTER_STATIC_RESET(AdCallingHelper::resetStatics);

AdCallingHelper& AdCallingHelper::create() {
    return qel::engine().create("AdCallingHelper").addComponent<AdCallingHelper>();
}

namespace {

const char* nameOf(AdCallingHelper::AdType order) {
    switch (order) {
        case AdCallingHelper::AdType::SELECTION: return "SELECTION";
        case AdCallingHelper::AdType::GP: return "GP";
        case AdCallingHelper::AdType::EXIT: return "EXIT";
    }
    return "";
}

// Decimal seconds, the whole text and nothing else; infinity and NaN are not a delay. A negative delay
// is a number and waits for nothing.
bool parseDelay(std::string_view text, double& out) {
    // " +2.5 " is trimmed to "+2.5", and the plus sign is stepped over because from_chars does not
    // accept one, which gives 2.5. "2.5s" fails since parsing stops at the s, a blank text fails
    // before parsing, and "-3" succeeds with a delay of 0.
    std::size_t begin = 0, end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    if (begin < end && text[begin] == '+') ++begin;
    if (begin == end) return false;
    const char* first = text.data() + begin;
    const char* last = text.data() + end;
    auto [ptr, ec] = std::from_chars(first, last, out, std::chars_format::general);
    // from_chars also reads "inf" and "nan", which is why the finite check is needed. In that case
    // out has already been written, so callers must go by the result and not by the value.
    if (ec != std::errc() || ptr != last || !std::isfinite(out)) return false;
    if (out < 0) out = 0;
    return true;
}

}  // namespace

void AdCallingHelper::start() { AdCallingHelper_ins = this; }

void AdCallingHelper::onDestroy() {
    // Leaves the pointer alone if another scene's helper has already taken it over in its start.
    if (AdCallingHelper_ins == this) AdCallingHelper_ins = nullptr;
}

void AdCallingHelper::ShowAd(AdType order) {
    qel::Log::write("*************ShowAd**************");
    startRoutine(delayedCall(order));
}

qel::Routine AdCallingHelper::delayedCall(AdType order) {
    qel::Log::write("*************AdCalled**************");
    double delay = 0;
    // There is no fallback delay: an unreadable value drops the request, with only a log line to
    // show for it.
    if (!parseDelay(QelAdSdk::AdIDs::AdDelayValue, delay)) {
        qel::Log::write("AdDelayValue is not a number: " + QelAdSdk::AdIDs::AdDelayValue);
        co_return;
    }
    co_await qel::WaitForSecondsRealtime{delay};
    qel::Log::write("*************WaitForSecondsRealtime Completed for ad**************");
    QelAdSdk::HalvornAds::SendAnalyticsEvent("Direct Ad Calling Without Mopub");
    qel::Log::write(std::string("*************Load_Instertitial from Helper  ") + nameOf(order) + "  **************");
    // Looked up after the wait, since the manager may have appeared or gone in the meantime.
    AdsMainManagerController* manager = AdsMainManagerController::instance;
    if (!manager) co_return;
    switch (order) {
        case AdType::EXIT: manager->Load_Instertitial(); break;
        case AdType::SELECTION: manager->Load_Instertitial_Selection_Ad(); break;
        case AdType::GP: manager->Load_Instertitial_GP_Ad(); break;
    }
}

void AdCallingHelper::HideBigBanner() {
    if (AdsManagerMainMenu::big_bannerView) AdsManagerMainMenu::instance->hide_Big_banner();
    // The image controller's nativeReshow and bigBannerReshow both test this flag, so once it is
    // cleared, closing a full-screen image brings neither ad back.
    PanelActivate = false;
}
