#include "game/monetization/networks/ad_network_secondary.hpp"

#include "game/monetization/ads_manager.hpp"
#include "game/monetization/monetization_logger.hpp"

namespace jd {

JD_REGISTER_COMPONENT(AdNetworkSecondary) {}

// With ShowAdmob off the network is never started at all. The client that would start it is not linked
// into this build, so the adapter stays uninitialised either way.
void AdNetworkSecondary::Initialize() {
    if (!AdsManager::RemoteSettings().ShowAdmob) return;
    MonetizationLogger::Log("Initializing secondary ad network");
    MonetizationLogger::LogError("Secondary ad network: no network client in this build; it stays uninitialised");
}

// Ready means started, with a loaded ad object; a network that has not started has none.
bool AdNetworkSecondary::HasInterstitial(bool doRequest) {
    if (doRequest) RequestInterstitial();
    return false;
}

bool AdNetworkSecondary::HasRewarded(bool doRequest) {
    if (doRequest) RequestRewarded();
    return false;
}

// Only a loaded ad object is shown, and none is loaded.
void AdNetworkSecondary::ShowInterstitial() {}
void AdNetworkSecondary::ShowRewardedAd() {}

// Unit ids are assigned when the network has started: until then every request finds an empty id and
// does nothing.
void AdNetworkSecondary::RequestInterstitial() {
    if (interAdUnitId.empty()) return;
}
void AdNetworkSecondary::RequestRewarded() {
    if (rewardAdUnitId.empty()) return;
}
void AdNetworkSecondary::RequestBanner() {
    if (bannerAdUnit.empty()) return;
}
void AdNetworkSecondary::RequestMREC() {
    if (mrecAdUnit.empty()) return;
}

// The wish is kept even before the start, so a started network requests the banner at once.
void AdNetworkSecondary::ShowBanner() {
    BannerStatus = true;
    if (!isInitialized) return;
    RequestBanner();
}

void AdNetworkSecondary::HideBanner() { BannerStatus = false; }
void AdNetworkSecondary::DestroyBanner() { BannerStatus = false; }

void AdNetworkSecondary::ShowMREC() {
    if (!isInitialized) return;
    RequestMREC();
}

// No MREC view exists before one has loaded.
void AdNetworkSecondary::HideMREC() {}
void AdNetworkSecondary::DestroyMREC() {}

}  // namespace jd
