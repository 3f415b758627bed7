#include "game/monetization/startup/privacy_policy_btn.hpp"

#include "game/monetization/ads/ads_manager.hpp"
#include "platform/content/registry.hpp"

namespace jd {

JD_REGISTER_COMPONENT(PrivacyPolicyBtn) { t.Method("VisitWebsite", &PrivacyPolicyBtn::VisitWebsite); }

void PrivacyPolicyBtn::VisitWebsite() {
    if (AdsManager* ads = AdsManager::Instance.get()) ads->VisitPrivacyPolicy();
}

}  // namespace jd
