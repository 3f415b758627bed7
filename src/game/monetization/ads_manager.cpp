/*
 * Keeps one AdsManager alive across scenes, starts the thread dispatcher from it and opens the
 * privacy policy. Awake claims Instance and Start relies on that claim, so a duplicate never
 * initializes the dispatcher.
 */
#include "game/monetization/ads_manager.hpp"

#include "game/monetization/ad_constants.hpp"
#include "game/monetization/mobile_toast.hpp"
#include "game/monetization/thread_dispatcher.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/device/open_url.hpp"

namespace jd {

JD_REGISTER_COMPONENT(AdsManager) {
    t.Field("PrivacyPolicy", &AdsManager::PrivacyPolicy);
    t.Method("VisitPrivacyPolicy", &AdsManager::VisitPrivacyPolicy);
}

void AdsManager::Awake() {
    // A later copy destroys its whole game object, including other components on it, and leaves
    // Instance alone.
    if (Instance && Instance.get() != this) {
        Destroy(gameObject());
        return;
    }
    Instance = this;
    DontDestroyOnLoad(gameObject());
    Log::Debug(AdConstants::UseLogs() ? "ads: debug logging on" : "ads: debug logging off");
}

void AdsManager::Start() {
    if (Instance.get() != this) return;
    ThreadDispatcher::Initialize();
}

void AdsManager::VisitPrivacyPolicy() {
    // With no policy set, the player gets a toast and nothing is opened.
    if (PrivacyPolicy.empty()) {
        MobileToast::Show("PrivacyPolicy is missing!", false);
        return;
    }
    OpenURL::Open(PrivacyPolicy);
}

}  // namespace jd
