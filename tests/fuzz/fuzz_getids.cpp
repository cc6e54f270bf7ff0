// Fuzzes the configuration parser over arbitrary documents. The first byte picks the source kind,
// the platform, the pending fetch outcome and the back-fill state; the rest is the document text.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/android/PackageManager.h"
#include "platform/android/Platform.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Timeline.h"
#include "sdk/HalvornAds.h"
#include "startup/Merrowlocal.h"
#include "FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool once = [] {
        qel::Timeline::global().setRetain(false);
        qel::PackageManager::setInstalled({"com.maker.installed"});
        return true;
    }();
    (void)once;
    if (size < 1) return 0;
    qel::StaticReset::resetAll();
    qelfuzz::FuzzScratch::reset();
    const std::uint8_t mode = data[0];
    Merrowlocal::xmltype = static_cast<QelAdSdk::XML>(mode % 3);
    qel::Platform::setKind(mode & 4 ? qel::PlatformKind::Desktop : qel::PlatformKind::Android);
    QelAdSdk::HalvornAds::isadIDS_loadcounter = (mode >> 3) % 3;
    QelAdSdk::HalvornAds::isBackFilledEnabled = (mode & 0x20) != 0;
    QelAdSdk::HalvornAds::NativeLocalFlag = (mode & 0x40) != 0;
    try {
        QelAdSdk::HalvornAds::temp_parsingxml(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    } catch (const QelAdSdk::ConfigError&) {
        // A rejected document is an expected outcome; anything else escapes and is a finding.
    }
    return 0;
}
