#include "game/monetization/ads/ad_timer.hpp"

#include "game/game/game_manager.hpp"
#include "game/monetization/ads/ads_manager.hpp"
#include "game/player/player_movement.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/trace.hpp"
#include "platform/tween/tween.hpp"

namespace jd {

void AdTimer::Awake() {
    if (!Instance) Instance = this;
    DontDestroyOnLoad(gameObject());
}

void AdTimer::ShowInterstitial(std::function<void()> OnReward, const std::string& placementName) {
    AdsManager* ads = AdsManager::Instance.get();
    if (!ads || !ads->HasInterstitial()) {
        // The level flow goes on without an ad; the request still shows in the trace.
        TraceEvent("ad").Field("format", "interstitial").Field("placement", placementName).Field("shown", false);
        return;
    }
    StopRunner();
    Fill(0.5f, [OnReward = std::move(OnReward), placementName]() mutable {
        if (AdsManager* a = AdsManager::Instance.get()) a->ShowInterstitial(std::move(OnReward), placementName);
    });
}

void AdTimer::ShowRewarded(std::function<void()> OnReward, const std::string& placementName) {
    AdsManager* ads = AdsManager::Instance.get();
    if (!ads || !ads->HasRewarded()) {
        TraceEvent("ad").Field("format", "rewarded").Field("placement", placementName).Field("shown", false);
        return;
    }
    StopRunner();
    if (GameObject* panel = Panel.get()) panel->SetActive(true);
    Fill(1.f, [this, OnReward = std::move(OnReward), placementName]() mutable {
        if (GameObject* panel = Panel.get()) panel->SetActive(false);
        if (AdsManager* a = AdsManager::Instance.get()) a->ShowRewarded(std::move(OnReward), placementName);
    });
}

// The fill runs on this object (it outlives scene loads), so the show follows even without an image.
void AdTimer::Fill(float duration, std::function<void()> then) {
    if (Image* img = FillImg.get()) img->SetFillAmount(0.f);
    auto fill = std::make_shared<float>(0.f);
    Tween::To([fill] { return *fill; },
              [this, fill](float v) {
                  *fill = v;
                  if (Image* img = FillImg.get()) img->SetFillAmount(v);
              },
              1.f, duration, this)
        .OnComplete(std::move(then));
}

// Outside a level (no game manager or runner) there is nothing to stop.
void AdTimer::StopRunner() {
    GameManager* gm = GameManager::Instance.get();
    if (!gm) return;
    if (PlayerMovement* runner = gm->playerMovement.get()) runner->StopPlayer();
}

}  // namespace jd
