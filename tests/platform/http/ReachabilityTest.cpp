/*
 * Checks how a list of network interfaces becomes a reachability answer, and how a forced answer
 * takes precedence. The classification cases use made-up lists and do not depend on the machine;
 * the other tests read the real interfaces and compare answers with each other.
 */
#include <gtest/gtest.h>

#include <sys/socket.h>

#include "platform/net/Reachability.h"

using qel::NetworkReachability;
using qel::Reachability;

namespace {

TEST(Reachability, ClassifiesInterfaces) {
    using I = Reachability::Interface;
    struct Case {
        const char* what;
        std::vector<I> interfaces;
        NetworkReachability expected;
    };
    // An interface counts when it is up, is not loopback and has an IPv4 or IPv6 entry; eth0 with
    // only AF_PACKET is up but does not count.
    const Case cases[] = {
        {"none", {}, NetworkReachability::NotReachable},
        {"loopback only", {{"lo", true, true, AF_INET}, {"lo", true, true, AF_INET6}}, NetworkReachability::NotReachable},
        {"down interface", {{"eth0", false, false, AF_INET}}, NetworkReachability::NotReachable},
        {"link layer entry only", {{"eth0", true, false, AF_PACKET}}, NetworkReachability::NotReachable},
        {"up with IPv4", {{"lo", true, true, AF_INET}, {"eth0", true, false, AF_INET}},
         NetworkReachability::ReachableViaLocalAreaNetwork},
        {"up with IPv6", {{"wlan0", true, false, AF_INET6}}, NetworkReachability::ReachableViaLocalAreaNetwork},
    };
    for (const auto& c : cases) EXPECT_EQ(Reachability::classify(c.interfaces), c.expected) << c.what;
}

TEST(Reachability, OverrideWinsUntilCleared) {
    Reachability::resetStatics();
    const auto os = Reachability::fromOperatingSystem();
    EXPECT_EQ(Reachability::current(), os);
    // At most one of the three values can equal the system's own answer, so an ignored override
    // fails at least twice.
    for (auto forced : {NetworkReachability::NotReachable, NetworkReachability::ReachableViaCarrierDataNetwork,
                        NetworkReachability::ReachableViaLocalAreaNetwork}) {
        Reachability::setOverride(forced);
        EXPECT_EQ(Reachability::current(), forced) << qel::toString(forced);
    }
    Reachability::clearOverride();
    EXPECT_FALSE(Reachability::overrideState());
    EXPECT_EQ(Reachability::current(), os);

    Reachability::setOverride(NetworkReachability::NotReachable);
    Reachability::resetStatics();  // a new app run reads the OS again
    EXPECT_FALSE(Reachability::overrideState());
}

TEST(Reachability, TheKernelsInterfacesGiveTheSameAnswerAsTheFullList) {
    EXPECT_EQ(Reachability::fromOperatingSystem(), Reachability::fromInterfaceList());
}

}  // namespace
