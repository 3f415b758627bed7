#pragma once
// Whether the internet may be reached, judged from this machine's network interfaces: an interface that
// is up and running, is not loopback or a virtual bridge, and has a routable IPv4/IPv6 address.
// Mobile broadband interfaces count as carrier data. --offline / --online force the answer.
#include <optional>
#include <string>
#include <vector>

namespace jd {

enum class NetworkReachability { NotReachable, ViaCarrier, ViaLocalAreaNetwork };

const char* ReachabilityName(NetworkReachability r);

struct NetworkInterface {
    std::string name;
    bool up = false;
    bool running = false;   // has a carrier (a cable, an associated access point)
    bool loopback = false;
    bool routableAddress = false;  // an address other than loopback and link-local
};

struct Reachability {
    // Asks the OS at most once a second; a forced answer is returned at once.
    static NetworkReachability internetReachability();
    // true: reachable over the local network; false: not reachable; nullopt: ask the machine again.
    static void Force(std::optional<bool> online);
    static std::optional<bool> forced();

    // The machine's interfaces (getifaddrs), one entry per name.
    static std::vector<NetworkInterface> Interfaces();
    static NetworkReachability Classify(const std::vector<NetworkInterface>& interfaces);
};

}  // namespace jd
