/*
 * Turns a failed run into a delayed panel and handles its two buttons. OnLevelFail sets the reason
 * text and starts two independent delays, one for the interstitial and one for opening the panel.
 * Revive gives the rewarded ad a callback that revives the player, hides the panel and spends the
 * countdown offer, while NoThanks restarts the level through the game manager.
 */
#include "game/ui/level_failpanel.hpp"

#include "game/effects/sound_manager.hpp"
#include "game/game/extentions.hpp"
#include "game/game/game_manager.hpp"
#include "game/monetization/ads/ad_timer.hpp"
#include "game/monetization/ads/ads_manager.hpp"
#include "game/ui/countdown.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/trace.hpp"
#include "platform/ui/graphic.hpp"

namespace jd {

namespace {
void Click() {
    if (SoundManager* s = SoundManager::Instance.get()) s->PlayOnShot(SoundType::ButtonClick, 1.f);
}
}  // namespace

void LevelFailpanel::OnLevelFail(std::string Reason) {
    if (Text* t = ReasonText.get()) t->text = Reason;
    TraceEvent("fail_panel").Field("shows", "reason").Field("reason", Reason);
    GameManager* gm = GameManager::Instance.get();
    if (!gm) {
        Log::Error("LevelFailpanel: no game manager to time the panel on; the panel opens now");
        gameObject()->SetActive(true);
        return;
    }
    // The delays run on the game manager's object: this panel is hidden until the second one fires.
    gm->StartRoutine(Extentions::DelayAction(
        gm,
        [] {
            if (AdTimer* timer = AdTimer::Instance.get()) timer->ShowInterstitial(nullptr, "LevelFail");
        },
        kInterstitialDelay));
    // The delayed callback holds a Ref and checks it when it fires, since the panel may be gone
    // four seconds later.
    Ref<GameObject> panel = gameObject();
    gm->StartRoutine(Extentions::DelayAction(
        gm,
        [panel] {
            if (GameObject* p = panel.get()) {
                p->SetActive(true);
                TraceEvent("fail_panel").Field("shows", "panel");
            }
        },
        kPanelDelay));
}

// Nothing is granted here directly: the revive happens inside the callback given to the ad, and
// without an ads manager the panel stays as it is.
void LevelFailpanel::Revive() {
    Click();
    AdsManager* ads = AdsManager::Instance.get();
    if (!ads) {
        Log::Error("LevelFailpanel: no ads manager; no revive");
        return;
    }
    Ref<GameObject> panel = gameObject();
    ads->ShowRewarded(
        [panel] {
            if (GameManager* gm = GameManager::Instance.get()) gm->Revive();
            if (GameObject* p = panel.get()) {
                // Hiding comes before EndOffer: the countdown then finds its panel inactive and
                // does not trace the skip button as shown.
                p->SetActive(false);
                // One revive a run: the offer is spent, not left to run down behind the run.
                if (Countdown* c = p->GetComponent<Countdown>()) c->EndOffer();
            }
            TraceEvent("fail_panel").Field("shows", "nothing (revived)");
        },
        "GamePlay_Revive");
}

void LevelFailpanel::NoThanks() {
    Click();
    if (GameManager* gm = GameManager::Instance.get())
        gm->RestartLevel();
    else
        Log::Error("LevelFailpanel: no game manager to restart the level");
}

}  // namespace jd
