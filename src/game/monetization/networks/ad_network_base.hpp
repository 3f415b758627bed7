#pragma once
#include "platform/core/component.hpp"

namespace jd {

// What AdsManager asks of an ad network. A network answers nothing but "not ready" until its client
// reports that it has started (isInitialized).
class AdNetworkBase : public Component {
public:
    bool isInitialized = false;

    virtual void Initialize() = 0;
    // Whether an ad is ready; when it is not and doRequest is set, a load is requested.
    virtual bool HasInterstitial(bool doRequest) = 0;
    virtual bool HasRewarded(bool doRequest) = 0;
    virtual void ShowInterstitial() = 0;
    virtual void ShowRewardedAd() = 0;

    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;
};

}  // namespace jd
