/*
 * Looks for an ad blocker by requesting one address and judging how the request ends. Scene
 * changes come in through CheckForBlocker and the retry button through Retry; both end in Probe,
 * whose retry flag decides how the answer is presented. A scene check opens or closes the popup, a
 * retry closes it or shows a toast, and an unclear answer changes neither.
 */
#include "game/monetization/services/ad_blocker_detector.hpp"

#include <memory>
#include <utility>

#include "game/game/game_data.hpp"
#include "game/monetization/ads/ads_manager.hpp"
#include "game/monetization/services/analytics_manager.hpp"
#include "game/monetization/services/mobile_toast.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/time.hpp"
#include "platform/core/trace.hpp"
#include "platform/device/reachability.hpp"
#include "platform/services/async_task.hpp"
#include "platform/services/http_client.hpp"

namespace jd {

namespace {
bool Online() { return Reachability::internetReachability() != NetworkReachability::NotReachable; }
}  // namespace

void AdBlockerDetector::Awake() {
    DontDestroyOnLoad(gameObject());
    // The first component stays the one PopupShown asks; a later one takes over only when that one
    // is gone.
    if (!live_) live_ = this;
}

void AdBlockerDetector::OnEnable() {
    Ref<AdBlockerDetector> self = this;
    sceneToken_ = SceneManager::activeSceneChanged().Subscribe([self](Scene*, Scene*) {
        AdBlockerDetector* d = self.get();
        // Offline, the request would fail to resolve or connect, which CountsAsBlock takes for a
        // blocker, so it is not sent. Example for the level: with a limit of 3, VisibleLevelId 2
        // gives 3 > 3 and no check, 3 gives 4 > 3 and a check.
        if (d && Online() && GameData::VisibleLevelId + 1 > AdsManager::RemoteSettings().AdBlockerAfterXLevel)
            d->CheckForBlocker();
    });
}

void AdBlockerDetector::OnDisable() {
    if (sceneToken_) SceneManager::activeSceneChanged().Unsubscribe(sceneToken_);
    sceneToken_ = 0;
}

void AdBlockerDetector::CheckForBlocker() {
    // The panel setting holds back only this path; Retry goes to Probe directly.
    if (!AdsManager::RemoteSettings().ShowAdBlockerPanel) return;
    Probe(false);
}

void AdBlockerDetector::Retry() {
    AnalyticsManager::ReportCustomEvent(AnalyticsType::Extras, "Adblocker", "Retry_attempt");
    // Off while the probe runs, so that taps cannot start several at once. Probe turns it on
    // again, both when no address is set and when the answer arrives.
    if (Button* b = RetryBtn.get()) b->interactable = false;
    CheckForBlockerRetry();
}

void AdBlockerDetector::CheckForBlockerRetry() { Probe(true); }

// What a blocker does to the address: no name, no connection, a cut connection, or an answer that is
// not a success. Running out of time (a slow network), a failed secure connection (a wrong clock, a
// portal that intercepts) and an address we do not request say nothing either way.
bool AdBlockerDetector::CountsAsBlock(const HttpResult& r) {
    switch (r.failure) {
        case HttpFailure::Status:
        case HttpFailure::Resolve:
        case HttpFailure::Connect:
        case HttpFailure::Dropped: return true;
        default: return false;
    }
}

void AdBlockerDetector::Probe(bool retry) {
    // Reset before the request, so it reads false while the answer is pending and stays false
    // after an unclear one.
    adBlockEnabled = false;
    googleAdUrl = ProbeAddress;
    if (googleAdUrl.empty()) {
        // No address is the shipped setting (no run reaches outside unless told to): nothing to warn of.
        static bool told = false;
        if (!std::exchange(told, true)) Log::Debug("AdBlockerDetector: no probe address is set; the checks are skipped");
        if (Button* b = RetryBtn.get(); retry && b) b->interactable = true;
        return;
    }
    TraceEvent("probe").Field("kind", retry ? "retry" : "check").Field("url", googleAdUrl);
    Ref<AdBlockerDetector> self = this;
    HttpGetAsync("probe", {googleAdUrl, ConnectSeconds, TimeLimitSeconds, 512 * 1024},
                   [self, retry](const HttpResult& answer) {
                       const HttpResult* result = &answer;
                       AdBlockerDetector* d = self.get();
                       if (!d) return;
                       const bool blocked = CountsAsBlock(*result);
                       // Only a block or a success settles the matter. A timeout is neither, so it
                       // leaves the popup as it is.
                       const bool says = blocked || result->success();
                       TraceEvent("probe").Field("kind", "answer").Field("status", int(result->status))
                           .Field("failure", HttpFailureName(result->failure)).Field("blocked", blocked)
                           .Field("error", result->error);
                       // Comes before the return for unclear answers, or a timeout would leave the
                       // button off.
                       if (retry)
                           if (Button* b = d->RetryBtn.get()) b->interactable = true;
                       if (!says) {
                           if (result->failure == HttpFailure::Refused) Log::Error("AdBlockerDetector: " + result->error);
                           return;
                       }
                       d->adBlockEnabled = blocked;
                       if (retry) {
                           if (d->adBlockEnabled) {
                               // The popup stays open here; only a successful retry closes it.
                               d->ShowToast();
                               AnalyticsManager::ReportCustomEvent(AnalyticsType::Extras, "Adblocker", "Fail");
                           } else {
                               d->ShowPopup(false);
                               AnalyticsManager::ReportCustomEvent(AnalyticsType::Extras, "Adblocker", "success");
                           }
                           return;
                       }
                       // A scene check that succeeds also closes a popup left from an earlier one.
                       d->ShowPopup(d->adBlockEnabled);
                       if (d->adBlockEnabled) AnalyticsManager::ReportCustomEvent(AnalyticsType::Extras, "Adblocker", "Detected");
                   },
                   AnswerSeconds, Deterministic);
}

bool AdBlockerDetector::PopupShown() {
    AdBlockerDetector* d = live_.get();
    GameObject* p = d ? d->PopUp.get() : nullptr;
    // Also false when the popup is active itself but one of its parents is not.
    return p && p->activeInHierarchy();
}

void AdBlockerDetector::ShowPopup(bool value) {
    if (GameObject* p = PopUp.get()) p->SetActive(value);
    // Time and audio follow the value even when no popup object is set.
    if (PauseTimeScale) Time::timeScale = value ? 0.f : 1.f;
    if (MuteAudioListner) AudioListener::pause = value;
}

void AdBlockerDetector::ShowToast() { MobileToast::Show("Not Connected!", false); }

}  // namespace jd
