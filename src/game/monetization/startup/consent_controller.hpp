#pragma once
// Gathers privacy consent through the consent client before the ad networks start, with a time limit,
// and keeps the outcome in the preference store ("UMP_initializeAds", "UMP_isPersonalized",
// "UMP_isEurArea").
#include <functional>
#include <optional>
#include <string>

#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"

namespace jd {

class ConsentController : public Component {
public:
    JD_COMPONENT(ConsentController)
    using OnComplete = std::function<void(const std::optional<std::string>& error)>;

    std::string TestDeviceID;
    float timeout = 0.f;   // seconds waited so far
    float duration = 5.f;  // seconds allowed; 10 once a form has to be shown
    bool isLoading = false;
    OnComplete m_OnComplete;

    // Every end of an attempt (success, error or timeout) stores "UMP_initializeAds" = 1.
    void GatherConsent(bool debugConsent, bool targetUnderAge, OnComplete onComplete);
    // Runs once a frame while an attempt lasts; ends it with the timeout text past `duration`.
    Routine WaitForConsentForm();
    // Reads the IAB strings the client left in the default key-value store.
    void CheckPurposeConsent();
    void ShowPrivacyOptionsForm(OnComplete onComplete);

    static bool PrivacyOptionsRequired();
    static bool CanInitializeAds();
    static void SetCanInitializeAds(bool v);
    static bool isPersonalized();
    static void SetIsPersonalized(bool v);
    static bool isEurArea();
    static void SetIsEurArea(bool v);

private:
    static void UnknownConsent();
    void KnownConsent();
};

}  // namespace jd
