#include "app/ads/DocumentApplier.h"

#include "platform/android/PackageManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Timeline.h"
#include "platform/files/Files.h"
#include "sdk/DocumentKind.h"

namespace adstool {

using QelAdSdk::HalvornAds;
using QelAdSdk::XML;

void DocumentApplier::reset(qel::PlatformKind platform, const std::vector<std::string>& installed) {
    qel::Engine::instance().newRun(0);
    qel::Timeline::global().clear();
    // A fresh device's empty private storage, kept in memory: what the SDK stores while reading
    // (its analytics log) must not land in the folder the tool was started from.
    qel::Files::setPrivateInMemory(true);
    qel::Platform::setKind(platform);
    qel::PackageManager::setInstalled(installed);
}

std::optional<QelAdSdk::ConfigError> DocumentApplier::apply(XML role, const std::string& text) {
    try {
        if (role == XML::Local) {
            QelAdSdk::DocumentKind::xmltype = XML::Local;
            HalvornAds::temp_parsingxml(text);
        } else {
            // What HalvornAds::init does with a fetched document once it is decrypted.
            HalvornAds::isadIDS_loadcounter = 2;
            HalvornAds::setDataObj(text);
        }
    } catch (const QelAdSdk::ConfigError& e) {
        return e;
    }
    return std::nullopt;
}

const char* DocumentApplier::roleName(XML role) {
    switch (role) {
        case XML::Local: return "local";
        case XML::AGlobal: return "account";
        case XML::Global: return "global";
    }
    return "";
}

}  // namespace adstool
