#pragma once
// The ad layer as the start-up scene builds it: AdsManager with both real network adapters (never
// started here) and AdTimer with a fill image. ReadyNetwork stands in for a started network that has
// ads loaded, so the pacing rules can be seen to let ads through.
#include <string>

#include "game/game_world.hpp"
#include "game/monetization/ads/ad_timer.hpp"
#include "game/monetization/ads/ads_manager.hpp"
#include "game/monetization/networks/ad_network_primary.hpp"
#include "game/monetization/networks/ad_network_secondary.hpp"
#include "platform/core/time.hpp"
#include "platform/device/reachability.hpp"

namespace jd::test {

struct ReadyNetwork : AdNetworkPrimary {
    bool interstitial = true, rewarded = true;
    int interstitialShows = 0, rewardedShows = 0, requests = 0;
    bool HasInterstitial(bool doRequest) override {
        if (!interstitial && doRequest) ++requests;
        return interstitial;
    }
    bool HasRewarded(bool doRequest) override {
        if (!rewarded && doRequest) ++requests;
        return rewarded;
    }
    bool ShowInterstitial(const std::string&) override { return ++interstitialShows, true; }
    bool ShowRewardedAd(const std::string&) override { return ++rewardedShows, true; }
};

struct AdsWorld : GameWorld {
    AdsWorld() {
        Reachability::Force(true);
        GameObject* go = Make("AdsManager");
        secondary = go->AddComponent<AdNetworkSecondary>();
        primary = go->AddComponent<AdNetworkPrimary>();
        ads = go->AddComponent<AdsManager>();
        ads->Primary = primary;
        ads->Secondary = secondary;
        GameObject* timerGo = Make("AdTimer");
        panel = Make("Panel", timerGo->transform());
        panel->SetActive(false);
        fill = Make("Fill", timerGo->transform())->AddComponent<Image>();
        timer = timerGo->AddComponent<AdTimer>();
        timer->Panel = panel;
        timer->FillImg = fill;
        Frames(1);
    }
    ~AdsWorld() { Reachability::Force(std::nullopt); }

    // Replaces the primary adapter by a started one with ads loaded.
    ReadyNetwork* UseReadyNetwork() {
        auto* n = ads->gameObject()->AddComponent<ReadyNetwork>();
        ads->Primary = n;
        return n;
    }
    // Advances the game clock to at least t seconds.
    void ClockTo(double t) {
        while (Time::time < t) Frames(1);
    }
    std::string LastAd() const {
        auto lines = TraceOf("ad");
        return lines.empty() ? std::string() : lines.back();
    }
    static bool Has(const std::string& line, std::string_view needle) { return line.find(needle) != std::string::npos; }

    AdsManager* ads;
    AdNetworkPrimary* primary;
    AdNetworkSecondary* secondary;
    AdTimer* timer;
    GameObject* panel;
    Image* fill;
};

}  // namespace jd::test
