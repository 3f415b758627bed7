/*
 * Checks how a list of network interfaces becomes one answer, that the real list contains the
 * loopback, and that a forced answer replaces the computed one. Classification runs on invented
 * interfaces, so its results do not depend on the machine's own network.
 */
#include "platform/device/reachability.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "fixtures/test_world.hpp"

using namespace jd;
using R = NetworkReachability;

TEST(Reachability, ClassifiesInterfaces) {
    // After the name come up and running, then loopback, then routableAddress.
    NetworkInterface lo{"lo", true, true, true, false};
    NetworkInterface eth{"eth0", true, true, false, true};
    NetworkInterface wlan{"wlp3s0", true, true, false, true};
    NetworkInterface wwan{"wwan0", true, true, false, true};
    NetworkInterface rmnet{"rmnet_data0", true, true, false, true};
    // The flags equal those of eth0, so the name alone can tell the bridge apart. The same goes
    // for the two carrier interfaces above.
    NetworkInterface docker{"docker0", true, true, false, true};
    // Three copies of a working ethernet interface, each with one flag cleared below, so each case
    // shows that this flag alone is enough to make it unusable.
    NetworkInterface down = eth, unplugged = eth, linkLocalOnly = eth;
    down.up = false;
    unplugged.running = false;
    linkLocalOnly.routableAddress = false;
    struct Case {
        const char* what;
        std::vector<NetworkInterface> ifs;
        R expected;
    };
    const Case cases[] = {
        {"nothing", {}, R::NotReachable},
        {"loopback only", {lo}, R::NotReachable},
        {"ethernet", {lo, eth}, R::ViaLocalAreaNetwork},
        {"wifi", {lo, wlan}, R::ViaLocalAreaNetwork},
        {"mobile broadband", {lo, wwan}, R::ViaCarrier},
        {"phone data", {rmnet}, R::ViaCarrier},
        {"wifi beats carrier", {wwan, wlan}, R::ViaLocalAreaNetwork},
        {"container bridge", {lo, docker}, R::NotReachable},
        {"interface down", {down}, R::NotReachable},
        {"cable unplugged", {unplugged}, R::NotReachable},
        {"link-local address only", {linkLocalOnly}, R::NotReachable},
    };
    for (auto& c : cases) EXPECT_EQ(Reachability::Classify(c.ifs), c.expected) << c.what;
}

TEST(Reachability, ListsThisMachinesLoopback) {
    auto ifs = Reachability::Interfaces();
    auto lo = std::find_if(ifs.begin(), ifs.end(), [](auto& i) { return i.loopback; });
    ASSERT_NE(lo, ifs.end());
    EXPECT_FALSE(lo->routableAddress);
}

TEST(Reachability, ForcedAnswerWinsUntilReleased) {
    test::TestWorld w;
    // Taken before anything is forced, to compare with the answer after the release.
    R machine = Reachability::Classify(Reachability::Interfaces());
    Reachability::Force(false);
    EXPECT_EQ(Reachability::internetReachability(), R::NotReachable);
    Reachability::Force(true);
    EXPECT_EQ(Reachability::internetReachability(), R::ViaLocalAreaNetwork);
    EXPECT_EQ(Reachability::forced(), std::optional<bool>(true));
    Reachability::Force(std::nullopt);
    EXPECT_EQ(Reachability::internetReachability(), machine);
}
