/*
 * Starts the ad networks and runs the loading bar, then loads scene 1 through the fader, or
 * directly when there is none. Start and Accept both go through Begin, which keeps a single
 * Loading routine going, so Accept starts the bar from zero again.
 */
#include "game/monetization/startup/splash.hpp"

#include "game/game/game_data.hpp"
#include "game/game/scene_fader.hpp"
#include "game/monetization/ads/ads_manager.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

namespace jd {

constexpr float kLoadingSeconds = 5.f;

void Splash::Start() { Begin(); }

void Splash::Begin() {
    if (AdsManager* ads = AdsManager::Instance.get()) ads->Initialize_AdNetworks();
    // A second start (Accept) restarts the bar instead of running two loaders that both load the scene.
    if (loading_) StopRoutine(loading_);
    loading_ = StartRoutine(Loading());
}

Routine Splash::Loading() {
    float t = 0.f;
    while (t < 1.f) {
        // Scaled time: a frame of 0.5 s adds 0.1, and a time scale of 0 holds the bar.
        t += Time::deltaTime / kLoadingSeconds;
        if (Image* bar = FillBar.get()) bar->SetFillAmount(std::min(t, 1.f));
        co_await NextFrame{};
    }
    if (SceneFader* fader = SceneFader::Instance.get())
        fader->FadeBeforeAction([] { SceneManager::LoadScene(1); });
    else {
        Log::Error("Splash: no scene fader; loading the game scene without a fade");
        SceneManager::LoadScene(1);
    }
}

void Splash::Accept() {
    GameData::PP = 1;
    Begin();
}

void Splash::PrivacyPolicy() {
    if (AdsManager* ads = AdsManager::Instance.get()) ads->VisitPrivacyPolicy();
}

}  // namespace jd
