/*
 * Answers reachability queries from a forced state if one is set, otherwise from the machine's
 * network interfaces. The forced state lives in one process-wide atomic, so it can be set on one
 * thread and read on another. Without it, the interface list is copied out of the system's
 * structures and handed to classify(), which decides on plain data alone.
 */
#include "platform/net/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <atomic>

#include "platform/engine/StaticReset.h"

namespace qel {

namespace {
// -1 when no override is set; otherwise the state's value.
std::atomic<int> overrideValue{-1};
}  // namespace

const char* toString(NetworkReachability state) {
    switch (state) {
        case NetworkReachability::NotReachable: return "NotReachable";
        case NetworkReachability::ReachableViaCarrierDataNetwork: return "ReachableViaCarrierDataNetwork";
        case NetworkReachability::ReachableViaLocalAreaNetwork: return "ReachableViaLocalAreaNetwork";
    }
    // Reached only by a value outside the enum.
    return "NotReachable";
}

NetworkReachability Reachability::current() {
    if (auto forced = overrideState()) return *forced;
    return fromOperatingSystem();
}

NetworkReachability Reachability::classify(const std::vector<Interface>& interfaces) {
    for (const auto& i : interfaces) {
        // Entries come one per address, so an interface that is up with only a link-layer entry
        // does not count until an IPv4 or IPv6 entry appears.
        if (i.up && !i.loopback && (i.family == AF_INET || i.family == AF_INET6))
            return NetworkReachability::ReachableViaLocalAreaNetwork;
    }
    return NetworkReachability::NotReachable;
}

NetworkReachability Reachability::fromOperatingSystem() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    std::vector<Interface> interfaces;
    for (const ifaddrs* a = list; a; a = a->ifa_next) {
        Interface i;
        i.name = a->ifa_name ? a->ifa_name : "";
        i.up = (a->ifa_flags & IFF_UP) != 0;
        i.loopback = (a->ifa_flags & IFF_LOOPBACK) != 0;
        // An entry may have no address; family 0 then matches neither IP family.
        i.family = a->ifa_addr ? a->ifa_addr->sa_family : 0;
        interfaces.push_back(std::move(i));
    }
    freeifaddrs(list);
    return classify(interfaces);
}

void Reachability::setOverride(NetworkReachability state) { overrideValue = static_cast<int>(state); }

void Reachability::clearOverride() { overrideValue = -1; }

std::optional<NetworkReachability> Reachability::overrideState() {
    // One load, so the test and the cast see the same value.
    const int v = overrideValue.load();
    if (v < 0) return std::nullopt;
    return static_cast<NetworkReachability>(v);
}

void Reachability::resetStatics() { clearOverride(); }

QEL_REGISTER_STATIC_RESET(Reachability::resetStatics);

}  // namespace qel
