#pragma once
#include <string>

#include "game/monetization/networks/ad_network_base.hpp"
#include "platform/content/registry.hpp"

namespace jd {

// The primary (mediation) network: banners, interstitials, rewarded and app-open ads. Every answer
// below is the one the network gives before its client has reported that it started.
class AdNetworkPrimary : public AdNetworkBase {
public:
    JD_COMPONENT(AdNetworkPrimary)

    std::string BannerID, InterstitialID, RewardedID, AppopenID;  // copied from AdsManager at start
    bool reqInterstitialOnFail = false;  // a failed load may be retried once
    bool reqRewardedOnFail = false;
    bool bannerCreated = false;
    bool bannerLoaded = false;
    bool ShowAppOpenOnLoad = false;
    bool m_IsShowingAppOpenAd = false;

    void Initialize() override;
    bool HasInterstitial(bool doRequest) override;
    bool HasRewarded(bool doRequest) override;
    void ShowInterstitial() override;
    void ShowRewardedAd() override;
    // true when the network was told to show a ready ad; otherwise it loads one.
    bool ShowAppOpen();
    void RequestAppOpenAd();

    void InitializeBannerAds();
    bool HasBanner();
    void ShowBanner() override;
    void HideBanner() override;
    void DestroyBanner() override;
};

}  // namespace jd
