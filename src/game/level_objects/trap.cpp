/*
 * Holds the player on contact and releases it by size, using two flags: touching_ follows the
 * contact, while holding_ lasts until the blob is small enough. FitsBelow supplies the limit for
 * both the release and PassingSizes, so the bot aims for the same size that frees a held blob.
 */
#include "game/level_objects/trap.hpp"

#include "game/level_objects/hazard_context.hpp"
#include "game/player/player_movement.hpp"
#include "game/player/scale_controller.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/physics.hpp"
#include "platform/tween/tween.hpp"

namespace jd {

namespace {
constexpr float kAIShrunk = 0.2f;
constexpr float kShrinkSeconds = 1.f;
constexpr float kClearance = 0.05f;  // units between the blob's top and the blades
}  // namespace

void Trap::OnCollisionEnter(const Collision& collision) {
    GameObject* other = collision.gameObject;
    if (hazards::IsPlayer(other)) {
        if (hazards::ShieldActive()) {
            if (Collider* c = _col.get()) c->SetTrigger(true);
            hazards::Trace("Trap", "let the shielded blob through");
        } else {
            touching_ = true;
            hazards::Hold(true, SizeNeed::Shrink);
            if (!holding_) hazards::Trace("Trap", "held the blob");
            holding_ = true;
        }
    }
    if (hazards::IsAI(other))
        Tweens::Scale(other->transform(), Vector3(kAIShrunk), kShrinkSeconds).SetEase(Ease::Linear);
}

void Trap::OnCollisionExit(const Collision& collision) {
    if (!hazards::IsPlayer(collision.gameObject)) return;
    touching_ = false;
    ReleaseIfItFits();
}

// A blob that leaves the blades while still too big gets no second exit call, so the release is
// tried again here as it shrinks.
void Trap::FixedUpdate() {
    if (holding_ && !touching_) ReleaseIfItFits();
}

float Trap::FitsBelow() const {
    const Collider* c = _col.get();
    // Without a collider the limit is full size, so a held blob is released at 0.98 or less.
    return c ? SizeUnder(c->bounds().min().y, transform()->position().y) : 1.f;
}

void Trap::ReleaseIfItFits() {
    // If 0.5 fits, the blob is let go at 0.48 or below.
    if (!holding_ || ScaleController::CurrentPlayerScale() > FitsBelow() - kReleaseMargin) return;
    holding_ = false;
    hazards::Hold(false);
    hazards::Trace("Trap", "released the blob");
}

// Takes height as proportional to the slider value: an underside 1.05 above the ground leaves 1
// unit of room, and a full height of 2 gives 0.5. The result is not clamped; too little room makes
// it negative, which PassingSizes turns into an empty window.
float SizeUnder(float undersideY, float groundY) {
    const float room = undersideY - groundY - kClearance;
    const float atFull = hazards::BlobHeightAt(1.f);
    return atFull > 0.f ? room / atFull : 0.f;
}

bool Trap::PassingSizes(SizeWindow& out) const {
    const Collider* c = _col.get();
    // A trigger no longer blocks, so a trap that a shielded blob went through asks for no size.
    if (!c || !c->enabled() || c->isTrigger()) return false;
    out = {0.f, FitsBelow() - kReleaseMargin};  // blades stand on the track the blob runs on
    return true;
}

}  // namespace jd
