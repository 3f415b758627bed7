#pragma once
// The base of the two ad network adapters: what AdsManager asks of a network, and banner widths.
#include <string>
#include <utility>

#include "game/monetization/services/thread_dispatcher.hpp"
#include "platform/core/component.hpp"
#include "platform/services/ad_network_client.hpp"

namespace jd {

// Banner widths in dp: the half banner and the full one (the screen's width).
inline constexpr float kHalfBannerDp = 320.f;
inline constexpr float kFullBannerDp = AdNetworkClient::kFullWidthDp;

// What AdsManager asks of an ad network. A network answers nothing but "not ready" until its client
// reports that it has started (isInitialized).
class AdNetworkBase : public Component {
public:
    bool isInitialized = false;

    virtual void Initialize() = 0;
    // Whether an ad is ready; when it is not and doRequest is set, a load is requested.
    virtual bool HasInterstitial(bool doRequest) = 0;
    virtual bool HasRewarded(bool doRequest) = 0;
    // Shows the ready ad for the placement; false when the network refused (none ready, another ad on
    // screen). The placement rides with the ad: its placement event names it, whatever is asked later.
    virtual bool ShowInterstitial(const std::string& placement) = 0;
    virtual bool ShowRewardedAd(const std::string& placement) = 0;

    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;
};

// A network client's answer arrives on its thread: `fn` runs on the adapter on the main thread, if the
// adapter still exists by then.
template <class Adapter, class F>
void OnMainThread(Ref<Adapter> self, F fn) {
    ThreadDispatcher::Enqueue([self, fn = std::move(fn)]() mutable {
        if (Adapter* a = self.get()) fn(*a);
    });
}

}  // namespace jd
