/*
 * Looks up network tokens by placement id and position; walk relies on the sentinel from at to
 * find the end, so an order is read from position 0 up to its first gap.
 */
#include "mediation/NetworkOrder.h"

#include "mediation/PlacementTrace.h"
#include "platform/engine/Log.h"
#include "sdk/HalvornAds.h"

namespace {
constexpr std::string_view kNoName = "no_namefound";
}  // namespace

std::string NetworkOrder::at(int mp_id, int order) {
    // When two entries share a placement and position, the earlier one wins.
    for (const auto& entry : QelAdSdk::HalvornAds::ni.idnetowrk.adnetwork) {
        if (entry.mp_id == mp_id && entry.netowrk_adorder == order) return entry.network_adname;
    }
    return std::string(kNoName);
}

bool NetworkOrder::walk(int mp_id, const std::function<bool(const std::string&)>& serve) {
    for (int position = 0;; ++position) {
        const std::string name = at(mp_id, position);
        if (name == kNoName) return false;
        PlacementTrace::position(position, name);
        if (serve(name)) return true;
    }
}

std::string NetworkOrder::nativePriority(std::string_view tag) {
    qel::Log::write("********************************** tag " + std::string(tag));
    // A tag other than the two below reads placement 5.
    int mpId = 5;
    if (tag == "Splash")
        mpId = 6;
    else if (tag == "Panal")
        mpId = 7;
    std::string name = at(mpId, 0);
    qel::Log::write("**********************************" + name);
    return name;
}
