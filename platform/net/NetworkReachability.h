#pragma once
// The platform's three reachability states, as the SDK's internet check reads them.

namespace qel {

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

// "NotReachable", "ReachableViaCarrierDataNetwork", "ReachableViaLocalAreaNetwork".
const char* toString(NetworkReachability state);

}  // namespace qel
