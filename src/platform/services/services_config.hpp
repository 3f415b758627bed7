#pragma once
// How the outside-client stand-ins behave: read from assets/services.json, then changed by the command
// line (--ads-fill, --ads-latency, --consent, --remote, --offline). Main thread; read by the clients
// when they are asked something.
#include <string>
#include <vector>

namespace jd {

struct AdNetworkSettings {
    std::string name;            // shown on the network's ads
    double initSeconds = 1.0;    // until the network reports that it has started
    double fill = 1.0;           // chance that a load brings an ad (0..1)
    double latency = 1.0;        // seconds from a load request to its answer
    double adSeconds = 5.0;      // length of a full-screen ad (the rewarded one must be watched to the end)
    double interstitialUsd = 0.012, rewardedUsd = 0.025, appOpenUsd = 0.008, bannerUsd = 0.0006;
    double bannerRefreshSeconds = 30.0;  // a view made with "auto_refresh" loads a new ad this often
    std::string currency = "USD";
};

struct ServicesConfig {
    AdNetworkSettings primary{"Primary ad network"};
    AdNetworkSettings secondary{"Secondary ad network"};
    // Headless runs have nobody to press the close button: a full-screen ad then ends when its time is up.
    bool closeAdsByThemselves = false;
    // The ad-script address the ad-blocker check fetches, and when its answer is taken headless.
    std::string probeUrl;
    double probeAnswerSeconds = 1.0;
    std::string metricsApiKey;  // the metrics client's key (a setting, never in the code)
    std::string storePage;  // the game's page in the store (the rating fallback)

    static ServicesConfig& Get();
    // Resets to the built-in values, then reads the file. Every problem is logged with file and field and
    // that field keeps its value; returns false when there was any.
    static bool Load(const std::string& path);
    // Sets both networks' fill (0..1) / latency (>= 0 s); a bad value is refused with an error.
    static bool SetFill(double fill);
    static bool SetLatency(double seconds);
};

}  // namespace jd
