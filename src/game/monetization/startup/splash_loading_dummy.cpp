#include "game/monetization/startup/splash_loading_dummy.hpp"

#include <algorithm>

#include "game/monetization/ads/ads_manager.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/time.hpp"

namespace jd {

void SplashLoadingDummy::OnPolicyAccepted() {
    if (AdsManager* ads = AdsManager::Instance.get()) ads->SetAppOpenAutoShow(true);
    // A second acceptance restarts the bar rather than running two loaders that both load the scene.
    if (loading_) StopRoutine(loading_);
    loading_ = StartRoutine(Loading());
}

Routine SplashLoadingDummy::Loading() {
    float fill = 0.f;
    while (fill < 1.f) {
        // A zero or negative duration means no wait, not a division by zero.
        fill = LoadingDuration > 0.f ? fill + Time::deltaTime / LoadingDuration : 1.f;
        if (Image* bar = LoadingBar.get()) bar->SetFillAmount(std::min(fill, 1.f));
        co_await NextFrame{};
    }
    SceneManager::LoadScene(SceneToLoadIndex);
}

}  // namespace jd
