/*
 * Counts unscaled time, so a time scale of zero does not hold it up, and at the first touch after
 * more than one second calls off the automatic app-open ad.
 */
#include "game/monetization/ads/app_open_adapter.hpp"

#include "game/monetization/ads/ads_manager.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"
#include "platform/ui/input.hpp"

namespace jd {

// flag is static: an adapter loaded again after the guard has fired switches its object off at
// once.
void AppOpenAdapter::Start() { gameObject()->SetActive(flag); }

void AppOpenAdapter::Update() {
    timer += Time::unscaledDeltaTime;
    if (!flag || Input::touchCount() < 1 || timer <= 1.f) return;
    flag = false;
    gameObject()->SetActive(false);
    if (AdsManager* ads = AdsManager::Instance.get()) ads->SetAppOpenAutoShow(false);
}

}  // namespace jd
