/*
 * Each action hides one network's banner and then applies ads.BannerStatus to the other, so a late
 * answer cannot bring back a banner the game no longer wants.
 */
#include "game/monetization/networks/banner_handover.hpp"

#include "game/monetization/ads/ads_manager.hpp"
#include "game/monetization/networks/ad_network_primary.hpp"
#include "game/monetization/networks/ad_network_secondary.hpp"

namespace jd {

void BannerHandover::OnPrimaryBannerLoaded(AdsManager& ads) {
    if (AdNetworkSecondary* secondary = ads.Secondary.get()) secondary->HideBanner();
    if (AdNetworkPrimary* primary = ads.Primary.get()) {
        if (ads.BannerStatus)
            primary->ShowBanner();
        else
            primary->HideBanner();
    }
}

// The secondary ShowBanner requests a view when it has none, so the takeover may wait for a load.
void BannerHandover::OnPrimaryBannerFailed(AdsManager& ads) {
    if (AdNetworkPrimary* primary = ads.Primary.get()) primary->HideBanner();
    if (AdNetworkSecondary* secondary = ads.Secondary.get()) {
        if (ads.BannerStatus)
            secondary->ShowBanner();
        else
            secondary->HideBanner();
    }
}

}  // namespace jd
