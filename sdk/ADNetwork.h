#pragma once
// One entry of the network-order store: which network token sits at which position of a placement's order.

#include <string>

namespace QelAdSdk {

class ADNetwork {
public:
    ADNetwork(int mpId, std::string networkAdname, int netowrkAdorder)
        : mp_id(mpId), network_adname(std::move(networkAdname)), netowrk_adorder(netowrkAdorder) {}

    int mp_id;                   // placement id, 0 to 8
    std::string network_adname;  // token exactly as in the order text (no trimming)
    int netowrk_adorder;         // position in the order text, from 0
};

}  // namespace QelAdSdk
