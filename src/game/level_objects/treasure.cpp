/*
 * Runs a chest from its appearance to the end of its offer. Start passes the rig to Init, which
 * collects the items and scales the chest in; the player's entry then halts the run and opens the
 * panel with two callbacks. Open resumes the run after a delay and Fail does so at once, both
 * through Resume, which undoes the hold and the camera switch made on entry.
 */
#include "game/level_objects/treasure.hpp"

#include "game/effects/particle_manager.hpp"
#include "game/effects/sound_manager.hpp"
#include "game/game/extentions.hpp"
#include "game/game/game_data.hpp"
#include "game/game/game_manager.hpp"
#include "game/player/player_animation_controller.hpp"
#include "game/player/player_movement.hpp"
#include "game/player/scale_controller.hpp"
#include "game/ui/ui_manager.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/trace.hpp"
#include "platform/physics/collider.hpp"
#include "platform/tween/tween.hpp"

namespace jd {

namespace {
// The player's size control and its stride, off while the chest's offer is up.
void HoldPlayer(bool hold) {
    // Each part is looked up and skipped on its own, so a missing one does not keep the others
    // from being held or freed. Every hold needs a later call with false, or the player stays
    // stopped.
    GameManager* gm = GameManager::Instance.get();
    if (!gm) return;
    if (ScaleController* s = gm->scaleController.get()) {
        // The flag is written first, so OnSlider already runs under the new state.
        s->CanScale = !hold;
        s->OnSlider();
    }
    if (PlayerMovement* m = gm->playerMovement.get()) m->TempStop = hold;
    PlayerAnimationController* pa = gm->playerAnimationController.get();
    if (Animator* an = pa ? pa->anim.get() : nullptr) an->SetEnabled(!hold);
}
}  // namespace

void Treasure::Start() {
    // Stays off until Open enables it, so the chest does not animate while it waits.
    if (Animator* an = anim.get()) an->SetEnabled(false);
    if (Attachments* rig = lootRig.get()) Init(rig);
}

void Treasure::Init(Attachments* attachments) {
    if (!attachments) {
        Log::Error(Str("Treasure: ", gameObject()->path(), " got no rig; it holds no loot"));
        return;
    }
    a = attachments->GetAllCurrentWearItems();
    gameObject()->SetActive(true);
    if (ParticleManager* p = ParticleManager::Instance.get())
        p->spawnParticles(ParticleType::Poof, transform()->position());
    // Scale zero is set at once, which keeps the chest unseen during the tween's delay before it
    // grows to full size.
    transform()->SetLocalScale(Vector3(0.f));
    Tweens::Scale(transform(), Vector3(1.f), kAppearSeconds).SetDelay(kAppearDelay).SetEase(Ease::OutCubic);
}

void Treasure::OnTriggerEnter(Collider& other) {
    // The offer is made once: a blob resized inside the chest's volume leaves and re-enters it, and a
    // second offer would open while the first panel is closing and halt the run with no panel at all.
    if (offered_ || !other.gameObject()->CompareTag(AppConstants::PlayerTag)) return;
    GameManager* gm = GameManager::Instance.get();
    UIManager* ui = gm ? gm->uiManager.get() : nullptr;
    if (!ui) {
        Log::Error("Treasure: no 'uiManager' on the game manager; the chest is passed by");
        return;
    }
    // Set only after the UI check, so an entry that found no UI manager does not use up the offer.
    offered_ = true;
    HoldPlayer(true);
    if (GameObject* c = Cam.get()) c->SetActive(true);
    TraceEvent("treasure").Field("path", gameObject()->path()).Field("action", "offer").Field("items", int(a.size()));
    // The panel may answer after the chest is gone, so the callbacks keep a Ref and test it rather
    // than capture a raw pointer.
    Ref<Treasure> self(this);
    ui->EnableTreasurePanelOperation(
        a,
        [self] {
            if (Treasure* t = self.get()) t->Open();
        },
        [self] {
            if (Treasure* t = self.get()) t->Fail();
        });
}

void Treasure::Open() {
    if (Animator* an = anim.get()) an->SetEnabled(true);
    if (Transform* l = lid.get()) Tweens::RotateLocal(l, Vector3(kLidOpenDegrees, 0.f, 0.f), kLidSeconds).SetEase(Ease::OutBack);
    if (SoundManager* s = SoundManager::Instance.get()) s->PlayOnShot(SoundType::ChestOpen, 1.f);
    TraceEvent("treasure").Field("path", gameObject()->path()).Field("action", "open");
    Ref<Treasure> self(this);
    // Until this delay ends the player stays held and the chest's camera stays on, leaving time
    // for the lid to open.
    StartRoutine(Extentions::DelayAction(
        this,
        [self] {
            if (Treasure* t = self.get()) t->Resume();
        },
        kResumeAfterOpen));
}

// Declining leaves the lid and animator untouched and frees the player within the same call.
void Treasure::Fail() {
    TraceEvent("treasure").Field("path", gameObject()->path()).Field("action", "declined");
    Resume();
}

void Treasure::Resume() {
    if (GameObject* c = Cam.get()) c->SetActive(false);
    HoldPlayer(false);
}

}  // namespace jd
