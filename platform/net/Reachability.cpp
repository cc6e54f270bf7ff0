/*
 * Tells whether the device has a network by looking for an interface that is up, is not loopback
 * and has an IPv4 or IPv6 address; nothing is sent over it. An override wins; otherwise the system
 * is asked at most once per frame and the answer kept for that frame. The quick path asks the
 * kernel directly, and when it gives no answer getifaddrs supplies a list for classify to judge.
 */
#include "platform/net/Reachability.h"

#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <optional>

#include "platform/engine/StaticReset.h"
#include "platform/engine/Time.h"

namespace qel {

namespace {
// -1 when no override is set; otherwise the state's value.
std::atomic<int> overrideValue{-1};

// The operating system's answer and the frame it was read in.
struct OsReading {
    std::int64_t frame;
    NetworkReachability state;
};
std::optional<OsReading> osReading;

class Socket {
public:
    // The socket carries no data: it is only a handle for the interface ioctls, and the destructor
    // closes it on every return path of the scan.
    Socket() : fd_(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {}
    ~Socket() {
        if (fd_ >= 0) close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// Whether the named interface is up and not loopback; nullopt when its flags cannot be read.
std::optional<bool> upOtherThanLoopback(int fd, const char* name) {
    ifreq r{};
    // r starts zeroed and the last byte is left alone, so even a name that is cut ends in a null.
    std::strncpy(r.ifr_name, name, IFNAMSIZ - 1);
    if (ioctl(fd, SIOCGIFFLAGS, &r) != 0) return std::nullopt;
    return (r.ifr_flags & IFF_UP) && !(r.ifr_flags & IFF_LOOPBACK);
}

// The interfaces with an IPv4 address (SIOCGIFCONF) and with an IPv6 one (/proc/net/if_inet6), each
// asked for its flags; nullopt when one of the sources cannot be read in full, so the caller asks getifaddrs.
std::optional<bool> anyLocalNetwork() {
    const Socket s;
    if (s.fd() < 0) return std::nullopt;
    std::array<ifreq, 64> entries{};
    ifconf conf{};
    // ifc_len goes in as the buffer size and comes back as the bytes filled. Entries that do not
    // fit are left out without an error, so a full buffer of 64 counts as no answer.
    conf.ifc_len = static_cast<int>(sizeof entries);
    conf.ifc_req = entries.data();
    if (ioctl(s.fd(), SIOCGIFCONF, &conf) != 0) return std::nullopt;
    if (static_cast<std::size_t>(conf.ifc_len) >= sizeof entries) return std::nullopt;  // perhaps cut short
    const std::size_t count = static_cast<std::size_t>(conf.ifc_len) / sizeof(ifreq);
    for (std::size_t i = 0; i < count; ++i) {
        const auto up = upOtherThanLoopback(s.fd(), entries[i].ifr_name);
        // An interface may vanish between the listing and this call; one unreadable set of flags
        // gives up the scan, since a false could then be wrong.
        if (!up) return std::nullopt;
        if (*up) return true;
    }
    // A kernel without IPv6 has no such file and no IPv6 address.
    const int v6 = open("/proc/net/if_inet6", O_RDONLY | O_CLOEXEC);
    // /proc/self tells a missing file from a missing /proc, where nothing is known about IPv6 and
    // the caller has to ask elsewhere.
    if (v6 < 0) return access("/proc/self", F_OK) == 0 ? std::optional<bool>(false) : std::nullopt;
    std::array<char, 8192> text{};
    std::size_t length = 0;
    // read may hand over the text in pieces. The last byte of the buffer is never filled, so
    // strchr and sscanf find a null at the end.
    for (ssize_t n; length < text.size() - 1 && (n = read(v6, text.data() + length, text.size() - 1 - length)) > 0;)
        length += static_cast<std::size_t>(n);
    close(v6);
    // With all 8191 usable bytes filled, more lines may follow that were not read.
    if (length >= text.size() - 1) return std::nullopt;
    // Lines of "address index prefix scope flags name".
    for (char* line = text.data(); line && *line;) {
        char* end = std::strchr(line, '\n');
        if (end) *end = '\0';
        char name[IFNAMSIZ + 1] = {};
        // %*s skips a field without counting it, so 1 means the sixth field, the name, was read.
        // Its 16 characters at most and the null fit the 17 bytes of name.
        if (std::sscanf(line, "%*s %*s %*s %*s %*s %16s", name) == 1) {
            const auto up = upOtherThanLoopback(s.fd(), name);
            if (!up) return std::nullopt;
            if (*up) return true;
        }
        line = end ? end + 1 : nullptr;
    }
    return false;
}

}  // namespace

const char* toString(NetworkReachability state) {
    switch (state) {
        case NetworkReachability::NotReachable: return "NotReachable";
        case NetworkReachability::ReachableViaCarrierDataNetwork: return "ReachableViaCarrierDataNetwork";
        case NetworkReachability::ReachableViaLocalAreaNetwork: return "ReachableViaLocalAreaNetwork";
    }
    // Reached only by a value outside the enum, such as one cast from an int.
    return "NotReachable";
}

NetworkReachability Reachability::current() {
    if (auto forced = overrideState()) return *forced;
    if (!osReading || osReading->frame != Time::frameCount()) osReading = OsReading{Time::frameCount(), fromOperatingSystem()};
    return osReading->state;
}

NetworkReachability Reachability::classify(const std::vector<Interface>& interfaces) {
    // One match is enough, and its kind is not looked at: ReachableViaCarrierDataNetwork comes
    // only from an override.
    for (const auto& i : interfaces) {
        if (i.up && !i.loopback && (i.family == AF_INET || i.family == AF_INET6))
            return NetworkReachability::ReachableViaLocalAreaNetwork;
    }
    return NetworkReachability::NotReachable;
}

NetworkReachability Reachability::fromOperatingSystem() {
    if (const auto local = anyLocalNetwork())
        return *local ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
    return fromInterfaceList();
}

NetworkReachability Reachability::fromInterfaceList() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    std::vector<Interface> interfaces;
    for (const ifaddrs* a = list; a; a = a->ifa_next) {
        Interface i;
        i.name = a->ifa_name ? a->ifa_name : "";
        i.up = (a->ifa_flags & IFF_UP) != 0;
        i.loopback = (a->ifa_flags & IFF_LOOPBACK) != 0;
        // An entry may have no address; family 0 then matches neither IP family in classify.
        i.family = a->ifa_addr ? a->ifa_addr->sa_family : 0;
        interfaces.push_back(std::move(i));
    }
    freeifaddrs(list);
    return classify(interfaces);
}

void Reachability::setOverride(NetworkReachability state) { overrideValue = static_cast<int>(state); }

void Reachability::clearOverride() { overrideValue = -1; }

std::optional<NetworkReachability> Reachability::overrideState() {
    const int v = overrideValue.load();
    if (v < 0) return std::nullopt;
    return static_cast<NetworkReachability>(v);
}

void Reachability::resetStatics() {
    clearOverride();
    // Without the kept reading the next call asks the system again, even within the same frame.
    osReading.reset();
}

QEL_REGISTER_STATIC_RESET(Reachability::resetStatics);

}  // namespace qel
