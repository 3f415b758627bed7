/*
 * Runs a blob's crossing of the rod from its collision callbacks and a timer in FixedUpdate. Enter
 * and Stay go through SizeCheck, which either holds a big blob in place or starts the balance
 * animation once. Exit only notes the time; FixedUpdate calls Leave when the contact has stayed
 * away long enough. _playerHitOneTime means that the balance animation is still due, and holding_
 * that this rod made the current hold.
 */
#include "game/level_objects/bridge_player_movement.hpp"

#include "game/level_objects/hazard_context.hpp"
#include "game/player/animation_type.hpp"
#include "game/player/blob_slice_controller.hpp"
#include "game/player/player_movement.hpp"
#include "game/player/scale_controller.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/time.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"

namespace jd {

namespace {
constexpr float kBelowThreshold = 0.02f;
}

void BridgePlayerMovement::OnCollisionEnter(const Collision& collision) {
    if (!hazards::IsPlayer(collision.gameObject)) return;
    if (leftAt_ >= 0.0) {  // back within a moment: the same crossing goes on
        leftAt_ = -1.0;
        return;
    }
    _playerHitOneTime = true;
    SizeCheck(collision);
}

void BridgePlayerMovement::OnCollisionStay(const Collision& collision) {
    if (!hazards::IsPlayer(collision.gameObject)) return;
    // Any contact cancels a pending leave, even when no Enter came first.
    leftAt_ = -1.0;
    Log::Debug("Collision Stay");
    if (PlayerMovement* m = hazards::Movement()) m->ChangeForwardSpeedOnRod(true);
    SizeCheck(collision);
}

void BridgePlayerMovement::OnCollisionExit(const Collision& collision) {
    // With kLeaveAfter at 0.2, an exit at 5.0 s followed by contact at 5.1 s is still one
    // crossing; without contact, Leave runs from about 5.2 s.
    if (hazards::IsPlayer(collision.gameObject)) leftAt_ = Time::time;
}

void BridgePlayerMovement::FixedUpdate() {
    // A blob shrunk while it stood in front may no longer touch the rod: its hold ends all the same.
    if (holding_ && hazards::ScaleFactor() < kTooBig) {
        holding_ = false;
        hazards::Hold(false);
        // Makes the balance animation due again, so the next contact starts it through SizeCheck.
        _playerHitOneTime = true;
    }
    if (leftAt_ >= 0.0 && Time::time - leftAt_ >= kLeaveAfter) Leave();
}

void BridgePlayerMovement::Leave() {
    // Cleared first, so FixedUpdate does not leave again on its next step.
    leftAt_ = -1.0;
    // A blob that moved away while still too big is released here, since the size test in
    // FixedUpdate never freed it.
    if (holding_) {
        holding_ = false;
        hazards::Hold(false);
    }
    if (PlayerMovement* m = hazards::Movement()) m->ChangeForwardSpeedOnRod(false);
    if (BlobSliceController* s = hazards::Slicer()) s->TrailOffOnRod(true);
    AnimationType::Initialize();
    hazards::Trigger(AnimationType::Jogging);
    _playerHitOneTime = false;
    hazards::Trace("BridgePlayerMovement", "the blob left the rod");
}

void BridgePlayerMovement::SizeCheck(const Collision& collision) {
    AnimationType::Initialize();
    const ScaleController* size = collision.gameObject->GetComponent<ScaleController>();
    // The size comes from the object that touched the rod; the shared value stands in when that
    // object has no ScaleController.
    const float factor = size ? size->_ScaleFactor : hazards::ScaleFactor();
    if (factor >= kTooBig) {
        Log::Debug("playerSizeIncrese");
        // Stay repeats this check, so the hold and the stand animation are only set when no hold
        // is on yet.
        if (!hazards::Held()) {
            hazards::Hold(true, SizeNeed::Shrink);
            holding_ = true;
            hazards::Trigger(AnimationType::Stand);
            hazards::Trace("BridgePlayerMovement", "the big blob stands at the rod");
        }
        return;
    }
    if (hazards::Held()) {
        hazards::Hold(false);
        holding_ = false;
        _playerHitOneTime = true;
    } else if (!_playerHitOneTime) {
        // Balance has already been triggered for this crossing; repeating it at every Stay would
        // restart the request each time.
        return;
    }
    hazards::Trigger(AnimationType::Balance);
    _playerHitOneTime = false;
    Log::Debug("balance state");
    hazards::Trace("BridgePlayerMovement", "the blob balances");
}

void BridgePlayerMovement::CheckContent(std::vector<std::string>& problems) const {
    const Collider* c = gameObject()->GetComponent<Collider>();
    // The crossing is driven by collision callbacks, which a trigger collider does not produce.
    if (!c || c->isTrigger()) problems.push_back("needs a solid collider to walk on");
}

bool BridgePlayerMovement::PassingSizes(SizeWindow& out) const {
    // A factor of exactly 0.8 is already too big, so the window ends a little below it, at 0.78.
    out = {0.f, kTooBig - kBelowThreshold};
    return true;
}

}  // namespace jd
