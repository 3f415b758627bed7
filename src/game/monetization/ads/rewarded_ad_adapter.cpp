#include "game/monetization/ads/rewarded_ad_adapter.hpp"

#include "game/monetization/ads/ads_manager.hpp"

namespace jd {

// The adapter may be gone (its scene reloaded) by the time the reward comes: then nothing runs.
void RewardedAdAdapter::CallRewardedAd() {
    AdsManager* ads = AdsManager::Instance.get();
    if (!ads) return;
    Ref<RewardedAdAdapter> self = this;
    ads->ShowRewarded(
        [self] {
            if (RewardedAdAdapter* a = self.get()) a->OnRewardComplete.Invoke();
        },
        PlacementName);
}

}  // namespace jd
