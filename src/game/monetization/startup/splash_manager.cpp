/*
 * Holds back the ads and the loading screen until the privacy policy is accepted. Start goes
 * straight on when it already is; otherwise it builds the policy panel and wires its buttons to
 * Accept and VisitWebsite. The ways forward meet in OnPolicyAccepted, which starts the ad networks
 * and then calls Callback.
 */
#include "game/monetization/startup/splash_manager.hpp"

#include "game/monetization/ads/ad_constants.hpp"
#include "game/monetization/ads/ads_manager.hpp"
#include "game/monetization/services/monetization_debugger.hpp"
#include "game/monetization/startup/splash_callback.hpp"
#include "game/monetization/startup/splash_policy_panel.hpp"
#include "platform/content/resources.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"

namespace jd {

void SplashManager::Start() {
    if (AdConstants::PolicyAccepted()) {
        OnPolicyAccepted();
        return;
    }
    GameObject* panel = Instantiate(Resources::Load(resourcePath));
    if (!panel) {
        // Without a panel nobody could ever accept, so the game would stay on this screen for good.
        Log::Error("SplashManager: policy panel '" + resourcePath +
                   "' could not be built; going on without asking for the privacy policy");
        // AcceptPolicy is not called on this path; only Accept calls it.
        OnPolicyAccepted();
        return;
    }
    PolicyPanel = panel;
    if (SplashPolicyPanel* p = panel->GetComponent<SplashPolicyPanel>()) {
        Ref<SplashManager> self = this;
        p->SetListeners([self] { if (SplashManager* m = self.get()) m->Accept(); },
                        [self] { if (SplashManager* m = self.get()) m->VisitWebsite(); });
    } else {
        Log::Error("SplashManager: '" + resourcePath + "' has no SplashPolicyPanel; its buttons do nothing");
    }
    MonetizationDebugger::Create();
}

// Each half is checked by itself: without an AdsManager the callback still runs, so the game goes
// on without ads.
void SplashManager::OnPolicyAccepted() {
    if (AdsManager* ads = AdsManager::Instance.get())
        ads->Initialize_AdNetworks();
    else
        Log::Error("SplashManager: no AdsManager; the ads do not start");
    if (SplashCallback* cb = Callback.get())
        cb->OnPolicyAccepted();
    else
        Log::Error("SplashManager: no Callback; nothing follows the privacy policy");
}

void SplashManager::Accept() {
    // Runs before AcceptPolicy, so the ad start and the callback come before the acceptance is
    // recorded.
    OnPolicyAccepted();
    AdConstants::AcceptPolicy();
    if (GameObject* p = PolicyPanel.get()) p->SetActive(false);
}

void SplashManager::VisitWebsite() {
    if (AdsManager* ads = AdsManager::Instance.get()) ads->VisitPrivacyPolicy();
}

}  // namespace jd
