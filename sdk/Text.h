#pragma once
// Text that may be absent ("none"): configuration identifiers and stored texts distinguish an absent
// value from an empty one.

#include <optional>
#include <string>

namespace QelAdSdk {

using Text = std::optional<std::string>;

}  // namespace QelAdSdk
