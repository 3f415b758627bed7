#pragma once
// The secondary network: banners, the MREC (300x250, only here), interstitials and rewarded ads.
// Unit ids are assigned when the network has started, so before that every request finds an empty
// unit id and does nothing. Every answer of its client is posted to the main-thread queue first.
#include <string>

#include "game/monetization/networks/ad_network_base.hpp"
#include "platform/content/component_decl.hpp"

namespace jd {

class AdNetworkSecondary : public AdNetworkBase {
public:
    JD_COMPONENT(AdNetworkSecondary)

    int bannerView = 0;  // client view handles; 0 = none
    int mrecView = 0;
    bool interstitialAd = false;  // a loaded ad object exists
    bool rewardedAd = false;
    bool BannerStatus = false;  // the banner is wanted
    std::string bannerAdUnit, mrecAdUnit, interAdUnitId, rewardAdUnitId;

    void Initialize() override;
    bool HasInterstitial(bool doRequest) override;
    bool HasRewarded(bool doRequest) override;
    bool ShowInterstitial(const std::string& placement) override;
    bool ShowRewardedAd(const std::string& placement) override;

    void ShowBanner() override;
    void RequestBanner();
    void HideBanner() override;
    void DestroyBanner() override;
    void ShowMREC();
    void RequestMREC();
    void HideMREC();
    void DestroyMREC();

    void RequestInterstitial();
    void RequestRewarded();

private:
    void OnInitialized();
};

// The secondary network's published test unit ids: 0 Banner, 1 MREC, 2 Interstitial, 3 Rewarded.
std::string GetSecondaryTestID(int format);

}  // namespace jd
