/*
 * Gives level objects null-tolerant access to the player's parts and to shared effects. The
 * accessors look each part up through the GameManager on every call, so nothing is cached here,
 * and the other helpers build on them. When a part is absent, actions are skipped and queries fall
 * back to false, 0 or default dimensions.
 */
#include "game/level_objects/hazard_context.hpp"

#include "game/effects/sound_manager.hpp"
#include "game/effects/vibration.hpp"
#include "game/game/game_data.hpp"
#include "game/game/game_manager.hpp"
#include "game/player/animation_type.hpp"
#include "game/player/blob_slice_controller.hpp"
#include "game/player/player_animation_controller.hpp"
#include "game/player/player_movement.hpp"
#include "game/player/player_reward_control.hpp"
#include "game/player/scale_controller.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/trace.hpp"
#include "platform/physics/collider.hpp"

namespace jd::hazards {

namespace {
constexpr int64_t kPulseMs = 50;
constexpr const char* kAITag = "AI";
}

bool IsPlayer(const GameObject* go) { return go && go->CompareTag(AppConstants::PlayerTag); }
bool IsAI(const GameObject* go) { return go && go->CompareTag(kAITag); }

PlayerMovement* Movement() {
    GameManager* gm = GameManager::Instance.get();
    return gm ? gm->playerMovement.get() : nullptr;
}
ScaleController* Scale() {
    GameManager* gm = GameManager::Instance.get();
    return gm ? gm->scaleController.get() : nullptr;
}
BlobSliceController* Slicer() {
    GameManager* gm = GameManager::Instance.get();
    return gm ? gm->blobSliceController.get() : nullptr;
}
PlayerAnimationController* Animation() {
    GameManager* gm = GameManager::Instance.get();
    return gm ? gm->playerAnimationController.get() : nullptr;
}

// Without a reward control the blob counts as unshielded.
bool ShieldActive() {
    GameManager* gm = GameManager::Instance.get();
    PlayerRewardControl* r = gm ? gm->playerRewardControl.get() : nullptr;
    return r && r->isShieldActive();
}

float ScaleFactor() {
    ScaleController* s = Scale();
    // The fallback of 0 reads as the smallest size, so a door that opens above a threshold stays
    // shut.
    return s ? s->_ScaleFactor : 0.f;
}

void Hold(bool on, SizeNeed need) {
    PlayerMovement* m = Movement();
    if (!m) return;
    m->TempStop = on;
    // A hold without a need leaves the earlier holdNeed in place, while a release clears it
    // whatever need is passed.
    if (!on || need != SizeNeed::None) m->holdNeed = on ? need : SizeNeed::None;
}
bool Held() {
    PlayerMovement* m = Movement();
    return m && m->TempStop;
}

void Trigger(int hash, bool saveLastState) {
    if (PlayerAnimationController* a = Animation()) a->SetAnimationTrigger(hash, saveLastState);
}

void Play(SoundType type) {
    if (SoundManager* s = SoundManager::Instance.get()) s->PlayOnShot(type, 1.f);
}
void Buzz() { Vibration::Vibrate(kPulseMs); }

namespace {
// The runner's capsule at unit scale (centre 0.5, height 1, radius 0.3 unless the blob has its own),
// scaled to a slider value.
struct BlobShape {
    float top = 1.f, radius = 0.3f, scale = 1.f;
    explicit BlobShape(float sliderValue) {
        ScaleController* s = Scale();
        // The slider value is clamped to 0.05 to 1 first, so a value of 0 still yields a body.
        // With a multiplier of 4, a value of 0.5 gives scale 2, hence height 2 and radius 0.6 for
        // the default capsule.
        scale = math::Clamp(sliderValue, 0.05f, 1.f) * (s ? s->ScaleMuliplayer : 4.f);
        if (auto* cap = s ? s->gameObject()->GetComponent<CapsuleCollider>() : nullptr) {
            // A capsule is never shorter than its two round ends: centre 0.5, height 0.4 and
            // radius 0.3 put the top at 0.8, not 0.7.
            top = cap->center().y + std::max(cap->height() * 0.5f, cap->radius());
            radius = cap->radius();
        }
    }
};
}  // namespace

float BlobHeightAt(float sliderValue) {
    BlobShape b(sliderValue);
    return b.top * b.scale;
}

float BlobRadiusAt(float sliderValue) {
    BlobShape b(sliderValue);
    return b.radius * b.scale;
}

void Trace(std::string_view kind, std::string_view what) { TraceEvent("hazard").Field("kind", kind).Field("what", what); }

}  // namespace jd::hazards
