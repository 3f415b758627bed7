// What the ad layer costs a frame while both networks load and fill: AdsManager with both adapters
// started through their client stand-ins, the main-thread queue, and a game that asks for an
// interstitial and a rewarded ad every frame and shows one now and then (so loads keep going out and
// answering). Each Frame call is
// timed on its own; the counters give the median and the 99th percentile of a frame with the layer and
// of the same engine without it.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "game/monetization/ads/ads_manager.hpp"
#include "game/monetization/services/thread_dispatcher.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/device/reachability.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "platform/services/ad_network_client.hpp"
#include "platform/services/services_config.hpp"
#include "game/monetization/networks/ad_network_primary.hpp"
#include "game/monetization/networks/ad_network_secondary.hpp"

using namespace jd;

namespace {

struct Stats {
    std::vector<double> us;
    void Add(std::chrono::steady_clock::duration d) { us.push_back(std::chrono::duration<double, std::micro>(d).count()); }
    double Quantile(double q) {
        if (us.empty()) return 0;
        std::sort(us.begin(), us.end());
        return us[std::min(us.size() - 1, size_t(q * double(us.size())))];
    }
};

void Run(benchmark::State& state, bool withAds) {
    Log::SetConsole(false);
    char tmpl[] = "/tmp/jd-bench-ads-XXXXXX";
    std::string dir = mkdtemp(tmpl);
    PlayerPrefs::Open(dir);
    Reachability::Force(true);
    ServicesConfig& c = ServicesConfig::Get();
    for (AdNetworkSettings* n : {&c.primary, &c.secondary}) {
        n->initSeconds = 0.1;
        n->latency = 0.25;  // a load answers every 15 frames or so
        n->fill = 0.8;
    }
    long shows = 0, frame = 0;
    {
        Engine engine;
        AdsManager* ads = nullptr;
        if (withAds) {
            GameObject* go = engine.CreateGameObject("AdsManager");
            auto* secondary = go->AddComponent<AdNetworkSecondary>();
            auto* primary = go->AddComponent<AdNetworkPrimary>();
            ads = go->AddComponent<AdsManager>();
            ads->Primary = primary;
            ads->Secondary = secondary;
            ads->PrimaryInterstitial = "p-inter";
            ads->PrimaryRewarded = "p-reward";
            ads->InterstitialID = "s-inter";
            ads->RewardedID = "s-reward";
            engine.Frame(1.0 / 60.0);
            secondary->Initialize();
            ads->PrimaryShouldInitialize();
            primary->Initialize();
            for (int i = 0; i < 30; ++i) engine.Frame(1.0 / 60.0);
        } else {
            engine.Frame(1.0 / 60.0);
        }
        Stats stats;
        for (auto _ : state) {
            auto t0 = std::chrono::steady_clock::now();
            if (ads) {
                // Ask every frame as a button that shows only with an ad ready would; now and then show
                // one and close it a frame later, so the networks keep loading the next.
                ++frame;
                if (frame % 20 == 1) AdNetworkClient::CloseFullScreen(false);
                // The show moments ask with a request, as the paced shows do.
                if (ads->Primary->HasInterstitial(frame % 20 == 0) && frame % 20 == 0) {
                    ads->Primary->ShowInterstitial("Bench");
                    ++shows;
                }
                if (ads->Secondary->HasRewarded(frame % 20 == 10) && frame % 20 == 10) {
                    ads->Secondary->ShowRewardedAd("Bench");
                    ++shows;
                }
                if (frame % 20 == 11) AdNetworkClient::CloseFullScreen(true);
            }
            engine.Frame(1.0 / 60.0);
            stats.Add(std::chrono::steady_clock::now() - t0);
        }
        state.counters["median_us"] = stats.Quantile(0.5);
        state.counters["p99_us"] = stats.Quantile(0.99);
        state.counters["shows"] = double(shows);
        AdNetworkClient::Primary().Reset();
        AdNetworkClient::Secondary().Reset();
    }
    PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
}

void BM_FrameWithAdsLoading(benchmark::State& state) { Run(state, true); }
void BM_FrameWithoutAds(benchmark::State& state) { Run(state, false); }
BENCHMARK(BM_FrameWithAdsLoading)->Iterations(20000);
BENCHMARK(BM_FrameWithoutAds)->Iterations(20000);
}  // namespace

BENCHMARK_MAIN();
