#include "game/monetization/networks/ad_network_primary.hpp"

#include "game/monetization/ads_manager.hpp"
#include "game/monetization/monetization_logger.hpp"

namespace jd {

JD_REGISTER_COMPONENT(AdNetworkPrimary) {}

// The unit ids are the ones the manager carries; the client that would start the network is not linked
// into this build, so the adapter stays uninitialised and every question below answers "no ad".
void AdNetworkPrimary::Initialize() {
    MonetizationLogger::Log("Initializing primary ad network");
    if (AdsManager* ads = AdsManager::Instance.get()) {
        BannerID = ads->PrimaryBanner;
        InterstitialID = ads->PrimaryInterstitial;
        RewardedID = ads->PrimaryRewarded;
        AppopenID = ads->PrimaryAppOpen;
    }
    MonetizationLogger::LogError("Primary ad network: no network client in this build; it stays uninitialised");
}

// A network that has not started holds no ad, and it takes no load before its start (the first loads
// follow the start), so doRequest changes nothing here.
bool AdNetworkPrimary::HasInterstitial(bool) { return false; }
bool AdNetworkPrimary::HasRewarded(bool) { return false; }

// Only a ready ad is shown, and none is ready.
void AdNetworkPrimary::ShowInterstitial() {}
void AdNetworkPrimary::ShowRewardedAd() {}

// No app-open ad is ready on a network that has not started; a started one loads one instead.
bool AdNetworkPrimary::ShowAppOpen() {
    if (!isInitialized || m_IsShowingAppOpenAd) return false;
    RequestAppOpenAd();
    return false;
}

// Loads and banner creation go to the network's client, which exists only once it has started.
void AdNetworkPrimary::RequestAppOpenAd() {}
void AdNetworkPrimary::InitializeBannerAds() {}

bool AdNetworkPrimary::HasBanner() {
    if (bannerCreated) return bannerLoaded;
    if (isInitialized) InitializeBannerAds();
    return false;
}

// A banner exists only after InitializeBannerAds on a started network; without one there is nothing
// to show, hide or release.
void AdNetworkPrimary::ShowBanner() {}
void AdNetworkPrimary::HideBanner() {}

void AdNetworkPrimary::DestroyBanner() {
    if (!isInitialized) return;
    bannerLoaded = false;
    bannerCreated = false;
}

}  // namespace jd
