#pragma once
// Applies configuration documents to the SDK's state the way a launch does, through the SDK's own
// entry points: the local document as the splash reads it, the account and global documents as a
// successful fetch hands them over. The state is that of a fresh app run on the given device, whose
// private storage is in memory.

#include <optional>
#include <string>
#include <vector>

#include "platform/android/Platform.h"
#include "sdk/HalvornAds.h"
#include "sdk/XML.h"

namespace adstool {

class DocumentApplier {
public:
    static void reset(qel::PlatformKind platform, const std::vector<std::string>& installed);
    // The rejection when the SDK rejects the document; the fields assigned so far keep their values.
    static std::optional<QelAdSdk::ConfigError> apply(QelAdSdk::XML role, const std::string& text);
    static const char* roleName(QelAdSdk::XML role);
};

}  // namespace adstool
