/*
 * Finds out whether a web request gets through and, if it fails, puts up a popup that can also
 * stop time and sound. A change of the active scene starts a silent check, while Retry starts the
 * same Probe with different reactions. The answer arrives later in a callback, which looks the
 * component up again, stores the verdict in adBlockEnabled and then shows, hides or toasts.
 */
#include "game/monetization/ad_blocker_detector.hpp"

#include <memory>
#include <utility>

#include "game/game/game_data.hpp"
#include "game/monetization/ads_manager.hpp"
#include "game/monetization/analytics_manager.hpp"
#include "game/monetization/mobile_toast.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/time.hpp"
#include "platform/core/trace.hpp"
#include "platform/device/reachability.hpp"
#include "platform/services/http_client.hpp"

namespace jd {

JD_REGISTER_COMPONENT(AdBlockerDetector) {
    t.Field("PopUp", &AdBlockerDetector::PopUp);
    t.Field("PauseTimeScale", &AdBlockerDetector::PauseTimeScale);
    t.Field("MuteAudioListner", &AdBlockerDetector::MuteAudioListner);
    t.Field("RetryBtn", &AdBlockerDetector::RetryBtn);
    t.Method("Retry", &AdBlockerDetector::Retry);
}

namespace {
bool Online() { return Reachability::internetReachability() != NetworkReachability::NotReachable; }
}  // namespace

void AdBlockerDetector::Awake() { DontDestroyOnLoad(gameObject()); }

void AdBlockerDetector::OnEnable() {
    // The handler keeps a Ref and resolves it on each call, so it does nothing once the component
    // is gone.
    Ref<AdBlockerDetector> self = this;
    sceneToken_ = SceneManager::activeSceneChanged().Subscribe([self](Scene*, Scene*) {
        AdBlockerDetector* d = self.get();
        // One is added to the id before comparing: with AdBlockerAfterXLevel at 3, id 2 gives 3
        // and skips the check, id 3 gives 4 and runs it.
        if (d && Online() && GameData::VisibleLevelId + 1 > AdsManager::RemoteSettings().AdBlockerAfterXLevel)
            d->CheckForBlocker();
    });
}

void AdBlockerDetector::OnDisable() {
    if (sceneToken_) SceneManager::activeSceneChanged().Unsubscribe(sceneToken_);
    // Zero marks "not subscribed", so a second OnDisable in a row unsubscribes nothing.
    sceneToken_ = 0;
}

void AdBlockerDetector::CheckForBlocker() {
    if (!AdsManager::RemoteSettings().ShowAdBlockerPanel) return;
    Probe(false);
}

void AdBlockerDetector::Retry() {
    AnalyticsManager::ReportCustomEvent(AnalyticsType::Extras, "Adblocker", "Retry_attempt");
    // The button stays off until Probe turns it back on, which keeps a second press from starting
    // another retry meanwhile.
    if (Button* b = RetryBtn.get()) b->interactable = false;
    CheckForBlockerRetry();
}

void AdBlockerDetector::CheckForBlockerRetry() { Probe(true); }

// Only an HTTP failure counts as a block: no connection to the address, or an answer that is not a
// success. A request that ran out of time says nothing either way.
void AdBlockerDetector::Probe(bool retry) {
    // Cleared first, so a probe that is skipped or times out leaves the flag false.
    adBlockEnabled = false;
    googleAdUrl = ProbeAddress;
    if (googleAdUrl.empty()) {
        // No address is the shipped setting (no run reaches outside unless told to): nothing to warn of.
        static bool told = false;
        // exchange returns the old value, so only the first skipped probe of the process writes
        // this line.
        if (!std::exchange(told, true)) Log::Debug("AdBlockerDetector: no probe address is set; the checks are skipped");
        // Retry has switched the button off and no answer will come to switch it on again, so it
        // is done here.
        if (Button* b = RetryBtn.get(); retry && b) b->interactable = true;
        return;
    }
    TraceEvent("probe").Field("kind", retry ? "retry" : "check").Field("url", googleAdUrl);
    Ref<AdBlockerDetector> self = this;
    HttpGetAsync({googleAdUrl, 3.0, 5.0, 512 * 1024},
                 [self, retry](HttpResult result) {
                     AdBlockerDetector* d = self.get();
                     if (!d) return;
                     // Leaving out the first letter lets the search match both "Timed out" and
                     // "timed out".
                     const bool timedOut = !result.transportOk && result.error.find("imed out") != std::string::npos;
                     TraceEvent("probe").Field("kind", "answer").Field("status", int(result.status))
                         .Field("blocked", !timedOut && !result.success()).Field("error", result.error);
                     // This has to come before the timeout return below; otherwise a retry that
                     // timed out would leave the button disabled.
                     if (retry)
                         if (Button* b = d->RetryBtn.get()) b->interactable = true;
                     if (timedOut) return;
                     d->adBlockEnabled = !result.success();
                     if (retry) {
                         if (d->adBlockEnabled) {
                             d->ShowToast();
                             AnalyticsManager::ReportCustomEvent(AnalyticsType::Extras, "Adblocker", "Fail");
                         } else {
                             d->ShowPopup(false);
                             AnalyticsManager::ReportCustomEvent(AnalyticsType::Extras, "Adblocker", "success");
                         }
                         return;
                     }
                     // A success goes through ShowPopup too, which closes a popup still open from
                     // an earlier check.
                     d->ShowPopup(d->adBlockEnabled);
                     if (d->adBlockEnabled) AnalyticsManager::ReportCustomEvent(AnalyticsType::Extras, "Adblocker", "Detected");
                 },
                 AnswerSeconds, Deterministic);
}

void AdBlockerDetector::ShowPopup(bool value) {
    if (GameObject* p = PopUp.get()) p->SetActive(value);
    // Closing sets the scale to 1, not to whatever it was before the popup opened.
    if (PauseTimeScale) Time::timeScale = value ? 0.f : 1.f;
    if (MuteAudioListner) AudioListener::pause = value;
}

void AdBlockerDetector::ShowToast() { MobileToast::Show("Not Connected!", false); }

}  // namespace jd
