/*
 * Steers the blob on the rod from its collision callbacks: below kTooBig it balances, otherwise it
 * is held standing until a later contact step finds it smaller. Enter and Stay both run SizeCheck,
 * and _playerHitOneTime, armed by Enter, lets the balance trigger fire once instead of at each
 * step. Whether the blob is held is asked of the hazards helpers, not stored here. Exit sets the
 * rod speed off and returns the blob to jogging.
 */
#include "game/level_objects/bridge_player_movement.hpp"

#include "game/level_objects/hazard_context.hpp"
#include "game/player/animation_type.hpp"
#include "game/player/blob_slice_controller.hpp"
#include "game/player/player_movement.hpp"
#include "game/player/scale_controller.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"

namespace jd {

JD_REGISTER_COMPONENT(BridgePlayerMovement) {}

namespace {
constexpr float kBelowThreshold = 0.02f;
}

void BridgePlayerMovement::OnCollisionEnter(const Collision& collision) {
    if (!hazards::IsPlayer(collision.gameObject)) return;
    // Armed before SizeCheck, which may spend it within this same call.
    _playerHitOneTime = true;
    SizeCheck(collision);
}

void BridgePlayerMovement::OnCollisionStay(const Collision& collision) {
    if (!hazards::IsPlayer(collision.gameObject)) return;
    Log::Debug("Collision Stay");
    if (PlayerMovement* m = hazards::Movement()) m->ChangeForwardSpeedOnRod(true);
    SizeCheck(collision);
}

void BridgePlayerMovement::OnCollisionExit(const Collision& collision) {
    if (!hazards::IsPlayer(collision.gameObject)) return;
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
    // The touching object's own controller is preferred; the shared scale factor is the fallback
    // when it has none.
    const float factor = size ? size->_ScaleFactor : hazards::ScaleFactor();
    if (factor >= kTooBig) {
        Log::Debug("playerSizeIncrese");
        // Stay repeats this check for as long as contact lasts, so the test limits the hold, the
        // trigger and the trace to the moment of change.
        if (!hazards::Held()) {
            hazards::Hold(true);
            hazards::Trigger(AnimationType::Stand);
            hazards::Trace("BridgePlayerMovement", "the big blob stands at the rod");
        }
        return;
    }
    // A blob that balanced at 0.5 and then grew to 0.8 has already spent the flag. When it shrinks
    // to 0.7 the held state brings it through here, so it is released and balances again.
    if (hazards::Held()) {
        hazards::Hold(false);
        _playerHitOneTime = true;
    } else if (!_playerHitOneTime) {
        return;
    }
    hazards::Trigger(AnimationType::Balance);
    _playerHitOneTime = false;
    Log::Debug("balance state");
    hazards::Trace("BridgePlayerMovement", "the blob balances");
}

void BridgePlayerMovement::CheckContent(std::vector<std::string>& problems) const {
    const Collider* c = gameObject()->GetComponent<Collider>();
    // A trigger collider raises no collision callbacks, and those are the ones this component
    // works from.
    if (!c || c->isTrigger()) problems.push_back("needs a solid collider to walk on");
}

bool BridgePlayerMovement::PassingSizes(SizeWindow& out) const {
    // A size of exactly kTooBig is already stopped, so the window ends below it, at 0.78.
    out = {0.f, kTooBig - kBelowThreshold};
    return true;
}

}  // namespace jd
