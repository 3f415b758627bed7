/*
 * Passes a button press on to AdsManager; without one, nothing happens.
 */
#include "game/monetization/startup/privacy_policy_btn.hpp"

#include "game/monetization/ads/ads_manager.hpp"

namespace jd {

void PrivacyPolicyBtn::VisitWebsite() {
    if (AdsManager* ads = AdsManager::Instance.get()) ads->VisitPrivacyPolicy();
}

}  // namespace jd
