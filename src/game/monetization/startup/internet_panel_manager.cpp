/*
 * Shows one popup while the device is offline and removes it when the connection returns. Scene
 * changes and, if its bit is set, CheckInternetOverTime both end in InternetPanelManager::Hide,
 * which builds or destroys the popup. NoInternetPanel sits on the popup and ties its pauses and
 * the hiding of banners to its own lifetime, so destroying the popup is what resumes them.
 */
#include "game/monetization/startup/internet_panel_manager.hpp"

#include "game/monetization/ads/ads_manager.hpp"
#include "game/monetization/services/analytics_manager.hpp"
#include "game/monetization/services/mobile_toast.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/content/resources.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/time.hpp"
#include "platform/core/trace.hpp"
#include "platform/device/system_info.hpp"
#include "platform/device/reachability.hpp"

namespace jd {

bool InternetAvailable() { return Reachability::internetReachability() != NetworkReachability::NotReachable; }

// Each call with the OnUpdateLoop bit set adds another checker, so one call per manager is enough.
// Visibility 3 has both bits: 3 & 1 adds the checker here, 3 & 2 subscribes in OnEnable.
void InternetPanelManager::Initialize() {
    if (Visibility == int(PopupStatus::NeverShow)) return;
    if (Has(PopupStatus::OnUpdateLoop)) {
        Ref<InternetPanelManager> self = this;
        gameObject()->AddComponent<CheckInternetOverTime>()->callback = [self](bool online) {
            if (InternetPanelManager* m = self.get()) m->Hide(online);
        };
    }
}

void InternetPanelManager::OnEnable() {
    if (!Has(PopupStatus::OnSceneChange)) return;
    Ref<InternetPanelManager> self = this;
    sceneToken_ = SceneManager::activeSceneChanged().Subscribe([self](Scene*, Scene*) {
        if (InternetPanelManager* m = self.get()) m->Hide(InternetAvailable());
    });
}

void InternetPanelManager::OnDisable() {
    if (sceneToken_) SceneManager::activeSceneChanged().Unsubscribe(sceneToken_);
    sceneToken_ = 0;
}

void InternetPanelManager::Hide(bool internetStatus) {
    if (internetStatus) {
        if (GameObject* p = Panel.get()) Destroy(p);
        Panel.reset();
        return;
    }
    if (!AdsManager::RemoteSettings().ShowInternetPopup || Panel) return;
    GameObject* p = Instantiate(Resources::Load(resourcePath));
    if (!p) {
        Log::Error("InternetPanelManager: popup '" + resourcePath + "' could not be built; no popup is shown");
        return;
    }
    DontDestroyOnLoad(p);
    Panel = p;
}

// With the start values the first check comes two seconds after creation.
void CheckInternetOverTime::Update() {
    timer += Time::unscaledDeltaTime;
    // With frames of 0.25 s the timer reaches 1.0 after four frames, which is not yet past the
    // limit, so the check comes on the fifth.
    if (timer <= 1.f) return;
    timer = 0.f;
    bool now = InternetAvailable();
    // status starts as true, so a device offline from the beginning is reported by the first check
    // and an online one is not.
    if (now == status) return;
    status = now;
    if (callback) callback(now);
}

void NoInternetPanel::Start() {
    if (PauseTimeScale) Time::timeScale = 0.f;
    if (MuteAudioListner) AudioListener::pause = true;
    if (AdsManager* ads = AdsManager::Instance.get()) ads->HideAllBanners();
    AnalyticsManager::ReportCustomEvent(AnalyticsType::Extras, "Monetization", "InternetPopup", "Show");
}

// Sets fixed values, 1 and unpaused, not those that Start found. Both flags are read again here,
// so they must not change while the popup lives.
void NoInternetPanel::OnDestroy() {
    if (PauseTimeScale) Time::timeScale = 1.f;
    if (MuteAudioListner) AudioListener::pause = false;
    if (AdsManager* ads = AdsManager::Instance.get()) ads->ResumeAllBanners();
    AnalyticsManager::ReportCustomEvent(AnalyticsType::Extras, "Monetization", "InternetPopup", "Hide");
}

// Offline, the player is sent to the system's network picker; this desktop has none, so the request
// only shows in the trace. The toast's text is English only: other languages get the picker alone.
void NoInternetPanel::Panel_RetryBtn() {
    // Goes through the manager, so that its Panel reference is emptied together with the popup.
    if (InternetAvailable()) {
        if (AdsManager* ads = AdsManager::Instance.get())
            if (InternetPanelManager* m = ads->InternetPanel.get()) m->Hide(true);
        return;
    }
    if (SystemInfo::systemLanguage() == "en") MobileToast::Show("No Internet Connection!", false);
    TraceEvent("device").Field("open", "wifi_picker");
}

}  // namespace jd
