/*
 * Asks the consent client whether ads may be personalised and stores the answer in PlayerPrefs.
 * GatherConsent starts an attempt, and WaitForConsentForm, run as a routine beside it, ends the
 * attempt when no answer comes in time. Client answers pass through ThreadDispatcher to the main
 * thread, where the outcome is stored before it is reported. An attempt that ends in an error or a
 * timeout stores non-personalised ads and still lets the ads start.
 */
#include "game/monetization/startup/consent_controller.hpp"

#include "game/monetization/ads/ads_manager.hpp"
#include "game/monetization/services/monetization_logger.hpp"
#include "game/monetization/services/thread_dispatcher.hpp"
#include "platform/core/log.hpp"
#include "platform/core/time.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "platform/services/consent_client.hpp"

namespace jd {

namespace {
// The purposes that personalised ads need: 1, 2, 3, 4, 7, 9 and 10.
constexpr int kPurposePositions[] = {0, 1, 2, 3, 6, 8, 9};
}  // namespace

// Until something is stored, the three read as: ads may not start, personalised, outside the
// region.
bool ConsentController::CanInitializeAds() { return PlayerPrefs::GetInt("UMP_initializeAds", 0) == 1; }
void ConsentController::SetCanInitializeAds(bool v) { PlayerPrefs::SetInt("UMP_initializeAds", v ? 1 : 0); }
bool ConsentController::isPersonalized() { return PlayerPrefs::GetInt("UMP_isPersonalized", 1) == 1; }
void ConsentController::SetIsPersonalized(bool v) { PlayerPrefs::SetInt("UMP_isPersonalized", v ? 1 : 0); }
bool ConsentController::isEurArea() { return PlayerPrefs::GetInt("UMP_isEurArea", 0) == 1; }
void ConsentController::SetIsEurArea(bool v) { PlayerPrefs::SetInt("UMP_isEurArea", v ? 1 : 0); }
bool ConsentController::PrivacyOptionsRequired() { return ConsentClient::PrivacyOptionsRequired(); }

void ConsentController::GatherConsent(bool debugConsent, bool targetUnderAge, OnComplete onComplete) {
    Ref<ConsentController> self = this;
    m_OnComplete = [self, onComplete = std::move(onComplete)](const std::optional<std::string>& error) {
        // onComplete runs first: inside it isLoading is still true and UMP_initializeAds still has
        // its earlier value.
        if (onComplete) onComplete(error);
        if (ConsentController* c = self.get()) c->isLoading = false;
        SetCanInitializeAds(true);
    };
    // Has to be set before WaitForConsentForm starts, whose loop otherwise ends at once.
    isLoading = true;
    ConsentRequest request;
    request.tagForUnderAgeOfConsent = targetUnderAge;
    if (debugConsent) {
        request.debugGeography = "EEA";
        request.testDeviceId = TestDeviceID;
    }
    // The client answers on its thread; the answer is handled on the main thread.
    ConsentClient::RequestConsentInfoUpdate(request, [self](const std::optional<std::string>& error) {
        ThreadDispatcher::Enqueue([self, error] {
            ConsentController* c = self.get();
            if (!c || !c->m_OnComplete) return;
            if (error) {
                UnknownConsent();
                return c->m_OnComplete("Consent UpdateError : " + *error);
            }
            if (ConsentClient::CanRequestAds()) {
                c->KnownConsent();
                return c->m_OnComplete(std::nullopt);
            }
            // The form gets its own limit: counting restarts at zero with ten seconds, however
            // long the update took.
            c->timeout = 0.f;
            c->duration = 10.f;
            if (AdsManager* ads = AdsManager::Instance.get()) ads->SetAppOpenAutoShow(false);
            ConsentClient::LoadAndShowConsentFormIfRequired([self](const std::optional<std::string>& formError) {
                ThreadDispatcher::Enqueue([self, formError] {
                    ConsentController* cc = self.get();
                    if (!cc || !cc->m_OnComplete) return;
                    if (formError) {
                        UnknownConsent();
                        return cc->m_OnComplete("Consent ShowError : " + *formError);
                    }
                    // Reads the form's answer first, so onComplete finds the new preferences.
                    cc->CheckPurposeConsent();
                    cc->m_OnComplete(std::nullopt);
                });
            });
        });
    });
}

// Counts unscaled time, so a time scale of 0 does not stop the limit. The test is strict: with
// frames of 0.5 s and a duration of 5, ten frames give 5.0 and the wait goes on, the eleventh
// gives 5.5 and ends it. m_OnComplete stays set, so an answer arriving after the timeout is still
// stored and reported.
Routine ConsentController::WaitForConsentForm() {
    while (isLoading) {
        timeout += Time::unscaledDeltaTime;
        if (timeout > duration) {
            {
                PlayerPrefs::Transaction answer;
                SetIsEurArea(false);
                UnknownConsent();
            }
            if (m_OnComplete)
                m_OnComplete(Str("Consent Timeout : Failed to get consent info within ", duration, " seconds."));
            co_return;
        }
        co_await NextFrame{};
    }
}

// Consent that could not be learned (an error, no answer in time) is not consent: non-personalised ads
// until an attempt succeeds.
void ConsentController::UnknownConsent() { SetIsPersonalized(false); }

// A successful update without a form says what holds now: outside the region personalised ads need no
// consent; consent obtained before is read again from what the form stored. So a launch that once met
// an error does not stay non-personalised for good.
void ConsentController::KnownConsent() {
    // A status other than these two leaves the preferences as they were.
    if (ConsentClient::consentStatus() == ConsentClient::Status::NotRequired) {
        PlayerPrefs::Transaction answer;
        SetIsEurArea(false);
        SetIsPersonalized(true);
    } else if (ConsentClient::consentStatus() == ConsentClient::Status::Obtained) {
        CheckPurposeConsent();
    }
}

void ConsentController::CheckPurposeConsent() {
    const std::string purposes = DefaultKeyValueStore::GetString("IABTCF_PurposeConsents", "");
    const int gdprApplies = DefaultKeyValueStore::GetInt("IABTCF_gdprApplies", 0);
    MonetizationLogger::Log(Str("PurposeConsents = ", purposes, ", gdprApplies = ", gdprApplies));
    PlayerPrefs::Transaction answer;  // region and personalisation from one answer
    SetIsEurArea(gdprApplies == 1);
    // Position 9 is read below, so ten characters are the minimum; a shorter string counts as not
    // personalised. "1111001011" gives seven ones and is personalised, while "1111000000" gives
    // "1111000" and is not.
    bool personalised = purposes.size() >= 10;
    if (personalised) {
        std::string picked;
        for (int i : kPurposePositions) picked += purposes[size_t(i)];
        personalised = picked == "1111111";
    }
    SetIsPersonalized(personalised);
}

// Works outside an attempt: m_OnComplete, isLoading and the time limit are not involved. On an
// error the stored preferences stay; otherwise they are read again before onComplete runs.
// onComplete is called even if the controller is gone by then.
void ConsentController::ShowPrivacyOptionsForm(OnComplete onComplete) {
    Ref<ConsentController> self = this;
    ConsentClient::ShowPrivacyOptionsForm([self, onComplete = std::move(onComplete)](const std::optional<std::string>& error) {
        ThreadDispatcher::Enqueue([self, onComplete, error] {
            if (error) {
                if (onComplete) onComplete(error);
                return;
            }
            if (ConsentController* c = self.get()) c->CheckPurposeConsent();
            if (onComplete) onComplete(std::nullopt);
        });
    });
}

}  // namespace jd
