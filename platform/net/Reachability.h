#pragma once
// The platform's estimate of network reachability, read from the operating system's interfaces, or the
// value a scenario forces. No request is sent: this is only the platform's own view.

#include <optional>
#include <string>
#include <vector>

#include "platform/net/NetworkReachability.h"

namespace qel {

class Reachability {
public:
    struct Interface {
        std::string name;
        bool up = false;
        bool loopback = false;
        int family = 0;  // AF_INET, AF_INET6, or anything else (link-layer entries)
    };

    // The override when one is set, else the operating system's state, read once a frame (a launch's
    // configuration step asks twice in a row, and each reading costs a socket and a few ioctls).
    static NetworkReachability current();
    // Any interface other than loopback that is up with an IPv4 or IPv6 address counts as a local
    // network. A desktop cannot tell carrier data apart, so it never reports that state. Asked of the
    // kernel interface by interface, a few system calls (the launch asks it); the full list of
    // interfaces, fromInterfaceList, where those cannot be read.
    static NetworkReachability fromOperatingSystem();
    // The same answer from getifaddrs, whose netlink dumps of every link cost a hundred times as much.
    static NetworkReachability fromInterfaceList();
    static NetworkReachability classify(const std::vector<Interface>& interfaces);

    // Set by the headless host from the scenario; clearing goes back to the operating system.
    static void setOverride(NetworkReachability state);
    static void clearOverride();
    static std::optional<NetworkReachability> overrideState();

    static void resetStatics();
};

}  // namespace qel
