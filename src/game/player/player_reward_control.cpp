/*
 * Wraps each ad-backed reward in a callback for the ads manager, so its effects happen there and
 * not in the call that asks for it. The callbacks hold a Ref to this component and look it up
 * again when they run, since it may be gone by then. The shield has no flag of its own:
 * ShieldGranted shows its object, the UI manager times it and DisableShield hides it. Its
 * countdown starts at once in a running game, otherwise in OnStartGame.
 */
#include "game/player/player_reward_control.hpp"

#include "game/effects/particle_manager.hpp"
#include "game/effects/sound_manager.hpp"
#include "game/effects/vibration.hpp"
#include "game/game/extentions.hpp"
#include "game/game/game_data.hpp"
#include "game/game/game_manager.hpp"
#include "game/monetization/ads/ads_manager.hpp"
#include "game/player/attachments.hpp"
#include "game/player/blob_slice_controller.hpp"
#include "game/shop/shop_manager.hpp"
#include "game/ui/ui_manager.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/trace.hpp"
#include "platform/prefs/player_prefs.hpp"

namespace jd {

namespace {
// Without an ads manager the reward is dropped, and with it any caller's action wrapped inside.
void Rewarded(std::function<void()> reward, const char* placement) {
    if (AdsManager* ads = AdsManager::Instance.get())
        ads->ShowRewarded(std::move(reward), placement);
    else
        Log::Error(Str("PlayerRewardControl: no ads manager; no '", placement, "' reward"));
}

void Laugh() {
    if (SoundManager* s = SoundManager::Instance.get()) s->PlayOnShot(SoundType::Laugh, 1.f);
}
}  // namespace

bool PlayerRewardControl::isShieldActive() const {
    // A missing shield object reads as no shield, so OnStartGame starts no countdown for it.
    GameObject* s = Shield.get();
    return s && s->activeInHierarchy();
}

void PlayerRewardControl::SetShieldShown(bool on) {
    if (GameObject* s = Shield.get()) s->SetActive(on);
}

// The burst appears this far above the component's position: 2 for loot, 0 for the shield and the
// accessory.
void PlayerRewardControl::Poof(float up) const {
    if (ParticleManager* p = ParticleManager::Instance.get())
        p->spawnParticles(ParticleType::Poof, transform()->position() + Vector3(0.f, up, 0.f));
}

// Hands the UI manager the length and the step that ends the shield. This class keeps no clock, so
// shieldTime must hold the granted seconds before the call.
void PlayerRewardControl::StartShieldTimer() {
    UIManager* ui = UIManager::insance.get();
    if (!ui) {
        Log::Error("PlayerRewardControl: no UI manager to count the shield down; it stays on");
        return;
    }
    Ref<PlayerRewardControl> self(this);
    ui->StartShiledTimer(
        [self] {
            if (PlayerRewardControl* r = self.get()) r->DisableShield();
        },
        shieldTime);
}

void PlayerRewardControl::ShieldGranted(float time, bool fanfare) {
    if (fanfare) Vibration::Vibrate(50);
    Poof();
    if (fanfare) Laugh();
    if (!Shield) Log::Error("PlayerRewardControl: 'Shield' is not set in the scene; the blob stays unshielded");
    SetShieldShown(true);
    // Stored even if the countdown does not start yet, because OnStartGame reads it later. A new
    // grant replaces the length and does not add to it: 10 after 5 leaves 10.
    shieldTime = time;
    TraceEvent("reward").Field("kind", "shield").Field("seconds", time);
    GameManager* gm = GameManager::Instance.get();
    if (gm && gm->isGameStarted) StartShieldTimer();
}

void PlayerRewardControl::GiveShield(float time) {
    Ref<PlayerRewardControl> self(this);
    Rewarded(
        [self, time] {
            if (PlayerRewardControl* r = self.get()) r->ShieldGranted(time, false);
        },
        "Shield");
}

void PlayerRewardControl::GiveShield(float time, std::function<void()> action) {
    Ref<PlayerRewardControl> self(this);
    Rewarded(
        [self, time, action = std::move(action)] {
            // The caller's action does not depend on the blob: it runs even if this component is
            // gone.
            if (PlayerRewardControl* r = self.get()) r->ShieldGranted(time, true);
            if (action) action();
        },
        "Shield");
}

void PlayerRewardControl::OnStartGame() {
    // A shield bought on the waiting screen starts counting only now.
    if (isShieldActive()) StartShieldTimer();
}

void PlayerRewardControl::DisableShield() {
    SetShieldShown(false);
    Poof();
    TraceEvent("reward").Field("kind", "shield").Field("ended", true);
}

void PlayerRewardControl::GivePlayerAttachments(std::vector<WearableItems> w, std::function<void()> action) {
    Ref<PlayerRewardControl> self(this);
    Rewarded(
        [self, w = std::move(w), action = std::move(action)] {
            // Run before the component check, so the caller gets its action in any case; only the
            // delayed part needs the component, which hosts the routine.
            if (action) action();
            PlayerRewardControl* r = self.get();
            if (!r) return;
            TraceEvent("reward").Field("kind", "loot").Field("items", int(w.size()));
            // The routine outlives this callback, so it takes its own copy of the items and finds
            // the component and the game manager afresh after the wait.
            r->StartRoutine(Extentions::DelayAction(
                r,
                [self, w] {
                    PlayerRewardControl* me = self.get();
                    GameManager* gm = GameManager::Instance.get();
                    if (!me || !gm) return;
                    // Cut parts return before the items go on, so the loot is put on a whole blob.
                    // If one of the two controllers is missing, the other half still happens.
                    if (BlobSliceController* b = gm->blobSliceController.get())
                        b->RejoinAll();
                    else
                        Log::Error("PlayerRewardControl: no slicing controller; cut parts stay cut");
                    if (Attachments* a = gm->playerAttachments.get())
                        a->EnableMultipleItems(w);
                    else
                        Log::Error("PlayerRewardControl: no 'playerAttachments'; the loot is not worn");
                    me->Poof(2.f);
                    Vibration::Vibrate(50);
                    TraceEvent("reward").Field("kind", "loot").Field("worn", true);
                },
                kLootDelay));
        },
        "LootTreasure");
}

void PlayerRewardControl::GiveAccessories() {
    Ref<PlayerRewardControl> self(this);
    Rewarded(
        [self] {
            PlayerRewardControl* r = self.get();
            if (!r) return;
            Vibration::Vibrate(50);
            r->Poof();
            Laugh();
            // Read when the reward runs, not when the ad is asked for; with nothing stored it is
            // 0. The same number picks the model and the shop item, so the two must be numbered
            // alike.
            const int n = PlayerPrefs::GetInt(GameData::AccesoriesnumKey, 0);
            Log::Debug(Str("PlayerRewardControl: accessory ", n));
            ShowOnlyModel(r->allAccessories, n);
            TraceEvent("reward").Field("kind", "accessory").Field("item", n);
            GameManager* gm = GameManager::Instance.get();
            if (jd::ShopManager* shop = gm ? gm->ShopManager.get() : nullptr)
                shop->Unlocker(n);
            else
                Log::Error("PlayerRewardControl: no shop manager; the accessory is worn but not unlocked");
        },
        "Accessories");
}

void PlayerRewardControl::GiveReward(RewardItemType rewardItemType, bool) {
    // Goes through the ad-backed form, so a power-up waits for its ad as well. Other item types do
    // nothing here.
    if (rewardItemType == RewardItemType::PowerUp) GiveShield(kPowerUpShield);
}

}  // namespace jd
