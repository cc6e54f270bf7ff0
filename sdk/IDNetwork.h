#pragma once
// The entry list behind the network-order store: every placement's entries, in insertion order.

#include <string>
#include <vector>

#include "sdk/ADNetwork.h"

namespace QelAdSdk {

class IDNetwork {
public:
    std::vector<ADNetwork> adnetwork;

    void addata(int mpId, std::string token, int position) { adnetwork.emplace_back(mpId, std::move(token), position); }
};

}  // namespace QelAdSdk
