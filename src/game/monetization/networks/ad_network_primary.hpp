#pragma once
// The primary (mediation) network: banners, interstitials, rewarded and app-open ads. Every answer of
// its client arrives on the client's thread and is posted to the main-thread queue before it touches
// anything here.
#include <string>

#include "game/monetization/networks/ad_network_base.hpp"
#include "platform/content/component_decl.hpp"

namespace jd {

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
    bool ShowInterstitial(const std::string& placement) override;
    bool ShowRewardedAd(const std::string& placement) override;
    // true when the network was told to show a ready ad; otherwise it loads one.
    bool ShowAppOpen();
    void RequestAppOpenAd();

    void InitializeBannerAds();
    bool HasBanner();
    void ShowBanner() override;
    void HideBanner() override;
    void DestroyBanner() override;

    // Loads (also the delayed retries after a failure).
    void RequestInterstitial();
    void RequestRewarded();

private:
    void OnInitialized();
    void OnLoadFailed(bool interstitial);
    void OnFullScreenHidden(int format, const std::string& placement);
    int bannerView_ = 0;
    bool interstitialLoading_ = false, rewardedLoading_ = false, appOpenLoading_ = false;
    bool appOpenFirstLoad_ = true;  // only the first app-open load of a run may show itself
};

}  // namespace jd
