/*
 * Lets the player change the consent given earlier. OpenSettings raises the loading panel and asks
 * the ConsentController held by AdsManager for the form; the answer lowers the panel, updates the
 * button and, on success, applies the new settings to the ads.
 */
#include "game/monetization/startup/consent_preferences.hpp"

#include "game/monetization/ads/ads_manager.hpp"
#include "game/monetization/startup/consent_controller.hpp"
#include "game/monetization/services/monetization_logger.hpp"

namespace jd {

void ConsentPreferences::Start() { UpdateButton(); }

void ConsentPreferences::UpdateButton() {
    if (Button* b = SettingsBtn.get()) b->gameObject()->SetActive(ConsentController::PrivacyOptionsRequired());
}

void ConsentPreferences::OpenSettings() {
    AdsManager* ads = AdsManager::Instance.get();
    ConsentController* consent = ads ? ads->ConsentSettings.get() : nullptr;
    // Covers a missing AdsManager as well, and returns before the loading panel is raised, since
    // no answer would come to lower it.
    if (!consent) {
        MonetizationLogger::LogError("ConsentPreferences: no consent controller; the privacy options cannot open");
        return;
    }
    if (GameObject* p = LoadingPanel.get()) p->SetActive(true);
    Ref<ConsentPreferences> self = this;
    // The controller hands its answer over on the main thread already.
    consent->ShowPrivacyOptionsForm([self](const std::optional<std::string>& error) {
        ConsentPreferences* c = self.get();
        if (!c) return;
        if (GameObject* p = c->LoadingPanel.get()) p->SetActive(false);
        c->UpdateButton();
        // After an error the stored consent has not changed, so there is nothing to apply.
        if (error)
            MonetizationLogger::LogError("Failed to show privacy options with error : " + *error);
        else
            AdsManager::ApplyConsentSettings();
    });
}

}  // namespace jd
