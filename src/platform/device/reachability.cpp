/*
 * Judges whether the internet may be reached from the state of the network interfaces, without
 * sending anything. internetReachability answers from a forced value first, then from an answer
 * under a second old, and otherwise passes the result of Interfaces to Classify and caches it. The
 * forced value, the cache and the warn-once flag are shared between threads under one mutex.
 */
#include "platform/device/reachability.hpp"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "platform/core/log.hpp"

namespace jd {

namespace {

std::mutex g_mutex;
std::optional<bool> g_forced;
std::optional<NetworkReachability> g_cached;
std::chrono::steady_clock::time_point g_cachedAt;
bool g_warnedQuery = false;

// Private ranges such as 192.168.x.x count as routable, since a router usually stands behind them.
// The null test is needed because getifaddrs may list an interface without an address.
bool Routable(const sockaddr* a) {
    if (!a) return false;
    if (a->sa_family == AF_INET) {
        uint32_t ip = ntohl(reinterpret_cast<const sockaddr_in*>(a)->sin_addr.s_addr);
        if ((ip >> 24) == 127) return false;            // loopback
        if ((ip >> 16) == 0xA9FE) return false;         // 169.254/16: no DHCP answer
        return ip != 0;
    }
    if (a->sa_family == AF_INET6) {
        const in6_addr& ip = reinterpret_cast<const sockaddr_in6*>(a)->sin6_addr;
        if (IN6_IS_ADDR_LOOPBACK(&ip) || IN6_IS_ADDR_LINKLOCAL(&ip) || IN6_IS_ADDR_UNSPECIFIED(&ip)) return false;
        return true;
    }
    return false;
}

bool StartsWith(const std::string& s, std::initializer_list<const char*> prefixes) {
    for (const char* p : prefixes)
        if (s.rfind(p, 0) == 0) return true;
    return false;
}

}  // namespace

const char* ReachabilityName(NetworkReachability r) {
    switch (r) {
        case NetworkReachability::ViaCarrier: return "ViaCarrier";
        case NetworkReachability::ViaLocalAreaNetwork: return "ViaLocalAreaNetwork";
        default: return "NotReachable";
    }
}

std::vector<NetworkInterface> Reachability::Interfaces() {
    std::vector<NetworkInterface> out;
#ifdef __EMSCRIPTEN__
    return out;  // a page sees no interfaces; it answers from navigator.onLine (backend/web) instead
#endif
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        bool warn = false;
        {
            // The lock covers only the flag; the warning is logged after it is released.
            std::lock_guard lk(g_mutex);
            warn = !g_warnedQuery;
            g_warnedQuery = true;
        }
        if (warn) Log::Warning(Str("device: cannot list network interfaces: ", std::strerror(errno)));
        return out;
    }
    // The list holds an entry per address, so an interface with IPv4 and IPv6 appears more than
    // once. Entries of one name are merged, and a flag seen on one of them stays set.
    for (ifaddrs* i = list; i; i = i->ifa_next) {
        if (!i->ifa_name) continue;
        auto it = std::find_if(out.begin(), out.end(), [&](auto& n) { return n.name == i->ifa_name; });
        if (it == out.end()) {
            out.push_back({i->ifa_name});
            // push_back may move the elements, so the iterator is taken anew.
            it = out.end() - 1;
        }
        it->up = it->up || (i->ifa_flags & IFF_UP);
        it->running = it->running || (i->ifa_flags & IFF_RUNNING);
        it->loopback = it->loopback || (i->ifa_flags & IFF_LOOPBACK);
        it->routableAddress = it->routableAddress || Routable(i->ifa_addr);
    }
    freeifaddrs(list);
    return out;
}

// A usable local interface decides at once, while a carrier one is only remembered: "wwan0"
// followed by "wlan0" gives ViaLocalAreaNetwork, "wwan0" alone ViaCarrier.
NetworkReachability Reachability::Classify(const std::vector<NetworkInterface>& interfaces) {
    bool carrier = false;
    for (auto& i : interfaces) {
        if (!i.up || !i.running || i.loopback || !i.routableAddress) continue;
        // Bridges of containers and virtual machines lead to this machine, not to the internet.
        if (StartsWith(i.name, {"docker", "veth", "virbr", "br-", "lxcbr", "lxdbr", "vboxnet", "vmnet"})) continue;
        if (StartsWith(i.name, {"ww", "rmnet", "ccmni", "ppp"}))
            carrier = true;
        else
            return NetworkReachability::ViaLocalAreaNetwork;  // preferred over carrier data, as phones do
    }
    return carrier ? NetworkReachability::ViaCarrier : NetworkReachability::NotReachable;
}

NetworkReachability Reachability::internetReachability() {
    auto now = std::chrono::steady_clock::now();
    {
        // Released before Interfaces runs, which takes the same non-recursive mutex when its query
        // fails; holding it across that call would deadlock.
        std::lock_guard lk(g_mutex);
        if (g_forced) return *g_forced ? NetworkReachability::ViaLocalAreaNetwork : NetworkReachability::NotReachable;
        if (g_cached && now - g_cachedAt < std::chrono::seconds(1)) return *g_cached;
    }
    NetworkReachability r = Classify(Interfaces());
    std::lock_guard lk(g_mutex);
    g_cached = r;
    // The age counts from before the query, so a slow query shortens the time its answer is
    // reused.
    g_cachedAt = now;
    return r;
}

void Reachability::Force(std::optional<bool> online) {
    {
        std::lock_guard lk(g_mutex);
        g_forced = online;
        // Drops the cached answer, so that after nullopt the next call asks the machine afresh.
        g_cached.reset();
    }
    Log::Info(online ? Str("device: network forced ", *online ? "online" : "offline") : std::string("device: network from the machine"));
}

std::optional<bool> Reachability::forced() {
    std::lock_guard lk(g_mutex);
    return g_forced;
}

}  // namespace jd
