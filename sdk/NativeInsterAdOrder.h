#pragma once
// The per-placement network-order store (HalvornAds::ni): which ad networks each placement tries, in order.

#include <string>
#include <string_view>

#include "sdk/IDNetwork.h"

namespace QelAdSdk {

class NativeInsterAdOrder {
public:
    IDNetwork idnetowrk;

    void addata(int mpId, std::string token, int position) { idnetowrk.addata(mpId, std::move(token), position); }

    // Replaces the order of one placement: its old entries go, the tokens of `order` (split at every ",",
    // nothing trimmed, empty tokens kept) are appended at the end. Other placements keep their entries.
    void replaceOrder(int mpId, std::string_view order);
};

}  // namespace QelAdSdk
