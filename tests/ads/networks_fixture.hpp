#pragma once
// AdsWorld with both networks really started through their client stand-ins: quick, fixed latencies,
// a fill rate per test, and an event system so the ads' buttons can be pressed.
#include "ads/ads_fixture.hpp"
#include "platform/services/ad_network_client.hpp"
#include "platform/services/services_config.hpp"
#include "platform/ui/ui.hpp"

namespace jd::test {

struct NetworksWorld : AdsWorld {
    static constexpr double kInit = 0.5, kLatency = 1.0, kAdSeconds = 3.0;

    explicit NetworksWorld(double fill = 1.0) {
        Screen::width = 1080;
        Screen::height = 1920;
        Make("EventSystem")->AddComponent<EventSystem>();
        ServicesConfig& c = ServicesConfig::Get();
        c = ServicesConfig{};
        for (AdNetworkSettings* n : {&c.primary, &c.secondary}) {
            n->initSeconds = kInit;
            n->latency = kLatency;
            n->adSeconds = kAdSeconds;
            n->fill = fill;
        }
        c.secondary.currency = "EUR";
        AdNetworkClient::Primary().Reset();
        AdNetworkClient::Secondary().Reset();
        ads->PrimaryInterstitial = "p-inter";
        ads->PrimaryRewarded = "p-reward";
        ads->PrimaryBanner = "p-banner";
        ads->PrimaryAppOpen = "p-appopen";
        ads->InterstitialID = "s-inter";
        ads->RewardedID = "s-reward";
        ads->BannerID = "s-banner";
        ads->MrecID = "s-mrec";
    }
    ~NetworksWorld() {
        AdNetworkClient::Primary().Reset();
        AdNetworkClient::Secondary().Reset();
    }

    // Starts one or both networks and waits until their first loads have answered.
    void Start(bool primaryToo = true, bool secondaryToo = true) {
        if (secondaryToo) secondary->Initialize();
        if (primaryToo) {
            ads->PrimaryShouldInitialize();
            primary->Initialize();
        }
        Seconds(kInit + kLatency + 0.1);
    }
    // Until t seconds of unscaled time have passed (ads stop the game clock).
    void RealSeconds(double s) { Seconds(s); }
    static bool Shown(std::string_view path) {
        GameObject* go = ui::FindByPath(path);
        return go && go->activeInHierarchy();
    }
    static Rect ScreenRect(std::string_view path) {
        GameObject* go = ui::FindByPath(path);
        RectTransform* rt = go ? RectTransform::On(go) : nullptr;
        return rt ? rt->GetWorldRect() : Rect{};
    }
    static std::string TextAt(std::string_view path) {
        GameObject* go = ui::FindByPath(path);
        Text* t = go ? go->GetComponent<Text>() : nullptr;
        return t ? t->text : std::string("<none>");
    }
};

}  // namespace jd::test
